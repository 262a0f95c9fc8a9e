/*
 * Runs as a chain of steps: each gets the received text, picks the next step and wait mode through
 * Wait, and the ending steps close the capture file. Title lines go both to the file and to
 * m_pTitles; at the prompt MatchTitles looks up the reserved titles there, sends their numbers and
 * fills m_DocumentTitles in the same order. DocumentStep takes one entry of that list per
 * document, so numbers and titles must stay in step. Matched items leave the run list before their
 * documents arrive.
 */
#include "autopilot/NewsAP.h"
#include "core/TextUtils.h"

#include "core/Conversions.h"
#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CTime.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/DoneList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CNewAP, CAutoPilot)

namespace {

constexpr char kNewsArea[] = "NEW";
constexpr char kNewsFile[] = "NEW\\NEW.NE$";
constexpr char kPrompt[] = "＞";
// A title line holds its document number from the first byte and its title from the seventh.
constexpr int kTitleColumn = 6;

// The leading decimal value; 0 when the line does not begin with a digit.
int LeadingNumber(const CString& text)
{
    int value = 0;
    for (const char* p = text.GetString(); *p >= '0' && *p <= '9'; ++p) {
        // At exactly 100000000 one more digit still fits an int (at most 1000000009); above that
        // the loop stops before it can overflow and the digits read so far are returned.
        if (value > 100000000)
            break; // a number that long names no document
        value = value * 10 + (*p - '0');
    }
    return value;
}

CString Stamp()
{
    return FormatTimeStamp14(CTime::GetCurrentTime());
}

} // namespace

CNewAP::CNewAP(int loginFlag, CStringList* titles, CToDoList* runList, CDoneList* doneList)
    : m_nLoginFlag(loginFlag), m_pTitles(titles), m_pRunList(runList), m_pDoneList(doneList)
{
}

// Step and mode stay in force until changed, so a step that returns AP_RUNNING without a new Wait
// gets the next text too.
AutoPilotResult CNewAP::Wait(LONG mode, AutoPilotResult (CNewAP::*next)())
{
    m_nWaitMode = mode;
    SetStep(next);
    return AP_RUNNING;
}

AutoPilotResult CNewAP::FirstStep()
{
    return OpenStep();
}

// A capture file that another program holds open is waited for, as long as it takes.
AutoPilotResult CNewAP::OpenStep()
{
    EnsureAreaFolder(kNewsArea);
    if (!m_File.Open(kNewsFile, TRUE)) {
        // The step names itself, so the end of the pause runs the whole attempt again.
        SetStep(&CNewAP::OpenStep);
        StartTimerWait(kOpenRetryMs);
        return AP_RUNNING;
    }
    // Without an item for this area, or without a run list, the access ends here before any
    // command is sent.
    if (!HasNewsItem()) {
        m_File.Close();
        return AP_DONE;
    }
    Send("GO NEW\r");
    return Wait(WAIT_LINE, &CNewAP::EchoStep);
}

AutoPilotResult CNewAP::EchoStep()
{
    // The echo of "GO NEW" is passed over; the line after it tells whether the area is open.
    return Wait(WAIT_LINE, &CNewAP::JudgeStep);
}

AutoPilotResult CNewAP::JudgeStep()
{
    if (IsCongested()) {
        ErrorLog(IDS_10210);
        m_File.Close();
        return AP_ABORT;
    }
    // Any other line means the area is open; neither that line nor the one RuleStep receives is
    // written to the file.
    if (!BeginsWith(m_strText, "－保守作業の為しばらくの間御利用頂けません－") &&
        !BeginsWith(m_strText, "－現在情報はありません－"))
        return Wait(WAIT_LINE, &CNewAP::RuleStep);

    ErrorLog(IDS_10023, kNewsArea, kNewsArea, m_strText.GetString());
    // The reservations wait for an access that finds the area open.
    if (m_pRunList) {
        for (POSITION pos = m_pRunList->GetHeadPosition(); pos;) {
            // GetNext has already moved pos on when the item is removed, so the walk is not broken
            // by RemoveAt(at).
            const POSITION at = pos;
            auto* item = static_cast<CToDoItem*>(m_pRunList->GetNext(pos));
            if (item->m_strArea != kNewsArea)
                continue;
            ErrorLog(IDS_10384, kNewsArea, kNewsArea, item->GetDisplayText().GetString());
            m_pRunList->RemoveAt(at);
            // The same item object moves to the reservation list, so it must not be deleted here
            // as MatchTitles does.
            GetReservationList()->AddSorted(item);
        }
    }
    return RunChild(new CWaitPromptAP(kPrompt), &CNewAP::ClosedStep);
}

AutoPilotResult CNewAP::ClosedStep()
{
    m_File.Close();
    return AP_FAILED;
}

AutoPilotResult CNewAP::RuleStep()
{
    m_File.WriteMarkerLine(CString("/)$TITLE(") + Stamp());
    return Wait(WAIT_TEXT, &CNewAP::TitleStep);
}

AutoPilotResult CNewAP::TitleStep()
{
    if (m_strText == kPrompt)
        return MatchTitles();
    // Under WAIT_TEXT unfinished text arrives as well, which is how the prompt is seen without a
    // line end; a title is stored only once its line is complete.
    if (m_bLineComplete) {
        m_File.WriteString(m_strText + "\n");
        if (m_pTitles)
            m_pTitles->AddTail(m_strText);
    }
    return AP_RUNNING;
}

