#pragma once
// Free and total space of the file system that holds a path, as Win32 reports it for a drive.
#include "platform/base/Types.h"

#include <functional>

// path: a program path (CP932, "\" or "/"); nullptr means the current folder. Any output may be
// null. FALSE when the path cannot be examined.
BOOL GetDiskFreeSpaceEx(const char* path, ULONGLONG* freeBytesAvailableToCaller, ULONGLONG* totalBytes,
                        ULONGLONG* totalFreeBytes);

// Tests answer in place of the file system while one is set; an empty one restores the file
// system. Returns the previous seam.
using DiskSpaceSeam = std::function<BOOL(const char* path, ULONGLONG* freeToCaller, ULONGLONG* total,
                                          ULONGLONG* totalFree)>;
DiskSpaceSeam SetDiskSpaceSeam(DiskSpaceSeam seam);
