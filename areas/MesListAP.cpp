#include "areas/MesListAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "platform/base/NumberParse.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"
#include "store/OutputFile.h"

IMPLEMENT_DYNAMIC(CMesListAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";
const char* const kNoRooms[] = {"◆この機能は本フォーラムではご利用できません◆",
                                "－現在会議室には登録されていません－"};
const char* const kOtherPrompts[] = {"FORUM>", "BBS>", "LIB>"};
constexpr int kCountColumn = 12;
constexpr int kCountWidth = 4;

// The line's leading decimal value (blanks skipped), held at INT_MAX: a number too long for 16 or 32
// bits never wraps into the range of the rooms.
int LeadingNumber(const CString& line)
{
    int i = 0;
    while (i < line.GetLength() && line[i] == ' ')
        ++i;
    long long value = 0;
    for (; i < line.GetLength() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return int(value);
}

} // namespace

CMesListAP::CMesListAP(const CString& forum, LONG* roomStates) : m_strForum(forum), m_pRoomStates(roomStates)
{
    if (m_pRoomStates)
        for (int i = 0; i < kRoomTableSize; ++i)
            m_pRoomStates[i] = -1;
    const CQuilvexApp* app = GetQuilvexApp();
    const CForumData* data = app && app->m_pForumList ? app->m_pForumList->Find(m_strForum) : nullptr;
    // The new-message counts are the listing user's: only the forum's first ID keeps them.
    m_bKeep = data && data->m_strID1 == app->m_strCurrentID;
}

AutoPilotResult CMesListAP::FirstStep()
{
    Send("MES\r");
    return SkipLine(&CMesListAP::FirstLineStep);
}

// The line after the echo says whether there is a list; it never holds a room.
AutoPilotResult CMesListAP::FirstLineStep()
{
    if (!m_bLineComplete)
        return AP_RUNNING;
    Keep(m_strText);
    for (const char* notice : kNoRooms) {
        if (BeginsWith(m_strText, notice)) {
            ErrorLog(IDS_10236, m_strForum, nullptr, m_strText);
            m_bNoRooms = TRUE;
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    return WaitText(&CMesListAP::ListStep);
}

AutoPilotResult CMesListAP::ListStep()
{
    if (m_strText == kNumberPrompt)
        return m_bNoRooms ? AP_FAILED : Finish();
    for (const char* prompt : kOtherPrompts)
        if (m_strText == prompt)
            return AP_FAILED;
    if (!m_bLineComplete)
        return AP_RUNNING;
    StoreCount(m_strText);
    Keep(m_strText);
    return AP_RUNNING;
}

void CMesListAP::StoreCount(const CString& line)
{
    if (!m_pRoomStates)
        return;
    const int room = LeadingNumber(line);
    if (room < 1 || room > 99)
        return;
    // Mid stays inside a short line; a NUL in the field ends the number.
    m_pRoomStates[room] = AtoiWin32(line.Mid(kCountColumn, kCountWidth));
}

void CMesListAP::Keep(const CString& line)
{
    if (m_bKeep)
        m_Lines.AddTail(line);
}

AutoPilotResult CMesListAP::Finish()
{
    if (!m_bKeep)
        return AP_DONE;
    CString name, message;
    COutputFile file;
    // A file that cannot be made leaves the old list as it was.
    if (MakeAreaFileName(m_strForum, "ROOMLIST.DAT", name, message) && file.Open(name, FALSE)) {
        for (POSITION pos = m_Lines.GetHeadPosition(); pos;)
            file.WriteString(m_Lines.GetNext(pos) + "\n");
        file.Close();
    }
    return AP_DONE;
}
