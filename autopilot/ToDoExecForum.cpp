// The executor's forum branch: the forum entered once for its run of items, its room or library
// list read once, unread reads of several rooms gathered into one multi-room read, the room or
// library entered only when the host is not in it yet, then the operation of the item's code.
#include "app/QuilvexApp.h"
#include "areas/EnterForumAP.h"
#include "areas/EnterLibAP.h"
#include "areas/EnterMesAP.h"
#include "areas/LibListAP.h"
#include "areas/MesListAP.h"
#include "areas/MultiMReadAP.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoDispatch.h"
#include "autopilot/ToDoExecAP.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "mail/SendSysopMailAP.h"
#include "res/resource.h"
#include "store/LastRoomData.h"

// Brings the host to the place a forum item names and starts its operation, skipping entries that
// the item before has already made. A new forum leads on through the room or library list to the
// room or library itself; each entry resumes in a step that records the place on success or fails
// the items depending on it. The current sub-area doubles as a marker: "L" or "ROOM" alone means
// the list was read but no single library or room is recorded as entered. The room list fills a
// state table, which can settle unread reads without an entry.
static_assert(CMesListAP::kRoomTableSize == 100, "the executor's room table is the room list's");

namespace {

constexpr int kFirstMultiRoom = 1;
constexpr int kLastMultiRoom = 99;

BOOL IsLibrary(const CString& subArea)
{
    return subArea.Left(1) == "L";
}

// The prefix also matches the bare marker "ROOM" set by RoomListedStep, so TRUE for the current
// sub-area means the room table belongs to this forum.
BOOL IsRoomRun(const CString& subArea)
{
    return subArea.Left(4) == "ROOM";
}

// The number after "ROOM"; -1 without digits there.
int RoomNumberOf(const CString& subArea)
{
    const CString digits = subArea.Mid(4);
    // "ROOM07" leaves "07" and passes; the bare "ROOM" leaves nothing and gives -1, which callers
    // treat as a room without a table entry.
    if (digits.IsEmpty() || digits[0] < '0' || digits[0] > '9')
        return -1;
    return int(StringToInt(digits));
}

CString RoomKey(int room)
{
    CString key;
    key.Format("ROOM%02d", room);
    return key;
}

// The room's stored read pointer against the room list: FALSE when it has gone back (renewed).
BOOL LastReadHolds(const CString& area, const CString& room)
{
    CLastRoomData data(area, room);
    data.Load();
    return data.HasUnread();
}

} // namespace

AutoPilotResult CToDoAP::ForumStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    if (!IsForumArea(item.m_strArea)) {
        ErrorLog(IDS_10218, nullptr, nullptr, item.GetDisplayText());
        return GoNext();
    }
    // The deepest match is tried first: after an item in ROOM02, another one there goes straight
    // to its operation, while one in ROOM03 of the same forum enters just the room.
    if (item.m_strArea == m_strCurrentArea && item.m_strSubArea == m_strCurrentSubArea)
        return ForumOperationStep();
    if (item.m_strArea == m_strCurrentArea)
        return EnterSubAreaStep();
    MoveFinishedToDoneList();
    return RunChild(new CEnterForumAP(item.m_strArea, &m_bNewMember), &CToDoAP::ForumEnteredStep);
}

AutoPilotResult CToDoAP::ForumEnteredStep()
{
    if (!m_bChildOK) {
        // FALSE fails the following items of this ID and area whatever their sub-area, since none
        // of them can run without the forum.
        FailItem(FALSE, IDS_10219);
        return GoNext();
    }
    m_strCurrentArea = m_pCurrentItem->m_strArea;
    // Must be emptied before the next step: a leftover "ROOM02" would pass for a list already
    // read, and the previous forum's room states would be used here.
    m_strCurrentSubArea.Empty();
    return EnterSubAreaStep();
}

AutoPilotResult CToDoAP::EnterSubAreaStep()
{
    const CString& subArea = m_pCurrentItem->m_strSubArea;
    if (IsLibrary(subArea)) {
        if (IsLibrary(m_strCurrentSubArea))
            return EnterLibStep();
        return RunChild(new CLibListAP(m_strCurrentArea), &CToDoAP::LibListedStep);
    }
    if (subArea == "BUL")
        return EnterBoardStep();
    if (subArea == "ANN" || subArea.IsEmpty()) {
        // This overwrites any room or library marker, so a later room or library item in this
        // forum reads its list again.
        m_strCurrentSubArea = subArea;
        return ForumOperationStep();
    }
    if (IsRoomRun(m_strCurrentSubArea))
        return SingleRoomStep();
    return RunChild(new CMesListAP(m_strCurrentArea, m_nRoomStates), &CToDoAP::RoomListedStep);
}

