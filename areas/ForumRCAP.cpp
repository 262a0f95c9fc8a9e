/*
 * Sends RC to set the room's read pointer on the host and, at the room prompt, stores the matching
 * number locally. m_strArgument links the two: AnswerStep replaces it when the host corrects the
 * number, and ResolveArgument turns what it then holds into a message number.
 */
#include "areas/ForumRCAP.h"

#include "app/QuilvexApp.h"
#include "areas/RoomReadSupport.h"
#include "core/TextUtils.h"
#include "store/LastRoomData.h"
#include "store/TwoMachineJournal.h"

IMPLEMENT_DYNAMIC(CForumRCAP, CAutoPilot)

namespace {

// The host's correction of a number past the room's range; the number it set follows.
const char kOutOfRange[] = "－有効範囲外の番号なので";

} // namespace

CForumRCAP::CForumRCAP(const CString& forum, const CString& room, const CString& rcArgument)
    : m_strForum(forum), m_strRoom(room), m_strArgument(rcArgument)
{
}

AutoPilotResult CForumRCAP::FirstStep()
{
    Send(m_strArgument.IsEmpty() ? CString("RC\r") : "RC " + m_strArgument + "\r");
    return SkipLine(&CForumRCAP::AnswerStep);
}

AutoPilotResult CForumRCAP::AnswerStep()
{
    if (MatchWildcard(m_strPromptPattern, m_strText)) {
        StoreLastRead();
        return AP_DONE;
    }
    if (m_bLineComplete && BeginsWith(m_strText, kOutOfRange))
        m_strArgument = m_strText.Mid(int(sizeof kOutOfRange) - 1);
    return AP_RUNNING;
}

BOOL CForumRCAP::ResolveArgument(WORD& number) const
{
    // These words carry no number, so it is taken from the room list; if that gives none, nothing
    // is stored.
    if (m_strArgument == "MAX" || m_strArgument == "D" || m_strArgument == "ALL") {
        CLastRoomData last(m_strForum, m_strRoom);
        // A group forum's room-list line is its title line in the group-forum list.
        if (const CQuilvexApp* app = GetQuilvexApp())
            last.m_pKiosaList = app->m_pKiosaList.get();
        WORD unread = 0;
        return last.GetRoomListNumbers(&number, &unread, nullptr);
    }
    if (m_strArgument.IsEmpty()) {
        number = 0;
        return TRUE;
    }
    if (m_strArgument[0] >= '0' && m_strArgument[0] <= '9') {
        number = LeadingMessageNumber(m_strArgument);
        return TRUE;
    }
    // An argument of another form leaves the stored number unchanged.
    return FALSE;
}

void CForumRCAP::StoreLastRead()
{
    WORD number = 0;
    if (ResolveArgument(number))
        StoreRoomLastRead(m_strForum, m_strRoom, number);
}
