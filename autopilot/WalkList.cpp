/*
 * Keeps the places to be visited regularly as a tree of areas and their entries, and turns the
 * entries that are due into work items. CWalkList passes one moment and a sink down to each area,
 * which checks its entries with IsDue and adds items whose code, keys and user ID depend on the
 * kind of area. Loading replaces the tree and then tidies it. The free functions at the end remove
 * a closed or deleted place from the walk list and from the other lists that refer to it.
 */
#include "autopilot/WalkList.h"
#include "app/QuilvexApp.h"
#include "areas/LibraryTitleLine.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkSources.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "core/DataFile.h"
#include "mail/ResTitleFormatList.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/OwnedListArchive.h"
#include "store/RoomNameList.h"
#include <cstring>

IMPLEMENT_SERIAL(CRoomWalkData, CObject, 0)
IMPLEMENT_SERIAL(CForumWalkData, CObject, 0)
IMPLEMENT_SERIAL(CWalkList, CObject, 0)

namespace {

// Marks the current form of an entry record; an older record starts with its key.
const char kCurrentEntryMark[] = "\t1";

// The lower bound for start dates, and the library date used when there are no walk sources.
CTime EarliestData()
{
    return CTime(1987, 1, 1, 0, 0, 0);
}

CTime Later(CTime a, CTime b)
{
    return a > b ? a : b;
}

// The key begins with the prefix and continues with at least one digit and only digits.
BOOL IsNumberedKey(const CString& key, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    const char* text = key;
    // The character after the prefix is looked at only once the prefix matched, so a shorter key
    // is not read past its end. With "ROOM", ROOM12 passes, while ROOM and ROOM1A fail.
    if (std::strncmp(text, prefix, n) != 0 || text[n] == '\0')
        return FALSE;
    for (const char* p = text + n; *p; ++p)
        if (*p < '0' || *p > '9')
            return FALSE;
    return TRUE;
}

// The walk sources in force, answering as an empty slot where there are none.
class CSourcesInForce {
public:
    // Holds a pointer it does not own, looked up once at construction. With no sources, the
    // questions below get FALSE, null, an empty text or the earliest date, so callers need no test
    // of their own.
    CSourcesInForce() : m_pSources(GetPlugPoint<IWalkSources>()) {}
    BOOL FindForum(const CString& forum, CString& readingId)
    {
        return m_pSources && m_pSources->FindForum(forum, readingId);
    }
    BOOL FindHomeParty(const CString& key, CString& readingId)
    {
        return m_pSources && m_pSources->FindHomeParty(key, readingId);
    }
    BOOL FindKiosa(const CString& name, CString& readingId)
    {
        return m_pSources && m_pSources->FindKiosa(name, readingId);
    }
    BOOL FindClipHolder(const CString& fileName, CString& userId)
    {
        return m_pSources && m_pSources->FindClipHolder(fileName, userId);
    }
    BOOL WantsDailyBill(const CString& userId) { return m_pSources && m_pSources->WantsDailyBill(userId); }
    void EnsureMailRecord(const CString& userId)
    {
        if (m_pSources)
            m_pSources->EnsureMailRecord(userId);
    }
    CTime GetLibraryDate(const CString& forum, const CString& key)
    {
        return m_pSources ? m_pSources->GetLibraryDate(forum, key) : EarliestData();
    }
    const CRestrictionList* GetRestrictions() { return m_pSources ? m_pSources->GetRestrictions() : nullptr; }
    CString GetStatusText() { return m_pSources ? m_pSources->GetStatusText() : CString(); }
    void SetStatusText(const CString& text)
    {
        if (m_pSources)
            m_pSources->SetStatusText(text);
    }

private:
    IWalkSources* m_pSources;
};

// Null without an application object or without a walk list; the clean-up functions then skip this
// step.
CWalkList* AppWalkList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pWalkList.get() : nullptr;
}

CDateList* AppDateList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pDateList.get() : nullptr;
}

} // namespace

// ---- CRoomWalkData

