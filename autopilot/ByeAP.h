#pragma once
// The logoff: leaves the service (optionally with "BYE") and takes the access network down the way
// that network needs. It never fails.
#include "autopilot/AutoPilot.h"

class CByeAP : public CStepAutoPilot<CByeAP> {
    DECLARE_DYNAMIC(CByeAP)
public:
    // The host closes a telnet or Torvanzia connection itself this long after its farewell;
    // after that the line is hung up from here.
    static constexpr DWORD kHostCloseWaitMs = 2000;
    static constexpr DWORD kPadOffDelayMs = 500;
    static constexpr DWORD kFinalPauseMs = 2000;

    explicit CByeAP(BOOL sendBye);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult PadStep();
    AutoPilotResult PadSendOffStep();
    AutoPilotResult PadOffStep();
    AutoPilotResult Zond7Step();
    AutoPilotResult HostClosesStep();
    AutoPilotResult AfterFarewellStep();
    AutoPilotResult ScriptDoneStep();
    AutoPilotResult FinalPause();
    AutoPilotResult FinalStep();
    AutoPilotResult DoneStep();

    CCommLine* Line() const;
    BOOL LineConnected() const;
    void HangUpLine();
    void MarkDisconnected();
    // Waits for the next text and runs the step on it.
    AutoPilotResult WaitText(AutoPilotResult (CByeAP::*next)());

    DWORD m_dwStartTick = 0;
    BOOL m_bSendBye;
};
