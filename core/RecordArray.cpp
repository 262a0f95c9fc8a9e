#include "core/RecordArray.h"

#include "platform/base/Exceptions.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <tuple>
#include <utility>

IMPLEMENT_SERIAL(CRecordArray, CObject, 0)

namespace {
constexpr LONG kMaxCount = std::numeric_limits<LONG>::max();
}

void CRecordBlock::Reallocate(int records, WORD recordSize)
{
    const size_t bytes = size_t(records) * recordSize;
    if (bytes == 0) {
        m_pData.reset();
        return;
    }
    auto* data = static_cast<BYTE*>(std::realloc(m_pData.get(), bytes));
    if (!data) {
        if (records <= m_nCount)
            return; // the larger area still holds every record that remains
        AfxThrowMemoryException();
    }
    (void)m_pData.release();
    m_pData.reset(data);
}

CRecordArray::CRecordArray() = default;

CRecordArray::CRecordArray(WORD recordSize) : m_nRecordSize(recordSize) {}

CRecordArray::~CRecordArray()
{
    DeleteBlocks();
}

void CRecordArray::DeleteBlocks()
{
    MarkIndexStale();
    while (!m_blockList.IsEmpty())
        delete Block(m_blockList.RemoveHead());
}

std::unique_ptr<CRecordBlock> CRecordArray::NewBlock(int records) const
{
    std::unique_ptr<CRecordBlock> block;
    try {
        block = std::make_unique<CRecordBlock>();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    block->Reallocate(records, m_nRecordSize);
    block->m_nCount = WORD(records);
    return block;
}

void* CRecordArray::Add()
{
    // Two callers rely on a cleared record, and a derived InsertAt need not clear it.
    void* record = InsertAt(GetCount());
    if (record)
        std::memset(record, 0, m_nRecordSize);
    return record;
}

void* CRecordArray::InsertAt(LONG index)
{
    if (!HasUsableRecordSize() || index < 0 || index > m_nCount || m_nCount == kMaxCount)
        return nullptr;
    Compact();
    const WORD size = m_nRecordSize;
    BYTE* record = nullptr;
    if (m_nCount == 0) {
        auto block = NewBlock(1);
        m_blockList.AddHead(block.get());
        record = block.release()->GetRecord(0, size);
        MarkIndexStale();
    } else {
        // The first block whose end is at or after index; appending always lands on the last one.
        POSITION at = m_blockList.GetTailPosition();
        CRecordBlock* block = Block(m_blockList.GetTail());
        const BOOL append = index == m_nCount;
        if (!append) {
            // An index at a block's end extends that block: search by the record before it.
            const BlockStart& start = FindBlock(index > 0 ? index - 1 : 0);
            at = start.pos;
            block = start.block;
            index -= start.first;
        } else {
            index = block->m_nCount;
        }
        const int count = block->m_nCount;
        if (index == 0) {
            auto front = NewBlock(1);
            m_blockList.InsertBefore(at, front.get());
            record = front.release()->GetRecord(0, size);
        } else if (index == count) {
            if (size_t(size) * (count + 1) < size_t(kBlockBytes)) {
                block->Reallocate(count + 1, size);
                block->m_nCount = WORD(count + 1);
                record = block->GetRecord(count, size);
                if (append)
                    NoteAppended(m_nCount, block, at, FALSE);
            } else {
                auto next = NewBlock(1);
                const POSITION added = m_blockList.InsertAfter(at, next.get());
                record = next.get()->GetRecord(0, size);
                if (append)
                    NoteAppended(m_nCount, next.get(), added, TRUE);
                next.release();
            }
        } else {
            // Split: the records from index on move to a new block; this block's slot at index
            // becomes the new record.
            auto tail = NewBlock(count - index);
            std::memcpy(tail->GetRecord(0, size), block->GetRecord(index, size),
                        size_t(count - index) * size);
            m_blockList.InsertAfter(at, tail.get());
            tail.release();
            block->Reallocate(index + 1, size);
            block->m_nCount = WORD(index + 1);
            record = block->GetRecord(index, size);
        }
        // An append leaves every block's start where it was.
        if (!append)
            MarkIndexStale();
    }
    ++m_nCount;
    // Stale bytes of a split block would otherwise reach the index files.
    std::memset(record, 0, size);
    return record;
}

void CRecordArray::RemoveAt(LONG index)
{
    if (index < 0 || index >= m_nCount)
        return;
    Compact();
    const WORD size = m_nRecordSize;
    const BlockStart& start = FindBlock(index);
    const POSITION at = start.pos;
    CRecordBlock* block = start.block;
    index -= start.first;
    MarkIndexStale();
    const int count = block->m_nCount;
    if (index == count - 1) {
        if (count == 1) {
            m_blockList.RemoveAt(at);
            delete block;
        } else {
            block->Reallocate(count - 1, size);
            block->m_nCount = WORD(count - 1);
        }
    } else {
        const int after = count - index - 1;
        auto tail = NewBlock(after);
        std::memcpy(tail->GetRecord(0, size), block->GetRecord(index + 1, size), size_t(after) * size);
        m_blockList.InsertAfter(at, tail.get());
        tail.release();
        if (index == 0) {
            m_blockList.RemoveAt(at);
            delete block;
        } else {
            block->Reallocate(index, size);
            block->m_nCount = WORD(index);
        }
    }
    --m_nCount;
}

void CRecordArray::RemoveAll()
{
    DeleteBlocks();
    m_nCount = 0;
}

LONG CRecordArray::GetCount() const
{
    return m_nCount;
}

LONG CRecordArray::Compare(const void*, const void*) const
{
    return 0;
}

void CRecordArray::RebuildBlockIndex() const
{
    m_blockIndex.clear();
    m_bucketBlocks.clear();
    // Buckets no longer than half a full block, so that a packed chain is found in one step.
    m_nBucketShift = 0;
    if (HasUsableRecordSize())
        while ((2 << m_nBucketShift) <= RecordsPerBlock() / 2)
            ++m_nBucketShift;
    m_blockIndex.reserve(size_t(m_blockList.GetCount()));
    LONG first = 0;
    for (POSITION pos = m_blockList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CRecordBlock* block = Block(m_blockList.GetNext(pos));
        m_blockIndex.push_back({first, block->m_pData.get(), block, at});
        first += block->m_nCount;
        while ((LONG(m_bucketBlocks.size()) << m_nBucketShift) < first)
            m_bucketBlocks.push_back(DWORD(m_blockIndex.size() - 1));
    }
    m_bIndexStale = false;
}

void CRecordArray::NoteAppended(LONG index, CRecordBlock* block, POSITION pos, BOOL newBlock)
{
    if (m_bIndexStale)
        return;
    if (newBlock)
        m_blockIndex.push_back({index, block->m_pData.get(), block, pos});
    else
        m_blockIndex.back().data = block->m_pData.get();
    if ((LONG(m_bucketBlocks.size()) << m_nBucketShift) <= index)
        m_bucketBlocks.push_back(DWORD(m_blockIndex.size() - 1));
}

std::vector<int> CRecordArray::GetBlockSizes() const
{
    std::vector<int> sizes;
    for (POSITION pos = m_blockList.GetHeadPosition(); pos;)
        sizes.push_back(Block(m_blockList.GetNext(pos))->m_nCount);
    return sizes;
}

void CRecordArray::Compact()
{
    if (!HasUsableRecordSize())
        return;
    const int perBlock = RecordsPerBlock();
    const LONGLONG minBlocks = (LONGLONG(m_nCount) + perBlock - 1) / perBlock;
    const LONGLONG blocks = m_blockList.GetCount();
    if (blocks <= minBlocks + 10 && blocks <= 3 * minBlocks)
        return;

    // Every allocation of a step happens before the step moves anything, so a failure leaves the
    // records in order across the packed blocks, the packing block and the blocks not yet visited.
    const WORD size = m_nRecordSize;
    std::vector<CRecordBlock*> packed;
    try {
        packed.reserve(size_t(minBlocks));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    std::unique_ptr<CRecordBlock> pack; // room for perBlock records; m_nCount of them used
    auto newPack = [&] {
        auto block = NewBlock(perBlock);
        block->m_nCount = 0;
        return block;
    };
    POSITION rest = m_blockList.GetHeadPosition();
    try {
        for (POSITION pos = rest; pos; rest = pos) {
            CRecordBlock* old = Block(m_blockList.GetNext(pos));
            const int used = pack ? pack->m_nCount : 0;
            if (used == 0 && old->m_nCount == perBlock) {
                packed.push_back(old);
            } else if (used + old->m_nCount <= perBlock) {
                if (!pack)
                    pack = newPack();
                std::memcpy(pack->GetRecord(used, size), old->GetRecord(0, size),
                            size_t(old->m_nCount) * size);
                pack->m_nCount = WORD(used + old->m_nCount);
                delete old;
                if (pack->m_nCount == perBlock)
                    packed.push_back(pack.release());
            } else {
                auto next = newPack();
                const int fill = perBlock - used;
                const int remaining = old->m_nCount - fill;
                std::memcpy(pack->GetRecord(used, size), old->GetRecord(0, size), size_t(fill) * size);
                pack->m_nCount = WORD(perBlock);
                packed.push_back(pack.release());
                std::memcpy(next->GetRecord(0, size), old->GetRecord(fill, size), size_t(remaining) * size);
                next->m_nCount = WORD(remaining);
                pack = std::move(next);
                delete old;
            }
        }
    } catch (...) {
        CommitCompaction(packed, std::move(pack), rest);
        throw;
    }
    CommitCompaction(packed, std::move(pack), nullptr);
}

// Writes the new chain into the nodes of the old list, so that this step allocates nothing: the new
// chain never has more blocks than the old blocks it was made from.
void CRecordArray::CommitCompaction(const std::vector<CRecordBlock*>& packed,
                                    std::unique_ptr<CRecordBlock> pack, POSITION rest)
{
    MarkIndexStale();
    POSITION write = m_blockList.GetHeadPosition();
    int written = 0;
    auto put = [&](CRecordBlock* block) {
        m_blockList.SetAt(write, block);
        m_blockList.GetNext(write);
        ++written;
    };
    for (CRecordBlock* block : packed)
        put(block);
    if (pack && pack->m_nCount > 0) {
        pack->Reallocate(pack->m_nCount, m_nRecordSize);
        put(pack.release());
    }
    while (rest)
        put(Block(m_blockList.GetNext(rest)));
    while (m_blockList.GetCount() > written)
        m_blockList.RemoveTail();
}

void CRecordArray::Sort()
{
    const LONG n = std::min(GetCount(), m_nCount);
    if (n < 2 || !HasUsableRecordSize())
        return;
    const WORD size = m_nRecordSize;
    try {
        auto pivot = std::make_unique<BYTE[]>(size);
        auto swap = std::make_unique<BYTE[]>(size);
        // Records do not move between blocks while sorting.
        auto record = [&](LONG index) {
            const BlockStart& start = FindBlock(index);
            return start.data + size_t(index - start.first) * size;
        };
        auto exchange = [&](BYTE* a, BYTE* b) {
            std::memcpy(swap.get(), a, size);
            std::memcpy(a, b, size);
            std::memcpy(b, swap.get(), size);
        };

        std::vector<std::pair<LONG, LONG>> pending;
        LONG lo = 0;
        LONG hi = n - 1;
        for (;;) {
            if (hi - lo <= 10) {
                if (pending.empty())
                    break;
                std::tie(lo, hi) = pending.back();
                pending.pop_back();
            }
            std::memcpy(pivot.get(), record(lo + (hi - lo) / 2), size);
            LONG i = lo;
            LONG j = hi;
            // The scans are bounded too, so that an inconsistent Compare cannot run them off the range.
            for (;;) {
                while (i < hi && Compare(record(i), pivot.get()) < 0)
                    ++i;
                while (j > lo && Compare(pivot.get(), record(j)) < 0)
                    --j;
                if (j <= i)
                    break;
                exchange(record(i), record(j));
                ++i;
                --j;
            }
            // Continuing on the smaller part keeps the pending stack logarithmic.
            if (i - lo > hi - j) {
                if (i - lo > 10)
                    pending.emplace_back(lo, i - 1);
                lo = j + 1;
            } else {
                if (hi - j > 10)
                    pending.emplace_back(j + 1, hi);
                hi = i - 1;
            }
        }

        for (LONG k = 1; k < n; ++k) {
            std::memcpy(swap.get(), record(k), size);
            LONG m = k;
            for (; m > 0 && Compare(record(m - 1), swap.get()) > 0; --m)
                std::memcpy(record(m), record(m - 1), size);
            if (m != k)
                std::memcpy(record(m), swap.get(), size);
        }
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CRecordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nRecordSize << DWORD(m_nCount);
        for (POSITION pos = m_blockList.GetHeadPosition(); pos;) {
            CRecordBlock* block = Block(m_blockList.GetNext(pos));
            ar.Write(block->GetRecord(0, m_nRecordSize), UINT(block->m_nCount) * m_nRecordSize);
        }
        return;
    }
    WORD storedSize = 0;
    DWORD count = 0;
    ar >> storedSize >> count;
    if (count > DWORD(kMaxCount - m_nCount))
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    CheckStoredRecords(ar, count, storedSize);
    if (m_nRecordSize == 0 || m_nRecordSize == storedSize)
        LoadBlocks(ar, count, storedSize);
    else
        LoadRecordsConverted(ar, count, storedSize);
}

// A stored record size that no table can have is a damaged index (records of no bytes would be taken
// in without ever reaching the end of the file; only an empty table may have no size); so is a
// count of records that the rest of the file cannot hold, where the file can tell: it ends first.
void CRecordArray::CheckStoredRecords(CArchive& ar, DWORD count, WORD storedSize)
{
    if (storedSize > kBlockBytes || (storedSize == 0 && count != 0))
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    ULONGLONG left = 0;
    if (count != 0 && ar.GetBytesLeft(left) && ULONGLONG(count) * storedSize > left)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

// Same record size: whole blocks straight from the archive. A block is allocated only once the
// previous one was read in full, so a damaged count cannot make the load allocate more than the
// archive holds.
void CRecordArray::LoadBlocks(CArchive& ar, DWORD count, WORD storedSize)
{
    const WORD oldSize = m_nRecordSize;
    const LONG oldCount = m_nCount;
    m_nRecordSize = storedSize;
    MarkIndexStale();
    try {
        for (DWORD left = count; left > 0;) {
            const int records = int(std::min<DWORD>(left, DWORD(RecordsPerBlock())));
            auto block = NewBlock(records);
            ar.ReadExact(block->GetRecord(0, storedSize), UINT(records) * storedSize);
            m_blockList.AddTail(block.get());
            block.release();
            m_nCount += records;
            left -= DWORD(records);
        }
    } catch (...) {
        TruncateTo(oldCount);
        m_nRecordSize = oldSize;
        throw;
    }
}

// A different stored record size: each stored record goes into a new record of this table's size,
// cut to fit or padded with zeros.
void CRecordArray::LoadRecordsConverted(CArchive& ar, DWORD count, WORD storedSize)
{
    const LONG oldCount = m_nCount;
    const WORD size = m_nRecordSize;
    const WORD kept = std::min(size, storedSize);
    try {
        for (DWORD k = 0; k < count; ++k) {
            auto* record = static_cast<BYTE*>(Add());
            if (!record)
                AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
            ar.ReadExact(record, kept);
            std::memset(record + kept, 0, size - kept);
            for (UINT skip = storedSize - kept; skip > 0;) {
                BYTE scratch[512];
                const UINT piece = std::min<UINT>(skip, sizeof scratch);
                ar.ReadExact(scratch, piece);
                skip -= piece;
            }
        }
    } catch (...) {
        TruncateTo(oldCount);
        throw;
    }
}

void CRecordArray::TruncateTo(LONG count)
{
    MarkIndexStale();
    while (m_nCount > count) {
        CRecordBlock* tail = Block(m_blockList.GetTail());
        const LONG excess = m_nCount - count;
        if (tail->m_nCount <= excess) {
            m_blockList.RemoveTail();
            m_nCount -= tail->m_nCount;
            delete tail;
        } else {
            tail->Reallocate(tail->m_nCount - int(excess), m_nRecordSize);
            tail->m_nCount = WORD(tail->m_nCount - excess);
            m_nCount = count;
        }
    }
}
