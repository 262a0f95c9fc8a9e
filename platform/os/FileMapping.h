#pragma once
// Named shared memory between the processes of one user: a file in the runtime folder, mode 0600,
// mapped into each process. The creator's CloseHandle removes the name; views stay valid until
// UnmapViewOfFile.
#include "platform/base/Types.h"

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// file must be INVALID_HANDLE_VALUE (backed by the paging file). The block is zero-filled when new;
// an existing one of the name (a crashed run's) is taken over at the size asked, with
// ERROR_ALREADY_EXISTS. nullptr on failure (no runtime folder, a bad name, a file of someone else).
HANDLE CreateFileMapping(HANDLE file, void* securityAttributes, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name);
// nullptr and ERROR_FILE_NOT_FOUND when no block has the name.
HANDLE OpenFileMapping(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// bytes 0 maps the whole block. A view opened with FILE_MAP_READ alone cannot be written.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(LPCVOID view);
