#pragma once
// The index of a clipping-service holder (CCIdxRecordTable): 14-byte records in arrival order.
#include "core/RecordArray.h"
#include <cstddef>

#pragma pack(push, 1)
struct CIdxRecord {
    LONG lTime; // the time stamp of the article's marker line
    WORD wFlags;
    DWORD dwTextOffset;
    DWORD dwTextLength; // line ends counted as CR LF
};
#pragma pack(pop)
static_assert(sizeof(CIdxRecord) == 14 && offsetof(CIdxRecord, dwTextOffset) == 6 &&
              offsetof(CIdxRecord, dwTextLength) == 10);

class CCIdxRecordTable : public CRecordArray {
    DECLARE_SERIAL(CCIdxRecordTable)
public:
    static constexpr WORD kRecordSize = 14;

    CCIdxRecordTable();

    CIdxRecord* GetRecord(LONG position) const { return static_cast<CIdxRecord*>(GetAt(position)); }
};
