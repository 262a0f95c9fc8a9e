#pragma once
// The index of the profiles: 28-byte records in ascending order of user ID, then number.
#include "core/RecordArray.h"

class CFIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CFIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 28;
    static constexpr int kFlagsOffset = 8;
    static constexpr int kNumberOffset = 10; // 16 bits, unsigned
    static constexpr int kUserIdOffset = 20; // 8 bytes, zero-filled, no terminator when full
    static constexpr int kUserIdWidth = 8;

    CFIdxRecordTable();

    // TRUE and the record's position, or FALSE and the position where the record would go.
    BOOL FindIndex(const char* userId, WORD number, LONG& position) const;
    void* Find(const char* userId, WORD number) const;
    // A copy in order, or over the record with that ID and number (which keeps its kept flags).
    void Put(const void* record);
};
