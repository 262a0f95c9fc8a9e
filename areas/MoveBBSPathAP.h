#pragma once
// Moves the session from one BBS menu position to a theme's: "E" for every level up to the part the
// two paths share, then down by the numbers the stored menus give the entry names; it arrives when
// the host shows "BBS>" after the last step and not before.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"

class CMoveBBSPathAP : public CAreaAutoPilot<CMoveBBSPathAP> {
    DECLARE_DYNAMIC(CMoveBBSPathAP)
public:
    CMoveBBSPathAP(const CString& from, const CString& to);
    AutoPilotResult FirstStep() override;

    int GetLevelsUp() const { return m_nLevelsUp; }
    const CStringList& GetNamesDown() const { return m_Down; }

protected:
    AutoPilotResult UpStep();
    AutoPilotResult UpEchoStep();
    AutoPilotResult UpDoneStep();
    AutoPilotResult DownStep();
    AutoPilotResult EnteredStep();
    AutoPilotResult LookStep();
    AutoPilotResult FailStep();
    AutoPilotResult FailWaitStep();

    int m_nLevelsUp = 0;
    CStringList m_Down;
    POSITION m_posDown = nullptr;
    CString m_strReached;
    CString m_strName;
    CString m_strTarget;
};
