/*
 * Keeps ordered lists of folder and file-name pairs and passes them to and from archives. Pair
 * lookups, additions and removals share one linear search, so AddUnique and both AddList overloads
 * never add a pair that is already there. LoadSave names the data file and hands the list to
 * SerializeStoreList; the derived Serialize methods put a small head before the entries. That head
 * has to be read and written in the same order, or the entries after it are misread.
 */
#include "store/RoomNameList.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "store/OwnedObList.h"

IMPLEMENT_SERIAL(CRoomNameData, CObject, 0)
IMPLEMENT_SERIAL(CRoomNameList, CObList, 0)
IMPLEMENT_SERIAL(CUnReadList, CRoomNameList, 0)
IMPLEMENT_SERIAL(CCheckedList, CRoomNameList, 0)
IMPLEMENT_SERIAL(CFoundList, CRoomNameList, 0)

namespace {

constexpr WORD kFileVersion = 0;

const CRoomNameData* Entry(const CObject* object)
{
    return static_cast<const CRoomNameData*>(object);
}

// The version word and the built flag that UNREAD.DAT and CHECKED.DAT put before the list.
void SerializeHead(CArchive& ar, int* built)
{
    WORD version = kFileVersion;
    if (ar.IsStoring()) {
        ar << version;
        // The flag travels as a 16-bit word. A null built leaves it out when storing and when
        // loading, which keeps both directions in step.
        if (built)
            ar << WORD(*built);
        return;
    }
    ar >> version; // any version reads the same
    if (built) {
        WORD flag = 0;
        ar >> flag;
        *built = flag;
    }
}

} // namespace

void CRoomNameData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strArea << m_strName;
        return;
    }
    ar >> m_strArea >> m_strName;
    // Runs only on loading and after both strings are read, since it takes the pair; storing
    // writes the members as they stand.
    ResolveOldMailRoom(m_strArea, m_strName);
}

CRoomNameList::~CRoomNameList()
{
    DeleteOwnedEntries(*this);
}

POSITION CRoomNameList::FindPosition(LPCTSTR area, LPCTSTR name) const
{
    const CString wantedArea(area);
    const CString wantedName(name);
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the position to return is kept first.
        const POSITION at = pos;
        const CRoomNameData* data = Entry(CObList::GetNext(pos));
        if (data->m_strArea == wantedArea && data->m_strName == wantedName)
            return at;
    }
    return nullptr;
}

void CRoomNameList::AddUnique(LPCTSTR area, LPCTSTR name)
{
    if (!FindPosition(area, name))
        AddTail(new CRoomNameData(area, name));
}

void CRoomNameList::AddList(const CRoomNameList& other)
{
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        const CRoomNameData* data = Entry(other.CObList::GetNext(pos));
        // Each pair scans this whole list, so the cost grows with the product of both lengths.
        // Adding a list to itself changes nothing.
        AddUnique(data->m_strArea, data->m_strName);
    }
}

void CRoomNameList::AddList(const CDoneList& other)
{
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        const CDoneItem* item = static_cast<const CDoneItem*>(other.GetNext(pos));
        AddUnique(item->m_strArea, item->m_strItem);
    }
}

void CRoomNameList::Remove(LPCTSTR area, LPCTSTR name)
{
    if (const POSITION pos = FindPosition(area, name)) {
        // The object goes first, while pos still leads to it; RemoveAt drops only the list's node.
        delete GetAt(pos);
        RemoveAt(pos);
    }
}

void CRoomNameList::RemoveArea(LPCTSTR area)
{
    // The copy keeps the comparison valid even if area points into an entry that the loop deletes.
    const CString wanted(area);
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        // pos already stands on the following node, so removing the one at "at" does not break the
        // walk.
        if (Entry(CObList::GetNext(pos))->m_strArea == wanted) {
            delete GetAt(at);
            RemoveAt(at);
        }
    }
}

void CRoomNameList::RemoveAll()
{
    DeleteOwnedEntries(*this);
}

CRoomNameData* CRoomNameList::Find(LPCTSTR area, LPCTSTR name) const
{
    const POSITION pos = FindPosition(area, name);
    return pos ? static_cast<CRoomNameData*>(GetAt(pos)) : nullptr;
}

void CRoomNameList::Rename(LPCTSTR area, LPCTSTR name, LPCTSTR newArea, LPCTSTR newName)
{
    // The entry keeps its place in the list, and an absent pair changes nothing.
    if (CRoomNameData* data = Find(area, name)) {
        data->m_strArea = newArea;
        data->m_strName = newName;
    }
}

BOOL CRoomNameList::GetNext(POSITION& pos, CString& area, CString& name) const
{
    if (!pos)
        return FALSE;
    const CRoomNameData* data = Entry(CObList::GetNext(pos));
    area = data->m_strArea;
    name = data->m_strName;
    return TRUE;
}

BOOL CRoomNameList::FindNext(LPCTSTR area, LPCTSTR name, CString& nextArea, CString& nextName) const
{
    POSITION pos = FindPosition(area, name);
    if (!pos)
        return FALSE;
    // Steps over the found pair. In a list A, B, C, asking for B gives C; asking for C leaves pos
    // null, so GetNext answers FALSE and the outputs stay untouched.
    CObList::GetNext(pos);
    return GetNext(pos, nextArea, nextName);
}

BOOL CRoomNameList::FindPrev(LPCTSTR area, LPCTSTR name, CString& prevArea, CString& prevName) const
{
    POSITION pos = FindPosition(area, name);
    if (!pos)
        return FALSE;
    // In a list A, B, C, asking for B moves pos to A, while asking for A makes it null.
    CObList::GetPrev(pos);
    if (!pos)
        return FALSE;
    const CRoomNameData* data = Entry(GetAt(pos));
    prevArea = data->m_strArea;
    prevName = data->m_strName;
    return TRUE;
}

void CRoomNameList::Serialize(CArchive& ar)
{
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CRoomNameData));
}

void CUnReadList::LoadSave(BOOL bStore)
{
    SerializeStoreList("UNREAD.DAT", bStore, this, IDS_10180);
}

void CUnReadList::Serialize(CArchive& ar)
{
    SerializeHead(ar, &m_nBuilt);
    CRoomNameList::Serialize(ar);
}

void CCheckedList::LoadSave(BOOL bStore)
{
    SerializeStoreList("CHECKED.DAT", bStore, this, IDS_10181);
}

void CCheckedList::Serialize(CArchive& ar)
{
    SerializeHead(ar, &m_nBuilt);
    CRoomNameList::Serialize(ar);
}

void CFoundList::LoadSave(BOOL bStore)
{
    SerializeStoreList("FOUND.DAT", bStore, this, IDS_10182);
}

void CFoundList::Serialize(CArchive& ar)
{
    SerializeHead(ar, nullptr);
    CRoomNameList::Serialize(ar);
    // Set only after the entries are read, so a load that throws partway leaves the flag as it
    // was.
    if (ar.IsLoading())
        m_nBuilt = 1;
}
