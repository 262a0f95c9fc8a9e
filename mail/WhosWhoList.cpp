/*
 * Holds the Who's Who members in an owning list, stores it in a data file, sorts it for display
 * and finds names by ID. Load reads through Serialize and, when no list has been read, fills in
 * members from the mail destinations. Changes to the list mark m_Index stale, and the next
 * LookupNameById rebuilds it. Sorting and lookup share one folded comparison, which is what makes
 * the binary search valid. m_Index and the sorted vectors only borrow pointers; the list deletes
 * the members.
 */
#include "mail/WhosWhoList.h"

#include "core/DataFile.h"
#include "core/TextUtils.h"
#include "mail/MailDestData.h"
#include "platform/base/CArchive.h"
#include "platform/base/Mbcs.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CWhosWhoData, CObject, 0)
IMPLEMENT_SERIAL(CWhosWhoList, CObList, 0)

namespace {

constexpr WORD kListVersion = 1;
constexpr WORD kMemberVersion = 2; // from 2 on a member has its memo

// Single-byte letters a to z as A to Z, double-byte characters byte by byte, a prefix first; unlike
// CompareNoCaseDbcs no exact tie-break, so "abc12345" finds "ABC12345".
int CompareFolded(const char* a, const char* b)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(a);
    const BYTE* q = reinterpret_cast<const BYTE*>(b);
    for (bool trail = false;; ++p, ++q) {
        BYTE c1 = *p;
        BYTE c2 = *q;
        // A trail byte can have the value of a letter without being one: in Shift-JIS 0x83 0x41
        // and 0x83 0x61 are different characters, so folding 0x61 there would make them equal.
        if (!trail) {
            c1 = (c1 >= 'a' && c1 <= 'z') ? BYTE(c1 - 'a' + 'A') : c1;
            c2 = (c2 >= 'a' && c2 <= 'z') ? BYTE(c2 - 'a' + 'A') : c2;
        }
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        // Tested before trail is updated, so a lead byte with nothing after it cannot carry the
        // loop past the end.
        if (c1 == 0)
            return 0;
        trail = !trail && _ismbblead(*p);
    }
}

// The order's fields compared in turn.
bool Before(const CWhosWhoData* a, const CWhosWhoData* b, int order)
{
    const CString CWhosWhoData::*fields[3][3] = {
        {&CWhosWhoData::m_strGroup, &CWhosWhoData::m_strName, &CWhosWhoData::m_strID},
        {&CWhosWhoData::m_strName, &CWhosWhoData::m_strID, &CWhosWhoData::m_strGroup},
        {&CWhosWhoData::m_strID, &CWhosWhoData::m_strGroup, &CWhosWhoData::m_strName},
    };
    // An unknown order falls back to group, name, ID.
    const int row = order >= 0 && order < 3 ? order : 0;
    for (const CString CWhosWhoData::*field : fields[row]) {
        const int c = CompareFolded(a->*field, b->*field);
        if (c != 0)
            return c < 0;
    }
    // Members equal in all three fields are not before each other, as std::stable_sort requires;
    // they keep their list order.
    return false;
}

} // namespace

void CWhosWhoData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMemberVersion << m_strGroup << m_strName << m_strID << m_strMemo;
        return;
    }
    WORD version = 0;
    ar >> version >> m_strGroup >> m_strName >> m_strID;
    // Version 1 has no memo, so the field is emptied and does not keep an earlier text.
    m_strMemo.Empty();
    if (version >= 2)
        ar >> m_strMemo;
}

CWhosWhoList::~CWhosWhoList()
{
    // The base class frees only its nodes, not the members they point to.
    DeleteOwnedObjects(*this);
}

void CWhosWhoList::Add(CWhosWhoData* member)
{
    AddTail(member);
    m_bIndexStale = TRUE;
}

// Looks for the pointer itself, not for equal contents, and deletes the member even when it is not
// in the list. m_Index may still hold the dead pointer, which is why it must be marked stale.
void CWhosWhoList::Remove(CWhosWhoData* member)
{
    if (POSITION pos = Find(member))
        RemoveAt(pos);
    delete member;
    m_bIndexStale = TRUE;
}

