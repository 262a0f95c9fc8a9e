#pragma once
// The index of a home party: 34-byte records in ascending record key (circular on the message
// number), each key once, with the reply tree linked through the keys.
#include "core/RecordArray.h"
#include <cstddef>

#pragma pack(push, 1)
struct HIdxRecord {
    DWORD dwKey;   // MakeRecordKey; the message number is its low 10 bits
    WORD wReplyTo; // message number 1-999 of the article replied to, 0: none
    WORD wFlags;
    // Reply-tree links, kept by the table: record keys, 0 for none (a root has no parent).
    DWORD dwPrevSibling;
    DWORD dwNextSibling;
    DWORD dwParent;
    DWORD dwFirstChild;
    BYTE abDocument[10]; // filled by the home-party document
};
#pragma pack(pop)
static_assert(sizeof(HIdxRecord) == 34 && offsetof(HIdxRecord, wFlags) == 6 &&
              offsetof(HIdxRecord, dwFirstChild) == 20);

class CHIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CHIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 34;

    CHIdxRecordTable();

    HIdxRecord* GetRecord(LONG position) const { return static_cast<HIdxRecord*>(GetAt(position)); }
    // TRUE and the record's position, or FALSE and the position where the key would go.
    BOOL LowerBound(DWORD key, LONG& position) const;
    HIdxRecord* FindKey(DWORD key) const;
    // The nearest record before start with that message number, looking back no further than one
    // cycle of the numbers.
    BOOL FindSequenceBefore(WORD sequence, LONG start, LONG& position) const;
    // A copy in key order, or over the record with that key (whole, flags included); then linked
    // into the reply tree.
    void InsertSorted(const HIdxRecord* record);
    // Unlinks the record from the reply tree first.
    void RemoveAt(LONG position) override;
    void LinkRecord(LONG position);
    void UnlinkThread(LONG position);

    void Serialize(CArchive& ar) override;

    // Stored after the records and read back; nothing uses it.
    DWORD m_dwExtraValue = 0;
};
