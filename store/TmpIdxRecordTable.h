#pragma once
// The room document's scratch table while it imports a message capture: 16-byte records that sort
// by their first 16-bit field (the message number), ascending and unsigned.
#include "core/RecordArray.h"

class CTmpIdxRecordTable : public CRecordArray {
    DECLARE_DYNAMIC(CTmpIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 16;

    CTmpIdxRecordTable();

    LONG Compare(const void* a, const void* b) const override;
};
