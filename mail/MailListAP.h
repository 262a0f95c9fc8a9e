#pragma once
// Reads the host's list of waiting mail ("LIST") in its two-line or one-line form: the unread
// mails go to the caller's list to be received, the ID's waiting mails in the mail database are
// rebuilt from it, and the list is recorded in the capture ("/)$NEWTITLE(" or "/)$TITLE(").
#include "mail/MailAutoPilot.h"
#include "mail/MailListEntry.h"
#include "platform/base/Collections.h"

class CMailData;

class CMailListAP : public CMailAutoPilot<CMailListAP> {
    DECLARE_DYNAMIC(CMailListAP)
public:
    // The header line of the two-line form holds this after its first byte.
    static constexpr const char* kTwoLineHeader = "送信元";

    // entries is emptied now and receives the mails to receive.
    explicit CMailListAP(CMailEntryList* entries);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnterStep();
    AutoPilotResult ListStep();
    AutoPilotResult EchoStep();
    AutoPilotResult FirstLineStep();
    AutoPilotResult HeaderStep();
    AutoPilotResult TwoLineStep();
    AutoPilotResult OneLineStep();
    AutoPilotResult TwoLineListDone();
    void TakeOneLine(const CString& line);
    AutoPilotResult Finish();
    void LogBadEntry(const CString& line);
    BOOL ListsReadMails() const;

    CMailEntryList* m_pEntries;
    CMailEntryList m_OwnEntries;
    CMailData* m_pRecord;
    CString m_strStamp;
    CMailCapture m_Capture;
    CStringArray m_Lines;
};
