/*
 * Orders records by the unsigned word at offset 0, comparing rather than subtracting: 2 against
 * 65535 gives -1.
 */
#include "store/TmpIdxRecordTable.h"

#include "store/RecordFields.h"

IMPLEMENT_DYNAMIC(CTmpIdxRecordTable, CRecordArray)

CTmpIdxRecordTable::CTmpIdxRecordTable() : CRecordArray(kRecordSize) {}

LONG CTmpIdxRecordTable::Compare(const void* a, const void* b) const
{
    const WORD first = ReadRecordWord(a, 0);
    const WORD second = ReadRecordWord(b, 0);
    if (second < first)
        return 1;
    return first == second ? 0 : -1;
}
