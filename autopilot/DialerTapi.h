#pragma once
// The TAPI dialler: places the call on the method's TAPI modem and follows it until TAPI reports it
// connected or failed.
#include "autopilot/AutoPilot.h"

class CAPData;
class CAccessMethod;

class CDialTapiAP : public CStepAutoPilot<CDialTapiAP> {
    DECLARE_DYNAMIC(CDialTapiAP)
public:
    CDialTapiAP(CAPData* ap, CAccessMethod* method, const CString& displayNumber, const CString& dialString);
    AutoPilotResult FirstStep() override;
    // "ｱｸｾｽﾎﾟｲﾝﾄ"..."指定されたﾓﾃﾞﾑ"... : what the user configured, for the failure text.
    CString GetSettingsText() const;

protected:
    AutoPilotResult PollStep();

    CAccessMethod* m_pMethod;
    CAPData* m_pAP;
    CString m_strDisplayNumber;
    CString m_strDialString;
    int m_nConnected = 0;
    CString m_strStatus;
};
