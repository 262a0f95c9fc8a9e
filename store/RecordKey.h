#pragma once
// The 32-bit record key of the home-party index: whole days since 1987-01-01 (local time) in bits
// 31-16, the hour in bits 15-10 and the message number 1-999 in bits 9-0.
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

// The sequence number of the area, which starts again at 1 after 999.
inline WORD RecordKeySequence(DWORD key)
{
    return WORD(key & 0x3FF);
}

DWORD MakeRecordKey(const CTime& time, WORD sequence);
// TRUE when a comes after b. Within one hour the message numbers compare circularly, so that the
// numbers' wrap after 999 keeps the arrival order.
BOOL CompareRecordKeys(DWORD a, DWORD b);
