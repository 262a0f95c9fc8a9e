#pragma once
// The index of the weekly news: 80-byte records in arrival order. A fetched article replaces the
// title-only record of the same item from the last eight days.
#include "core/RecordArray.h"

class CNIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CNIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 80;
    static constexpr int kTitleBytes = 62; // bytes 0-61: the item's title
    static constexpr int kFlagsOffset = 62;
    static constexpr int kTimeOffset = 72;       // 32-bit time value
    static constexpr int kIdentifierOffset = 76; // 32 bits

    CNIdxRecordTable();

    // Appends the record, or lets it replace the matching title-only record; the record's flag
    // word is then merged with the stored one's kept flags in place.
    void AddOrUpdate(void* record);
};
