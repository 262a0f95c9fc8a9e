#pragma once
// Takes the session to the host's mail prompt "MAIL>" from wherever it stands: the new mail system
// ("GO NEWMAIL") when the ID's record asks for it, falling back to "MAIL" when the host refuses it,
// else "MAIL". The host's menu-mode mail menu cannot be driven: the run ends there.
#include "mail/MailAutoPilot.h"

class CEnterMailAP : public CMailAutoPilot<CEnterMailAP> {
    DECLARE_DYNAMIC(CEnterMailAP)
public:
    CEnterMailAP() = default;
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ExamineStep();
    AutoPilotResult FallbackStep();

    CString m_strStartPrompt;
    int m_bNewMailSent = 0;
};
