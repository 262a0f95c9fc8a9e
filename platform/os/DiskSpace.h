#pragma once
// Free and total space of the file system that holds a path, as Win32 reports it for a drive.
#include "platform/base/Types.h"

// path: a program path (CP932, "\" or "/"); nullptr means the current folder. Any output may be
// null. FALSE when the path cannot be examined.
BOOL GetDiskFreeSpaceEx(const char* path, ULONGLONG* freeBytesAvailableToCaller, ULONGLONG* totalBytes,
                        ULONGLONG* totalFreeBytes);
