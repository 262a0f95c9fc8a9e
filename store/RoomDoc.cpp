// The room's records: the index file, positions in both orders, the reply tree's repair after a
// load and the thread order.
#include "store/RoomDoc.h"

#include "core/BigDWordArray.h"
#include "platform/base/CArchive.h"
#include "platform/base/CTime.h"
#include "platform/os/Clock.h"
#include "platform/win/CCmdTarget.h"
#include "store/TextExtentSteps.h"
#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CRoomDoc, CArticleDoc)
IMPLEMENT_DYNCREATE(COldRoomDoc, CRoomDoc)

BEGIN_MESSAGE_MAP(CRoomDoc, CArticleDoc)
    ON_COMMAND(kCmdImportTextFile, OnImportTextFile)
    ON_COMMAND(kCmdImportTitleFile, OnImportTitleFile)
    ON_COMMAND(kCmdReserveUpload, OnReserveUpload)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(COldRoomDoc, CRoomDoc)
    ON_COMMAND(kCmdReserveUpload, OnReserveUpload)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
    ON_UPDATE_COMMAND_UI(kCmdReserveUpload, OnUpdateReserveUpload)
    ON_UPDATE_COMMAND_UI(kCmdReserveDownload, OnUpdateReserveDownload)
END_MESSAGE_MAP()

namespace {

// The least time between two polls of the terminal line while the thread order is built.
constexpr DWORD kPollIntervalMs = 100;

} // namespace

// The entry size given here is also what LoadWholeRecords compares with the size stored in the
// file.
CRoomDoc::CRoomDoc() : m_ThreadOrder(sizeof(ThreadOrderEntry)) {}

CRoomDoc::~CRoomDoc() = default;

// Gives nullptr outside the list; loops that stay below GetThreadCount use the result unchecked.
const ThreadOrderEntry* CRoomDoc::GetThreadEntry(int position) const
{
    if (position < 0 || position >= GetThreadCount())
        return nullptr;
    return static_cast<const ThreadOrderEntry*>(m_ThreadOrder.GetAt(position));
}

// ---- Positions ----

int CRoomDoc::ToRecordIndex(int nOrder, int nIndex)
{
    // In order 0 the index already is the table position. The other order goes through the thread
    // order, whose entries hold message numbers, so the position has to be searched for.
    if (nOrder == 0)
        return nIndex >= 0 && nIndex < GetRecordCount() ? nIndex : -1;
    const ThreadOrderEntry* entry = GetThreadEntry(nIndex);
    LONG position = 0;
    if (!entry || !m_Index.BinarySearch(entry->wNumber, position))
        return -1;
    return int(position);
}

IdxRecord* CRoomDoc::RecordAt(int order, int index)
{
    const int position = ToRecordIndex(order, index);
    return position < 0 ? nullptr : m_Index.GetRecord(position);
}

// Never returns nullptr: a missing record yields a scratch member, cleared on each such call, so
// whatever a caller writes there reaches no record.
WORD* CRoomDoc::GetRecordFlags(int order, int index)
{
    if (IdxRecord* record = RecordAt(order, index))
        return &record->wFlags;
    m_wAbsentFlags = 0;
    return &m_wAbsentFlags;
}

LONG* CRoomDoc::GetRecordTime(int order, int index)
{
    if (IdxRecord* record = RecordAt(order, index))
        return &record->lTime;
    m_lAbsentTime = 0;
    return &m_lAbsentTime;
}

void CRoomDoc::GetTextExtent(int order, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(RecordAt(order, index), offset, length);
}

// Turns an index of one order into the matching index of the other. 0 is also the answer when
// nothing matches, so callers cannot tell that case from the first line.
int CRoomDoc::ConvertIndex(int targetOrder, int index)
{
    if (targetOrder == 0) {
        const int position = ToRecordIndex(1, index);
        return position < 0 ? 0 : position;
    }
    const IdxRecord* record = RecordAt(0, index);
    if (!record)
        return 0;
    // The thread order is not sorted by number, so only a linear scan finds the entry.
    for (int t = 0; t < GetThreadCount(); ++t) {
        if (GetThreadEntry(t)->wNumber == record->wNumber)
            return t;
    }
    return 0;
}