// Turns reserved titles into one command. With the line "12    Weekly" the title from the seventh
// byte is "Weekly" and the number 12; a second match numbered 15 makes the text sent "12,15".
AutoPilotResult CNewAP::MatchTitles()
{
    CString numbers;
    if (m_pRunList) {
        for (POSITION pos = m_pRunList->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* item = static_cast<CToDoItem*>(m_pRunList->GetNext(pos));
            if (item->m_strArea != kNewsArea)
                continue;
            // The title list has just been captured, so this reservation is fulfilled.
            if (item->m_nOpCode == kToDoNewsTitles) {
                m_pRunList->RemoveAt(at);
                delete item;
                continue;
            }
            if (item->m_nOpCode != kToDoNewsRead)
                continue;
            const CString* found = nullptr;
            if (m_pTitles) {
                for (POSITION t = m_pTitles->GetHeadPosition(); t && !found;) {
                    const CString& line = m_pTitles->GetNext(t);
                    // The length test keeps short lines out; the rest of the line must equal the
                    // reserved title exactly, and the first such line wins.
                    if (line.GetLength() >= kTitleColumn && line.Mid(kTitleColumn) == item->m_strParam[0])
                        found = &line;
                }
            }
            // An item whose title is not in the list is logged and stays in the run list.
            if (!found) {
                ErrorLog(IDS_10208, kNewsArea, kNewsArea, item->m_strParam[0].GetString());
                continue;
            }
            const int number = LeadingNumber(*found);
            // Number and title are added together, so the n-th entry of m_DocumentTitles belongs
            // to the n-th number sent.
            if (number != 0) {
                CString piece;
                piece.Format("%d", number);
                if (!numbers.IsEmpty())
                    numbers += ",";
                numbers += piece;
                m_DocumentTitles.AddTail(item->m_strParam[3]);
            }
            m_pRunList->RemoveAt(at);
            delete item;
        }
    }
    if (numbers.IsEmpty()) {
        m_File.Close();
        // When no document is asked for, the area is recorded as done only if the login flag is 0.
        if (m_nLoginFlag == 0)
            RecordDone();
        return AP_DONE;
    }
    m_posNextTitle = m_DocumentTitles.GetHeadPosition();
    Send(numbers + "\r");
    return Wait(WAIT_LINE, &CNewAP::DocumentStep);
}

// Runs at the echo of the command that asked for the document; the echo is passed over.
AutoPilotResult CNewAP::DocumentStep()
{
    CString title;
    if (m_posNextTitle)
        title = m_DocumentTitles.GetNext(m_posNextTitle);
    m_File.WriteMarkerLine(CString("/)$CONTENTS(") + Stamp() + title);
    return Wait(WAIT_LINE, &CNewAP::DocumentLineStep);
}

AutoPilotResult CNewAP::DocumentLineStep()
{
    // The three closing lines are not stored. Each is followed by a prompt without a line end,
    // hence the change to WAIT_TEXT.
    if (BeginsWith(m_strText, "続き (改行で次頁"))
        return Wait(WAIT_TEXT, &CNewAP::PagePromptStep);
    if (BeginsWith(m_strText, "続き (改行で次文書"))
        return Wait(WAIT_TEXT, &CNewAP::NextDocumentPromptStep);
    if (BeginsWith(m_strText, "表示終了"))
        return Wait(WAIT_TEXT, &CNewAP::EndPromptStep);
    m_File.WriteString(m_strText + "\n");
    return AP_RUNNING;
}

AutoPilotResult CNewAP::PagePromptStep()
{
    if (m_strText != kPrompt)
        return AP_RUNNING;
    Send("\r");
    // The echo of the empty answer is passed over; the page goes on in the same record.
    return Wait(WAIT_LINE, &CNewAP::PageEchoStep);
}

AutoPilotResult CNewAP::PageEchoStep()
{
    return Wait(WAIT_LINE, &CNewAP::DocumentLineStep);
}

AutoPilotResult CNewAP::NextDocumentPromptStep()
{
    if (m_strText != kPrompt)
        return AP_RUNNING;
    Send("\r");
    // This echo goes straight to DocumentStep, which starts a new record, while PageEchoStep only
    // skips its echo.
    return Wait(WAIT_LINE, &CNewAP::DocumentStep);
}

AutoPilotResult CNewAP::EndPromptStep()
{
    if (m_strText != kPrompt)
        return AP_RUNNING;
    m_File.Close();
    RecordDone();
    return AP_DONE;
}

BOOL CNewAP::HasNewsItem() const
{
    if (!m_pRunList)
        return FALSE;
    for (POSITION pos = m_pRunList->GetHeadPosition(); pos;)
        if (static_cast<const CToDoItem*>(m_pRunList->GetNext(pos))->m_strArea == kNewsArea)
            return TRUE;
    return FALSE;
}

void CNewAP::RecordDone()
{
    if (m_pDoneList)
        m_pDoneList->InsertSorted(CDoneItem(kNewsArea, kNewsArea));
    else
        CAutoPilot::AddDoneItem(kNewsArea, kNewsArea);
}
