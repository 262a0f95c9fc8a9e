#pragma once
// The index of a conference room (also closed rooms and group-forum rooms): 24-byte records in
// ascending message number, each number once, with the reply tree linked through the numbers.
#include "core/RecordArray.h"
#include <cstddef>

struct IdxRecord {
    WORD wNumber;  // the key; compared unsigned
    WORD wReplyTo; // 0: no reply
    WORD wFlags;
    // Reply-tree links, kept by the table: message numbers, 0 for none (a root has no parent).
    WORD wPrevSibling;
    WORD wNextSibling;
    WORD wParent;
    WORD wFirstChild;
    WORD wTextLength;
    DWORD dwTextOffset;
    LONG lTime;
};
static_assert(sizeof(IdxRecord) == 24 && offsetof(IdxRecord, wFlags) == 4 &&
              offsetof(IdxRecord, wTextLength) == 14 && offsetof(IdxRecord, lTime) == 20);

class CIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 24;

    CIdxRecordTable();

    IdxRecord* GetRecord(LONG position) const { return static_cast<IdxRecord*>(GetAt(position)); }
    // TRUE and the record's position, or FALSE and the position where the number would go.
    BOOL BinarySearch(WORD number, LONG& position) const;
    IdxRecord* FindByNumber(WORD number) const;
    // A copy in number order, or over the record with that number (which keeps its kept flags);
    // then linked into the reply tree.
    void InsertSorted(const IdxRecord* record);
    // Unlinks the record from the reply tree first.
    void RemoveAt(LONG position) override;
    void LinkRecord(LONG position);
    void UnlinkThread(LONG position);

    void Serialize(CArchive& ar) override;

    // Stored after the records and read back; nothing uses it.
    DWORD m_dwExtraValue = 0;
};
