#pragma once
// The index of a forum's announcements: 12-byte records in arrival order, one per announcement read.
#include "core/RecordArray.h"
#include <cstddef>

#pragma pack(push, 1)
struct AIdxRecord {
    LONG lTime; // the capture time of the block
    WORD wFlags;
    DWORD dwTextOffset;
    WORD wTextLength; // line ends counted as CR LF
};
#pragma pack(pop)
static_assert(sizeof(AIdxRecord) == 12 && offsetof(AIdxRecord, dwTextOffset) == 6 &&
              offsetof(AIdxRecord, wTextLength) == 10);

class CAIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CAIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 12;

    CAIdxRecordTable();

    AIdxRecord* GetRecord(LONG position) const { return static_cast<AIdxRecord*>(GetAt(position)); }
};
