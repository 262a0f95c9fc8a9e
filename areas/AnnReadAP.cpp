/*
 * Reads an announcement board as a chain of steps, each looking at the host text in m_strText and
 * naming the step for what follows. TakeListLine filters the listing into m_Selected, ListEndStep
 * sends the selection as one request, and the texts that come back go to the capture file with a
 * marker line ahead of each. LeaveStep then sends E until the forum prompt returns. An empty or
 * refused board ends in FailedStep before a capture file is opened.
 */
#include "areas/AnnReadAP.h"

#include "areas/RoomReadSupport.h"
#include "autopilot/ErrorLog.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CAnnReadAP, CAutoPilot)

namespace {

const char kSubArea[] = "ANN";
const char kForumPrompt[] = "FORUM>";
const char kBoardPrompt[] = "＞";
const char kMorePrompt[] = "more>";
const char kNextPrompt[] = "next>";
const char kBoardMenu[] = "お知らせ (1:取出";
const char kEmptyBoard[] = "－現在情報はありません－";
const char kMarker[] = "/)$ANN(";
constexpr int kNumberBytes = 3;
constexpr int kDateColumn = 6;
constexpr int kDateEnd = 14;

BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CAnnReadAP::CAnnReadAP(const CString& forum, const CString& numbers, const CString& date)
    : m_strForum(forum), m_strNumbers(numbers), m_strDate(date)
{
    // A date that is no date would be read as some other day: it selects nothing by date.
    m_bDated = !date.IsEmpty() && IsValidDate6(date);
    if (m_bDated)
        m_DateLimit = ParseDateYYMMDD(date);
}

// Skips blanks, then reads digits, all within the first three bytes: " 12" gives 12. The result is
// at most 999, so the cast to WORD in TakeListLine loses nothing.
UINT CAnnReadAP::ListLineNumber(const CString& line)
{
    const int end = line.GetLength() < kNumberBytes ? line.GetLength() : kNumberBytes;
    int at = 0;
    while (at < end && line[at] == ' ')
        ++at;
    UINT value = 0;
    for (; at < end && IsDigit(line[at]); ++at)
        value = value * 10 + UINT(line[at] - '0');
    return value;
}

// In "  5   96/04/01" the slashes stand at bytes 8 and 11, and the pairs at 6, 9 and 12 join to
// "960401". The date is left untouched when FALSE is returned.
BOOL CAnnReadAP::ListLineDate(const CString& line, CTime& date)
{
    if (line.GetLength() < kDateEnd || line[kDateColumn + 2] != '/' || line[kDateColumn + 5] != '/')
        return FALSE;
    const CString digits = line.Mid(kDateColumn, 2) + line.Mid(kDateColumn + 3, 2) + line.Mid(kDateColumn + 6, 2);
    if (!IsValidDate6(digits))
        return FALSE;
    date = ParseDateYYMMDD(digits);
    return TRUE;
}

void CAnnReadAP::ExpandRanges(const char* list, CWordArray& numbers)
{
    int position = 0;
    WORD first = 0;
    WORD last = 0;
    while (GetNextNumberRange(list, position, first, last))
        // In 32 bits: a range that ends at 65535 ends.
        for (DWORD n = first; n <= last; ++n)
            numbers.Add(WORD(n));
}

// The inner loop moves i past the whole run, so the outer one has no step of its own. 3,5,6,7
// becomes the ranges 3-3 and 5-7; a repeated number starts a new run.
CString CAnnReadAP::RequestText(const CWordArray& numbers)
{
    CString request;
    for (int i = 0; i < numbers.GetSize();) {
        const UINT first = numbers[i];
        UINT last = first;
        for (++i; i < numbers.GetSize() && numbers[i] == last + 1; ++i)
            last = numbers[i];
        AppendNumberRange(request, first, last);
    }
    return request;
}

AutoPilotResult CAnnReadAP::FirstStep()
{
    if (!m_strNumbers.IsEmpty())
        ExpandRanges(m_strNumbers, m_StillWanted);
    Send("ANN\r");
    return SkipLine(&CAnnReadAP::FirstLineStep);
}

// The first line after the echo may be the menu, the empty notice or already the listing. In the
// last case ListStartStep must see this same line, or its announcement would be lost.
AutoPilotResult CAnnReadAP::FirstLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, kBoardMenu))
        return WaitPrompt(kBoardPrompt, &CAnnReadAP::MenuPromptStep);
    if (m_strText == kEmptyBoard)
        return WaitPrompt(kForumPrompt, &CAnnReadAP::FailedStep);
    return WaitNowStep(&CAnnReadAP::ListStartStep);
}

AutoPilotResult CAnnReadAP::MenuPromptStep()
{
    Send("1\r");
    return SkipLine(&CAnnReadAP::ListStartStep);
}

