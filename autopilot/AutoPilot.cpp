/*
 * Drives a host dialogue as a chain of short steps. OnEvent passes each event to Dispatch, which
 * hands it to the child if there is one, or else checks it against m_nWaitMode and calls Step; a
 * step sends text, picks the next wait and returns. Results above AP_DONE mean the dialogue goes
 * on. A child's success or failure comes back to its parent as an event, while AP_ABORT ends the
 * parents too. Begin must precede the events, because it supplies the document that Send needs.
 */
#include "autopilot/AutoPilot.h"

#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/WalkList.h"
#include "comm/CommLine.h"
#include "comm/SendDataTrace.h"
#include "comm/TerminalDoc.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/TwoMachineJournal.h"

IMPLEMENT_DYNAMIC(CAutoPilot, CObject)
IMPLEMENT_DYNAMIC(CWaitPromptAP, CAutoPilot)

namespace {

const char kMorePrompt[] = "more>";
const char kCongestionNotice[] = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";

// None looks for the prompt, Seen times it, and Answered waits for it to come back as a finished
// line.
enum : LONG { kMoreNone = 0, kMoreSeen = 1, kMoreAnswered = 2 };

} // namespace

CAutoPilot::CAutoPilot()
{
    CQuilvexApp* app = GetQuilvexApp();
    // The slot's address is kept, not the line itself, so a hang-up acts on whatever line the slot
    // holds at that moment.
    if (app && app->m_pTerminalDoc)
        m_ppHangUpLine = app->m_pTerminalDoc->GetLineSlot();
}

CAutoPilot::~CAutoPilot()
{
    DeleteChild();
}

AutoPilotResult CAutoPilot::Begin(CCommLine** ppLine, CTerminalDoc* pTerminalDoc)
{
    m_ppLine = ppLine;
    m_pTerminalDoc = pTerminalDoc;
    return Start();
}

void CAutoPilot::DeleteChild()
{
    m_pChild.reset();
}

AutoPilotResult CAutoPilot::Start()
{
    return AP_RUNNING;
}

CString& CAutoPilot::GetErrorText(CString& out)
{
    if (m_pChild)
        return m_pChild->GetErrorText(out);
    out = m_strError;
    return out;
}

AutoPilotResult CAutoPilot::OnEvent(int event, const CString& text)
{
    // Only the deepest autopilot answers page prompts: the one that reads the pages.
    if (m_pChild)
        m_nMoreState = kMoreNone;
    else
        SkipMorePrompt(event, text);
    for (;;) {
        const AutoPilotResult result = Dispatch(event, text);
        if (result <= AP_DONE)
            return result;
        // A chain of WAIT_NOW steps runs in this one call, each offered the same event. While a
        // child runs, its own wait decides: offering it the event again would never end.
        if (m_nWaitMode != WAIT_NOW || m_pChild)
            return result;
    }
}

// The event is taken by reference so that a changed kind reaches the Dispatch call in OnEvent.
void CAutoPilot::SkipMorePrompt(int& event, const CString& text)
{
    const BOOL isMore = text == kMorePrompt;
    switch (m_nMoreState) {
    case kMoreNone:
        if (isMore && event == EV_PARTIAL) {
            m_nMoreState = kMoreSeen;
            m_dwMoreTick = GetTickCount();
        }
        break;
    case kMoreSeen:
        // Other text or a completed line cancels the timing. A prompt first seen at tick 1000 is
        // answered at the first poll after tick 4000.
        if (!isMore || event != EV_PARTIAL) {
            m_nMoreState = kMoreNone;
        } else if (GetTickCount() - m_dwMoreTick > kMorePromptWaitMs) {
            if (const CQuilvexApp* app = GetQuilvexApp(); app && app->TraceSendData)
                TraceSentLine("Skipping more> prompt:");
            Send("\r");
            m_nMoreState = kMoreAnswered;
        }
        break;
    case kMoreAnswered:
        // The prompt completes as a line once the CR is echoed: it is no line of the dialogue.
        if (isMore && event == EV_LINE) {
            // As a partial event it no longer wakes a WAIT_LINE step; a WAIT_TEXT step still gets
            // the text, with m_bLineComplete FALSE.
            event = EV_PARTIAL;
            m_nMoreState = kMoreNone;
        }
        break;
    default:
        break;
    }
}

