#pragma once
// Sets the service's terminal and forum options of the logged-in ID to the values the walks rely on,
// in one pass through "GO TERMINAL" and "GO FORUMOPT", then records the ID in WalkOptimizedIDs.
// A prompt that never comes leaves it waiting; it has no failure of its own.
#include "autopilot/AutoPilot.h"

class COptimizeOptionsAP : public CStepAutoPilot<COptimizeOptionsAP> {
    DECLARE_DYNAMIC(COptimizeOptionsAP)
public:
    COptimizeOptionsAP() = default;
    AutoPilotResult FirstStep() override;

protected:
    // Sends the exchange's text; the echo line that follows is dropped.
    AutoPilotResult SendStep();
    AutoPilotResult EchoStep();
    // Waits for the exchange's prompt, compared as a whole.
    AutoPilotResult PromptStep();
    AutoPilotResult FinishStep();

    int m_nExchange = 0;
};
