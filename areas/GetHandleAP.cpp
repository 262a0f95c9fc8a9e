/*
 * Runs a scripted exchange with the host in which a step checks the text received, sends a reply
 * and names the step for what follows. The constructor settles which string of the forum's record
 * receives the handle, before any text is exchanged. HandleLineStep fills that string, and the
 * later steps just back out through the menu to the forum prompt.
 */
#include "areas/GetHandleAP.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

IMPLEMENT_DYNAMIC(CGetHandleAP, CAutoPilot)

namespace {

const char kForumPrompt[] = "FORUM>";
const char kMenuPrompt[] = "＞";
const char kAnswerPrompt[] = "：";
const char kNoFunction[] = "◆この機能は本フォーラムではご利用できません◆";

} // namespace

CGetHandleAP::CGetHandleAP(const CString& forum) : m_strForum(forum)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pForumList)
        return;
    m_pForumData = app->m_pForumList->Find(forum);
    if (m_pForumData) {
        m_pHandle = FindCurrentHandleSlot(m_pForumData);
        return;
    }
    // A forum the user has not registered yet: a record with the current ID. A name that cannot
    // name a folder is refused by the list and gets no record.
    auto* data = new CForumData;
    data->m_strName = forum;
    data->m_strID1 = app->m_strCurrentID;
    // The list did not take the record, so it is freed here; both pointers stay null, and the
    // exchange can still run but stores nothing.
    if (!app->m_pForumList->AddSorted(data)) {
        delete data;
        return;
    }
    m_pForumData = data;
    m_pHandle = &data->m_strHandle1;
    EnsureAreaFolder(forum);
}

AutoPilotResult CGetHandleAP::FirstStep()
{
    Send("OPT\r");
    return SkipLine(&CGetHandleAP::MenuStep);
}

AutoPilotResult CGetHandleAP::MenuStep()
{
    if (m_strText == kMenuPrompt) {
        Send("3\r");
        return SkipLine(&CGetHandleAP::HandleLineStep);
    }
    // Unlike a prompt, the refusal is a whole line, so it is compared once complete. The forum
    // prompt is awaited before failing, which leaves the session there.
    if (m_bLineComplete && m_strText == kNoFunction) {
        ErrorLog(IDS_10234, m_strForum, nullptr, m_strText);
        return WaitPrompt(kForumPrompt, &CGetHandleAP::RefusedStep);
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return AP_RUNNING;
}

AutoPilotResult CGetHandleAP::RefusedStep()
{
    return AP_FAILED;
}

AutoPilotResult CGetHandleAP::HandleLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    // A line of length 6 or less gives an empty handle; one of length 10 gives its last 4, less
    // trailing blanks.
    if (m_pHandle)
        *m_pHandle =
            TrimRightBlanks(m_strText.GetLength() > kHandleColumn ? m_strText.Mid(kHandleColumn) : CString());
    return WaitPrompt(kAnswerPrompt, &CGetHandleAP::KeepStep);
}

AutoPilotResult CGetHandleAP::KeepStep()
{
    // The empty answer keeps the handle.
    Send("\r");
    return SkipLine(&CGetHandleAP::LeaveStep);
}

AutoPilotResult CGetHandleAP::LeaveStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    Send("E\r");
    return SkipLine(&CGetHandleAP::LeftStep);
}

AutoPilotResult CGetHandleAP::LeftStep()
{
    return m_strText == kForumPrompt ? AP_DONE : AP_RUNNING;
}