CTime CRoomWalkData::NeverWalked()
{
    // A real date rather than a zero time, so that IsDue can add an interval to it. It lies before
    // EarliestData, so Later turns it into 1 January 1987 where a start date is made.
    return CTime(1980, 1, 1, 0, 0, 0);
}

const char* CRoomWalkData::GetModeText(const CRoomWalkData* entry)
{
    // A null entry is allowed and gives the full-width blank, the same as an entry that is not
    // read.
    if (entry && entry->m_wWalkMode == kWalkTitles)
        return "☆";
    if (entry && entry->m_wWalkMode == kWalkContents)
        return "★";
    return "　";
}

BOOL CRoomWalkData::IsDue(CTime now) const
{
    if (m_wWalkMode == kWalkNotRead)
        return FALSE;
    // The interval is in hours, and an entry is due from the exact moment it runs out: walked at
    // 10:00 with interval 3, it is due from 13:00. A last walk time in the future holds the entry
    // back even with interval 0, which ResetLastWalkTimes can undo.
    if (m_LastWalkTime + CTimeSpan(0, m_nInterval, 0, 0) > now)
        return FALSE;
    // The temporary only passes the question on, so the list it returns outlives it. Without a
    // restriction list the interval alone decides.
    const CRestrictionList* restrictions = CSourcesInForce().GetRestrictions();
    return !restrictions || restrictions->IsAccessAllowed(m_strRestriction, now, m_LastWalkTime);
}

void CRoomWalkData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kCurrentEntryMark) << m_strKey << m_wWalkMode << m_LastWalkTime << WORD(m_nInterval)
           << WORD(m_nHoldState) << m_strRestriction;
        return;
    }
    CString first;
    ar >> first;
    // The first string is either the mark or, in the older form, the key itself. The mode, time
    // and interval that follow are the same in both forms.
    const BOOL current = first == kCurrentEntryMark;
    if (current)
        ar >> m_strKey;
    else
        m_strKey = first;
    WORD interval = 0;
    ar >> m_wWalkMode >> m_LastWalkTime >> interval;
    m_nInterval = interval;
    // The older form lacks these two, so they are reset rather than left at what the object held
    // before.
    m_nHoldState = 0;
    m_strRestriction.Empty();
    if (current) {
        WORD hold = 0;
        ar >> hold >> m_strRestriction;
        // The state is stored as an unsigned word; the cast brings back a negative value.
        m_nHoldState = SHORT(hold);
    }
}

// ---- CForumWalkData

CForumWalkData::~CForumWalkData()
{
    // The area owns its entries, so pointers obtained from Find or FindOrAddRoom end with it.
    DeleteOwnedObjects(m_RoomList);
}

void CForumWalkData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
    } else {
        // Clears the old entries first, so loading into a filled object replaces its content
        // instead of adding to it.
        DeleteOwnedObjects(m_RoomList);
        ar >> m_strName;
    }
    SerializeOwnedObjects(ar, m_RoomList, RUNTIME_CLASS(CRoomWalkData));
}

CRoomWalkData* CForumWalkData::Find(const char* key) const
{
    for (POSITION pos = m_RoomList.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CRoomWalkData*>(m_RoomList.GetNext(pos));
        if (entry->m_strKey == key)
            return entry;
    }
    return nullptr;
}

// A new entry goes to the end and has only its key set here; the area owns it, not the caller.
CRoomWalkData* CForumWalkData::FindOrAddRoom(const char* key)
{
    if (CRoomWalkData* entry = Find(key))
        return entry;
    auto* entry = new CRoomWalkData;
    entry->m_strKey = key;
    m_RoomList.AddTail(entry);
    return entry;
}

// Goes on after a match, so duplicates of the key are removed as well. For the same reason key
// must not point into an entry of this list: it is still compared after the entry is deleted.
void CForumWalkData::RemoveRoom(const char* key)
{
    for (POSITION pos = m_RoomList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* entry = static_cast<CRoomWalkData*>(m_RoomList.GetNext(pos));
        if (entry->m_strKey == key) {
            m_RoomList.RemoveAt(at);
            delete entry;
        }
    }
}

