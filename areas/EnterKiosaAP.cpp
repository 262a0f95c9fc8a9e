/*
 * Walks the host's dialogue for entering a group forum as a chain of steps, each looking at the
 * current screen text and naming the step that follows. FirstStep leads by the menu, or straight
 * by MOV, to EntryStep, which tells refusal, password question and success apart; PasswordLoopStep
 * and VisitLoopStep do the same for the later stages, and a successful entry ends in FinishStep.
 * The loops share Held's sighting flags and the text gathered by TakeScreenLine, and the sightings
 * are cleared before a loop starts. A refusal is only noted at first; the run fails once the host
 * stands at a prompt again.
 */
#include "areas/EnterKiosaAP.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "areas/KiosaChangeHandleAP.h"
#include "autopilot/ErrorLog.h"
#include "comm/SendDataTrace.h"
#include "core/TextUtils.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CEnterKiosaAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kRoomPattern[] = "KIOSA(?)>";
const char kListHeader[] = "番号　発言";
const char kRoom1[] = " 1";
const char kWrongPassword[] = "◆パスワードが間違っています◆";
const char kSetupQuestion[] = "あなたはキオサを設定していません (1: 設定する  2: しない)";
const char* const kRefusals[] = {
    "◆該当するキオサはありません◆",
    "◆現在、主催者のID一時停止のため、このサービスは利用いただけません◆",
    "－保守作業の為しばらくの間御利用頂けません－",
    "◆入力データエラー◆",
};

} // namespace

CEnterKiosaAP::CEnterKiosaAP(BOOL inKiosa, const CString& name, LONG* unreadCount)
    : m_strName(name), m_pUnread(unreadCount ? unreadCount : &m_nOwnUnread), m_bInKiosa(inKiosa)
{
    m_pKiosa = FindKiosaRecord(name);
    m_pHandle = FindCurrentHandleSlot(m_pKiosa);
    // The fallback is the object's own empty string, so later steps can use the pointer without a
    // test and FinishStep finds an empty handle.
    if (!m_pHandle)
        m_pHandle = &m_strOwnHandle;
}

AutoPilotResult CEnterKiosaAP::FirstStep()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_nHostPauseState = 2;
    if (!m_pKiosa) {
        ErrorLog(IDS_10238, "KIOSA", m_strName);
        return AP_FAILED;
    }
    // The name came from a stored list and names the forum's files: one that cannot name a file
    // is refused before anything is sent.
    CString message;
    if (!CheckAreaName(m_strName, message)) {
        ErrorLog(IDS_10239, "KIOSA", m_strName, message);
        return AP_FAILED;
    }
    // MOV needs neither the menu nor the name question, so this path joins the other one at
    // EntryStep.
    if (m_bInKiosa) {
        Send("MOV " + m_strName + "\r");
        Reset();
        return SkipLine(&CEnterKiosaAP::EntryStep);
    }
    Send("GO KIOSA\r");
    return SkipLine(&CEnterKiosaAP::GoMenuStep);
}

AutoPilotResult CEnterKiosaAP::GoMenuStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("2\r");
    return SkipLine(&CEnterKiosaAP::NameQuestionStep);
}

AutoPilotResult CEnterKiosaAP::NameQuestionStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(m_strName + "\r");
    Reset();
    // The question stands on the line until the echo ends it: only what follows answers the name.
    return SkipLine(&CEnterKiosaAP::EntryStep);
}

// Starts a fresh look at the host's answer to the name. Room 1's line and the password refusal are
// left as they are.
void CEnterKiosaAP::Reset()
{
    m_bEntryRefused = FALSE;
    m_strCollected.Empty();
    m_bCollecting = TRUE;
    m_bMenuSeen = m_bAnswerSeen = FALSE;
}