WORD CRoomDoc::GetThreadDepth(int order, int index)
{
    const ThreadOrderEntry* entry = order == 1 ? GetThreadEntry(index) : nullptr;
    return entry ? entry->wDepth : 0;
}

// The thread order keeps its entry for the removed number until BuildThreadOrder runs again;
// ToRecordIndex gives -1 for such an entry.
void CRoomDoc::RemoveRecord(int index)
{
    m_Index.RemoveAt(index);
}

// ---- Compaction ----

int CRoomDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return m_Index.GetRecord(i); });
}

DWORD CRoomDoc::GetCompactedTextSize()
{
    // One separator stands ahead of the first text and one goes with each record, so two texts of
    // 100 and 50 bytes need 150 bytes plus three separators.
    return kRecordSeparatorLength + SumTextLengths(GetRecordCount(), [this](int i) {
               return DWORD(m_Index.GetRecord(i)->wTextLength + kRecordSeparatorLength);
           });
}

void CRoomDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return m_Index.GetRecord(i); });
    SetModifiedFlag();
}

// ---- The index file ----

namespace {

// A record array's stored form read as far as the file holds whole records: the size and count,
// then the records. FALSE when the stored record size is not the table's or the file ends early.
BOOL LoadWholeRecords(CArchive& ar, CRecordArray& table)
{
    WORD size = 0;
    DWORD count = 0;
    if (ar.Read(&size, sizeof size) != sizeof size || ar.Read(&count, sizeof count) != sizeof count)
        return FALSE;
    // With a count of 0 the stored size does not matter, as no record is read by it.
    if (count != 0 && size != table.GetRecordSize())
        return FALSE;
    std::vector<BYTE> record(table.GetRecordSize());
    for (DWORD i = 0; i < count; ++i) {
        // Each record is read into the buffer first and added only when complete, so a cut file
        // never leaves a half-filled record in the table.
        if (ar.Read(record.data(), UINT(record.size())) != record.size())
            return FALSE;
        void* added = table.Add();
        if (!added)
            return FALSE;
        std::memcpy(added, record.data(), record.size());
    }
    return TRUE;
}

} // namespace

void CRoomDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, kIndexVersion);
        m_Index.Serialize(ar);
        m_ThreadOrder.Serialize(ar);
        return;
    }
    WORD viewLevel = 0;
    const WORD version = LoadIndexHead(ar, viewLevel);
    m_nViewLevel = viewLevel != 0;
    // A file cut short keeps the whole records before the cut; the rest is rebuilt below.
    if (LoadWholeRecords(ar, m_Index) && ar.Read(&m_Index.m_dwExtraValue, sizeof(DWORD)) == sizeof(DWORD))
        LoadWholeRecords(ar, m_ThreadOrder);
    if (version == 1) {
        // Version 1 kept no valid times.
        const LONG old = LONG(CTime(1980, 1, 1, 0, 0, 0).GetTime());
        for (LONG i = 0; i < m_Index.GetCount(); ++i)
            m_Index.GetRecord(i)->lTime = old;
    }
    // Has to come last, as it compares both tables. A thread order that was skipped or cut short
    // has the wrong count and is therefore rebuilt here.
    RepairAfterLoad();
}

// Loading only appends to the tables, so they must be emptied here before another index is read
// into them.
void CRoomDoc::DeleteContents()
{
    m_Index.RemoveAll();
    m_ThreadOrder.RemoveAll();
}

// ---- Repair after a load ----

void CRoomDoc::RepairAfterLoad()
{
    // Binary search needs the numbers ascending and each once.
    BOOL sorted = TRUE;
    // Equal neighbours fail the test as well, so duplicates also lead to the sort below.
    for (LONG i = 1; i < m_Index.GetCount() && sorted; ++i)
        sorted = m_Index.GetRecord(i - 1)->wNumber < m_Index.GetRecord(i)->wNumber;
    if (!sorted) {
        std::vector<IdxRecord> records;
        for (LONG i = 0; i < m_Index.GetCount(); ++i)
            records.push_back(*m_Index.GetRecord(i));
        // Being stable, the sort keeps equal numbers in file order, and the loop below then keeps
        // the first of them.
        std::stable_sort(records.begin(), records.end(),
                         [](const IdxRecord& a, const IdxRecord& b) { return a.wNumber < b.wNumber; });
        m_Index.RemoveAll();
        for (size_t i = 0; i < records.size(); ++i) {
            if (i > 0 && records[i].wNumber == records[i - 1].wNumber)
                continue;
            if (auto* added = static_cast<IdxRecord*>(m_Index.Add()))
                *added = records[i];
        }
    }
    // Links from an unsorted table are not checked but rebuilt at once, since dropped duplicates
    // may have carried some of them. The relinking must precede BuildThreadOrder, which walks
    // these links.
    if (!sorted || !LinksAreSound()) {
        RelinkFromReplies();
        BuildThreadOrder();
    } else if (!ThreadOrderIsSound()) {
        BuildThreadOrder();
    }
}

