/*
 * Runs as a chain of steps in which each one judges the host's text and names the step that takes
 * the next. Title lines go into the capture file while m_wHighest keeps the largest number seen.
 * The number prompt closes the file, and that number then drives both the host's pointer command
 * and the stored last-read number. The room prompt ends the run.
 */
#include "areas/ForumRTNAP.h"

#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CForumRTNAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";

} // namespace

CForumRTNAP::CForumRTNAP(const CString& forum, const CString& room, const CString& command)
    : m_strForum(forum), m_strRoom(room), m_strCommand(command)
{
}

AutoPilotResult CForumRTNAP::FirstStep()
{
    return OpenStep();
}

AutoPilotResult CForumRTNAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strRoom, ".TT$", &CForumRTNAP::OpenStep, result))
        return result;
    WriteTitleRecordStart(m_File);
    Send(m_strCommand + "\r");
    m_wHighest = 0;
    return WaitText(&CForumRTNAP::CaptureStep);
}

AutoPilotResult CForumRTNAP::CaptureStep()
{
    // Tested before the complete-line check, because a prompt stands as a partial line.
    if (m_strText == kNumberPrompt) {
        m_File.Close();
        AddDoneItem(m_strForum, m_strRoom);
        return PointerStep();
    }
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, "◆")) {
        // No titles: the pointer stays.
        m_File.Close();
        return WaitText(&CForumRTNAP::PromptStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    // Taking the maximum makes the listing order irrelevant: 12, 15, 14 leaves 15.
    m_wHighest = std::max(m_wHighest, LeadingMessageNumber(m_strText));
    WriteHostLine(m_File, m_strText);
    return AP_RUNNING;
}

AutoPilotResult CForumRTNAP::PointerStep()
{
    // Zero means no line gave a number; the empty answer leaves the prompt and no last-read number
    // is stored.
    if (m_wHighest == 0) {
        Send("\r");
        return WaitLine(&CForumRTNAP::PointerSentStep);
    }
    CString command;
    command.Format("RC %u\r", unsigned(m_wHighest));
    Send(command);
    StoreRoomLastRead(m_strForum, m_strRoom, m_wHighest);
    return WaitLine(&CForumRTNAP::PointerSentStep);
}

AutoPilotResult CForumRTNAP::PointerSentStep()
{
    return WaitText(&CForumRTNAP::PromptStep);
}

AutoPilotResult CForumRTNAP::PromptStep()
{
    if (!MatchWildcard(m_strPromptPattern, m_strText))
        return AP_RUNNING;
    MarkWalked(m_strForum, m_strRoom);
    return AP_DONE;
}
