#pragma once
// Enters the board of the forum the session stands in ("BUL" at "FORUM>") and keeps the board's
// opening text as <forum>\BULHEAD.TXT; a forum without a board is logged and left at "FORUM>".
#include "areas/AreaAutoPilot.h"

class CEnterBulAP : public CAreaAutoPilot<CEnterBulAP> {
    DECLARE_DYNAMIC(CEnterBulAP)
public:
    explicit CEnterBulAP(const CString& forum);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult TextStep();
    AutoPilotResult NoBoardStep();
    void WriteGuide() const;

    CString m_strForum;
    CString m_strOpening;
};

// Brings the session back to the board prompt "BBS>": nothing when it stands there, else "E".
class CExitToBBSPromptAP : public CAreaAutoPilot<CExitToBBSPromptAP> {
    DECLARE_DYNAMIC(CExitToBBSPromptAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult PromptStep();
};
