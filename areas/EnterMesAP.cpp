/*
 * Checks the stored read pointer where the current ID keeps one, then sends the room number and
 * waits for a prompt of the form set in m_strPromptBegin and m_strPromptEnd. A caller with other
 * prompts must set both before the run starts.
 */
#include "areas/EnterMesAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/LastRoomData.h"

IMPLEMENT_DYNAMIC(CEnterMesAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";
const char* const kRefusals[] = {"◆番号又はコマンドを入力して下さい◆", "◆該当する会議室がありません◆"};

} // namespace

CEnterMesAP::CEnterMesAP(const CString& forum, const CString& room) : m_strForum(forum), m_strRoom(room) {}

BOOL CEnterMesAP::IsRoomPrompt() const
{
    // The length test keeps the two parts from overlapping in a short text; "CCS(3)>" has 7 bytes
    // where 6 are needed.
    return m_strText.GetLength() >= m_strPromptBegin.GetLength() + m_strPromptEnd.GetLength() &&
           BeginsWith(m_strText, m_strPromptBegin) && EndsWith(m_strText, m_strPromptEnd);
}

AutoPilotResult CEnterMesAP::FirstStep()
{
    const CQuilvexApp* app = GetQuilvexApp();
    const CForumData* data = app && app->m_pForumList ? app->m_pForumList->Find(m_strForum) : nullptr;
    // Only the forum's first ID keeps the room list and the read pointers.
    if (data && data->m_strID1 == app->m_strCurrentID) {
        CLastRoomData last(m_strForum, m_strRoom);
        last.Load();
        // This failure comes before anything is sent, so the session stays at the prompt it had.
        if (!last.HasUnread()) {
            ErrorLog(IDS_10401, m_strForum, m_strRoom);
            return AP_FAILED;
        }
    }
    return EnterStep();
}

AutoPilotResult CEnterMesAP::EnterStep()
{
    // The two characters after "ROOM", leading zero and all.
    const CString number = m_strRoom.Mid(4, 2);
    // "ROOM05" gives "05" at the number prompt and "RX 05" elsewhere.
    Send((m_strText == kNumberPrompt ? CString() : CString("RX ")) + number + "\r");
    return SkipLine(&CEnterMesAP::AnswerStep);
}

AutoPilotResult CEnterMesAP::AnswerStep()
{
    for (const char* refusal : kRefusals) {
        if (BeginsWith(m_strText, refusal)) {
            ErrorLog(IDS_10230, m_strForum, m_strRoom, m_strText);
            return WaitText(&CEnterMesAP::RefusedStep);
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    if (IsRoomPrompt())
        return AP_DONE;
    return AP_RUNNING;
}

AutoPilotResult CEnterMesAP::RefusedStep()
{
    // After a refusal even a room prompt means failure, since the room asked for was not entered.
    if (IsRoomPrompt() || m_strText == kNumberPrompt)
        return AP_FAILED;
    return AP_RUNNING;
}
