#pragma once
// From the program's paths (CP932, "\" or "/") to the system's (UTF-8, "/"), finding every existing
// component whatever its ASCII case: the program spells its file names one way, the disk may hold
// them in another. Also the status and error plumbing that the file layer shares.
#include "platform/base/Types.h"
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The path with every "\" that is a character of its own turned into "/" (a trail byte 0x5C stays).
std::string NormalizeSeparators(std::string_view path);

// The system path of a program path. Each existing component is matched ignoring ASCII case: an
// exact spelling wins, otherwise the first matching entry in byte order. From the first missing
// component on, the program's spelling is kept. Relative paths stay relative to the current folder.
std::string ResolvePath(std::string_view path);

// The absolute form of a program path, still CP932, with "/" separators and "." and ".." folded.
std::string FullPath(std::string_view path);

// The final component of a program path (after the last "/" or "\").
std::string_view PathFileName(std::string_view path);

// Byte equality with only the ASCII letters folded. Safe on UTF-8 names, where every byte of a
// non-ASCII character is 0x80 or above (CP932 trail bytes are not: compare those whole characters).
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

struct FileStat {
    bool isDirectory = false;
    bool readOnly = false; // no write permission for this process's user
    std::int64_t size = 0;
    std::timespec created{}; // birth time where the file system keeps one, else the modification time
    std::timespec accessed{};
    std::timespec modified{};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
// Status of a system path (links followed) or of a descriptor; false with errno set on failure.
bool StatSystemPath(const std::string& systemPath, FileStat& status);
bool StatDescriptor(int fd, FileStat& status);

// The Win32 error code for an errno; ENOENT becomes ERROR_PATH_NOT_FOUND when the folder of
// systemPath is missing too.
DWORD Win32ErrorFromErrno(int error, const std::string& systemPath = std::string());
