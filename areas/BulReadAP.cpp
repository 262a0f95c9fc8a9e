/*
 * Sends the message numbers and copies the host's pages into the board's capture file, which is
 * opened first so that no text arrives without a place to go. PageStartStep begins a record,
 * PageStep writes lines until IsAcceptedPrompt lets a prompt count, and "next>" leads back to
 * PageStartStep. The closing "＞" leads to LeaveStep, which returns to the board prompt and closes
 * the file.
 */
#include "areas/BulReadAP.h"

#include "areas/BoardTitleList.h"
#include "areas/RoomReadSupport.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"

IMPLEMENT_DYNAMIC(CBulReadAP, CAutoPilot)

namespace {

const char kBoardPrompt[] = "BBS>";
const char kEndPrompt[] = "＞";
const char kPagePrompt[] = "next>";
// The prompt is one double-byte character; lengths here count bytes.
constexpr int kEndPromptBytes = 2;
constexpr int kPagePromptBytes = 5;

} // namespace

CBulReadAP::CBulReadAP(const CString& forum, const CString& board, const CString& numbers,
                       const CStringList* titles)
    : m_strForum(forum), m_strBoard(board), m_strNumbers(numbers), m_pTitles(titles)
{
}

AutoPilotResult CBulReadAP::FirstStep()
{
    return OpenStep();
}

AutoPilotResult CBulReadAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strBoard, ".NE$", &CBulReadAP::OpenStep, result))
        return result;
    if (m_strNumbers.IsEmpty())
        return WaitNowStep(&CBulReadAP::LeaveStep);
    Send(m_strNumbers + "\r");
    return SkipLine(&CBulReadAP::PageStartStep);
}

void CBulReadAP::BeginPage()
{
    // Clearing the candidate keeps the last page's waiting time from counting for this one, and
    // the zeroed line count makes the next line the page's first.
    m_File.WriteMarkerLine("/)$CONTENTS(" + FormatTimeStamp14(CTime::GetCurrentTime()));
    m_bCandidate = FALSE;
    m_nPageLines = 0;
}

AutoPilotResult CBulReadAP::PageStartStep()
{
    BeginPage();
    return WaitNowStep(&CBulReadAP::PageStep);
}

// Works only when called again while the text stands: the first call notes text and time, later
// ones measure. Changed text drops the candidate and the timing starts over. After 2000 ms a bare
// "next>" is accepted, while "see next>" is still taken for message text.
BOOL CBulReadAP::IsAcceptedPrompt()
{
    if (!EndsWith(m_strText, kEndPrompt) && !EndsWith(m_strText, kPagePrompt)) {
        m_bCandidate = FALSE;
        return FALSE;
    }
    if (!m_bCandidate) {
        m_bCandidate = TRUE;
        m_strCandidate = m_strText;
        m_dwCandidateTick = GetTickCount();
        return FALSE;
    }
    if (m_strText != m_strCandidate) {
        m_bCandidate = FALSE;
        return FALSE;
    }
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms.
    const DWORD stood = GetTickCount() - m_dwCandidateTick;
    const BOOL bare = m_strText == kEndPrompt || m_strText == kPagePrompt;
    return stood > kGluedPromptMs || (bare && stood > kBarePromptMs);
}

// The page's first line is the listing's line of the same message when the listing holds it.
void CBulReadAP::WritePageLine(const CString& line)
{
    ++m_nPageLines;
    if (m_nPageLines == 1 && m_pTitles) {
        const DWORD number = BoardLineNumber(line);
        for (POSITION pos = m_pTitles->GetHeadPosition(); pos;) {
            const CString& title = m_pTitles->GetNext(pos);
            // Number 0 means the line has none and must not match an unnumbered title; the line is
            // then written as received.
            if (number != 0 && BoardLineNumber(title) == number) {
                WriteHostLine(m_File, title);
                return;
            }
        }
    }
    WriteHostLine(m_File, line);
}

AutoPilotResult CBulReadAP::PageStep()
{
    if (!IsAcceptedPrompt()) {
        if (m_bLineComplete)
            WritePageLine(m_strText);
        return AP_RUNNING;
    }
    // Text in front of an accepted prompt never became a complete line, so it is written here
    // without the prompt: "abc＞" is 5 bytes and leaves "abc".
    if (EndsWith(m_strText, kEndPrompt)) {
        if (m_strText.GetLength() > kEndPromptBytes)
            WriteHostLine(m_File, m_strText.Left(m_strText.GetLength() - kEndPromptBytes));
        return WaitText(&CBulReadAP::LeaveStep);
    }
    if (m_strText.GetLength() > kPagePromptBytes)
        WriteHostLine(m_File, m_strText.Left(m_strText.GetLength() - kPagePromptBytes));
    Send("\r");
    return SkipLine(&CBulReadAP::PageStartStep);
}

AutoPilotResult CBulReadAP::LeaveStep()
{
    if (m_strText == kBoardPrompt) {
        m_File.Close();
        return AP_DONE;
    }
    Send("E\r");
    return WaitLine(&CBulReadAP::EchoStep);
}

AutoPilotResult CBulReadAP::EchoStep()
{
    return WaitPrompt(kBoardPrompt, &CBulReadAP::LeftStep);
}

AutoPilotResult CBulReadAP::LeftStep()
{
    m_File.Close();
    return AP_DONE;
}
