/*
 * Sets a file's access and write times, and compares the identity of two files, on resolved paths
 * where a null path counts as empty.
 */
#include "platform/base/FileTimes.h"

#include "platform/base/PathResolve.h"
#include "platform/base/CFile.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

timespec ToTimespec(const CTime* time)
{
    timespec value{};
    if (!time) {
        // utimensat leaves a time with this mark unchanged; a plain zero would set it to 1970.
        value.tv_nsec = UTIME_OMIT;
        return value;
    }
    // Whole seconds only; the nanoseconds stay 0.
    value.tv_sec = time_t(time->GetTime());
    return value;
}

} // namespace

BOOL SetFileTime(const char* path, const CTime* /*creationTime: not settable here*/,
                 const CTime* lastAccessTime, const CTime* lastWriteTime)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    // utimensat expects the access time first and the write time second.
    const timespec times[2] = {ToTimespec(lastAccessTime), ToTimespec(lastWriteTime)};
    if (utimensat(AT_FDCWD, systemPath.c_str(), times, 0) != 0) {
        SetLastError(Win32ErrorFromErrno(errno, systemPath));
        return FALSE;
    }
    return TRUE;
}

BOOL IsSameFile(const char* path1, const char* path2)
{
    FileStat first;
    FileStat second;
    if (!StatSystemPath(ResolvePath(path1 ? path1 : ""), first) ||
        !StatSystemPath(ResolvePath(path2 ? path2 : ""), second))
        return FALSE;
    return first.device == second.device && first.inode == second.inode;
}
