/*
 * Makes a named mutex out of an flock on a file, carried by the descriptor that the handle owns.
 * CreateMutex tries the lock and returns a handle whether or not it got it, while OpenMutex
 * returns one only when the lock is held elsewhere. No call waits for the lock.
 */
#include "platform/os/NamedMutex.h"

#include "platform/base/CFile.h"
#include "platform/os/RuntimeFolder.h"
#include "platform/os/KernelHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CNamedMutex : public CKernelObject {
public:
    explicit CNamedMutex(int fd) : m_fd(fd) {}
    ~CNamedMutex() override { ::close(m_fd); } // the system drops the lock with the descriptor
    int m_fd;
    // True only while this handle's own flock is in force; ReleaseMutex relies on it.
    bool m_held = false;
};

// The lock file must be a plain file of this user's: a link or someone else's file is refused.
int OpenLockFile(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    ::fchmod(fd, 0600);
    return fd;
}

// An flock belongs to one opening of the file, so two handles in the same process exclude each
// other just as two processes do.
bool TryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

HANDLE CreateMutex(void*, BOOL, LPCSTR name)
{
    const std::string path = RuntimeObjectPath("mutex-", name);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int fd = OpenLockFile(path, O_CREAT);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto mutex = std::make_unique<CNamedMutex>(fd);
    mutex->m_held = TryLock(fd);
    HANDLE handle = RegisterKernelObject(std::move(mutex));
    // The pointer was moved into the registry, so the flag is read back through the handle.
    SetLastError(LookupKernelObjectAs<CNamedMutex>(handle)->m_held ? 0 : ERROR_ALREADY_EXISTS);
    return handle;
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name)
{
    const std::string path = RuntimeObjectPath("mutex-", name);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int fd = OpenLockFile(path, 0);
    if (fd < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // A lock file that nobody holds is what a program that ended leaves behind: no mutex.
    if (TryLock(fd)) {
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    SetLastError(0);
    // The lock attempt failed, so m_held stays false and ReleaseMutex refuses this handle.
    return RegisterKernelObject(std::make_unique<CNamedMutex>(fd));
}

BOOL ReleaseMutex(HANDLE handle)
{
    CNamedMutex* mutex = LookupKernelObjectAs<CNamedMutex>(handle);
    if (!mutex || !mutex->m_held) {
        // A live handle that holds nothing gives ERROR_ACCESS_DENIED; one that is closed or of
        // another kind gives ERROR_INVALID_HANDLE.
        SetLastError(mutex ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ::flock(mutex->m_fd, LOCK_UN);
    mutex->m_held = false;
    return TRUE;
}
