#pragma once
// Owner-only files, for the data files that hold the user's passwords. Paths are CP932 and resolved
// like CFile's ("\" is a separator, components match ignoring ASCII case).
#include "platform/base/Types.h"

// Creates an empty file that only its owner may read and write; an existing file of that name is
// replaced. Opening it afterwards with modeCreate keeps it owner-only.
BOOL CreatePrivateFile(const char* path);
// Takes every permission of group and others away.
BOOL SetFilePrivate(const char* path);
// TRUE when the file exists and neither group nor others have any permission on it.
BOOL IsFilePrivate(const char* path);
// The permission bits of the file (st_mode AND octal 777, as the C runtime's _stat gives them);
// FALSE when its status cannot be read.
BOOL GetFilePermissionBits(const char* path, UINT& mode);
