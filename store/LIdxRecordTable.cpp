/*
 * Keeps raw fixed-size records in ascending order of the number at kNumberOffset, reading and
 * writing fields by byte offset. Put either inserts a record at the place BinarySearch reports or
 * replaces the one with the same number; no reply links are kept here.
 */
#include "store/LIdxRecordTable.h"

#include "store/RecordFields.h"

IMPLEMENT_SERIAL(CLIdxRecordTable, CRecordArray, 0)

CLIdxRecordTable::CLIdxRecordTable() : CRecordArray(kRecordSize) {}

BOOL CLIdxRecordTable::BinarySearch(WORD number, LONG& position) const
{
    LONG lo = 0;
    LONG hi = GetCount();
    while (lo != hi) {
        const LONG mid = lo + (hi - lo) / 2;
        const WORD at = ReadRecordWord(GetAt(mid), kNumberOffset);
        if (number < at) {
            hi = mid;
        } else if (number > at) {
            lo = mid + 1;
        } else {
            position = mid;
            return TRUE;
        }
    }
    position = lo;
    return FALSE;
}

void CLIdxRecordTable::Put(const void* record)
{
    // The caller may hand in a record of this very table, which an insertion would move.
    BYTE incoming[kRecordSize];
    std::memcpy(incoming, record, kRecordSize);
    LONG position;
    if (!BinarySearch(ReadRecordWord(incoming, kNumberOffset), position)) {
        if (void* added = InsertAt(position))
            std::memcpy(added, incoming, kRecordSize);
        return;
    }
    void* stored = GetAt(position);
    // The merge needs the flags of both copies, so it runs before the copy below wipes out the
    // stored ones; the result is then written over the incoming flags.
    const WORD flags =
        MergeKeptRecordFlags(ReadRecordWord(incoming, kFlagsOffset), ReadRecordWord(stored, kFlagsOffset));
    std::memcpy(stored, incoming, kRecordSize);
    WriteRecordWord(stored, kFlagsOffset, flags);
}
