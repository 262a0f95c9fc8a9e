/*
 * Cuts the number list into chunks and reads them all into one open capture file. A chunk goes out
 * as a single "#" list or, in one-by-one mode or after a refusal, as one "#n" per number, with
 * m_dwCurrent walking each range. The line states m_bInMessage and m_bFirstLine decide whether a
 * prompt or refusal is the host speaking or message text. Once a chunk is through, ChunkDoneStep
 * starts the next; only after the last is the file closed and filed as done.
 */
#include "areas/ForumReadAP.h"

#include "app/QuilvexApp.h"
#include "areas/RoomReadSupport.h"
#include "areas/SetPauseAP.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CForumReadAP, CAutoPilot)

namespace {

const char kBadCommand[] = "◆番号又はコマンドを入力して下さい◆";
const char kNextPrompt[] = "next>";
const int kNextPromptLength = int(sizeof kNextPrompt) - 1;

} // namespace

CForumReadAP::CForumReadAP(const CString& forum, const CString& room, const CString& numbers, BOOL last)
    : m_strForum(forum), m_strRoom(room), m_bLast(last), m_strRest(numbers)
{
}

CString CForumReadAP::TakeChunk(CString& rest)
{
    CString chunk = rest;
    rest.Empty();
    if (chunk.GetLength() < kChunkLength)
        return chunk;
    int comma = -1;
    // The scan may start at index 78 itself, since a comma there still leaves 78 characters. In a
    // 100-character list with commas at 75 and 79 it stops at 75: the chunk is the first 75
    // characters, the comma is dropped and rest begins at index 76.
    for (int i = std::min(kChunkLength, chunk.GetLength() - 1); i >= 0 && comma < 0; --i)
        if (chunk[i] == ',')
            comma = i;
    // Without a comma to cut at the whole list goes as one chunk.
    if (comma < 0)
        return chunk;
    rest = chunk.Mid(comma + 1);
    return chunk.Left(comma);
}

BOOL CForumReadAP::MatchesPrompt() const
{
    return MatchWildcard(m_strPromptPattern, m_strText);
}

// Looks only at the tail, because message text can stand before the prompt on the same line. "?"
// stands for one byte, so pattern and matched text are equally long; the length test keeps the
// pointer inside the string.
BOOL CForumReadAP::EndsWithPrompt() const
{
    const int length = m_strPromptPattern.GetLength();
    return m_strText.GetLength() >= length &&
           MatchWildcard(m_strPromptPattern, m_strText.GetString() + (m_strText.GetLength() - length));
}

BOOL CForumReadAP::IsRefusalLine() const
{
    return m_strText == kBadCommand || (BeginsWith(m_strText, "－") && EndsWith(m_strText, "表示出来ません－"));
}

void CForumReadAP::WriteLine(const CString& line)
{
    WriteHostLine(m_File, line);
}

void CForumReadAP::LogUnreadable() const
{
    CString number;
    number.Format("%u", unsigned(m_dwCurrent));
    ErrorLog(IDS_10232, m_strForum, m_strRoom, number);
}

AutoPilotResult CForumReadAP::AbortCongested() const
{
    ErrorLog(IDS_10210);
    return AP_ABORT;
}

AutoPilotResult CForumReadAP::FirstStep()
{
    // Taken from the prompt standing at the start, before later steps put other text into
    // m_strText.
    m_bParentLink = EndsWith(m_strText, "(P)>");
    return OpenStep();
}

AutoPilotResult CForumReadAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, m_strRoom, ".ME$", &CForumReadAP::OpenStep, result))
        return result;
    WriteMessageRecordStart(m_File);
    return ChunkStep();
}

AutoPilotResult CForumReadAP::ChunkStep()
{
    m_strChunk = TakeChunk(m_strRest);
    m_bInMessage = FALSE;
    const CQuilvexApp* app = GetQuilvexApp();
    // Without an application object the setting counts as off, so a parent-link room is then read
    // one by one.
    m_bOneByOne = m_bParentLink && !(app && app->DoReadInParentLinkMode);
    return RunChild(new CSetPauseAP(m_strPromptPattern, m_bOneByOne), &CForumReadAP::PauseDoneStep);
}

AutoPilotResult CForumReadAP::PauseDoneStep()
{
    if (m_bOneByOne)
        return WaitText(&CForumReadAP::SingleStartStep);
    Send("#" + m_strChunk + "\r");
    return SkipLine(&CForumReadAP::ListCaptureStep);
}

AutoPilotResult CForumReadAP::ListCaptureStep()
{
    // Inside a message a line that looks like the prompt is text, so the prompt counts only
    // between messages.
    if (!m_bInMessage && MatchesPrompt())
        return ChunkDoneStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    // The host does not take the list: the same numbers one at a time, into the same record.
    if (!m_bInMessage && IsRefusalLine())
        return WaitText(&CForumReadAP::SingleStartStep);
    return CaptureLine();
}

AutoPilotResult CForumReadAP::SingleStartStep()
{
    if (!MatchesPrompt())
        return WaitText(&CForumReadAP::SingleStartStep);
    // m_strChunk is still whole here, so after a refused list the numbers are taken again from its
    // beginning.
    m_nPosition = 0;
    return NextRangeStep();
}