void CForumWalkData::ExtractDueItems(CWalkItemSink* out, CTime now) const
{
    CSourcesInForce sources;
    const CQuilvexApp* app = GetQuilvexApp();
    const BOOL forum = IsForumArea(m_strName);
    CString forumReader;
    // One lookup serves the whole area, since all entries of a forum are read under the same ID.
    // The other areas find the ID per entry.
    if (forum && !sources.FindForum(m_strName, forumReader))
        return; // entries of an unregistered forum stay in the list and make nothing
    for (POSITION pos = m_RoomList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CRoomWalkData*>(m_RoomList.GetNext(pos));
        if (!entry->IsDue(now))
            continue;
        const CString& key = entry->m_strKey;
        const WORD mode = entry->m_wWalkMode;
        CWalkItem item;
        // The item takes over the entry's hold state, so a held entry still makes an item, but a
        // held one.
        item.nHoldState = entry->m_nHoldState;
        item.strArea = m_strName;
        BOOL make = FALSE;
        if (forum) {
            item.strUserID = forumReader;
            if (IsNumberedKey(key, "ROOM") && (mode == kWalkTitles || mode == kWalkContents)) {
                item.nCode = mode == kWalkTitles ? 0x3c1 : 0x3c0;
                item.strKey2 = key;
                item.strSubArea = key;
                make = TRUE;
            } else if (IsNumberedKey(key, "L") && mode == kWalkTitles) {
                const BOOL useSca = app ? app->LibUseSca : TRUE;
                item.nCode = useSca ? 0xb01 : 0xb00;
                // With LibUseSca on, each library has its own second key. With it off, all
                // libraries of the forum share "L0" and differ only in the sub-area: L3 gives
                // second key L0 and sub-area L3.
                item.strKey2 = useSca ? key : CString("L0");
                item.strSubArea = key;
                // The start date comes from the library's stored data date and the DaysLibGap
                // setting, not from the entry's last walk time.
                const CTime newest = sources.GetLibraryDate(m_strName, key);
                item.strParam1 = FormatDate6(LibraryStartDate(newest, app ? app->DaysLibGap : 0));
                make = TRUE;
            } else if (key == "ANN" && mode == kWalkContents) {
                item.nCode = 0xf00;
                item.strSubArea = key;
                // Uses the last walk time as it is, while the BUL branch raises it to 1987 at
                // least.
                item.strParam1 = FormatDate6(entry->m_LastWalkTime);
                make = TRUE;
            } else if (key == "BUL" && mode == kWalkTitles) {
                item.nCode = 0x1080;
                item.strSubArea = key;
                item.strParam1 = FormatDate6(Later(entry->m_LastWalkTime, EarliestData()));
                make = TRUE;
            }
        } else if (m_strName == "HP") {
            // The mode is tested first, so the sources are asked only when an item could result.
            // The lookup also fills in the user ID, and an entry without a reader makes nothing.
            if (mode == kWalkContents && sources.FindHomeParty(key, item.strUserID)) {
                item.nCode = 0x3c0;
                item.strKey2 = key;
                item.strSubArea = key;
                make = TRUE;
            }
        } else if (m_strName == "KIOSA") {
            if ((mode == kWalkTitles || mode == kWalkContents) && sources.FindKiosa(key, item.strUserID)) {
                item.nCode = mode == kWalkTitles ? 0x3c1 : 0x3c0;
                item.strKey2 = key;
                item.strSubArea = key;
                make = TRUE;
            }
        } else if (m_strName == "BILL") {
            if (mode == kWalkContents) {
                item.nCode = 0x1300;
                item.strKey2 = key;
                item.strSubArea = key;
                // The key is the user ID here. The first parameter tells the bill reader whether
                // to fetch by day or by month.
                item.strParam1 = sources.WantsDailyBill(key) ? "日毎" : "月毎";
                item.strUserID = key;
                make = TRUE;
            }
        } else if (m_strName == "CLIP") {
            // The key is a clip file's name, and the lookup finds the user who holds it.
            if (mode == kWalkContents && sources.FindClipHolder(key, item.strUserID)) {
                item.nCode = 0x1900;
                item.strKey2 = key;
                item.strSubArea = key;
                make = TRUE;
            }
        } else if (m_strName == "BBS") {
            if (mode == kWalkTitles) {
                // No user ID is set in this branch, so the item belongs to no particular ID.
                item.nCode = 0x1080;
                item.strSubArea = key;
                item.strParam1 = FormatDate6(Later(entry->m_LastWalkTime, EarliestData()));
                make = TRUE;
            }
        } else if (m_strName == "MAIL SDL") {
            // Comes before the mode test, so a due entry gets its mail record even in a mode that
            // makes no item. Entries that are not due never get here.
            sources.EnsureMailRecord(key); // whatever the mode
            if (mode == kWalkContents) {
                // The item goes out under the area name zMAIL, which FindForum and FindOrAddForum
                // map back to MAIL SDL.
                item.strArea = "zMAIL";
                item.nCode = 0x220;
                item.strKey2 = key;
                item.strSubArea = key;
                item.strUserID = key;
                make = TRUE;
            }
        }
        if (make)
            out->AddSorted(item);
    }
}

