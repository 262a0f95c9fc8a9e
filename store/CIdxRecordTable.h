#pragma once
// The index of a clipping-service holder (CCIdxRecordTable): 14-byte records in arrival order.
#include "core/RecordArray.h"

class CCIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CCIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 14;

    CCIdxRecordTable();
};
