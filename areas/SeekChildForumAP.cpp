/*
 * Visits the entries of a forum's menu one after the other and collects their titles in the
 * caller's string. FirstStep counts the entries in the stored menu, NextEntryStep sends an entry's
 * number, and EntryStep watches the answer until the sub-forum is entered. EnteredStep keeps the
 * title and sends the leave command; LeaveStep and BackStep then lead back to NextEntryStep. The
 * title and the held-prompt flags belong to one entry and are reset before the next.
 */
#include "areas/SeekChildForumAP.h"

#include "areas/AreaSession.h"
#include "autopilot/ErrorLog.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "store/AreaFolder.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSeekChildForumAP, CAutoPilot)

namespace {

const char kForumPrompt[] = "FORUM>";
const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kPaging[] = "続き (";
const char kSeparator[] = "\n  ";
const char kMaintenance[] = "保守作業中のためすべてのフォーラム名を調べることができません。";
constexpr int kGluedPagingAt = 80;
constexpr int kGluedPagingMinLength = 87;

BOOL IsEnteredLine(const CString& line)
{
    return BeginsWith(line, "1:フォーラム概要") || IsForumMenuLine(line);
}

// The paging notice stands at the start of a line or, glued to the text before it, at byte 80. The
// length test keeps the comparison off shorter lines.
BOOL IsPagingLine(const CString& line)
{
    if (BeginsWith(line, kPaging))
        return TRUE;
    return line.GetLength() >= kGluedPagingMinLength &&
           std::memcmp(line.GetString() + kGluedPagingAt, kPaging, std::strlen(kPaging)) == 0;
}

// A menu entry line: "nn." with the number right-aligned in two columns.
BOOL IsEntryLine(const CString& line, long number)
{
    // Both " 5." and "12." have their dot at index 2, which tells an entry from other lines that
    // begin with a number.
    return LeadingNumber(line) == number && line.GetLength() >= 3 && line[2] == '.' && line.Find("(\\)") < 0;
}

} // namespace

CSeekChildForumAP::CSeekChildForumAP(const CString& forum, CString* list) : m_pList(list), m_strForum(forum)
{
    m_pList->Empty();
}

int CSeekChildForumAP::CountMenuEntries()
{
    CString path, message;
    if (!MakeAreaFilePath(m_strForum, "HEADER.DAT", path, message))
        return 0;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return 0;
    int last = 0;
    CString line;
    while (file.ReadLine(line, kMaxLine)) {
        line.TrimRight("\r\n");
        // Lines without a number are skipped only ahead of the first entry.
        if (last == 0 && LeadingNumber(line) == 0)
            continue;
        // Entries must run on without a gap: after entry 3 only entry 4 is accepted, and anything
        // else makes the whole file unusable.
        if (!IsEntryLine(line, last + 1))
            return 0;
        ++last;
    }
    // One entry is no menu to choose from.
    return last >= 2 ? last : 0;
}

void CSeekChildForumAP::Append(const CString& text)
{
    if (!m_pList->IsEmpty())
        *m_pList += kSeparator;
    *m_pList += text;
}

AutoPilotResult CSeekChildForumAP::FirstStep()
{
    m_nCount = CountMenuEntries();
    if (m_nCount == 0)
        return AP_FAILED;
    m_nEntry = 0;
    return NextEntryStep();
}

AutoPilotResult CSeekChildForumAP::NextEntryStep()
{
    // m_nEntry is the entry being visited and starts at 0; with three entries the fourth call ends
    // the run.
    if (++m_nEntry > m_nCount)
        return AP_DONE;
    CString command;
    command.Format("%d\r", m_nEntry);
    Send(command);
    m_bMenuHeld = FALSE;
    m_bAnswerHeld = FALSE;
    // Without this an entry that shows no title would be listed under the one before it.
    m_strTitle.Empty();
    return SkipLine(&CSeekChildForumAP::EntryStep);
}

AutoPilotResult CSeekChildForumAP::EntryStep()
{
    if (m_strText == kForumPrompt)
        return WaitNowStep(&CSeekChildForumAP::EnteredStep);
    if (m_strText == kMenuPrompt) {
        // The first sight of the prompt only starts the clock. Other text clears the flag again,
        // so the prompt has to stand unbroken for more than three seconds before the run fails.
        if (!m_bMenuHeld) {
            m_bMenuHeld = TRUE;
            m_dwMenuTick = GetTickCount();
        } else if (GetTickCount() - m_dwMenuTick > kHeldPromptMs) {
            return AP_FAILED;
        }
        return AP_RUNNING;
    }
    m_bMenuHeld = FALSE;
    if (m_strText == kAnswerPrompt) {
        if (!m_bAnswerHeld) {
            m_bAnswerHeld = TRUE;
            m_dwAnswerTick = GetTickCount();
        } else if (GetTickCount() - m_dwAnswerTick > kHeldPromptMs) {
            ErrorLog(IDS_10396, m_strForum, "");
            ErrorLog(IDS_10210);
            return AP_ABORT;
        }
        return AP_RUNNING;
    }
    m_bAnswerHeld = FALSE;
    // The prompts above come without a line end and had to be tested first; the tests below need
    // the whole line.
    if (!m_bLineComplete)
        return AP_RUNNING;
    // Only the first kMaintenanceNotices refusals count here. The notice goes into the list in
    // place of a title, and the run then ends as done without trying further entries.
    for (int i = 0; i < kMaintenanceNotices; ++i) {
        if (BeginsWith(m_strText, kForumRefusals[i])) {
            Append(kMaintenance);
            return RunChild(new CWaitPromptAP(kMenuPrompt), &CSeekChildForumAP::MaintenanceDoneStep);
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    if (BeginsWith(m_strText, "＜"))
        m_strTitle = m_strText;
    if (IsEnteredLine(m_strText))
        return WaitText(&CSeekChildForumAP::EnteredStep);
    // Paging is switched off at the next menu prompt, and EntryStep then carries on with the same
    // entry and the title found so far.
    if (IsPagingLine(m_strText))
        return WaitPrompt(kMenuPrompt, &CSeekChildForumAP::PageOffStep);
    return AP_RUNNING;
}

AutoPilotResult CSeekChildForumAP::MaintenanceDoneStep()
{
    return AP_DONE;
}

AutoPilotResult CSeekChildForumAP::PageOffStep()
{
    Send("SET PAGE OFF\r");
    return SkipLine(&CSeekChildForumAP::PageOnStep);
}

AutoPilotResult CSeekChildForumAP::PageOnStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("\r");
    return WaitText(&CSeekChildForumAP::EntryStep);
}

AutoPilotResult CSeekChildForumAP::EnteredStep()
{
    if (m_strText != kMenuPrompt && m_strText != kForumPrompt)
        return AP_RUNNING;
    // The prompt alone does not prove that a sub-forum was entered; without a title line nothing
    // is added to the list.
    if (!BeginsWith(m_strTitle, "＜"))
        return AP_FAILED;
    Append(m_strTitle);
    Send("E\r");
    return SkipLine(&CSeekChildForumAP::LeaveStep);
}

AutoPilotResult CSeekChildForumAP::LeaveStep()
{
    return RunChild(new CWaitPromptAP(kMenuPrompt), &CSeekChildForumAP::BackStep);
}

AutoPilotResult CSeekChildForumAP::BackStep()
{
    return WaitNowStep(&CSeekChildForumAP::NextEntryStep);
}
