#pragma once
// The root of a dialler's or an access's test run: the autopilot under test as its child;
// afterwards the root stays, so that the document keeps the line as the call would.
#include "autopilot/AutoPilot.h"

class CRunChildAP : public CStepAutoPilot<CRunChildAP> {
public:
    CRunChildAP(CAutoPilot* child, int& result) : m_pNewChild(child), m_result(result) {}
    AutoPilotResult FirstStep() override { return RunChild(m_pNewChild, &CRunChildAP::Ended); }

private:
    AutoPilotResult Ended()
    {
        m_result = m_bChildOK ? AP_DONE : AP_FAILED;
        m_nWaitMode = WAIT_LINE;
        SetStep(&CRunChildAP::Stay);
        return AP_RUNNING;
    }
    AutoPilotResult Stay() { return AP_RUNNING; }
    CAutoPilot* m_pNewChild;
    int& m_result;
};

// The results a test starts with, to tell a run that has not ended from one that did.
constexpr int kStillRunning = 99;
constexpr int kAborted = 98;