// Tells a standing prompt from a passing one by keeping the tick of its first sighting in the
// caller's variables. With 2000 ms and a sighting at tick 10000, a look at 12000 still gives 0 and
// one at 12001 gives 1. With 0 ms the second look in a row is enough, but not the first. The
// unsigned subtraction stays right when the tick count wraps.
int CEnterKiosaAP::Held(const char* prompt, BOOL& seen, DWORD& tick, DWORD ms)
{
    if (m_strText != prompt) {
        seen = FALSE;
        return -1;
    }
    if (!seen) {
        seen = TRUE;
        tick = GetTickCount();
        return 0;
    }
    return ms == 0 || GetTickCount() - tick > ms ? 1 : 0;
}

void CEnterKiosaAP::TakeScreenLine()
{
    // Tested before the gathering, so that the list header and the lines after it stay out of the
    // saved message.
    if (BeginsWith(m_strText, kListHeader))
        m_bCollecting = FALSE;
    if (m_bCollecting)
        m_strCollected += m_strText + "\n";
    // The leading blank keeps a line that starts with "10" from matching. A later line that begins
    // so replaces the earlier one.
    if (BeginsWith(m_strText, kRoom1))
        m_strRoom1Line = m_strText;
}

AutoPilotResult CEnterKiosaAP::EntryStep()
{
    // Without a noted refusal a room prompt decides nothing, and the step goes on waiting for "＞"
    // or "：".
    if (MatchWildcard(kRoomPattern, m_strText) && m_bEntryRefused)
        return AP_FAILED;
    if (Held(kMenuPrompt, m_bMenuSeen, m_dwMenuTick, kHeldPromptMs) > 0)
        return m_bEntryRefused ? AP_FAILED : FinishStep();
    // The organiser's own group forum asks once more at "：" in passing: only a standing one counts.
    const CQuilvexApp* app = GetQuilvexApp();
    const DWORD answerMs = app && m_strName == app->m_strCurrentID ? kHeldPromptMs : 0;
    if (Held(kAnswerPrompt, m_bAnswerSeen, m_dwAnswerTick, answerMs) > 0) {
        // After a refusal "：" asks for the name again; without one it asks for the password.
        if (m_bEntryRefused)
            return WaitPrompt(kAnswerPrompt, &CEnterKiosaAP::NameAgainStep);
        return PasswordStep();
    }
    // Prompts are looked for in unfinished lines too, but gathering and refusals need the whole
    // line, or a growing line could be taken more than once.
    if (!m_bLineComplete)
        return AP_RUNNING;
    TakeScreenLine();
    for (const char* refusal : kRefusals) {
        if (BeginsWith(m_strText, refusal)) {
            if (!m_bEntryRefused)
                ErrorLog(IDS_10239, "KIOSA", m_strName, m_strText);
            m_bEntryRefused = TRUE;
        }
    }
    // The question counts as a refusal: "2" declines it, and EntryStep then fails at the next
    // standing "＞".
    if (m_strText == kSetupQuestion) {
        if (!m_bEntryRefused)
            ErrorLog(IDS_10239, "KIOSA", m_strName, m_strText);
        m_bEntryRefused = TRUE;
        return RunChild(new CWaitPromptAP(kAnswerPrompt), &CEnterKiosaAP::SetupQuestionStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return AP_RUNNING;
}

AutoPilotResult CEnterKiosaAP::SetupQuestionStep()
{
    Send("2\r");
    // A tick left from an earlier sighting could make the next prompt look as if it had already
    // stood long enough.
    m_bMenuSeen = m_bAnswerSeen = FALSE;
    return SkipLine(&CEnterKiosaAP::EntryStep);
}

AutoPilotResult CEnterKiosaAP::NameAgainStep()
{
    Send(m_strName + "\r");
    // The refusal stays noted: it is logged once, and a host that gives up fails the entry.
    const BOOL refused = m_bEntryRefused;
    Reset();
    m_bEntryRefused = refused;
    return SkipLine(&CEnterKiosaAP::EntryStep);
}

AutoPilotResult CEnterKiosaAP::PasswordStep()
{
    m_bPasswordRefused = FALSE;
    return SendPasswordStep();
}

AutoPilotResult CEnterKiosaAP::SendPasswordStep()
{
    SuspendSendTrace();
    // The record exists here, because FirstStep ends the run without one. The trace is suspended
    // for this one line to keep the password out of it.
    Send(m_pKiosa->m_strPassword + "\r");
    ResumeSendTrace();
    // Text shown before the password is dropped, so the gathered message starts after the last
    // password sent.
    m_strCollected.Empty();
    m_bCollecting = TRUE;
    m_bMenuSeen = m_bAnswerSeen = FALSE;
    return SkipLine(&CEnterKiosaAP::PasswordLoopStep);
}

AutoPilotResult CEnterKiosaAP::PasswordLoopStep()
{
    if (MatchWildcard(kRoomPattern, m_strText) && m_bPasswordRefused)
        return AP_FAILED;
    if (Held(kMenuPrompt, m_bMenuSeen, m_dwMenuTick, kHeldPromptMs) > 0)
        return m_bPasswordRefused ? AP_FAILED : FinishStep();
    // The same prompt has two meanings: after the wrong-password notice it wants the password
    // again, otherwise it belongs to a first visit.
    if (Held(kAnswerPrompt, m_bAnswerSeen, m_dwAnswerTick, kHeldPromptMs) > 0)
        return m_bPasswordRefused ? SendPasswordStep() : FirstVisitStep();
    if (!m_bLineComplete)
        return AP_RUNNING;
    TakeScreenLine();
    if (BeginsWith(m_strText, kWrongPassword)) {
        if (!m_bPasswordRefused)
            ErrorLog(IDS_10239, "KIOSA", m_strName, m_strText);
        m_bPasswordRefused = TRUE;
    }
    return AP_RUNNING;
}

AutoPilotResult CEnterKiosaAP::FirstVisitStep()
{
    // Set before the visit is completed, so the caller sees TRUE even if a later step fails.
    if (m_pNewMember)
        *m_pNewMember = TRUE;
    Send("1\r");
    return SkipLine(&CEnterKiosaAP::VisitHandleQuestionStep);
}

AutoPilotResult CEnterKiosaAP::VisitHandleQuestionStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send(*m_pHandle + "\r");
    return SkipLine(&CEnterKiosaAP::VisitHandleStep);
}

AutoPilotResult CEnterKiosaAP::VisitHandleStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    m_strCollected.Empty();
    m_bCollecting = TRUE;
    m_bMenuSeen = FALSE;
    return WaitText(&CEnterKiosaAP::VisitLoopStep);
}

