/*
 * Keeps fixed-size records sorted by user ID and then by number. FindIndex does a binary search
 * that gives either the match or the place for insertion; Find and Put are built on it. Put is
 * what keeps the order, so records added another way must respect it.
 */
#include "store/FIdxRecordTable.h"

#include "store/RecordFields.h"
#include <string>
#include <string_view>

IMPLEMENT_SERIAL(CFIdxRecordTable, CRecordArray, 0)

namespace {

std::string_view UserIdOf(const void* record)
{
    const char* field = static_cast<const char*>(record) + CFIdxRecordTable::kUserIdOffset;
    // An ID that fills the whole field has no terminating null, so the length is limited to the
    // field width. The view points into the record and is valid as long as the record stays in
    // place.
    return std::string_view(field, strnlen(field, CFIdxRecordTable::kUserIdWidth));
}

} // namespace

CFIdxRecordTable::CFIdxRecordTable() : CRecordArray(kRecordSize) {}

BOOL CFIdxRecordTable::FindIndex(const char* userId, WORD number, LONG& position) const
{
    // Byte order with unsigned bytes, as strcmp has it.
    const std::string_view id(userId);
    LONG lo = 0;
    LONG hi = GetCount();
    while (lo != hi) {
        // Records before lo are smaller than the key, and those from hi on are greater.
        const LONG mid = lo + (hi - lo) / 2;
        const void* record = GetAt(mid);
        int order = id.compare(UserIdOf(record));
        if (order == 0) {
            const WORD at = ReadRecordWord(record, kNumberOffset);
            order = number < at ? -1 : number > at ? 1 : 0;
        }
        if (order < 0) {
            hi = mid;
        } else if (order > 0) {
            lo = mid + 1;
        } else {
            position = mid;
            return TRUE;
        }
    }
    // For numbers 3, 5 and 9 of one ID, a search for 7 ends here with position 2, the place before
    // 9.
    position = lo;
    return FALSE;
}

void* CFIdxRecordTable::Find(const char* userId, WORD number) const
{
    LONG position;
    return FindIndex(userId, number, position) ? GetAt(position) : nullptr;
}

void CFIdxRecordTable::Put(const void* record)
{
    // The caller may hand in a record of this very table, which an insertion would move.
    BYTE incoming[kRecordSize];
    std::memcpy(incoming, record, kRecordSize);
    // A copy with a terminating null, which FindIndex needs and the field may lack.
    const std::string id(UserIdOf(incoming));
    LONG position;
    if (!FindIndex(id.c_str(), ReadRecordWord(incoming, kNumberOffset), position)) {
        if (void* added = InsertAt(position))
            std::memcpy(added, incoming, kRecordSize);
        return;
    }
    void* stored = GetAt(position);
    // Merged before the copy below, which overwrites the stored flags.
    const WORD flags =
        MergeKeptRecordFlags(ReadRecordWord(incoming, kFlagsOffset), ReadRecordWord(stored, kFlagsOffset));
    std::memcpy(stored, incoming, kRecordSize);
    WriteRecordWord(stored, kFlagsOffset, flags);
}
