#pragma once
// The access: brings a line to the service up for one access-point group (walking its entries and
// waits, dialling with the method's dialler) and logs in to the access network, so that the
// service's login prompt follows.
#include "autopilot/AutoPilot.h"

class CAPData;
class CAPGroup;
class CAPSet;
class CAccessMethod;

class CAccessAP : public CStepAutoPilot<CAccessAP> {
    DECLARE_DYNAMIC(CAccessAP)
public:
    static constexpr DWORD kFailedAttemptPauseMs = 2000;

    CAccessAP(int group, const char* userId, const char* password);
    AutoPilotResult FirstStep() override;

    static void MakeDialString(const CAPData& ap, const CAccessMethod& method, int suffixMode, int attempt,
                               const CString& suffixText, CString& displayNumber, CString& dialString);

protected:
    AutoPilotResult StartEntry();
    AutoPilotResult TryEntry();
    AutoPilotResult DialStep();
    AutoPilotResult DialDone();
    AutoPilotResult FailedAttempt();
    AutoPilotResult AfterFailedPause();
    AutoPilotResult NextEntry();
    AutoPilotResult Connected();
    AutoPilotResult WaitEntry();
    AutoPilotResult NetworkLogin();
    AutoPilotResult NetworkLoginDone();
    AutoPilotResult LineTest();
    AutoPilotResult LineTestDone();
    AutoPilotResult ReconnectDone();
    AutoPilotResult Abort(UINT id, const char* detail = nullptr);
    AutoPilotResult At(AutoPilotResult (CAccessAP::*next)());

    int m_nGroup;
    CAPGroup* m_pGroup = nullptr;
    CAPSet* m_pSet = nullptr;
    int m_nIndex = 0;
    CAPData* m_pAP = nullptr;
    CAccessMethod* m_pMethod = nullptr;
    int m_nTotalAttempts = 0;
    int m_nAttemptsHere = 0;
    CString m_strEntryId;
    CString m_strUserId;
    CString m_strPassword; // the service's; it goes to the dial-up login of Torvanzia only
    int m_nSuffixMode = 0;
    int m_nRedialCount = 0;
    CString m_strSuffixText;
    CString m_strDisplayNumber;
    CString m_strDialString;
    int m_nReconnects = 0;
    DWORD m_dwWaitStart = 0;
    int m_nDialect = 0;
};