// Checks each record against its neighbours: a link is 0 or names a record in the table, the next
// sibling points back and has the same parent, and the first child names this record as parent and
// has no previous sibling.
BOOL CRoomDoc::LinksAreSound()
{
    auto known = [this](WORD number) { return number == 0 || m_Index.FindByNumber(number) != nullptr; };
    for (LONG i = 0; i < m_Index.GetCount(); ++i) {
        const IdxRecord* r = m_Index.GetRecord(i);
        if (!known(r->wPrevSibling) || !known(r->wNextSibling) || !known(r->wParent) ||
            !known(r->wFirstChild) || r->wParent == r->wNumber || r->wFirstChild == r->wNumber)
            return FALSE;
        const IdxRecord* next = r->wNextSibling ? m_Index.FindByNumber(r->wNextSibling) : nullptr;
        if (next && (next->wPrevSibling != r->wNumber || next->wParent != r->wParent))
            return FALSE;
        const IdxRecord* child = r->wFirstChild ? m_Index.FindByNumber(r->wFirstChild) : nullptr;
        if (child && (child->wParent != r->wNumber || child->wPrevSibling != 0))
            return FALSE;
    }
    return TRUE;
}

// The stored thread order must list every record once, each one under its parent.
BOOL CRoomDoc::ThreadOrderIsSound()
{
    // With equal counts and no record seen twice, the loop below proves that every record is
    // listed.
    if (GetThreadCount() != GetRecordCount())
        return FALSE;
    std::vector<WORD> path; // the numbers from the root down to the previous entry
    std::vector<bool> seen(size_t(GetRecordCount()), false);
    for (int t = 0; t < GetThreadCount(); ++t) {
        const ThreadOrderEntry* entry = GetThreadEntry(t);
        LONG position = 0;
        // An entry may lie at most one level below the one before it, and the first must be a
        // root, because path is still empty then.
        if (!m_Index.BinarySearch(entry->wNumber, position) || seen[size_t(position)] ||
            entry->wDepth > path.size())
            return FALSE;
        seen[size_t(position)] = true;
        // Cutting the path to the entry's depth leaves its parent at the end. For 10, 12, 15 at
        // depths 0, 1, 2 and then 20 at depth 1, the path shrinks to 10, so 20 must name 10 as its
        // parent.
        path.resize(entry->wDepth);
        const WORD parent = path.empty() ? 0 : path.back();
        if (m_Index.GetRecord(position)->wParent != parent)
            return FALSE;
        path.push_back(entry->wNumber);
    }
    return TRUE;
}

