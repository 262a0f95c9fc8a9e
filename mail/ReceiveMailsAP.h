#pragma once
// Receives the listed mails one after another, each whose kind the ID's options select; the host
// settings of MIME receiving are undone before any other kind.
#include "mail/MailAutoPilot.h"
#include "mail/MailListEntry.h"

class CReceiveMailsAP : public CMailAutoPilot<CReceiveMailsAP> {
    DECLARE_DYNAMIC(CReceiveMailsAP)
public:
    explicit CReceiveMailsAP(CMailEntryList* entries);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult NextStep();
    AutoPilotResult ReceiveStep();
    BOOL IsSelected(char kind) const;

    CMailEntryList* m_pEntries;
    int m_bText = 0;
    int m_bBinary = 0;
    int m_bNaplps = 0;
    int m_bAddressBook = 0;
    size_t m_nPosition = 0;
    CString m_strTitle;
    CString m_strSenderName;
};
