#pragma once
// The index of the bill tables: 26-byte records in arrival order, searched from the newest.
#include "core/RecordArray.h"

class CBIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CBIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 26;
    static constexpr int kKeyOffset = 18; // 8 bytes
    static constexpr int kKeyWidth = 8;

    CBIdxRecordTable();

    // The newest record whose 16-bit fields at bytes 0, 2 and 4 are a, b and c and whose 8 bytes
    // at byte 18 equal the 8 bytes at key (a record's fixed-width field); NULL when there is none.
    void* FindRecord(WORD a, WORD b, WORD c, const char* key) const;
};
