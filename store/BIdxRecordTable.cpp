/*
 * Finds an index record by its leading words and fixed-width key, walking from the last record
 * back so that of several matches the one added last wins.
 */
#include "store/BIdxRecordTable.h"

#include "store/RecordFields.h"

IMPLEMENT_SERIAL(CBIdxRecordTable, CRecordArray, 0)

CBIdxRecordTable::CBIdxRecordTable() : CRecordArray(kRecordSize) {}

void* CBIdxRecordTable::FindRecord(WORD a, WORD b, WORD c, const char* key) const
{
    for (LONG j = GetCount() - 1; j >= 0; --j) {
        void* record = GetAt(j);
        if (ReadRecordWord(record, 0) == a && ReadRecordWord(record, 2) == b &&
            ReadRecordWord(record, 4) == c &&
            std::memcmp(static_cast<const BYTE*>(record) + kKeyOffset, key, kKeyWidth) == 0)
            return record;
    }
    return nullptr;
}