AutoPilotResult CEnterKiosaAP::VisitLoopStep()
{
    if (Held(kMenuPrompt, m_bMenuSeen, m_dwMenuTick, kHeldPromptMs) > 0)
        return FinishStep();
    if (m_bLineComplete)
        TakeScreenLine();
    return AP_RUNNING;
}

AutoPilotResult CEnterKiosaAP::FinishStep()
{
    CQuilvexApp* app = GetQuilvexApp();
    const BOOL reader = IsKiosaReadingIdLoggedIn(m_pKiosa);
    // The title has to be in the record before the check below, which takes the group forum's room
    // numbers from it.
    if (reader)
        m_pKiosa->m_strTitle = m_strRoom1Line;
    CString name, message;
    // A file that cannot be opened keeps its earlier text.
    if (MakeAreaFileName("KIOSA", m_strName + ".DAT", name, message) && m_File.Open(name, FALSE)) {
        m_File.WriteString(m_strCollected);
        m_File.Close();
    }
    // Filled before the check that can still fail the run, so the caller has the count in that
    // case too.
    if (m_pUnread)
        *m_pUnread = GetKiosaUnreadCount(m_strRoom1Line);
    if (reader) {
        CLastRoomData last("KIOSA", m_strName);
        last.m_pKiosaList = app ? app->m_pKiosaList.get() : nullptr;
        last.Load();
        if (!last.HasUnread()) {
            ErrorLog(IDS_10401, "KIOSA", m_strName);
            return AP_FAILED;
        }
    }
    if (m_pHandle->IsEmpty())
        return RunChild(new CKiosaChangeHandleAP(m_strName, "", m_pUnread), &CEnterKiosaAP::HandleDoneStep);
    return HandleDoneStep();
}

AutoPilotResult CEnterKiosaAP::HandleDoneStep()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
    return AP_DONE;
}
