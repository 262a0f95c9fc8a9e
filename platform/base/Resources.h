#pragma once
// Resources by type and id, in their Win32 binary layouts, as emitted by the resource compiler and
// linked into the program. String-table texts are UTF-16 in the binary and CP932 when loaded.
#include "platform/base/Types.h"

struct ResourceEntry {
    WORD type; // RT_* ordinal
    UINT id;   // ordinal name (string tables: block number, (id >> 4) + 1)
    const BYTE* data;
    DWORD size;
};

constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_ACCELERATOR = 9;
constexpr WORD RT_GROUP_CURSOR = 12;
constexpr WORD RT_GROUP_ICON = 14;
constexpr WORD RT_DLGINIT = 240;
constexpr WORD RT_TOOLBAR = 241;

// Called by the generated resource module from a static initialiser; later modules win.
void RegisterResources(const ResourceEntry* entries, size_t count);

const ResourceEntry* FindResourceEntry(WORD type, UINT id);

// The string-table text of id in code page 932, or nullptr when there is none. The pointer stays
// valid for the life of the process.
const char* LoadStringResource(UINT id);

// Win32 LoadString: copies at most bufferMax - 1 bytes and a terminator; returns the bytes copied.
int LoadString(void* instance, UINT id, char* buffer, int bufferMax);
