#pragma once
// Switches the host's pause after each message on or off ("SET PAUSE ON"/"OFF") and keeps the state
// in the application for the rest of the login, so that nothing is sent while it already stands.
#include "areas/AreaAutoPilot.h"

class CSetPauseAP : public CAreaAutoPilot<CSetPauseAP> {
    DECLARE_DYNAMIC(CSetPauseAP)
public:
    // promptPattern: the prompt the host comes back to ("?" any one byte). Always ends with 0.
    CSetPauseAP(const CString& promptPattern, BOOL on);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult PromptDoneStep();

    int m_nWanted;
    CString m_strPromptPattern;
};
