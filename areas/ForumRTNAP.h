#pragma once
// Reads the titles of the room the session stands in ("RTN" the unread ones, "RT" all) into
// <forum>\<room>.TT$ as one "/)$TITLE(" record, then moves the host's read pointer ("RC n") and the
// room's last-read number past the highest title seen.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumRTNAP : public CAreaAutoPilot<CForumRTNAP> {
    DECLARE_DYNAMIC(CForumRTNAP)
public:
    // command: "RTN" or "RT". Ends with 0, -2 on congestion.
    CForumRTNAP(const CString& forum, const CString& room, const CString& command);
    AutoPilotResult FirstStep() override;

    // The room prompt ("?" any one byte); the group forum sets "KIOSA(?)>".
    CString m_strPromptPattern = "CCS(?)>";

protected:
    AutoPilotResult OpenStep();
    AutoPilotResult CaptureStep();
    AutoPilotResult PointerStep();
    AutoPilotResult PointerSentStep();
    AutoPilotResult PromptStep();

    CString m_strForum;
    CString m_strRoom;
    CString m_strCommand;
    COutputFile m_File;
    WORD m_wHighest = 0;
};