AutoPilotResult CToDoAP::LibListedStep()
{
    if (!m_bChildOK) {
        FailItem(FALSE, IDS_10221);
        return GoNext();
    }
    // The bare "L" satisfies IsLibrary, so the list is not read twice, yet it differs from a
    // sub-area such as "L3", which must still be entered.
    m_strCurrentSubArea = "L";
    return EnterLibStep();
}

AutoPilotResult CToDoAP::EnterLibStep()
{
    // "L0": work on the library list itself, in no one library.
    if (m_pCurrentItem->m_strSecondKey == "L0")
        return ForumOperationStep();
    return RunChild(new CEnterLibAP(m_strCurrentArea, m_pCurrentItem->m_strSubArea), &CToDoAP::LibEnteredStep);
}

AutoPilotResult CToDoAP::LibEnteredStep()
{
    if (!m_bChildOK) {
        // TRUE limits the failure to this library; items for other places in the forum still get
        // their turn.
        FailItem(TRUE, IDS_10221);
        return GoNext();
    }
    m_strCurrentSubArea = m_pCurrentItem->m_strSubArea;
    return ForumOperationStep();
}

AutoPilotResult CToDoAP::RoomListedStep()
{
    if (!m_bChildOK) {
        FailItem(FALSE, IDS_10220);
        return GoNext();
    }
    m_strCurrentSubArea = "ROOM";
    CWordArray rooms;
    if (!PrepareMultiRoomRead(rooms))
        return SingleRoomStep();
    // The current item, unless it was gathered, is taken up again from the loop head.
    m_pCurrentItem = nullptr;
    // The gathering may have deleted the item and its list node, so neither pointer may be used
    // again; m_posNext alone says where the run resumes.
    m_posCurrent = nullptr;
    // An item that stayed comes round again through m_posNext, but the sub-area is now "ROOM", so
    // it goes to SingleRoomStep and is not gathered a second time.
    if (rooms.GetSize() == 0)
        return GoNext();
    ReportProgress(m_strCurrentArea + " 未読発言読み取り");
    return RunChild(new CMultiMReadAP(m_strCurrentArea, rooms), &CToDoAP::NextAfterChildStep);
}

AutoPilotResult CToDoAP::SingleRoomStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    if (item.m_nOpCode == kToDoReadUnread || item.m_nOpCode == kToDoReadUnreadTitles) {
        const int room = RoomNumberOf(item.m_strSubArea);
        // A number the room table cannot hold has no state: the room entry decides.
        const LONG state = room >= 0 && room < kRoomStates ? m_nRoomStates[room] : 1;
        // With nothing unread in the room the item is finished without entering it; a state above
        // 0 falls through to the entry.
        if (state == 0) {
            if (LastReadHolds(m_strCurrentArea, item.m_strSubArea))
                MarkWalked(m_strCurrentArea, item.m_strSubArea);
            else
                ErrorLog(IDS_10401, m_strCurrentArea, item.m_strSubArea);
            return ItemDoneStep();
        }
        if (state < 0) {
            ErrorLog(IDS_10224, m_strCurrentArea, item.m_strSubArea);
            return ItemDoneStep();
        }
    }
    if (item.m_strSecondKey == "ROOM0")
        return ForumOperationStep();
    return RunChild(new CEnterMesAP(m_strCurrentArea, item.m_strSubArea), &CToDoAP::RoomEnteredStep);
}

AutoPilotResult CToDoAP::RoomEnteredStep()
{
    if (!m_bChildOK) {
        FailItem(TRUE, IDS_10220);
        return GoNext();
    }
    m_strCurrentSubArea = m_pCurrentItem->m_strSubArea;
    return ForumOperationStep();
}

BOOL CToDoAP::IsLastOfRun() const
{
    if (!m_posNext)
        return TRUE;
    // Peeks without moving m_posNext. For two reads of ROOM05 followed by a post there, the first
    // read gives FALSE and the second TRUE, because the code differs.
    const auto* next = static_cast<const CToDoItem*>(m_pRunList->GetAt(m_posNext));
    const CToDoItem& item = *m_pCurrentItem;
    return !(next->m_strUserID == item.m_strUserID && next->m_strArea == item.m_strArea &&
             next->m_strSubArea == item.m_strSubArea && next->m_nOpCode == item.m_nOpCode);
}

