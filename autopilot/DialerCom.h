#pragma once
// The COM-port dialler: opens the modem's port, initialises the modem command by command, dials and
// reads the modem's result code.
#include "autopilot/AutoPilot.h"

class CAPData;
class CAccessMethod;
class CCommLine;

class CDialComAP : public CStepAutoPilot<CDialComAP> {
    DECLARE_DYNAMIC(CDialComAP)
public:
    static constexpr DWORD kDialPauseMs = 1000;
    // The modem gives up on a carrier well within this (its S7 wait is usually 30 to 60 seconds);
    // a modem that never answers would otherwise hold the access for good, since the line is not
    // connected yet and no receive time-out applies.
    static constexpr DWORD kResultWaitMs = 90000;

    CDialComAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber, const CString& dialString);
    AutoPilotResult FirstStep() override;
    CString GetSettingsText() const;

protected:
    AutoPilotResult StartInit();
    AutoPilotResult NextCommand();
    AutoPilotResult WaitAnswer();
    AutoPilotResult PauseBeforeDial();
    AutoPilotResult Dial();
    AutoPilotResult WaitResult();
    // The modem or the port is unusable: the whole access ends.
    AutoPilotResult Abort(const CString& shown);
    CCommLine* Line() const;
    void SetStatus(const char* text);

    CAccessMethod* m_pMethod;
    CAPData* m_pAP;
    CString m_strDialString;
    CString m_strDisplayNumber;
    CString m_strRemainingInit;
    DWORD m_dwSendTick = 0;
};
