#pragma once
// The packet network's own dialogue between the modem connection and the service: through the
// PAD of ZOND1 to ZOND5, or the login host of ZOND7, to the service's connection-ID prompt.
#include "autopilot/AutoPilot.h"

class CParlosAccessAP : public CStepAutoPilot<CParlosAccessAP> {
    DECLARE_DYNAMIC(CParlosAccessAP)
public:
    // The PAD dialects give up (and hang up) when this much has passed at a step that looks.
    static constexpr DWORD kLimitMs = 60000;
    static constexpr DWORD kRetryPauseMs = 4000;
    // A ZOND3 PAD that shows nothing this long is woken with one CR.
    static constexpr DWORD kWakeUpMs = 5000;
    static constexpr int kMaxLogins = 3;

    explicit CParlosAccessAP(int dialect);
    AutoPilotResult FirstStep() override;

protected:
    // TRUE (line hung up, logged) when the overall limit has passed.
    BOOL LimitExceeded();
    AutoPilotResult Next(LONG waitMode, AutoPilotResult (CParlosAccessAP::*next)());

    AutoPilotResult Zond1Try();
    AutoPilotResult Zond1Send();
    AutoPilotResult Zond1Answer();
    AutoPilotResult Zond2Send();
    AutoPilotResult PadBegin();
    AutoPilotResult PadHostName();
    AutoPilotResult PadPrompt();
    AutoPilotResult PadAnswer();
    AutoPilotResult Zond7Login();
    AutoPilotResult Zond7SendLogin();
    AutoPilotResult Zond7Echo();
    AutoPilotResult Zond7SendPassword();
    AutoPilotResult Zond7Count();
    AutoPilotResult Zond7Result();

    int m_nDialect;
    DWORD m_dwStartTick = 0;
    DWORD m_dwPromptWaitTick = 0;
    int m_bCrSent = 0;
    int m_nLoginAttempts = 0;
};
