#pragma once
// Resources by type and name, in their Win32 binary layouts, as emitted by the resource compiler
// and linked into the program. String-table texts are UTF-16 in the binary and CP932 when loaded.
#include "platform/base/GlobalMemory.h"
#include "platform/base/Types.h"

struct ResourceEntry {
    WORD type; // RT_* ordinal
    UINT id;   // ordinal name (string tables: block number, (id >> 4) + 1); 0 for a string name
    const BYTE* data;
    DWORD size;
    const char* name = nullptr; // string name, upper case, CP932; nullptr for an ordinal
};

inline LPSTR MAKEINTRESOURCE(WORD id)
{
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id));
}
// TRUE when name is an ordinal made by MAKEINTRESOURCE rather than a string.
inline BOOL IS_INTRESOURCE(LPCSTR name)
{
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

// A resource type as Win32 names it: MAKEINTRESOURCE(ordinal) where FindResource takes a type,
// the ordinal where the resource table and a switch use it.
struct ResourceType {
    WORD ordinal;
    constexpr operator WORD() const { return ordinal; }
    operator LPSTR() const { return MAKEINTRESOURCE(ordinal); }
};

inline constexpr ResourceType RT_CURSOR{1};
inline constexpr ResourceType RT_BITMAP{2};
inline constexpr ResourceType RT_ICON{3};
inline constexpr ResourceType RT_MENU{4};
inline constexpr ResourceType RT_DIALOG{5};
inline constexpr ResourceType RT_STRING{6};
inline constexpr ResourceType RT_ACCELERATOR{9};
inline constexpr ResourceType RT_GROUP_CURSOR{12};
inline constexpr ResourceType RT_GROUP_ICON{14};
inline constexpr ResourceType RT_DLGINIT{240}; // the class library's
inline constexpr ResourceType RT_TOOLBAR{241}; // the class library's

// Called by the generated resource module from a static initialiser; later modules win.
void RegisterResources(const ResourceEntry* entries, size_t count);

const ResourceEntry* FindResourceEntry(WORD type, UINT id);
// name: a string name (ASCII case ignored) or MAKEINTRESOURCE(id).
const ResourceEntry* FindResourceEntry(WORD type, const char* name);

// The string-table text of id in code page 932, or nullptr when there is none. The pointer stays
// valid for the life of the process.
const char* LoadStringResource(UINT id);

// Win32 LoadString: copies at most bufferMax - 1 bytes and a terminator; returns the bytes copied.
int LoadString(void* instance, UINT id, char* buffer, int bufferMax);

// ---- Win32 resource access ----
// The program is one module: every module handle, null included, reaches the same resources.
struct HRSRC__;
using HRSRC = HRSRC__*;

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// name and type: MAKEINTRESOURCE values or strings; a string "#123" stands for ordinal 123.
// nullptr when there is no such resource (and for string types, which the program has none of).
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
// The handle of a resource is its bytes: LockResource gives them in place. They are read-only
// and live as long as the process; GlobalLock and GlobalFree do not apply to them.
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
// Nothing to release: FALSE, as Win32 gives.
BOOL FreeResource(HGLOBAL resource);
