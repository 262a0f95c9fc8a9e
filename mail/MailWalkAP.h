#pragma once
// Receives all new mail: enters mail, reads the host's list and receives each listed mail whose
// kind the ID's options select. A child that fails does not stop the walk; an abort does.
#include "mail/MailAutoPilot.h"
#include "mail/MailListEntry.h"

class CMailWalkAP : public CMailAutoPilot<CMailWalkAP> {
    DECLARE_DYNAMIC(CMailWalkAP)
public:
    CMailWalkAP() = default;
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ListStep();
    AutoPilotResult ReceiveStep();
    AutoPilotResult DoneStep();

    CMailEntryList m_Entries;
};
