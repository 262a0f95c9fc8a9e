/*
 * Turns the host's paging off, sends MRE and copies what comes to the capture file until the room
 * prompt. CaptureStep follows the stream with m_bInMessage, which a message's first line sets and
 * its delimiter line clears; prompt, notices and congestion are looked for only outside a message,
 * so the same words inside a text end nothing. Finish then uses the highest number seen.
 */
#include "areas/ForumMReadAP.h"

#include "areas/RoomReadSupport.h"
#include "areas/SetPauseAP.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CForumMReadAP, CAutoPilot)

namespace {

const char* const kNothingToRead[] = {"◆現在未読の発言はありません◆", "◆発言が登録されていません◆"};

BOOL IsDigits(const char* text, int count)
{
    for (int i = 0; i < count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    return TRUE;
}

} // namespace

CForumMReadAP::CForumMReadAP(const CString& forum, const CString& room, const CString& option)
    : m_strForum(forum), m_strRoom(room), m_strOption(option)
{
}

WORD CForumMReadAP::ParseMessageNumber(const char* line)
{
    // IsDigits stops at the terminator, so a short line is never read past its end.
    if ((IsDigits(line, 5) && line[5] == '/') || (IsDigits(line, 3) && line[3] == '/'))
        return LeadingMessageNumber(line);
    return 0;
}

BOOL CForumMReadAP::IsDelimiterLine(const CString& line)
{
    return EndsWith(line, " \b");
}

AutoPilotResult CForumMReadAP::FirstStep()
{
    return RunChild(new CSetPauseAP(m_strPromptPattern, FALSE), &CForumMReadAP::PauseDoneStep);
}

AutoPilotResult CForumMReadAP::PauseDoneStep()
{
    m_nWaitMode = WAIT_NOW;
    SetStep(&CForumMReadAP::OpenStep);
    return AP_RUNNING;
}

AutoPilotResult CForumMReadAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strRoom, ".ME$", &CForumMReadAP::OpenStep, result))
        return result;
    WriteMessageRecordStart(m_File);
    Send(m_strOption.IsEmpty() ? CString("MRE\r") : "MRE " + m_strOption + "\r");
    m_bInMessage = FALSE;
    m_wHighest = 0;
    return SkipLine(&CForumMReadAP::CaptureStep);
}

AutoPilotResult CForumMReadAP::CaptureStep()
{
    if (!m_bInMessage && MatchWildcard(m_strPromptPattern, m_strText))
        return Finish();
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (!m_bInMessage) {
        // These notices are not written; the step waits on for the prompt, and the highest number
        // stays 0.
        for (const char* notice : kNothingToRead)
            if (m_strText == notice)
                return AP_RUNNING;
        if (IsCongestionAbort())
            return AP_ABORT;
    }
    // Such a line must not be taken for a message's header, but it is still written below.
    if (!m_bInMessage && BeginsWith(m_strText, "- ")) {
        // a line between messages
    } else if (IsDelimiterLine(m_strText)) {
        m_bInMessage = FALSE;
    } else if (!m_bInMessage) {
        m_bInMessage = TRUE;
        // Only a message's first line is parsed. Headers 12 and then 10 leave 12, so the order of
        // arrival does not matter.
        m_wHighest = std::max(m_wHighest, ParseMessageNumber(m_strText));
    }
    WriteHostLine(m_File, m_strText);
    return AP_RUNNING;
}

AutoPilotResult CForumMReadAP::Finish()
{
    m_File.Close();
    // Zero means that no numbered message came, and the stored last-read number is then kept.
    if (m_wHighest != 0)
        StoreRoomLastRead(m_strForum, m_strRoom, m_wHighest);
    MarkWalked(m_strForum, m_strRoom);
    AddDoneItem(m_strForum, m_strRoom);
    return AP_DONE;
}
