#pragma once
// The index of a bulletin board or a BBS theme: 32-byte records in arrival order.
#include "core/RecordArray.h"

class CUIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CUIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 32;

    CUIdxRecordTable();
};
