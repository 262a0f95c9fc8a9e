#pragma once
// Takes the session from the forum prompt, or the number prompt a library list leaves, into one
// library, to "LIB>".
#include "areas/AreaAutoPilot.h"

class CEnterLibAP : public CAreaAutoPilot<CEnterLibAP> {
    DECLARE_DYNAMIC(CEnterLibAP)
public:
    // library: "L" and the number in two digits.
    CEnterLibAP(const CString& forum, const CString& library);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult AnswerStep();
    AutoPilotResult RefusedStep();

    CString m_strForum;
    CString m_strLibrary;
};
