#pragma once
// Takes the session from the forum prompt, or the number prompt a room list leaves, into one
// conference room, to its prompt. The stored read pointer is checked against the room list first:
// a pointer the host's counter has fallen behind (a renewed room) stops the entry.
#include "areas/AreaAutoPilot.h"

class CEnterMesAP : public CAreaAutoPilot<CEnterMesAP> {
    DECLARE_DYNAMIC(CEnterMesAP)
public:
    // room: "ROOM" and the number in two digits.
    CEnterMesAP(const CString& forum, const CString& room);
    AutoPilotResult FirstStep() override;

    // The room prompt: a text that begins and ends so ("CCS(" ... ")>"); the group forms set theirs.
    CString m_strPromptBegin = "CCS(";
    CString m_strPromptEnd = ")>";

protected:
    AutoPilotResult EnterStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult RefusedStep();
    BOOL IsRoomPrompt() const;

    CString m_strForum;
    CString m_strRoom;
};