void CWhosWhoList::CollectGroups(CStringList& groups) const
{
    groups.RemoveAll();
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CString& group = static_cast<const CWhosWhoData*>(GetNext(pos))->m_strGroup;
        // Groups come out in order of first appearance, and the empty group counts as one.
        if (!groups.Find(group))
            groups.AddTail(group);
    }
}

void CWhosWhoList::GetSorted(int order, std::vector<CWhosWhoData*>& sorted) const
{
    sorted.clear();
    for (POSITION pos = GetHeadPosition(); pos && sorted.size() < size_t(kMaxSorted);)
        sorted.push_back(static_cast<CWhosWhoData*>(GetNext(pos)));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [order](const CWhosWhoData* a, const CWhosWhoData* b) { return Before(a, b, order); });
}

BOOL CWhosWhoList::RebuildIndex()
{
    m_Index.clear();
    // Above kMaxSorted GetSorted would cut the list, and a lookup could miss members. The index
    // then stays stale, so each later lookup tries again.
    if (GetCount() == 0 || GetCount() > kMaxSorted)
        return FALSE;
    GetSorted(kById, m_Index);
    m_bIndexStale = FALSE;
    return TRUE;
}

BOOL CWhosWhoList::LookupNameById(const char* id, CString& name)
{
    if (m_bIndexStale && !RebuildIndex())
        return FALSE;
    const auto found = std::lower_bound(m_Index.begin(), m_Index.end(), id, [](const CWhosWhoData* member, const char* key) {
        return CompareFolded(member->m_strID, key) < 0;
    });
    // lower_bound gives the first member not below the ID: looking for B among A and C finds C,
    // which this test rejects. On FALSE name is left untouched.
    if (found == m_Index.end() || CompareFolded((*found)->m_strID, id) != 0)
        return FALSE;
    name = (*found)->m_strName;
    return TRUE;
}

void CWhosWhoList::Load()
{
    try {
        // The second argument is 0 for reading; Save passes 1.
        SerializeDataFile(kFileName, 0, this, IDS_10331);
    } catch (CArchiveException&) {
        // reported by the data-file routine; the list stays as it was
    } catch (CFileException&) {
        SeedFromMailDestinations();
        throw; // the caller keeps the unread file from being saved over
    }
    SeedFromMailDestinations();
}

void CWhosWhoList::SeedFromMailDestinations()
{
    // m_bLoaded is set once a whole list has been read, even an empty one, so a user who deleted
    // everybody does not get the mail destinations back.
    if (m_bLoaded)
        return;
    CMailDestData destinations;
    if (!destinations.Store(FALSE))
        return;
    for (POSITION pos = destinations.m_Items.GetHeadPosition(); pos;) {
        const auto* item = static_cast<const CMailDestDataItem*>(destinations.m_Items.GetNext(pos));
        CString id = item->m_strID;
        NormalizeUserId(item->m_strID, id); // an ID of another form stays as it is
        Add(new CWhosWhoData("", item->m_strName, id));
    }
}

BOOL CWhosWhoList::Save()
{
    return SerializeDataFile(kFileName, 1, this, IDS_10331);
}

void CWhosWhoList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kListVersion;
        SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CWhosWhoData));
        return;
    }
    // A damaged file leaves the members as they were, never half a list.
    WORD version = 0;
    ar >> version;
    // Members are read into a temporary list first, and the old ones are deleted only when that
    // has succeeded. CObList does not delete its objects, so a failure has to free those already
    // read.
    CObList read;
    try {
        SerializeOwnedObjects(ar, read, RUNTIME_CLASS(CWhosWhoData));
    } catch (...) {
        DeleteOwnedObjects(read);
        throw;
    }
    DeleteOwnedObjects(*this);
    // Moves each pointer over, leaving the temporary list empty and the members with one owner.
    while (!read.IsEmpty())
        AddTail(read.RemoveHead());
    m_bLoaded = TRUE;
    m_bIndexStale = TRUE;
    // Its pointers refer to the members just deleted.
    m_Index.clear();
}
