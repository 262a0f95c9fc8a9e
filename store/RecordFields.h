#pragma once
// Little-endian fields at fixed byte offsets of index records, and the flag rule of an update.
// Records lie back to back in their blocks, so a field need not be aligned: every access copies.
#include "app/QuilvexApp.h"
#include "platform/base/Types.h"
#include <cstring>

inline WORD ReadRecordWord(const void* record, int offset)
{
    WORD value;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
    return value;
}

inline DWORD ReadRecordDWord(const void* record, int offset)
{
    DWORD value;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
    return value;
}

// A field handed out by pointer where the document interface asks for one: the caller relies on the
// record's place in its block keeping the field aligned for its type.
template <class T> T* RecordFieldAt(void* record, size_t offset)
{
    return reinterpret_cast<T*>(static_cast<BYTE*>(record) + offset);
}

inline void WriteRecordWord(void* record, int offset, WORD value)
{
    std::memcpy(static_cast<BYTE*>(record) + offset, &value, sizeof value);
}

// A record replaced by a newer copy of its article keeps the user's marks named by
// g_wKeptRecordFlags; every other bit comes from the newer copy.
inline WORD MergeKeptRecordFlags(WORD incoming, WORD old)
{
    return WORD((incoming & ~g_wKeptRecordFlags) | (old & g_wKeptRecordFlags));
}
