#include "store/NIdxRecordTable.h"

#include "store/RecordFields.h"
#include <cstdint>

IMPLEMENT_SERIAL(CNIdxRecordTable, CRecordArray, 0)

namespace {

constexpr std::int64_t kMatchWindowSeconds = 8 * 86400;

std::int64_t TimeOf(const void* record)
{
    return LONG(ReadRecordDWord(record, CNIdxRecordTable::kTimeOffset));
}

} // namespace

CNIdxRecordTable::CNIdxRecordTable() : CRecordArray(kRecordSize) {}

void CNIdxRecordTable::AddOrUpdate(void* record)
{
    const std::int64_t limit = TimeOf(record) - kMatchWindowSeconds;
    void* match = nullptr;
    for (LONG j = GetCount() - 1; j >= 0; --j) {
        void* stored = GetAt(j);
        if (TimeOf(stored) < limit)
            break;
        if (std::memcmp(stored, record, kTitleBytes) == 0 &&
            ReadRecordDWord(stored, kIdentifierOffset) == ReadRecordDWord(record, kIdentifierOffset)) {
            match = stored;
            break;
        }
    }
    if (!match) {
        // The caller may hand in a record of this very table, which Add could move.
        BYTE incoming[kRecordSize];
        std::memcpy(incoming, record, kRecordSize);
        if (void* added = Add())
            std::memcpy(added, incoming, kRecordSize);
        return;
    }
    const WORD storedFlags = ReadRecordWord(match, kFlagsOffset);
    if (!(ReadRecordWord(record, kFlagsOffset) & 0x0001) || (storedFlags & 0x0001))
        return;
    WriteRecordWord(record, kFlagsOffset,
                    MergeKeptRecordFlags(ReadRecordWord(record, kFlagsOffset), storedFlags));
    std::memmove(match, record, kRecordSize);
}
