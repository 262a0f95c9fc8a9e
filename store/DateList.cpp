/*
 * Keeps one date per library, in a list of forums that each own a list of rooms. Lookups go by
 * forum name and then by room key, and GetRoomDate creates whichever level is missing. LoadSave
 * reads or writes the whole tree through the nested Serialize methods; when reading fails,
 * BuildDefaults derives the dates from the walk list instead. Each level deletes what it owns.
 */
#include "store/DateList.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

IMPLEMENT_SERIAL(CRoomDateData, CObject, 0)
IMPLEMENT_SERIAL(CForumDateData, CObject, 0)
IMPLEMENT_SERIAL(CDateList, CObject, 0)

CTime CRoomDateData::EarliestDate()
{
    return CTime(1987, 1, 1, 0, 0, 0);
}

void CRoomDateData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The zero word has no field behind it, but it is part of the stored layout: reading takes
        // it off the archive again, and leaving it out on one side would shift everything after
        // it.
        ar << m_strRoom << m_Date << WORD(0);
    } else {
        WORD unused = 0;
        ar >> m_strRoom >> m_Date >> unused;
    }
}

CForumDateData::~CForumDateData()
{
    DeleteOwnedObjects(m_RoomList);
}

void CForumDateData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
    } else {
        // Loading replaces the rooms, so the old ones are deleted before the new ones are read.
        DeleteOwnedObjects(m_RoomList);
        ar >> m_strName;
    }
    SerializeOwnedObjects(ar, m_RoomList, RUNTIME_CLASS(CRoomDateData));
}

CRoomDateData* CForumDateData::Find(const char* room) const
{
    for (POSITION pos = m_RoomList.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CRoomDateData*>(m_RoomList.GetNext(pos));
        // The first match counts. The entry stays owned by the list, so the pointer is good until
        // the room is removed or the forum deleted.
        if (entry->m_strRoom == room)
            return entry;
    }
    return nullptr;
}

CRoomDateData* CForumDateData::FindOrAddRoom(const char* room)
{
    if (CRoomDateData* entry = Find(room))
        return entry;
    auto* entry = new CRoomDateData;
    entry->m_strRoom = room;
    m_RoomList.AddTail(entry);
    return entry;
}

void CForumDateData::RemoveRoom(const char* room)
{
    for (POSITION pos = m_RoomList.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry is removed, so the loop never continues from a
        // deleted position. It runs to the end and also removes repeated entries of the key.
        const POSITION at = pos;
        auto* entry = static_cast<CRoomDateData*>(m_RoomList.GetNext(pos));
        if (entry->m_strRoom == room) {
            m_RoomList.RemoveAt(at);
            delete entry;
        }
    }
}

CDateList::~CDateList()
{
    DeleteAll();
}

void CDateList::DeleteAll()
{
    DeleteOwnedObjects(m_ForumList);
}

void CDateList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(1);
    } else {
        DeleteAll();
        WORD version = 0;
        // Read to get past it; its value is not checked.
        ar >> version;
    }
    SerializeOwnedObjects(ar, m_ForumList, RUNTIME_CLASS(CForumDateData));
}

BOOL CDateList::LoadSave(BOOL bStore)
{
    // An archive exception while saving is not caught here, unlike one while reading.
    if (bStore)
        return SerializeDataFile("DATELIST.DAT", 1, this, IDS_10175);
    BOOL loaded = FALSE;
    try {
        loaded = SerializeDataFile("DATELIST.DAT", 0, this, IDS_10175);
    } catch (CArchiveException&) {
        loaded = FALSE; // reported by the data-file routine
    }
    // The result stays FALSE even when the defaults were built, so a caller can tell them from
    // stored dates.
    if (!loaded)
        BuildDefaults();
    return loaded;
}

CForumDateData* CDateList::FindForum(const char* forum) const
{
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CForumDateData*>(m_ForumList.GetNext(pos));
        if (entry->m_strName == forum)
            return entry;
    }
    return nullptr;
}

CForumDateData* CDateList::FindOrAddForum(const char* forum)
{
    if (CForumDateData* entry = FindForum(forum))
        return entry;
    auto* entry = new CForumDateData;
    entry->m_strName = forum;
    m_ForumList.AddTail(entry);
    return entry;
}

CRoomDateData* CDateList::GetRoomDate(const char* forum, const char* room)
{
    // Asking for a date can change the list: an unknown forum or room is added and will be saved
    // with the others.
    return FindOrAddForum(forum)->FindOrAddRoom(room);
}

void CDateList::BuildDefaults()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // Without an application or a walk list nothing is built, and later lookups start from the
    // earliest date.
    if (const CWalkList* walk = app ? app->m_pWalkList.get() : nullptr)
        BuildDefaults(*walk);
}

void CDateList::BuildDefaults(const CWalkList& walk)
{
    const CQuilvexApp* app = GetQuilvexApp();
    // The gap moves each start date back from the last walk; without an application it is two
    // days.
    const CTimeSpan gap = app ? app->LibDateGap : CTimeSpan(2, 0, 0, 0);
    const CTime earliest = CRoomDateData::EarliestDate();
    for (POSITION pos = walk.m_ForumList.GetHeadPosition(); pos;) {
        const auto* forum = static_cast<const CForumWalkData*>(walk.m_ForumList.GetNext(pos));
        if (!IsForumArea(forum->m_strName))
            continue;
        for (POSITION at = forum->m_RoomList.GetHeadPosition(); at;) {
            const auto* entry = static_cast<const CRoomWalkData*>(forum->m_RoomList.GetNext(at));
            // The length is tested first because an empty key has no first character. Keys that do
            // not start with "L" are not libraries.
            if (entry->m_strKey.GetLength() == 0 || entry->m_strKey[0] != 'L')
                continue;
            CRoomDateData* date = GetRoomDate(forum->m_strName, entry->m_strKey);
            // The comparison comes before the subtraction so that the result cannot fall below the
            // earliest date. With a gap of two days, a walk on 10 March 1995 gives 8 March, while
            // one on 2 January 1987 gives 1 January 1987.
            date->m_Date = entry->m_LastWalkTime >= earliest + gap ? entry->m_LastWalkTime - gap : earliest;
        }
    }
}

void CDateList::RemoveForum(const char* forum)
{
    for (POSITION pos = m_ForumList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* entry = static_cast<CForumDateData*>(m_ForumList.GetNext(pos));
        if (entry->m_strName == forum) {
            m_ForumList.RemoveAt(at);
            // The destructor of the forum entry deletes its rooms as well.
            delete entry;
        }
    }
}
