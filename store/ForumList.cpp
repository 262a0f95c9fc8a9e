/*
 * Stores the registered forums as a sorted list that owns its entries and serializes them to one
 * data file. Load and Save share SerializeStoreList, which is given the list whose Serialize
 * handles the head and the entries. Adding, finding and removing all go by NameOf, so an entry's
 * name must not change while it is in the list.
 */
#include "store/ForumList.h"
#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OwnedObList.h"

IMPLEMENT_SERIAL(CForumData, CObject, 0)
IMPLEMENT_SERIAL(CForumList, CObList, 0)

namespace {

constexpr WORD kListVersion = 3;
// The first string of an entry in the current layout; older entries begin with the name.
constexpr char kLayoutMark[] = "\t1";

const CString& NameOf(const CObject* entry)
{
    return static_cast<const CForumData*>(entry)->m_strName;
}

} // namespace

void CForumData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << CString(kLayoutMark) << m_strName << m_strHandle1 << m_strID1 << m_strHandle2 << m_strID2
           << m_strHandle3 << m_strID3;
        return;
    }
    // The first string decides the layout. A leading tab announces a name and three handle and ID
    // pairs; any other string is itself the name, followed by one handle.
    CString first;
    ar >> first;
    if (!first.IsEmpty() && first[0] == '\t') {
        ar >> m_strName >> m_strHandle1 >> m_strID1 >> m_strHandle2 >> m_strID2 >> m_strHandle3 >> m_strID3;
        return;
    }
    // Older entries knew one user ID.
    m_strName = first;
    ar >> m_strHandle1;
    m_strID1 = GetQuilvexApp()->OldTavixID;
}

CForumList::CForumList() : m_ReservedTime(CTime::GetCurrentTime()) {}

CForumList::~CForumList()
{
    DeleteOwnedEntries(*this);
}

BOOL CForumList::Load()
{
    return SerializeStoreList("FORUMDB.DAT", 0, this, IDS_10166);
}

BOOL CForumList::Save()
{
    return SerializeStoreList("FORUMDB.DAT", 1, this, IDS_10166);
}

BOOL CForumList::AddSorted(CForumData* data)
{
    CString message;
    if (!CheckAreaName(data->m_strName, message))
        return FALSE;
    return InsertSortedByKey(*this, data, NameOf);
}

CForumData* CForumList::Find(LPCTSTR name) const
{
    return static_cast<CForumData*>(FindByKey(*this, name, NameOf));
}

BOOL CForumList::Remove(LPCTSTR name)
{
    return RemoveByKey(*this, name, NameOf);
}

void CForumList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kListVersion << m_ReservedTime << m_strReserved;
    } else {
        // Version 2 added the time and version 3 the string. Reading a field that an older file
        // lacks would shift all entries after it.
        WORD version = 0;
        ar >> version;
        if (version >= 2)
            ar >> m_ReservedTime;
        if (version >= 3)
            ar >> m_strReserved;
    }
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CForumData));
}
