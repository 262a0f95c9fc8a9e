/*
 * Keeps home-party records sorted by a key whose order is circular, and keeps their reply links in
 * step with the records. LowerBound is the binary search under lookups and insertions, while
 * FindSequenceBefore resolves a bare message number, which repeats every cycle, to the nearest
 * earlier record. InsertSorted and RemoveAt pair each change of the array with LinkRecord or
 * UnlinkThread, which run the shared TReplyTree algorithm through the CHomePartyTree adapter.
 */
#include "store/HIdxRecordTable.h"

#include "store/RecordKey.h"
#include "store/ReplyTree.h"

IMPLEMENT_SERIAL(CHIdxRecordTable, CRecordArray, 0)

namespace {

constexpr int kCycle = 999;

// How far the message numbers advance from one record to the next, counting a wrap (or a repeat)
// as the rest of a cycle.
LONG SequenceStep(int from, int to)
{
    // From 998 to 2 the step is 2 - 998 + 999 = 3, by way of 999 and 1; an equal number counts as
    // 999.
    return to > from ? to - from : to - from + kCycle;
}

// Gives TReplyTree access to this table's records. Links are keys, not positions, so records may
// move in the array without any link being rewritten.
class CHomePartyTree {
public:
    using Key = DWORD;
    using Record = HIdxRecord;

    explicit CHomePartyTree(CHIdxRecordTable& table) : m_table(table) {}

    Record* At(LONG position) { return m_table.GetRecord(position); }
    LONG Count() { return m_table.GetCount(); }
    // Key 0 means no link and is not looked up.
    Record* Find(Key key) { return key ? m_table.FindKey(key) : nullptr; }
    LONG PositionOf(Key key)
    {
        LONG position;
        return key && m_table.LowerBound(key, position) ? position : -1;
    }
    Key KeyOf(const Record* record) { return record->dwKey; }
    Key Get(const Record* record, ReplyLink link)
    {
        switch (link) {
        case ReplyLink::prev:
            return record->dwPrevSibling;
        case ReplyLink::next:
            return record->dwNextSibling;
        case ReplyLink::parent:
            return record->dwParent;
        case ReplyLink::child:
            break;
        }
        return record->dwFirstChild;
    }
    void Set(Record* record, ReplyLink link, Key key)
    {
        switch (link) {
        case ReplyLink::prev:
            record->dwPrevSibling = key;
            break;
        case ReplyLink::next:
            record->dwNextSibling = key;
            break;
        case ReplyLink::parent:
            record->dwParent = key;
            break;
        case ReplyLink::child:
            record->dwFirstChild = key;
            break;
        }
    }
    // CompareRecordKeys(x, y) is true when x comes after y, as LowerBound relies on; the swapped
    // arguments therefore ask whether a comes before b.
    bool Below(Key a, Key b) { return CompareRecordKeys(b, a); }

    // The number replied to may occur in several cycles; the nearest record before this one is
    // taken as the parent.
    Record* FindParent(LONG position)
    {
        LONG parent;
        const WORD replyTo = At(position)->wReplyTo;
        return replyTo && m_table.FindSequenceBefore(replyTo, position, parent) ? At(parent) : nullptr;
    }

    // Visits the later records that reply to this record's number, whether or not they have a
    // parent yet. It stops once the steps add up to more than one cycle, where the number would
    // mean another article.
    template <class F> void ForEachOrphan(LONG position, F visit)
    {
        const int sequence = RecordKeySequence(At(position)->dwKey);
        if (sequence == 0) // reply-to 0 means no reply at all
            return;
        int current = sequence;
        LONG distance = 0;
        const LONG count = Count();
        for (LONG j = position + 1; j < count; ++j) {
            const Record* later = At(j);
            const int s = RecordKeySequence(later->dwKey);
            distance += SequenceStep(current, s);
            current = s;
            if (distance > kCycle)
                break;
            if (later->wReplyTo == sequence)
                visit(j);
        }
    }

private:
    CHIdxRecordTable& m_table;
};

} // namespace

CHIdxRecordTable::CHIdxRecordTable() : CRecordArray(kRecordSize) {}

BOOL CHIdxRecordTable::LowerBound(DWORD key, LONG& position) const
{
    LONG lo = 0;
    LONG hi = GetCount();
    while (lo != hi) {
        const LONG mid = lo + (hi - lo) / 2;
        const DWORD at = GetRecord(mid)->dwKey;
        if (at == key) {
            position = mid;
            return TRUE;
        }
        // Only damaged message numbers (0 or above 999) can be neither before nor after each
        // other; such a pair is not taken for a match.
        if (CompareRecordKeys(key, at))
            lo = mid + 1;
        else
            hi = mid;
    }
    position = lo;
    return FALSE;
}

HIdxRecord* CHIdxRecordTable::FindKey(DWORD key) const
{
    LONG position;
    return LowerBound(key, position) ? GetRecord(position) : nullptr;
}

BOOL CHIdxRecordTable::FindSequenceBefore(WORD sequence, LONG start, LONG& position) const
{
    if (start < 0 || start >= GetCount())
        return FALSE;
    // Walking back from number 3 over 1, 999 and 998, the steps are 2, 1 and 1, so 998 is found at
    // distance 4.
    int current = RecordKeySequence(GetRecord(start)->dwKey);
    LONG distance = 0;
    for (LONG j = start - 1; j >= 0; --j) {
        const int s = RecordKeySequence(GetRecord(j)->dwKey);
        distance += SequenceStep(s, current);
        current = s;
        if (distance > kCycle)
            return FALSE;
        if (s == sequence) {
            position = j;
            return TRUE;
        }
    }
    return FALSE;
}

void CHIdxRecordTable::InsertSorted(const HIdxRecord* record)
{
    // The caller may hand in a record of this very table, which an insertion would move.
    const HIdxRecord incoming = *record;
    LONG position;
    if (!LowerBound(incoming.dwKey, position)) {
        auto* added = static_cast<HIdxRecord*>(InsertAt(position));
        if (!added)
            return;
        *added = incoming;
    } else {
        // The old record must leave the tree while its own links are still there to follow; the
        // copy below overwrites them.
        UnlinkThread(position);
        *GetRecord(position) = incoming;
    }
    // Linking comes last because the parent is searched backwards from the record's position in
    // the array.
    LinkRecord(position);
}

void CHIdxRecordTable::RemoveAt(LONG position)
{
    if (position < 0 || position >= GetCount())
        return;
    UnlinkThread(position);
    CRecordArray::RemoveAt(position);
}

void CHIdxRecordTable::LinkRecord(LONG position)
{
    CHomePartyTree tree(*this);
    TReplyTree<CHomePartyTree>::LinkRecord(tree, position);
}

void CHIdxRecordTable::UnlinkThread(LONG position)
{
    CHomePartyTree tree(*this);
    TReplyTree<CHomePartyTree>::UnlinkThread(tree, position);
}

void CHIdxRecordTable::Serialize(CArchive& ar)
{
    CRecordArray::Serialize(ar);
    // CHPDoc::Serialize reads this value by hand after the records, so a change of the stored form
    // has to be made there too.
    if (ar.IsStoring())
        ar << m_dwExtraValue;
    else
        ar >> m_dwExtraValue;
}
