/*
 * Finds a folder that only this user can enter and builds the paths of named objects inside it.
 * The session's own folder is preferred, and when it fails a check the code falls back to a folder
 * it makes itself. Both candidates are checked on each call, and an empty string passes the
 * failure up to the caller.
 */
#include "platform/os/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder in a shared place is ours only if nobody else could have made it or can enter it.
bool IsPrivateFolder(const struct stat& status)
{
    // The mask 077 covers group and others: mode 0700 passes, 0750 does not.
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string GetRuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        struct stat status {};
        if (stat(runtime, &status) == 0 && IsPrivateFolder(status) && access(runtime, W_OK | X_OK) == 0)
            return WithoutTrailingSlashes(runtime);
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = WithoutTrailingSlashes(temporary && *temporary == '/' ? temporary : "/tmp");
    folder += "/quilvex-" + std::to_string(getuid());
    // A folder that already exists is no failure here, but it must pass the same checks below as a
    // new one.
    if (mkdir(folder.c_str(), 0700) == 0)
        chmod(folder.c_str(), 0700); // undo a umask that took the owner's own bits
    else if (errno != EEXIST)
        return {};
    struct stat status {};
    // lstat does not follow a link, so a link under this name fails the directory test wherever it
    // points.
    if (lstat(folder.c_str(), &status) != 0 || !IsPrivateFolder(status) || (status.st_mode & 0700) != 0700)
        return {};
    return folder;
}

namespace {

bool IsPlainObjectName(const char* name)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden files; "/" is kept out by
    // the character list below.
    if (!name || !*name || *name == '.')
        return false;
    size_t length = 0;
    for (const char* p = name; *p; ++p, ++length) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.'))
            return false;
    }
    return length <= 100;
}

} // namespace

std::string RuntimeObjectPath(const char* prefix, const char* name)
{
    if (!IsPlainObjectName(name))
        return std::string();
    const std::string folder = GetRuntimeFolder();
    return folder.empty() ? folder : folder + "/" + prefix + name;
}
