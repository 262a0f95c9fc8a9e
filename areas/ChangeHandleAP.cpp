/*
 * Walks the forum's option menu to give the host a new handle, or hands over to a child autopilot
 * when there is none to set. The constructor looks up where the forum's record keeps the current
 * handle, and HandleQuestionStep writes through that pointer, so the record must outlive the
 * autopilot. Steps that return AP_RUNNING are entered again with later text until the prompt they
 * look for appears.
 */
#include "areas/ChangeHandleAP.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "areas/GetHandleAP.h"
#include "autopilot/ErrorLog.h"
#include "res/resource.h"
#include "store/ForumList.h"

IMPLEMENT_DYNAMIC(CChangeHandleAP, CAutoPilot)

namespace {

const char kForumPrompt[] = "FORUM>";
const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kNoFunction[] = "◆この機能は本フォーラムではご利用できません◆";

} // namespace

CChangeHandleAP::CChangeHandleAP(const CString& forum, const CString& handle)
    : m_strForum(forum), m_strHandle(handle)
{
    // Unlike the read, a change never makes a record: a forum not registered keeps nothing.
    CQuilvexApp* app = GetQuilvexApp();
    // Each link may be missing; m_pHandle is then null, and the change still goes to the host.
    m_pForumData = app && app->m_pForumList ? app->m_pForumList->Find(forum) : nullptr;
    m_pHandle = m_pForumData ? FindCurrentHandleSlot(m_pForumData) : nullptr;
}

AutoPilotResult CChangeHandleAP::FirstStep()
{
    if (m_strHandle.IsEmpty())
        return RunChild(new CGetHandleAP(m_strForum), &CChangeHandleAP::ReadDoneStep);
    Send("OPT\r");
    return SkipLine(&CChangeHandleAP::MenuStep);
}

AutoPilotResult CChangeHandleAP::ReadDoneStep()
{
    return m_bChildOK ? AP_DONE : AP_FAILED;
}

AutoPilotResult CChangeHandleAP::MenuStep()
{
    if (m_strText == kMenuPrompt) {
        Send("3\r");
        // The echo and the current handle pass.
        return WaitLine(&CChangeHandleAP::CurrentLineStep);
    }
    // The refusal is compared as a whole, so it is judged only on a complete line. The forum
    // prompt is awaited before failing, which leaves the session where it began.
    if (m_bLineComplete && m_strText == kNoFunction) {
        ErrorLog(IDS_10235, m_strForum, nullptr, m_strText);
        return WaitPrompt(kForumPrompt, &CChangeHandleAP::RefusedStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return AP_RUNNING;
}

AutoPilotResult CChangeHandleAP::RefusedStep()
{
    return AP_FAILED;
}

// This and the next step let two lines go by before the "：" of the handle question is awaited.
AutoPilotResult CChangeHandleAP::CurrentLineStep()
{
    return WaitLine(&CChangeHandleAP::QuestionLineStep);
}

AutoPilotResult CChangeHandleAP::QuestionLineStep()
{
    return WaitPrompt(kAnswerPrompt, &CChangeHandleAP::HandleQuestionStep);
}

AutoPilotResult CChangeHandleAP::HandleQuestionStep()
{
    // The record takes the handle as it is sent, ahead of the confirmation answered in
    // ConfirmQuestionStep.
    if (m_pHandle)
        *m_pHandle = m_strHandle;
    Send(m_strHandle + "\r");
    return SkipLine(&CChangeHandleAP::ConfirmQuestionStep);
}

AutoPilotResult CChangeHandleAP::ConfirmQuestionStep()
{
    if (m_strText != kAnswerPrompt)
        return AP_RUNNING;
    Send("1\r");
    return SkipLine(&CChangeHandleAP::ConfirmedStep);
}

AutoPilotResult CChangeHandleAP::ConfirmedStep()
{
    // Lines before the menu prompt are passed over; "E" is sent only when the menu is back.
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("E\r");
    return SkipLine(&CChangeHandleAP::LeftStep);
}

AutoPilotResult CChangeHandleAP::LeftStep()
{
    return m_strText == kForumPrompt ? AP_DONE : AP_RUNNING;
}