AutoPilotResult CAutoPilot::Dispatch(int event, const CString& text)
{
    if (m_pChild) {
        const AutoPilotResult result = m_pChild->OnEvent(event, text);
        if (result > AP_DONE)
            return result;
        // The finished child must be gone before OnEvent is entered again, or the end event would
        // go to it instead of to this autopilot's step.
        m_pChild->DeleteChild();
        m_pChild.reset();
        switch (result) {
        // An abort skips this autopilot's continuation step; a failure runs it with m_bChildOK
        // FALSE, so the step can still recover.
        case AP_ABORT:
            return AP_ABORT;
        case AP_FAILED:
            return OnEvent(EV_CHILD_FAILED, CString());
        case AP_DONE:
            return OnEvent(EV_CHILD_OK, CString());
        default:
            return result;
        }
    }
    switch (m_nWaitMode) {
    case WAIT_TEXT:
        m_bLineComplete = event == EV_LINE;
        m_strText = text;
        return Step();
    case WAIT_LINE:
        if (event != EV_LINE)
            return AP_RUNNING;
        m_bLineComplete = TRUE;
        m_strText = text;
        return Step();
    // m_strText and m_bLineComplete keep their values from the last text or line wait, so chained
    // steps can go on examining the same text.
    case WAIT_NOW:
        return Step();
    case WAIT_CHILD:
        if (event != EV_CHILD_OK && event != EV_CHILD_FAILED)
            return AP_RUNNING;
        m_bChildOK = event == EV_CHILD_OK;
        return Step();
    // A wait begun at tick 0xFFFFFF00 and checked at 0x00000100 has lasted 512 ms.
    case WAIT_TIMER:
        // Unsigned differences keep the wait right across the wrap of the tick counter.
        if (GetTickCount() - m_dwTimerStart < m_dwTimerLength)
            return AP_RUNNING;
        return Step();
    default:
        return AP_FAILED;
    }
}

void CAutoPilot::Send(const CString& text)
{
    if (m_pTerminalDoc)
        m_pTerminalDoc->Send(reinterpret_cast<const BYTE*>(text.GetString()), text.GetLength());
}

void CAutoPilot::ExpectBPlus(LONG mode, const CString& path)
{
    if (m_pTerminalDoc)
        m_pTerminalDoc->ArmBPlus(int(mode), path);
}

BOOL CAutoPilot::IsCongested()
{
    // The notice must be the whole of a complete line; a partial line or a longer one containing
    // it does not count.
    if (!m_bLineComplete || m_strText != kCongestionNotice)
        return FALSE;
    ErrorLog(IDS_10248);
    if (m_ppHangUpLine && *m_ppHangUpLine)
        (*m_ppHangUpLine)->HangUp();
    return TRUE;
}

BOOL CAutoPilot::IsCongestionAbort()
{
    if (!IsCongested())
        return FALSE;
    ErrorLog(IDS_10210);
    return TRUE;
}

// Takes ownership and destroys any earlier child. Begin's result is not used, so the child's end
// is noticed only through a later event.
void CAutoPilot::AdoptChild(CAutoPilot* child)
{
    m_pChild.reset(child);
    m_pChild->Begin(m_ppLine, m_pTerminalDoc);
}

void CAutoPilot::StartTimerWait(DWORD ms)
{
    m_dwTimerStart = GetTickCount();
    m_dwTimerLength = ms;
    m_nWaitMode = WAIT_TIMER;
}

// ---- CWaitPromptAP ----

AutoPilotResult CWaitPromptAP::FirstStep()
{
    // WAIT_NOW runs ArmStep within the same OnEvent call, so the event that starts this child is
    // not matched against the pattern.
    m_nWaitMode = WAIT_NOW;
    SetStep(&CWaitPromptAP::ArmStep);
    return AP_RUNNING;
}

AutoPilotResult CWaitPromptAP::ArmStep()
{
    m_nWaitMode = WAIT_TEXT;
    SetStep(&CWaitPromptAP::TestStep);
    return AP_RUNNING;
}

AutoPilotResult CWaitPromptAP::TestStep()
{
    if (MatchWildcard(m_strPattern, m_strText))
        return AP_DONE;
    // On a mismatch ArmStep runs at once and leaves WAIT_TEXT behind, which ends the loop in
    // OnEvent; the next test therefore sees a new event.
    m_nWaitMode = WAIT_NOW;
    SetStep(&CWaitPromptAP::ArmStep);
    return AP_RUNNING;
}

void CAutoPilot::MarkWalked(const char* forum, const char* room)
{
    // One clock reading serves both the list and the journal, so the two records agree.
    const CTime now = CTime::GetCurrentTime();
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pWalkList) {
        if (CRoomWalkData* entry = app->m_pWalkList->FindOrAddRoom(forum, room))
            entry->m_LastWalkTime = now;
    }
    JournalWriteVisitTime(forum, room, now);
}

void CAutoPilot::UpdateReadDate(const char* forum, const char* room, CTime time)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pDateList) {
        // Only a strictly later time replaces the stored date.
        if (CRoomDateData* entry = app->m_pDateList->GetRoomDate(forum, room); entry && time > entry->m_Date)
            entry->m_Date = time;
    }
    // Also when the stored date stays: the other machine may not have it yet.
    JournalWriteLastDataDate(forum, room, time);
}

void CAutoPilot::AddDoneItem(const char* area, const char* item)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pSessionDoneList)
        app->m_pSessionDoneList->InsertSorted(CDoneItem(area, item));
    // The journal entry is written even when there is no session list.
    JournalWriteDoneItem(area, item);
}
