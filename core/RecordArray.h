#pragma once
// Fixed-size records in a chain of heap blocks of at most 0xF000 bytes each: the base of every
// index record table. Positions are record numbers; the derived tables give the records meaning.
#include "platform/base/CArchive.h"
#include "platform/base/Collections.h"
#include <cstdlib>
#include <memory>
#include <vector>

// One block of the chain: exactly m_nCount records, no spare room (except for the packing block
// while a compaction fills it).
class CRecordBlock : public CObject {
public:
    CRecordBlock() = default;
    CRecordBlock(const CRecordBlock&) = delete;
    CRecordBlock& operator=(const CRecordBlock&) = delete;

    BYTE* GetRecord(int index, WORD recordSize) const { return m_pData.get() + size_t(index) * recordSize; }
    // Makes the data area exactly records × recordSize bytes, keeping what fits. Growing raises
    // CMemoryException on failure; shrinking never fails (the old area is kept if need be).
    void Reallocate(int records, WORD recordSize);

    struct FreeDeleter {
        void operator()(BYTE* p) const { std::free(p); }
    };
    std::unique_ptr<BYTE, FreeDeleter> m_pData;
    WORD m_nCount = 0;
};

class CRecordArray : public CObject {
    DECLARE_SERIAL(CRecordArray)
public:
    CRecordArray();
    explicit CRecordArray(WORD recordSize);
    ~CRecordArray() override;
    CRecordArray(const CRecordArray&) = delete;
    CRecordArray& operator=(const CRecordArray&) = delete;

    // New records come back zero-filled. Pointers stay valid until the next insertion, removal,
    // compaction or load.
    virtual void* Add();
    virtual void* InsertAt(LONG index);
    virtual void RemoveAt(LONG index);
    virtual void RemoveAll();
    virtual LONG GetCount() const;
    virtual LONG Compare(const void* a, const void* b) const;

    void Serialize(CArchive& ar) override;

    void* GetAt(LONG index) const
    {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        const BlockStart& start = FindBlock(index);
        return start.data + size_t(index - start.first) * m_nRecordSize;
    }
    void Sort();
    void Compact();
    std::unique_ptr<CRecordBlock> NewBlock(int records) const;

    WORD GetRecordSize() const { return m_nRecordSize; }
    int GetBlockCount() const { return m_blockList.GetCount(); }
    // The record count of every block, in order.
    std::vector<int> GetBlockSizes() const;

protected:
    LONG m_nCount = 0;
    CObList m_blockList; // of CRecordBlock, owned
    WORD m_nRecordSize = 0;

private:
    static constexpr int kBlockBytes = 0xF000;

    // A table without a record size in 1..0xF000 (one made by dynamic creation and never loaded)
    // holds no records.
    BOOL HasUsableRecordSize() const { return m_nRecordSize != 0 && m_nRecordSize <= kBlockBytes; }
    int RecordsPerBlock() const { return kBlockBytes / m_nRecordSize; }
    static CRecordBlock* Block(CObject* object) { return static_cast<CRecordBlock*>(object); }
    void DeleteBlocks();
    void CommitCompaction(const std::vector<CRecordBlock*>& packed, std::unique_ptr<CRecordBlock> pack,
                          POSITION rest);
    // Where each block starts, so that a look-up needs no walk of the chain. Rebuilt on the first
    // look-up after the chain changed; appending keeps it.
    struct BlockStart {
        LONG first;
        BYTE* data; // the block's records, kept in step when an append moves them
        CRecordBlock* block;
        POSITION pos;
    };
    // The block holding index (0 <= index < m_nCount). Each bucket of 2^m_nBucketShift indexes
    // names the block of its first index; the index's block is that one or a step or two later,
    // since compaction keeps the chain within a few blocks of packed.
    const BlockStart& FindBlock(LONG index) const
    {
        if (m_bIndexStale)
            RebuildBlockIndex();
        size_t k = m_bucketBlocks[size_t(index) >> m_nBucketShift];
        while (k + 1 < m_blockIndex.size() && m_blockIndex[k + 1].first <= index)
            ++k;
        return m_blockIndex[k];
    }
    void RebuildBlockIndex() const;
    // Keeps the index in step with a record appended at index into the last block.
    void NoteAppended(LONG index, CRecordBlock* block, POSITION pos, BOOL newBlock);
    void MarkIndexStale() { m_bIndexStale = true; }
    static void CheckStoredRecords(CArchive& ar, DWORD count, WORD storedSize);
    void LoadBlocks(CArchive& ar, DWORD count, WORD storedSize);
    void LoadRecordsConverted(CArchive& ar, DWORD count, WORD storedSize);
    // Drops records from the end until count remain; allocates nothing, so it cannot fail.
    void TruncateTo(LONG count);

    mutable std::vector<BlockStart> m_blockIndex;
    mutable std::vector<DWORD> m_bucketBlocks;
    mutable int m_nBucketShift = 0;
    mutable bool m_bIndexStale = true;
};
