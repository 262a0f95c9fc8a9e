#pragma once
// Gives the host back the line count and page mode that MIME receiving set ("SET LINE 99",
// "SET PAGE OFF"), so that text mail is shown unpaged again. Nothing is sent while they stand.
#include "mail/MailAutoPilot.h"

class CMimeCleanupAP : public CMailAutoPilot<CMimeCleanupAP> {
    DECLARE_DYNAMIC(CMimeCleanupAP)
public:
    CMimeCleanupAP() = default;
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult LineEchoStep();
    AutoPilotResult PageStep();
    AutoPilotResult PageEchoStep();
    AutoPilotResult DoneStep();
};