AutoPilotResult CForumReadAP::NextRangeStep()
{
    WORD first = 0;
    WORD last = 0;
    if (!GetNextNumberRange(m_strChunk, m_nPosition, first, last))
        return ChunkDoneStep();
    m_dwRangeFirst = first;
    m_dwRangeLast = last;
    // With first 5 and last 7, "#5", "#6" and "#7" go out before the next range is asked for.
    m_dwCurrent = first;
    return SendNumberStep();
}

AutoPilotResult CForumReadAP::SendNumberStep()
{
    CString command;
    command.Format("#%u\r", unsigned(m_dwCurrent));
    Send(command);
    // The hold flags are cleared for each number, so a prompt that ended the previous message
    // cannot end this one early.
    m_bInMessage = FALSE;
    m_bPromptHeld = FALSE;
    m_bNextHeld = FALSE;
    m_bFirstLine = TRUE;
    return SkipLine(m_bOneByOne ? &CForumReadAP::PausedCaptureStep : &CForumReadAP::SingleCaptureStep);
}

AutoPilotResult CForumReadAP::SingleCaptureStep()
{
    if (!m_bInMessage && MatchesPrompt())
        return AdvanceStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A refused number is logged and not stored; the prompt that follows moves on to the next
    // number.
    if (!m_bInMessage && IsRefusalLine()) {
        LogUnreadable();
        return AP_RUNNING;
    }
    return CaptureLine();
}

AutoPilotResult CForumReadAP::CaptureLine()
{
    if (!m_bInMessage && IsCongested())
        return AbortCongested();
    WriteLine(m_strText);
    // A line ending in " \b" closes a message. Any other line leaves m_bInMessage set, so prompts,
    // refusals and congestion texts quoted in the body are stored as they are.
    m_bInMessage = !EndsWith(m_strText, " \b");
    return AP_RUNNING;
}

// The host stops after each message, at the room prompt or at "next>"; either counts once it has
// stood unchanged a while.
AutoPilotResult CForumReadAP::PausedCaptureStep()
{
    if (EndsWithPrompt()) {
        if (!m_bPromptHeld) {
            m_bPromptHeld = TRUE;
            m_dwPromptTick = GetTickCount();
            return AP_RUNNING;
        }
        // The first sight of the prompt only notes the time; later calls measure it. The unsigned
        // difference survives the counter's wrap: from 0xFFFFFF00 to 0x00000800 is 0x900, or 2304
        // ms, which is past the 2000 ms limit.
        if (GetTickCount() - m_dwPromptTick <= kHeldPromptMs)
            return AP_RUNNING;
        // While m_bFirstLine is TRUE no line of this number has been stored, as after a refusal,
        // so no end mark is written.
        if (!m_bFirstLine) {
            // Text before the prompt belongs to the message: "endCCS(1)>" has 10 bytes, less 7 for
            // the pattern, which leaves "end".
            const int before = m_strText.GetLength() - m_strPromptPattern.GetLength();
            if (before > 0)
                WriteLine(m_strText.Left(before));
            m_File.WriteString(" \b\n");
        }
        return AdvanceStep();
    }
    // The text has gone on past the prompt, so the waiting time starts anew at the next one.
    m_bPromptHeld = FALSE;
    if (EndsWith(m_strText, kNextPrompt)) {
        if (!m_bNextHeld) {
            m_bNextHeld = TRUE;
            m_dwNextTick = GetTickCount();
            return AP_RUNNING;
        }
        if (GetTickCount() - m_dwNextTick <= kHeldPromptMs)
            return AP_RUNNING;
        if (m_strText.GetLength() > kNextPromptLength)
            WriteLine(m_strText.Left(m_strText.GetLength() - kNextPromptLength));
        // Writes the same end mark that CaptureLine looks for, then leaves "next>" so that the
        // room prompt comes back.
        m_File.WriteString(" \b\n");
        Send("E\r");
        return WaitLine(&CForumReadAP::NextAnsweredStep);
    }
    m_bNextHeld = FALSE;
    if (!m_bLineComplete)
        return AP_RUNNING;
    // m_bFirstLine stays TRUE here, which keeps the following prompt from adding an end mark for
    // an unread number.
    if (m_bFirstLine && m_strText == kBadCommand) {
        LogUnreadable();
        return AP_RUNNING;
    }
    if (m_bFirstLine && IsCongested())
        return AbortCongested();
    m_bFirstLine = FALSE;
    WriteLine(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CForumReadAP::NextAnsweredStep()
{
    return RunChild(new CWaitPromptAP(m_strPromptPattern), &CForumReadAP::AdvanceStep);
}

AutoPilotResult CForumReadAP::AdvanceStep()
{
    // In 32 bits: a range that ends at 65535 ends.
    ++m_dwCurrent;
    if (m_dwCurrent <= m_dwRangeLast)
        return SendNumberStep();
    return NextRangeStep();
}

AutoPilotResult CForumReadAP::ChunkDoneStep()
{
    if (!m_strRest.IsEmpty())
        return ChunkStep();
    // Only the last read by number sends "RC D"; its prompt must be back before the run finishes.
    if (!m_bLast)
        return FinishStep();
    Send("RC D\r");
    return WaitLine(&CForumReadAP::FinishWaitStep);
}

AutoPilotResult CForumReadAP::FinishWaitStep()
{
    return RunChild(new CWaitPromptAP(m_strPromptPattern), &CForumReadAP::FinishStep);
}

AutoPilotResult CForumReadAP::FinishStep()
{
    m_File.Close();
    AddDoneItem(m_strForum, m_strRoom);
    return AP_DONE;
}