// ---- CWalkList

CWalkList::~CWalkList()
{
    DeleteAll();
}

void CWalkList::DeleteAll()
{
    // Deleting an area deletes its entries through the destructor of CForumWalkData.
    DeleteOwnedObjects(m_ForumList);
}

void CWalkList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(1);
    } else {
        // Emptied before anything is read, so a load that fails later does not bring the old areas
        // back.
        DeleteAll();
        WORD version = 0;
        ar >> version; // every form reads alike
    }
    SerializeOwnedObjects(ar, m_ForumList, RUNTIME_CLASS(CForumWalkData));
}

BOOL CWalkList::LoadSave(BOOL bSave)
{
    if (bSave)
        return SerializeDataFile("WALKLST2.DAT", 1, this, IDS_10167);
    BOOL loaded = FALSE;
    for (const char* name : {"WALKLST2.DAT", "WALKLIST.DAT"}) {
        // The exception is caught inside the loop so that a failure with the newer file still lets
        // the older one be tried.
        try {
            loaded = SerializeDataFile(name, 0, this, IDS_10167);
        } catch (CArchiveException&) {
            loaded = FALSE; // reported by the data-file routine; the list is as it was
        }
        if (loaded)
            break;
    }
    // Both steps run after every load attempt, also a failed one: home-party entries are not kept
    // across a load, and entries that are not read lose their interval.
    RemoveForum("HP");
    ClearUnwalkedIntervals();
    return loaded;
}

// Takes either name of the sent-mail area, zMAIL as used in items or MAIL SDL as stored here. Null
// when the area is not listed.
CForumWalkData* CWalkList::FindForum(const char* name) const
{
    const char* area = std::strcmp(name, "zMAIL") == 0 ? "MAIL SDL" : name;
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        auto* forum = static_cast<CForumWalkData*>(m_ForumList.GetNext(pos));
        if (forum->m_strName == area)
            return forum;
    }
    return nullptr;
}

CForumWalkData* CWalkList::FindOrAddForum(const char* name)
{
    if (CForumWalkData* forum = FindForum(name))
        return forum;
    auto* forum = new CForumWalkData;
    // Must map the name just as FindForum does; an area stored as zMAIL would not be found again,
    // and each call would add another.
    forum->m_strName = std::strcmp(name, "zMAIL") == 0 ? "MAIL SDL" : name;
    m_ForumList.AddTail(forum);
    return forum;
}

CRoomWalkData* CWalkList::FindOrAddRoom(const char* area, const char* key)
{
    return FindOrAddForum(area)->FindOrAddRoom(key);
}

void CWalkList::ExtractDueItems(CWalkItemSink* out)
{
    // The clock is read once, so all entries are judged by the same moment however long the walk
    // takes.
    ExtractDueItems(out, CTime::GetCurrentTime());
}

void CWalkList::ExtractDueItems(CWalkItemSink* out, CTime now)
{
    CSourcesInForce sources;
    // The status text is borrowed for the progress display and put back at the end.
    const CString saved = sources.GetStatusText();
    CString progress = LoadStringResource(IDS_10131);
    int count = 0;
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const auto* forum = static_cast<const CForumWalkData*>(m_ForumList.GetNext(pos));
        // One dot for every tenth area, so 25 areas show two dots; with fewer than ten the status
        // text stays as it was.
        if (++count % 10 == 0) {
            progress += ".";
            sources.SetStatusText(progress);
        }
        forum->ExtractDueItems(out, now);
    }
    sources.SetStatusText(saved);
}

