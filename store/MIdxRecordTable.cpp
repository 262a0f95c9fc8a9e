#include "store/MIdxRecordTable.h"

#include "platform/base/CTime.h"
#include "store/RecordFields.h"
#include <cstdint>

IMPLEMENT_SERIAL(CMIdxRecordTable, CRecordArray, 0)

namespace {

constexpr std::int64_t kMatchWindowSeconds = 30 * 86400;

} // namespace

CMIdxRecordTable::CMIdxRecordTable() : CRecordArray(kRecordSize) {}

void CMIdxRecordTable::AddOrUpdate(MailIndexRecord* record)
{
    MailIndexRecord* match = nullptr;
    if (record->chKey[0] != ' ') {
        const std::int64_t limit = CTime::GetCurrentTime().GetTime() - kMatchWindowSeconds;
        for (LONG j = GetCount() - 1; j >= 0; --j) {
            MailIndexRecord* stored = GetRecord(j);
            if (stored->lTime < limit)
                break;
            if (std::memcmp(stored->chKey, record->chKey, sizeof record->chKey) == 0) {
                match = stored;
                break;
            }
        }
    }
    if (!match) {
        // The caller may hand in a record of this very table, which Add could move.
        const MailIndexRecord incoming = *record;
        if (auto* added = static_cast<MailIndexRecord*>(Add()))
            *added = incoming;
        return;
    }
    if ((match->wFlags & 0x0001) || !(record->wFlags & 0x0001))
        return;
    record->wFlags = MergeKeptRecordFlags(record->wFlags, match->wFlags);
    std::memmove(match, record, sizeof *match);
}
