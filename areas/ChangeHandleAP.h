#pragma once
// Sets the current user's handle in a forum through the forum options ("OPT", item 3) and keeps
// it in the forum's record; an empty handle reads the host's instead. Starts and ends at "FORUM>".
#include "areas/AreaAutoPilot.h"

class CForumData;

class CChangeHandleAP : public CAreaAutoPilot<CChangeHandleAP> {
    DECLARE_DYNAMIC(CChangeHandleAP)
public:
    // Ends with 0; -1 when the forum refuses the options or the read failed; -2 on congestion.
    CChangeHandleAP(const CString& forum, const CString& handle);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult ReadDoneStep();
    AutoPilotResult MenuStep();
    AutoPilotResult RefusedStep();
    AutoPilotResult CurrentLineStep();
    AutoPilotResult QuestionLineStep();
    AutoPilotResult HandleQuestionStep();
    AutoPilotResult ConfirmQuestionStep();
    AutoPilotResult ConfirmedStep();
    AutoPilotResult LeftStep();

    CString m_strForum;
    CString m_strHandle;
    CForumData* m_pForumData = nullptr;
    CString* m_pHandle = nullptr;
};
