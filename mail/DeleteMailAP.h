#pragma once
// Deletes one received mail on the host ("DEL" with the title's key, confirmed with "1"); the key
// leaves the ID's waiting mails whether the host deleted it or refused.
#include "mail/MailAutoPilot.h"

class CMailData;

class CDeleteMailAP : public CMailAutoPilot<CDeleteMailAP> {
    DECLARE_DYNAMIC(CDeleteMailAP)
public:
    explicit CDeleteMailAP(const CString& title);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult EchoStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult ConfirmStep();
    AutoPilotResult DeletedStep();
    AutoPilotResult RefusedStep();

    CString m_strTitle;
    CString m_strUserId;
    CString m_strKey;
    CMailData* m_pRecord;
};
