#pragma once
// Receives one text mail (or address-book mail): shows it with "REA", copies its lines into the
// capture as an "/)$RMT(" record and answers "action:" with the action: "SAV" keeps the mail on
// the host, "DEL" deletes it (only once its record is on the disk), "APP" or "EXC" hand an
// address book to the host.
#include "mail/MailAutoPilot.h"

class CMailData;

class CReceiveTextMailAP : public CMailAutoPilot<CReceiveTextMailAP> {
    DECLARE_DYNAMIC(CReceiveTextMailAP)
public:
    // A last line glued to "action:" is taken as the mail's end once it has stood this long.
    static constexpr DWORD kGluedPromptMs = 3000;

    // action empty: "SAV" or "DEL" as the ID's delete-after-reading option says.
    CReceiveTextMailAP(const CString& title, const CString& action);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnterStep();
    AutoPilotResult FirstTextStep();
    AutoPilotResult WriteLineStep();
    AutoPilotResult BodyStep();
    AutoPilotResult ActionStep();
    AutoPilotResult ActionEchoStep();
    AutoPilotResult AfterActionStep();
    AutoPilotResult OverflowStep();
    AutoPilotResult EndStep();

    CMailData* m_pRecord;
    int m_bKeep;
    CString m_strTitle;
    CString m_strKey;
    CMailCapture m_Capture;
    CString m_strStamp;
    CString m_strAction;
    int m_bSaveError = 0;
    int m_bGlued = 0;
    DWORD m_dwGluedTick = 0;
};

// The host's notices that a mail cannot be shown, of "REA" and the downloads.
BOOL IsUnreadableMailNotice(const CString& line);
