#pragma once
// Posts a prepared message to the conference room the session stands in: the file must hold a body,
// "COM" opens the host's posting dialogue, the file goes out line by line, "/POST" ends it, and the
// host's refusals (a full room, the user's posting limit) make the post fail.
#include "areas/AreaAutoPilot.h"

class CMesSayAP : public CAreaAutoPilot<CMesSayAP> {
    DECLARE_DYNAMIC(CMesSayAP)
public:
    // room: "ROOM" and the number in two digits; messageFilePath: the text the editor saved.
    CMesSayAP(const CString& forum, const CString& room, const CString& messageFilePath);
    AutoPilotResult FirstStep() override;

    // The room prompt the dialogue ends at ("?" any one byte); the group forms set theirs.
    CString m_strPromptPattern = "CCS(?)>";

protected:
    BOOL HasBody() const;
    AutoPilotResult AnswerStep();
    AutoPilotResult UploadedStep();
    AutoPilotResult PostedStep();
    AutoPilotResult PromptStep();

    CString m_strForum;
    CString m_strRoom;
    CString m_strPath;
    int m_nPosted = 0;
};
