#pragma once
// Reads the current user's handle in a forum from the forum options ("OPT", item 3) and keeps it
// in the forum's record, which it makes when the forum has none. Starts and ends at "FORUM>".
#include "areas/AreaAutoPilot.h"

class CForumData;

class CGetHandleAP : public CAreaAutoPilot<CGetHandleAP> {
    DECLARE_DYNAMIC(CGetHandleAP)
public:
    // The handle line: "現在：" and the handle.
    static constexpr int kHandleColumn = 6;

    explicit CGetHandleAP(const CString& forum);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult MenuStep();
    AutoPilotResult RefusedStep();
    AutoPilotResult HandleLineStep();
    AutoPilotResult KeepStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult LeftStep();

    CString m_strForum;
    CForumData* m_pForumData = nullptr;
    CString* m_pHandle = nullptr;
};