// Releases only entries whose state is exactly n. The areas are const here, but their entries are
// reached through pointers and can change.
void CWalkList::ClearHoldState(int n)
{
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const auto* forum = static_cast<const CForumWalkData*>(m_ForumList.GetNext(pos));
        for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;) {
            auto* entry = static_cast<CRoomWalkData*>(forum->m_RoomList.GetNext(at));
            if (entry->m_nHoldState == n)
                entry->m_nHoldState = 0;
        }
    }
}

// With bOnlyFuture, only times later than now are reset, such as those left by a clock that ran
// ahead; without it, all entries are.
void CWalkList::ResetLastWalkTimes(BOOL bOnlyFuture)
{
    const CTime now = CTime::GetCurrentTime();
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const auto* forum = static_cast<const CForumWalkData*>(m_ForumList.GetNext(pos));
        for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;) {
            auto* entry = static_cast<CRoomWalkData*>(forum->m_RoomList.GetNext(at));
            if (!bOnlyFuture || entry->m_LastWalkTime > now)
                entry->ResetLastWalkTime();
        }
    }
}

// Keeps the rule that an entry in mode kWalkNotRead has interval 0; LoadSave applies it after
// loading.
void CWalkList::ClearUnwalkedIntervals()
{
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const auto* forum = static_cast<const CForumWalkData*>(m_ForumList.GetNext(pos));
        for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;) {
            auto* entry = static_cast<CRoomWalkData*>(forum->m_RoomList.GetNext(at));
            if (entry->m_wWalkMode == kWalkNotRead)
                entry->m_nInterval = 0;
        }
    }
}

// Compares the stored name directly, without the zMAIL mapping of FindForum, so the sent-mail area
// has to be named MAIL SDL.
void CWalkList::RemoveForum(const char* name)
{
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* forum = static_cast<CForumWalkData*>(m_ForumList.GetNext(pos));
        if (forum->m_strName == name) {
            m_ForumList.RemoveAt(at);
            delete forum;
        }
    }
}

// ---- the clean-up of closed and deleted places

namespace {

// Removes and deletes the reservations that pass the filter.
template <typename Pred> void RemoveReservations(Pred matches)
{
    // Works on the reservation list only, in memory; items in the run or side list are not
    // touched, and nothing is saved here.
    CToDoList* list = GetReservationList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* item = static_cast<CToDoItem*>(list->GetNext(pos));
        if (matches(*item)) {
            list->RemoveAt(at);
            delete item;
        }
    }
}

// Removes and deletes the done pairs that pass the filter.
template <typename Pred> void RemoveDonePairs(CDoneList* list, Pred matches)
{
    // The application may have no done list, in which case there is nothing to remove.
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* item = static_cast<CDoneItem*>(list->GetNext(pos));
        if (matches(*item)) {
            list->RemoveAt(at);
            delete item;
        }
    }
}

// The room name lists of the application that exist.
template <typename Fn> void ForEachRoomNameList(CQuilvexApp* app, Fn fn)
{
    if (!app)
        return;
    // Each of the three lists may be missing on its own, so fn is called only for those that
    // exist.
    CRoomNameList* lists[] = {app->m_pUnReadList.get(), app->m_pCheckedList.get(), app->m_pFoundList.get()};
    for (CRoomNameList* list : lists)
        if (list)
            fn(*list);
}

// The reservations are kept but held, so that the user decides what becomes of them. The message
// appears once, before the first match is held, and not at all if no reservation names the room.
void HoldClosedRoomReservations(const char* area, const char* room)
{
    CToDoList* list = GetReservationList();
    BOOL told = FALSE;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* item = static_cast<CToDoItem*>(list->GetNext(pos));
        if (item->m_strArea != area || item->m_strSubArea != room)
            continue;
        if (!told) {
            AfxMessageBox(IDS_10400);
            told = TRUE;
        }
        item->m_nHoldState = kHoldUntilReleased;
    }
}

