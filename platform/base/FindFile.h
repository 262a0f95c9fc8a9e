#pragma once
// Win32 directory search. The pattern's folder is resolved like any path; its last component is
// matched against each entry ignoring ASCII case, "*" standing for any characters and "?" for
// exactly one ("*.*" takes names without a dot too). Names come back in CP932.
#include "platform/base/CFile.h"
#include "platform/base/Types.h"

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    DWORD dwReserved0 = 0;
    DWORD dwReserved1 = 0;
    char cFileName[_MAX_PATH] = {};
    char cAlternateFileName[14] = {};
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// INVALID_HANDLE_VALUE when nothing matches (GetLastError: ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when the folder is missing).
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* findData);
// FALSE at the end (GetLastError: ERROR_NO_MORE_FILES).
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* findData);
BOOL FindClose(HANDLE find);

// A file's attributes, times and 64-bit size without a search (no pattern characters).
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
// FALSE with the Win32 error set when the path has no file or folder.
BOOL GetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, WIN32_FILE_ATTRIBUTE_DATA* data);

// Whether a file name matches a search pattern's last component, as FindFirstFile matches them.
bool MatchFindPattern(const char* pattern, const char* name);
