/*
 * Stores a room's messages as fixed-size records sorted by number and keeps their reply links in
 * step with every change. InsertSorted and RemoveAt find the place in the table, while TReplyTree
 * does the linking and reaches the records through the small adapter CRoomTree. Links hold message
 * numbers rather than positions, so they stay valid when an insertion or removal shifts the
 * records; each link followed costs a binary search instead.
 */
#include "store/IdxRecordTable.h"

#include "store/RecordFields.h"
#include "store/ReplyTree.h"

IMPLEMENT_SERIAL(CIdxRecordTable, CRecordArray, 0)

namespace {

// Gives the generic TReplyTree its view of this table: the key is the message number, and key 0
// means no link, so Find and PositionOf answer it with nullptr and -1 without searching.
class CRoomTree {
public:
    using Key = WORD;
    using Record = IdxRecord;

    explicit CRoomTree(CIdxRecordTable& table) : m_table(table) {}

    Record* At(LONG position) { return m_table.GetRecord(position); }
    LONG Count() { return m_table.GetCount(); }
    Record* Find(Key key) { return key ? m_table.FindByNumber(key) : nullptr; }
    LONG PositionOf(Key key)
    {
        LONG position;
        return key && m_table.BinarySearch(key, position) ? position : -1;
    }
    Key KeyOf(const Record* record) { return record->wNumber; }
    Key Get(const Record* record, ReplyLink link)
    {
        switch (link) {
        case ReplyLink::prev:
            return record->wPrevSibling;
        case ReplyLink::next:
            return record->wNextSibling;
        case ReplyLink::parent:
            return record->wParent;
        case ReplyLink::child:
            break;
        }
        return record->wFirstChild;
    }
    void Set(Record* record, ReplyLink link, Key key)
    {
        switch (link) {
        case ReplyLink::prev:
            record->wPrevSibling = key;
            break;
        case ReplyLink::next:
            record->wNextSibling = key;
            break;
        case ReplyLink::parent:
            record->wParent = key;
            break;
        case ReplyLink::child:
            record->wFirstChild = key;
            break;
        }
    }
    bool Below(Key a, Key b) { return a < b; }

    Record* FindParent(LONG position)
    {
        const Record* record = At(position);
        // A message that names itself as its target counts as a root; linked as its own parent, it
        // would make a walk up the tree go round for ever.
        if (record->wReplyTo == 0 || record->wReplyTo == record->wNumber)
            return nullptr;
        return m_table.FindByNumber(record->wReplyTo);
    }

    // Calls visit with the position of each later record that answers this one, whether or not it
    // is linked already. The count is taken once before the loop, so visit may change links but
    // must not add or remove records.
    template <class F> void ForEachOrphan(LONG position, F visit)
    {
        const WORD number = At(position)->wNumber;
        if (number == 0) // reply-to 0 means no reply at all
            return;
        const LONG count = Count();
        for (LONG j = position + 1; j < count; ++j) {
            if (At(j)->wReplyTo == number)
                visit(j);
        }
    }

private:
    CIdxRecordTable& m_table;
};

} // namespace

CIdxRecordTable::CIdxRecordTable() : CRecordArray(kRecordSize) {}

// Searches the half-open range from lo up to but not including hi. With numbers 3, 7, 9 and 8
// wanted, mid 1 holds 7 and moves lo to 2, then mid 2 holds 9 and moves hi to 2; the result is
// FALSE with position 2, just before the 9. An empty table gives position 0.
BOOL CIdxRecordTable::BinarySearch(WORD number, LONG& position) const
{
    LONG lo = 0;
    LONG hi = GetCount();
    while (lo != hi) {
        const LONG mid = lo + (hi - lo) / 2;
        const WORD at = GetRecord(mid)->wNumber;
        if (number < at) {
            hi = mid;
        } else if (number > at) {
            lo = mid + 1;
        } else {
            position = mid;
            return TRUE;
        }
    }
    position = lo;
    return FALSE;
}

IdxRecord* CIdxRecordTable::FindByNumber(WORD number) const
{
    LONG position;
    return BinarySearch(number, position) ? GetRecord(position) : nullptr;
}

void CIdxRecordTable::InsertSorted(const IdxRecord* record)
{
    // The caller may hand in a record of this very table, which an insertion would move.
    const IdxRecord incoming = *record;
    LONG position;
    if (!BinarySearch(incoming.wNumber, position)) {
        auto* added = static_cast<IdxRecord*>(InsertAt(position));
        if (!added)
            return;
        *added = incoming;
    } else {
        IdxRecord* stored = GetRecord(position);
        const WORD oldFlags = stored->wFlags;
        // The tree hangs on the numbers alone: a newer copy that answers the same message keeps
        // its links. Relinking would walk every later record for replies, for each message that
        // fills a title-only record.
        if (stored->wReplyTo == incoming.wReplyTo) {
            // The assignment below also overwrites the four link fields with whatever the incoming
            // record carries, so the old ones are saved first and put back.
            const IdxRecord linked = *stored;
            *stored = incoming;
            stored->wPrevSibling = linked.wPrevSibling;
            stored->wNextSibling = linked.wNextSibling;
            stored->wParent = linked.wParent;
            stored->wFirstChild = linked.wFirstChild;
            stored->wFlags = MergeKeptRecordFlags(incoming.wFlags, oldFlags);
            return;
        }
        // Unlinking has to come before the overwrite, while the record still holds the links that
        // lead to its neighbours. The position stays valid, since the number and so the sort place
        // do not change.
        UnlinkThread(position);
        *stored = incoming;
        stored->wFlags = MergeKeptRecordFlags(incoming.wFlags, oldFlags);
    }
    LinkRecord(position);
}

void CIdxRecordTable::RemoveAt(LONG position)
{
    if (position < 0 || position >= GetCount())
        return;
    // The links can only be followed while the record is still in the table. The base call is
    // qualified because a plain RemoveAt would call this override again.
    UnlinkThread(position);
    CRecordArray::RemoveAt(position);
}

void CIdxRecordTable::LinkRecord(LONG position)
{
    CRoomTree tree(*this);
    TReplyTree<CRoomTree>::LinkRecord(tree, position);
}

void CIdxRecordTable::UnlinkThread(LONG position)
{
    CRoomTree tree(*this);
    TReplyTree<CRoomTree>::UnlinkThread(tree, position);
}

void CIdxRecordTable::Serialize(CArchive& ar)
{
    CRecordArray::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dwExtraValue;
    else
        ar >> m_dwExtraValue;
}
