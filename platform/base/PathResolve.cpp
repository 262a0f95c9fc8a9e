/*
 * Turns CP932 program paths into UTF-8 system paths and maps file status and errno values onto
 * what the file layer expects. Separators are handled while the text is still CP932, because lead
 * bytes can only be recognised there; ResolvePath then converts, folds the components and asks the
 * disk how each one is spelt. FullPath and PathFileName never look a component up, so they also
 * work for files that do not exist. The status functions share StatX and leave errno set on
 * failure, for Win32ErrorFromErrno to translate.
 */
#include "platform/base/PathResolve.h"

#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The components of a "/"-separated path with "." dropped and ".." folded as Win32 folds them,
// without asking the disk. A ".." that climbs above a relative start is kept.
std::vector<std::string_view> FoldComponents(std::string_view path)
{
    // The parts are views into path, so the caller's string must outlive them. Splitting at the
    // byte "/" suits CP932 as well as UTF-8, since 0x2F is not a trail byte in either.
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos)
            slash = path.size();
        std::string_view part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // "a/../b" gives b, "../../x" keeps both "..", and "/../x" gives x because nothing
            // lies above the root.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (path[0] != '/')
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

std::string Join(const std::string& folder, std::string_view name)
{
    // An empty folder stands for the current one, so the name stays relative; a leading "/" here
    // would make it absolute.
    if (folder.empty())
        return std::string(name);
    std::string out = folder;
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

// The entry of folder that equals name ignoring ASCII case; the first in byte order when several do.
bool FindEntryNoCase(const std::string& folder, std::string_view name, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        // readdir has no fixed order, so the smallest match is kept to make the result repeatable.
        // The test of any lets the first match in: found starts empty, and no name sorts before
        // that.
        if (EqualsNoCaseAscii(entryName, name) && (!any || entryName < found)) {
            found.assign(entryName);
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

// 0 when the entry exists (a dangling link too), else the errno of the look-up.
int LookUpError(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? 0 : errno;
}

std::timespec ToTimespec(const statx_timestamp& t)
{
    return std::timespec{time_t(t.tv_sec), long(t.tv_nsec)};
}

// The read-only attribute as the owner sees it: the write bit that applies to this process's user.
// root writes anything, so for root only a file with no write bit at all counts as read-only.
bool IsReadOnly(const struct statx& stx)
{
    uid_t uid = ::geteuid();
    if (uid == 0)
        return (stx.stx_mode & 0222) == 0;
    // Only one class of permission bits applies: owner first, then group, then others. A file of
    // mode 0466 is read-only to its owner although everyone else may write it.
    if (stx.stx_uid == uid)
        return (stx.stx_mode & S_IWUSR) == 0;
    bool inGroup = stx.stx_gid == ::getegid();
    if (!inGroup) {
        gid_t groups[64];
        int count = ::getgroups(int(_countof(groups)), groups);
        for (int i = 0; i < count && !inGroup; ++i)
            inGroup = groups[i] == stx.stx_gid;
    }
    return (stx.stx_mode & (inGroup ? S_IWGRP : S_IWOTH)) == 0;
}

// Serves both paths and descriptors; status is written only when statx succeeds.
bool StatX(int dirFd, const char* path, int flags, FileStat& status)
{
    struct statx stx;
    if (::statx(dirFd, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return false;
    status.isDirectory = S_ISDIR(stx.stx_mode);
    status.readOnly = IsReadOnly(stx);
    status.size = std::int64_t(stx.stx_size);
    status.accessed = ToTimespec(stx.stx_atime);
    status.modified = ToTimespec(stx.stx_mtime);
    // The mask tells whether the file system really supplied a birth time; without that bit the
    // field means nothing.
    status.created = (stx.stx_mask & STATX_BTIME) ? ToTimespec(stx.stx_btime) : status.modified;
    // Major number in the upper 32 bits, minor in the lower: 8 and 1 give 0x0000000800000001.
    // Together with the inode this tells whether two names reach the same file.
    status.device = (std::uint64_t(stx.stx_dev_major) << 32) | stx.stx_dev_minor;
    status.inode = stx.stx_ino;
    return true;
}

} // namespace

std::string NormalizeSeparators(std::string_view path)
{
    std::string out(path);
    for (size_t i = 0; i < out.size(); ++i) {
        // A trail byte is stepped over unread, since it may be 0x5C: the pair 0x83 0x5C is one
        // character and must not become a separator.
        if (_ismbblead(BYTE(out[i])) && i + 1 < out.size())
            ++i;
        else if (out[i] == '\\')
            out[i] = '/';
    }
    return out;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::string ResolvePath(std::string_view path)
{
    const std::string utf8 = Cp932ToUtf8(NormalizeSeparators(path));
    // An empty path stays empty; it does not become "." as a path that folds away does.
    if (utf8.empty())
        return utf8;
    const std::string root = utf8[0] == '/' ? "/" : "";
    const std::vector<std::string_view> parts = FoldComponents(utf8);
    std::string exact = root;
    for (std::string_view part : parts)
        exact = Join(exact, part);
    std::string resolved = root;
    // Most paths are spelt as on disk: one look-up settles them.
    if (LookUpError(exact.empty() ? "." : exact) == 0) {
        resolved = std::move(exact);
    } else {
        bool missing = false; // nothing below a missing folder can exist
        for (std::string_view part : parts) {
            std::string candidate = Join(resolved, part);
            // Once a component is missing, the rest are appended as spelt without a look-up. For
            // "DATA/Sub/a.txt" with only "data" on disk, the result is "data/Sub/a.txt".
            int error = missing || part == ".." ? 0 : LookUpError(candidate);
            if (error != 0) {
                std::string found;
                // Only ENOENT can mean a difference in case. Any other error, such as EACCES,
                // keeps the program's spelling from here on.
                if (error == ENOENT && FindEntryNoCase(resolved, part, found))
                    candidate = Join(resolved, found);
                else
                    missing = true;
            }
            resolved = std::move(candidate);
        }
    }
    // "." and "a/.." fold to no components at all, which means the current folder.
    if (resolved.empty())
        resolved = ".";
    // Folding drops a trailing slash, so it is put back; the root already ends in one.
    if (utf8.back() == '/' && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

std::string FullPath(std::string_view path)
{
    std::string normalized = NormalizeSeparators(path);
    // With the current folder "/a/b", "..\x" becomes "/a/x". An empty path gives the current
    // folder itself, and a trailing separator is not kept.
    if (normalized.empty() || normalized[0] != '/') {
        std::string cwd = GetCurrentDirectoryString().str();
        normalized = cwd + "/" + normalized;
    }
    std::string out;
    for (std::string_view part : FoldComponents(normalized)) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

std::string_view PathFileName(std::string_view path)
{
    // The result is a view into path, and is empty when path ends in a separator.
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (_ismbblead(BYTE(path[i])) && i + 1 < path.size())
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            start = i + 1;
    }
    return path.substr(start);
}

bool StatSystemPath(const std::string& systemPath, FileStat& status)
{
    // Links are followed here but not in LookUpError, so a dangling link can resolve and still
    // fail with ENOENT.
    return StatX(AT_FDCWD, systemPath.c_str(), 0, status);
}

bool StatDescriptor(int fd, FileStat& status)
{
    return StatX(fd, "", AT_EMPTY_PATH, status);
}

DWORD Win32ErrorFromErrno(int error, const std::string& systemPath)
{
    switch (error) {
    case 0:
        return 0;
    case ENOENT: {
        std::string folder = systemPath;
        // Trailing slashes go first, so that "/a/b/" is judged by its folder "/a" and not by
        // "/a/b".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        size_t slash = folder.rfind('/');
        // A bare name lies in the current folder, so no folder can be missing; the default empty
        // systemPath ends here too.
        if (slash == std::string::npos)
            return ERROR_FILE_NOT_FOUND;
        // For "/x" the slash itself is kept, making the folder "/" instead of an empty string.
        folder.resize(slash == 0 ? 1 : slash);
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                       : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        // The offset keeps unmapped errno values apart from Win32 codes: EIO, 5 on Linux, becomes
        // 0x20000005, whereas a plain 5 would read as ERROR_ACCESS_DENIED.
        return DWORD(error) + 0x20000000;
    }
}