// Every record under the record its reply-to names (when it is in the table and would not become
// its own ancestor), children and roots chained in number order.
void CRoomDoc::RelinkFromReplies()
{
    const LONG count = m_Index.GetCount();
    // Holds table positions, not message numbers; -1 marks a root.
    std::vector<LONG> parent(size_t(count), -1);
    for (LONG i = 0; i < count; ++i) {
        IdxRecord* r = m_Index.GetRecord(i);
        r->wPrevSibling = r->wNextSibling = r->wParent = r->wFirstChild = 0;
        LONG at = 0;
        if (r->wReplyTo != 0 && r->wReplyTo != r->wNumber && m_Index.BinarySearch(r->wReplyTo, at))
            parent[size_t(i)] = at;
    }
    // Cut the circles that replies pointing at each other would close: 1 on the walk, 2 done.
    std::vector<char> state(size_t(count), 0);
    for (LONG i = 0; i < count; ++i) {
        std::vector<LONG> walk;
        LONG at = i;
        while (at >= 0 && state[size_t(at)] == 0) {
            state[size_t(at)] = 1;
            walk.push_back(at);
            const LONG up = parent[size_t(at)];
            // The parent is already on this walk, so the link would close a circle and is cut. If
            // 5 and 8 reply to each other, the walk from 5 reaches 8 and cuts there: 8 becomes a
            // root and 5 stays its child.
            if (up >= 0 && state[size_t(up)] == 1)
                parent[size_t(at)] = -1;
            at = parent[size_t(at)];
        }
        // Marked as done, these records stop later walks that reach them, as their way up is
        // already free of circles.
        for (LONG done : walk)
            state[size_t(done)] = 2;
    }
    std::vector<LONG> lastChild(size_t(count), -1);
    LONG lastRoot = -1;
    for (LONG i = 0; i < count; ++i) {
        IdxRecord* r = m_Index.GetRecord(i);
        const LONG up = parent[size_t(i)];
        // Refers to the tail of the chain this record joins, so the assignment at the end of the
        // loop moves that tail on. As positions ascend by number, appending at the tail is enough
        // to keep number order.
        LONG& last = up >= 0 ? lastChild[size_t(up)] : lastRoot;
        if (up >= 0) {
            r->wParent = m_Index.GetRecord(up)->wNumber;
            if (last < 0)
                m_Index.GetRecord(up)->wFirstChild = r->wNumber;
        }
        if (last >= 0) {
            r->wPrevSibling = m_Index.GetRecord(last)->wNumber;
            m_Index.GetRecord(last)->wNextSibling = r->wNumber;
        }
        last = i;
    }
    SetModifiedFlag();
}

// ---- The thread order ----

void CRoomDoc::BuildThreadOrder()
{
    m_ThreadOrder.RemoveAll();
    const LONG count = m_Index.GetCount();
    // The walk starts at the first root: the record at position 0 may hang under a later one.
    const IdxRecord* current = nullptr;
    for (LONG i = 0; i < count && !current; ++i) {
        if (m_Index.GetRecord(i)->wParent == 0)
            current = m_Index.GetRecord(i);
    }
    DWORD lastPoll = GetTickCount();
    WORD depth = 0;
    // Adds one line at the current depth. The unsigned tick difference stays right when the tick
    // count wraps, and the polling keeps the terminal line served during a long build.
    auto append = [&](const IdxRecord* record) {
        auto* entry = static_cast<ThreadOrderEntry*>(m_ThreadOrder.Add());
        if (entry)
            *entry = ThreadOrderEntry{depth, record->wNumber};
        if (GetTickCount() - lastPoll > kPollIntervalMs) {
            PollTerminalLine();
            lastPoll = GetTickCount();
        }
    };
    // Every record is listed once at most: a damaged link cannot make the walk go on for ever.
    while (current && m_ThreadOrder.GetCount() < count) {
        append(current);
        // The search also runs for a link of 0, so the second condition is what keeps 0 from
        // counting as a child.
        if (const IdxRecord* child = m_Index.FindByNumber(current->wFirstChild);
            child && current->wFirstChild) {
            // A child follows its parent at once, ahead of the parent's next sibling.
            ++depth;
            current = child;
            continue;
        }
        const IdxRecord* next = nullptr;
        // With no child left, climbs until a record has a next sibling, one depth less per step.
        // With 15 under 12 under root 10, and 20 the next root, the climb from 15 passes 12 and 10
        // and goes on with 20 at depth 0. The step limit ends a climb along circular parents.
        for (LONG steps = 0; current && steps <= count; ++steps) {
            next = current->wNextSibling ? m_Index.FindByNumber(current->wNextSibling) : nullptr;
            if (next || current->wParent == 0 || depth == 0)
                break;
            --depth;
            current = m_Index.FindByNumber(current->wParent);
        }
        // Stays nullptr when the climb ended at a root without a next one, which ends the outer
        // loop.
        current = next;
    }
}

// ---- Closed rooms ----

void COldRoomDoc::OnReserveUpload() {}

// The empty bodies have a purpose: the message map of the derived class is searched first, so the
// two commands end here and do not reach the reserve handlers of CRoomDoc.
void COldRoomDoc::OnReserveDownload() {}

// Shows the command as disabled for a closed room.
void COldRoomDoc::OnUpdateReserveUpload(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void COldRoomDoc::OnUpdateReserveDownload(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