AutoPilotResult CToDoAP::ForumOperationStep()
{
    // Mail to the forum's sysop is written from its prompt; the item stays when it did not go.
    if (m_pCurrentItem->m_nOpCode == kToDoSysopMail)
        return RunChild(new CSendSysopMailAP(m_pCurrentItem->m_strParam[4], m_pCurrentItem->m_strArea),
                        &CToDoAP::ChildResultStep);
    if (IsBoardCommand(*m_pCurrentItem))
        return BoardCommandsStep();
    const ToDoOperation operation = MakeForumOperation(*m_pCurrentItem, IsLastOfRun(), m_bNewMember);
    if (!operation.child)
        return ItemDoneStep();
    // With this outcome the item leaves the list whatever the child's result; with another one, a
    // failed child leaves it in place.
    if (operation.outcome == kOutcomeDone)
        return RunChild(operation.child, &CToDoAP::ItemDoneStep);
    return RunChild(operation.child, &CToDoAP::ChildResultStep);
}

BOOL CToDoAP::PrepareMultiRoomRead(CWordArray& rooms)
{
    rooms.RemoveAll();
    const POSITION current = m_pCurrentItem ? m_pRunList->Find(m_pCurrentItem) : nullptr;
    if (!current)
        return FALSE;
    const CQuilvexApp* app = GetQuilvexApp();
    const CString loggedIn = app ? app->m_strCurrentID : CString();
    auto inRun = [&](const CToDoItem* item) {
        return item->m_strUserID == loggedIn && item->m_strArea == m_strCurrentArea;
    };
    auto gatheredRoom = [](const CToDoItem* item) {
        if (!IsRoomRun(item->m_strSubArea))
            return -1;
        const int room = RoomNumberOf(item->m_strSubArea);
        return room >= kFirstMultiRoom && room <= kLastMultiRoom ? room : -1;
    };

    BOOL unread[kLastMultiRoom + 1] = {};
    BOOL other[kLastMultiRoom + 1] = {};
    // The whole run is surveyed before anything is removed, because a post further down must keep
    // an earlier unread read of the same room in the list. The survey stops at the first item of
    // another ID or area.
    for (POSITION pos = current; pos;) {
        const auto* item = static_cast<const CToDoItem*>(m_pRunList->GetNext(pos));
        if (!inRun(item))
            break;
        const int room = gatheredRoom(item);
        if (room < 0)
            continue;
        (item->m_nOpCode == kToDoReadUnread ? unread : other)[room] = TRUE;
    }

    // Starts at the current item and moves on only while the item it points to is removed. With
    // reads of ROOM01 and ROOM02, a post in ROOM02 and a read of ROOM03, the first and last reads
    // go, and the next position is the read of ROOM02.
    m_posNext = current;
    for (POSITION pos = current; pos;) {
        const POSITION at = pos;
        auto* item = static_cast<CToDoItem*>(m_pRunList->GetNext(pos));
        if (!inRun(item))
            break;
        const int room = gatheredRoom(item);
        if (room < 0 || item->m_nOpCode != kToDoReadUnread || other[room])
            continue;
        if (at == m_posNext)
            m_posNext = pos;
        // GetNext has already moved pos past this node, so removing it does not disturb the loop.
        // The item is deleted separately, which can leave m_pCurrentItem dangling until the caller
        // clears it.
        m_pRunList->RemoveAt(at);
        delete item;
    }

    // Going by room number rather than by item gives ascending order and takes a room once, even
    // if several reads of it were removed.
    for (int room = kFirstMultiRoom; room <= kLastMultiRoom; ++room) {
        if (!unread[room] || other[room])
            continue;
        const CString key = RoomKey(room);
        if (!LastReadHolds(m_strCurrentArea, key))
            ErrorLog(IDS_10401, m_strCurrentArea, key);
        else if (m_nRoomStates[room] > 0)
            rooms.Add(WORD(room));
        else if (m_nRoomStates[room] < 0)
            ErrorLog(IDS_10224, m_strCurrentArea, key);
        else
            MarkWalked(m_strCurrentArea, key);
    }
    return TRUE;
}