AutoPilotResult CAnnReadAP::ListStartStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    if (BeginsWith(m_strText, "◆") || BeginsWith(m_strText, "－")) {
        ErrorLog(IDS_10233, m_strForum, kSubArea, m_strText);
        return WaitPrompt(kForumPrompt, &CAnnReadAP::FailedStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    // The line that passed the checks above can itself be an announcement, so it is taken before
    // waiting for more.
    TakeListLine();
    return WaitText(&CAnnReadAP::ListStep);
}

// Prompts come without a line end, so they are looked for only in partial text. An empty answer to
// more> brings the next page, and the board's prompt ends the list.
AutoPilotResult CAnnReadAP::ListStep()
{
    if (m_bLineComplete) {
        TakeListLine();
        return AP_RUNNING;
    }
    if (m_strText == kMorePrompt) {
        Send("\r");
        return SkipLine(&CAnnReadAP::ListStep);
    }
    if (m_strText == kBoardPrompt)
        return ListEndStep();
    return AP_RUNNING;
}

// Lines without a number, such as headings, are passed over. With neither a valid date nor a
// number list, every numbered line is selected.
void CAnnReadAP::TakeListLine()
{
    const UINT number = ListLineNumber(m_strText);
    if (number == 0)
        return;
    // The date is tested before IsWanted strikes the number off, so a requested number that is too
    // old stays in m_StillWanted and is logged as missing.
    if (m_bDated) {
        CTime date;
        if (!ListLineDate(m_strText, date) || date < m_DateLimit)
            return;
    }
    if (!m_strNumbers.IsEmpty() && !IsWanted(number))
        return;
    m_Selected.Add(WORD(number));
}

// Finding a number also removes it, so this is to be called once for a list line; what remains at
// the end of the list was never selected.
BOOL CAnnReadAP::IsWanted(UINT number)
{
    for (int i = 0; i < m_StillWanted.GetSize(); ++i)
        if (m_StillWanted[i] == number) {
            m_StillWanted.RemoveAt(i);
            return TRUE;
        }
    return FALSE;
}

AutoPilotResult CAnnReadAP::ListEndStep()
{
    // Missing numbers are only logged; those that were found are still requested.
    if (!m_StillWanted.IsEmpty()) {
        CString missing;
        for (int i = 0; i < m_StillWanted.GetSize(); ++i)
            missing.AppendFormat(i ? ",%d" : "%d", int(m_StillWanted[i]));
        ErrorLog(IDS_10232, m_strForum, kSubArea, missing);
    }
    if (m_Selected.IsEmpty())
        return LeaveStep();
    Send(RequestText(m_Selected) + "\r");
    return SkipLine(&CAnnReadAP::OpenStep);
}

AutoPilotResult CAnnReadAP::OpenStep()
{
    AutoPilotResult result = AP_RUNNING;
    if (!OpenCapture(m_File, m_strForum, kSubArea, ".NE$", &CAnnReadAP::OpenStep, result))
        return result;
    // The text already arriving belongs to the first record.
    return WaitNowStep(&CAnnReadAP::RecordStep);
}

AutoPilotResult CAnnReadAP::RecordStep()
{
    // The stamp is the time of capture, not the announcement's date.
    m_File.WriteMarkerLine(kMarker + FormatTimeStamp14(CTime::GetCurrentTime()));
    return WaitNowStep(&CAnnReadAP::TextStep);
}

const char* CAnnReadAP::EndingPrompt() const
{
    if (EndsWith(m_strText, kBoardPrompt))
        return kBoardPrompt;
    if (EndsWith(m_strText, kNextPrompt))
        return kNextPrompt;
    return nullptr;
}

// Complete lines are written as they come. A partial text that is exactly next> is answered at
// once, while one that merely ends with it, or ends with the board's prompt, goes to
// HeldPromptStep first.
AutoPilotResult CAnnReadAP::TextStep()
{
    if (m_bLineComplete) {
        WriteLine(m_strText);
        return WaitText(&CAnnReadAP::TextStep);
    }
    if (m_strText == kNextPrompt)
        return AnswerNextStep();
    if (const char* prompt = EndingPrompt()) {
        m_strPromptSuffix = prompt;
        m_dwPromptTick = GetTickCount();
        return WaitText(&CAnnReadAP::HeldPromptStep);
    }
    return WaitText(&CAnnReadAP::TextStep);
}

// A prompt at the end of a partial line may be a text's own bytes: it counts once it has stood.
AutoPilotResult CAnnReadAP::HeldPromptStep()
{
    // More bytes have arrived, so the prompt was part of the text; TextStep judges the same text
    // afresh and nothing is dropped.
    if (m_bLineComplete || !EndsWith(m_strText, m_strPromptSuffix))
        return WaitNowStep(&CAnnReadAP::TextStep);
    // The unsigned difference stays right when the tick count wraps round to 0.
    if (GetTickCount() - m_dwPromptTick <= kHeldPromptMs)
        return AP_RUNNING;
    // Text ahead of the prompt is the last line of the announcement: "End.next>" is 9 long, less 5
    // for the prompt, so "End." is written.
    const int before = m_strText.GetLength() - m_strPromptSuffix.GetLength();
    if (before > 0)
        WriteLine(m_strText.Left(before));
    if (m_strPromptSuffix == kNextPrompt)
        return AnswerNextStep();
    return CloseTextsStep();
}

AutoPilotResult CAnnReadAP::AnswerNextStep()
{
    // The next text starts again at RecordStep and so gets its own marker.
    Send("\r");
    return SkipLine(&CAnnReadAP::RecordStep);
}

AutoPilotResult CAnnReadAP::CloseTextsStep()
{
    m_File.Close();
    AddDoneItem(m_strForum, kSubArea);
    return LeaveStep();
}

void CAnnReadAP::WriteLine(const CString& line)
{
    WriteHostLine(m_File, line);
}

AutoPilotResult CAnnReadAP::LeaveStep()
{
    Send("E\r");
    return SkipLine(&CAnnReadAP::LeavingStep);
}

AutoPilotResult CAnnReadAP::LeavingStep()
{
    // The board's menu comes back before the forum's prompt where the board has one.
    if (m_strText == kBoardPrompt)
        return LeaveStep();
    if (m_strText != kForumPrompt)
        return AP_RUNNING;
    // A read by number list leaves the walk mark alone, since other new announcements may have
    // gone unread. Without a list the board is marked even when nothing was selected.
    if (m_strNumbers.IsEmpty())
        MarkWalked(m_strForum, kSubArea);
    return AP_DONE;
}

AutoPilotResult CAnnReadAP::FailedStep()
{
    return AP_FAILED;
}
