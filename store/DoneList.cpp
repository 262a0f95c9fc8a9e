/*
 * Keeps a sorted list of area and item pairs without duplicates, together with the time of its
 * last reset and a flag for started browsing. InsertSorted is what keeps the order and uniqueness,
 * and MergeFrom adds through it. Find, GetNext and GetPrev locate an item by value with
 * CDoneItem::Compare, so a caller can step through the list with a copy of an item. The list owns
 * its items.
 */
#include "store/DoneList.h"
#include "core/AreaCodes.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/OwnedObList.h"
#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(CDoneItem, CObject, 0)
IMPLEMENT_SERIAL(CDoneList, CObList, 0)

namespace {

const CDoneItem& Item(const CObject* object)
{
    return *static_cast<const CDoneItem*>(object);
}

} // namespace

void CDoneItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strArea << m_strItem;
        return;
    }
    ar >> m_strArea >> m_strItem;
    // Runs on loaded items alone; items made in memory keep their area and item as given.
    ResolveOldMailRoom(m_strArea, m_strItem);
}

int CDoneItem::Compare(const CDoneItem& a, const CDoneItem& b)
{
    const LONG order = CompareAreaCodes(a.m_strArea, b.m_strArea);
    // The area decides first, and the items are compared just when the areas are equal. Callers
    // may rely on the sign of the result, not on its size.
    if (order != 0)
        return order < 0 ? -1 : 1;
    return std::strcmp(a.m_strItem, b.m_strItem);
}

CDoneList::CDoneList() : m_ListTime(CTime::GetCurrentTime()) {}

CDoneList::~CDoneList()
{
    DeleteOwnedEntries(*this);
}

POSITION CDoneList::Find(const CDoneItem& item) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos past the entry it returns, so the position to report is saved first.
        const POSITION at = pos;
        if (CDoneItem::Compare(Item(CObList::GetNext(pos)), item) == 0)
            return at;
    }
    return nullptr;
}

void CDoneList::InsertSorted(const CDoneItem& item)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int order = CDoneItem::Compare(Item(CObList::GetNext(pos)), item);
        if (order == 0)
            return;
        // The first greater item marks the place: inserting "b" between "a" and "c" of one area
        // passes "a" and stops at "c". This relies on the list being sorted already.
        if (order > 0) {
            // The pointer owns the copy until the list has taken it, so the copy is freed if the
            // insertion throws.
            auto copy = std::make_unique<CDoneItem>(item.m_strArea, item.m_strItem);
            InsertBefore(at, copy.get());
            copy.release();
            return;
        }
    }
    auto copy = std::make_unique<CDoneItem>(item.m_strArea, item.m_strItem);
    AddTail(copy.get());
    copy.release();
}

int CDoneList::MergeFrom(CDoneList* other)
{
    int taken = 0;
    while (!other->IsEmpty()) {
        // InsertSorted stores a copy, so the original taken from other is deleted at the end of
        // each round. other must be a different list, as a list merged into itself would never
        // become empty.
        std::unique_ptr<CDoneItem> item(static_cast<CDoneItem*>(other->RemoveHead()));
        InsertSorted(*item);
        // Merging three items of which one is already present returns 3, though the list grows by
        // two.
        ++taken;
    }
    return taken;
}

void CDoneList::Reset(CTime time)
{
    m_ListTime = time;
    DeleteOwnedEntries(*this);
    m_nBrowsingStarted = 0;
}

CDoneItem* CDoneList::GetFirst()
{
    if (IsEmpty())
        return nullptr;
    // An empty list returns before this and leaves the flag as it was.
    m_nBrowsingStarted = 1;
    return static_cast<CDoneItem*>(GetHead());
}

CDoneItem* CDoneList::GetNext(const CDoneItem& item) const
{
    POSITION pos = Find(item);
    if (!pos)
        return nullptr;
    // Past the last item the position becomes null, which is returned as no item.
    CObList::GetNext(pos);
    return pos ? static_cast<CDoneItem*>(GetAt(pos)) : nullptr;
}

CDoneItem* CDoneList::GetPrev(const CDoneItem& item) const
{
    POSITION pos = Find(item);
    if (!pos)
        return nullptr;
    CObList::GetPrev(pos);
    return pos ? static_cast<CDoneItem*>(GetAt(pos)) : nullptr;
}

BOOL CDoneList::Load()
{
    return SerializeStoreList("DONELIST.DAT", 0, this, IDS_10170);
}

BOOL CDoneList::Save()
{
    return SerializeStoreList("DONELIST.DAT", 1, this, IDS_10170);
}

BOOL CDoneList::LoadSave(BOOL bSave)
{
    return bSave ? Save() : Load();
}

void CDoneList::Serialize(CArchive& ar)
{
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CDoneItem));
    if (ar.IsStoring()) {
        // The items come first, then the time, then the flag as a WORD; reading must keep this
        // order and width.
        ar << m_ListTime << WORD(m_nBrowsingStarted);
        return;
    }
    WORD flag = 0;
    ar >> m_ListTime >> flag;
    m_nBrowsingStarted = flag;
}
