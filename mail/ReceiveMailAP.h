#pragma once
// Receives one listed mail by the kind character of its title: text and address-book mail as
// text, MIME mail by its head and a download, binary and NAPLPS mail by a download.
#include "mail/MailAutoPilot.h"

// TRUE for the title of a MIME mail (kind "M" at column 23).
BOOL IsMimeMailListLine(const CString& title);

class CReceiveMailAP : public CMailAutoPilot<CReceiveMailAP> {
    DECLARE_DYNAMIC(CReceiveMailAP)
public:
    // action: the local file name for a binary mail (empty: a name is made); text mail ignores it.
    CReceiveMailAP(const CString& title, const CString& action, const CString& senderName);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EndedStep();

    CString m_strTitle;
    CString m_strAction;
    CString m_strSenderName;
};
