/*
 * Creates, restricts and inspects files through their POSIX permission bits, resolving each path
 * first and taking a null path as an empty one.
 */
#include "platform/base/FilePermissions.h"
#include "platform/base/PathResolve.h"
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

BOOL CreatePrivateFile(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    ::unlink(systemPath.c_str());
    // O_EXCL: never a file (or a link) that someone else put there in the meantime.
    const int fd = ::open(systemPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return FALSE;
    // The mode given to open is reduced by the process's umask; fchmod is not, so the file ends up
    // with exactly 0600.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
}

BOOL SetFilePrivate(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    struct stat st;
    if (::stat(systemPath.c_str(), &st) != 0)
        return FALSE;
    // Only the owner's bits are kept: 0644 becomes 0600 and 0755 becomes 0700.
    return ::chmod(systemPath.c_str(), st.st_mode & S_IRWXU) == 0;
}

BOOL IsFilePrivate(const char* path)
{
    struct stat st;
    if (::stat(ResolvePath(path ? path : "").c_str(), &st) != 0)
        return FALSE;
    // 0600 passes, while 0640 fails because the group may read.
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

BOOL GetFilePermissionBits(const char* path, UINT& mode)
{
    struct stat st;
    if (::stat(ResolvePath(path ? path : "").c_str(), &st) != 0)
        return FALSE;
    mode = UINT(st.st_mode) & 0777;
    return TRUE;
}
