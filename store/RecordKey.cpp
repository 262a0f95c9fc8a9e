/*
 * Packs a time and a message number into one DWORD and orders two such keys; day and hour decide
 * first, and the numbers count only when both agree.
 */
#include "store/RecordKey.h"

#include <cstdint>
#include <cstdlib>

DWORD MakeRecordKey(const CTime& time, WORD sequence)
{
    const std::int64_t seconds = time.GetTime() - CTime(1987, 1, 1, 0, 0, 0).GetTime();
    const std::int64_t days = seconds / 86400;
    const std::int64_t hour = seconds / 3600 - 24 * days;
    // A sequence number wider than its 10 bits would spill into the hour.
    return (DWORD(days & 0xFFFF) << 16) | (DWORD(hour & 0x3F) << 10) | (sequence & 0x3FFu);
}

BOOL CompareRecordKeys(DWORD a, DWORD b)
{
    if ((a >> 10) != (b >> 10))
        return (a >> 10) > (b >> 10);
    int seqA = RecordKeySequence(a);
    int seqB = RecordKeySequence(b);
    if (seqA == seqB)
        return FALSE;
    SHORT d = SHORT(seqB - seqA);
    // A gap above 499 is read as a wrap: for 999 against 1, the 1 becomes 1000, d is 1 and 999
    // counts as earlier.
    if (std::abs(d) > 499) {
        if (seqA < seqB)
            seqA += 999;
        else
            seqB += 999;
        d = SHORT(seqB - seqA);
    }
    return d < 0;
}
