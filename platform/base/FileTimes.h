#pragma once
// Setting a file's times, and telling whether two paths name one file.
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

// Sets the times of the file at path; a null time is left as it is. Linux keeps no creation time
// that a program can set: the creation time is accepted and not stored, so a file that should carry
// one gets it as its last-write time from the caller. FALSE with the Win32 error set when the file
// is missing or its times cannot be changed.
BOOL SetFileTime(const char* path, const CTime* creationTime, const CTime* lastAccessTime,
                 const CTime* lastWriteTime);

// TRUE when both paths reach the same file (the same device and inode, through links and the case
// of the names); FALSE when either is missing.
BOOL IsSameFile(const char* path1, const char* path2);