// The done list is sorted and holds each pair once: a renamed pair goes to its sorted place, and
// into nothing when the new pair is there already.
void RenameDonePair(CDoneList* list, const char* area, const char* room, const char* newKey)
{
    if (!list)
        return;
    const CDoneItem old(area, room);
    // Without the old pair nothing is inserted, so the new key is not marked as done by the rename
    // alone.
    if (const POSITION pos = list->Find(old)) {
        delete list->GetAt(pos);
        list->RemoveAt(pos);
        list->InsertSorted(CDoneItem(area, newKey));
    }
}

} // namespace

// Used when a room's content lives on under newKey. The walk entry is dropped and reservations are
// held, while done pairs, room names and auto-delete entries move to the new key.
void RemoveClosedRoom(const char* area, const char* room, const char* newKey)
{
    if (CWalkList* walk = AppWalkList())
        walk->FindOrAddForum(area)->RemoveRoom(room);
    // The reservation list exists independently of the application object, so this step comes
    // before the test for one.
    HoldClosedRoomReservations(area, room);
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    RenameDonePair(app->m_pDoneList.get(), area, room, newKey);
    // A pair that is present under the new key already is not made twice.
    ForEachRoomNameList(app, [&](CRoomNameList& list) {
        if (list.Contains(area, newKey))
            list.Remove(area, room);
        else
            list.Rename(area, room, area, newKey);
    });
    if (CAutoDeleteList* autoDelete = app->m_pAutoDeleteList.get()) {
        // Same rule as for the room names: when the new key has an entry already, that one stays
        // and the old one is removed.
        if (autoDelete->FindArea(area, newKey))
            autoDelete->Remove(area, room);
        else
            autoDelete->Rename(area, room, area, newKey);
    }
}

// Removes a single key of an area, not the whole area; RemoveForumEntries does that. In contrast
// to RemoveClosedRoom there is no successor key, so reservations are deleted instead of held and
// nothing is renamed.
void RemoveClosedForum(const char* area, const char* key)
{
    if (CWalkList* walk = AppWalkList())
        walk->FindOrAddForum(area)->RemoveRoom(key);
    // The date list and then the area within it may be missing; either simply ends this step.
    if (CDateList* dates = AppDateList())
        if (CForumDateData* forum = dates->FindForum(area))
            forum->RemoveRoom(key);
    RemoveReservations(
        [&](const CToDoItem& item) { return item.m_strArea == area && item.m_strSubArea == key; });
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    RemoveDonePairs(app->m_pDoneList.get(),
                    [&](const CDoneItem& item) { return item.m_strArea == area && item.m_strItem == key; });
    ForEachRoomNameList(app, [&](CRoomNameList& list) { list.Remove(area, key); });
    if (CAutoDeleteList* autoDelete = app->m_pAutoDeleteList.get())
        autoDelete->Remove(area, key);
    if (CResTitleFormatList* formats = app->m_pResTitleFormats.get())
        formats->Remove(area, key);
}

// Removes whatever the lists hold for the area, whichever key it is under. The name must outlive
// the call and not point into a deleted object, because each later step still compares with it.
void RemoveForumEntries(const char* area)
{
    if (CWalkList* walk = AppWalkList())
        walk->RemoveForum(area);
    if (CDateList* dates = AppDateList())
        dates->RemoveForum(area);
    // The items are matched by area alone, so held reservations and those of any user ID go too.
    RemoveReservations([&](const CToDoItem& item) { return item.m_strArea == area; });
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    RemoveDonePairs(app->m_pDoneList.get(), [&](const CDoneItem& item) { return item.m_strArea == area; });
    ForEachRoomNameList(app, [&](CRoomNameList& list) { list.RemoveArea(area); });
    if (CAutoDeleteList* autoDelete = app->m_pAutoDeleteList.get())
        autoDelete->RemoveArea(area);
    if (CResTitleFormatList* formats = app->m_pResTitleFormats.get())
        formats->RemoveForum(area);
}
