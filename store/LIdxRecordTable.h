#pragma once
// The index of a library: 14-byte records in ascending data number, each number once.
#include "core/RecordArray.h"

class CLIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CLIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 14;
    static constexpr int kNumberOffset = 4; // 16 bits, unsigned
    static constexpr int kFlagsOffset = 6;

    CLIdxRecordTable();

    // TRUE and the record's position, or FALSE and the position where the number would go.
    BOOL BinarySearch(WORD number, LONG& position) const;
    // A copy in number order, or over the record with that number (which keeps its kept flags).
    void Put(const void* record);
};
