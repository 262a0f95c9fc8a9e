#pragma once
// The telnet diallers: bring up a telnet line (after a dial-up networking connection when the
// method asks), connect it again, and check that the service's gateway answers on it.
#include "autopilot/AutoPilot.h"

class CAPData;
class CAccessMethod;

// "ｱｸｾｽﾎﾟｲﾝﾄ"..."ﾎﾟｰﾄ"... : what the user configured for this line, for the failure texts.
CString TelnetSettingsText(const CAPData& ap, const CAccessMethod& method);

class CDialTelnetAP : public CStepAutoPilot<CDialTelnetAP> {
    DECLARE_DYNAMIC(CDialTelnetAP)
public:
    CDialTelnetAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber,
                  const CString& dialString);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult PollStep();

    CAccessMethod* m_pMethod;
    CAPData* m_pAP;
    CString m_strDisplayNumber;
    CString m_strDialString;
    int m_nConnected = 0;
    CString m_strStatus;
    DWORD m_dwStartTick = 0;
    int m_nRetries = 0;
};

class CReconnectTelnetAP : public CStepAutoPilot<CReconnectTelnetAP> {
    DECLARE_DYNAMIC(CReconnectTelnetAP)
public:
    CReconnectTelnetAP(CAPData* ap, CAccessMethod* method);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult PollStep();

    CAPData* m_pAP;
    CAccessMethod* m_pMethod;
    int m_nConnected = 0;
    CString m_strStatus;
    DWORD m_dwStartTick = 0;
    int m_nRetries = 0;
};

// A fresh connection counts once the gateway has shown its connection-ID prompt (answered here)
// and the service its user-ID prompt.
class CTestTelnetAP : public CStepAutoPilot<CTestTelnetAP> {
    DECLARE_DYNAMIC(CTestTelnetAP)
public:
    static constexpr DWORD kAnswerDelayMs = 500;

    CTestTelnetAP();
    AutoPilotResult FirstStep() override;

protected:
    // TRUE when the line is gone or the test has taken too long.
    BOOL Failed() const;
    AutoPilotResult TestStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult EchoStep();

    DWORD m_dwStartTick = 0;
    int m_nLimit;
};
