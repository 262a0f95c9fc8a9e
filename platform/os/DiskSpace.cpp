/*
 * Reports the space of the file system that holds a path, as statvfs gives it, unless a test has
 * installed a function to answer instead. That function sits in one static shared by the setter
 * and the query.
 */
#include "platform/os/DiskSpace.h"

#include "platform/base/PathResolve.h"

#include <string>
#include <sys/statvfs.h>

namespace {

DiskSpaceSeam& Seam()
{
    static DiskSpaceSeam seam;
    return seam;
}

} // namespace

DiskSpaceSeam SetDiskSpaceSeam(DiskSpaceSeam seam)
{
    DiskSpaceSeam previous = std::move(Seam());
    Seam() = std::move(seam);
    return previous;
}

BOOL GetDiskFreeSpaceEx(const char* path, ULONGLONG* freeBytesAvailableToCaller, ULONGLONG* totalBytes,
                        ULONGLONG* totalFreeBytes)
{
    if (Seam())
        return Seam()(path, freeBytesAvailableToCaller, totalBytes, totalFreeBytes);
    std::string systemPath = path && *path ? ResolvePath(path) : std::string(".");
    struct statvfs info {};
    if (statvfs(systemPath.c_str(), &info) != 0)
        return FALSE;
    // f_bavail leaves out the blocks kept for the superuser: the caller's share.
    if (freeBytesAvailableToCaller)
        *freeBytesAvailableToCaller = ULONGLONG(info.f_bavail) * info.f_frsize;
    // Block counts are in units of f_frsize; widening before the multiplication keeps the product
    // in 64 bits.
    if (totalBytes)
        *totalBytes = ULONGLONG(info.f_blocks) * info.f_frsize;
    if (totalFreeBytes)
        *totalFreeBytes = ULONGLONG(info.f_bfree) * info.f_frsize;
    return TRUE;
}
