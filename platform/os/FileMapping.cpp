/*
 * Shares memory between processes through a named file that each of them maps. CreateFileMapping
 * makes or takes over the file and OpenFileMapping joins an existing one; both wrap the descriptor
 * in a kernel object that MapViewOfFile looks up by handle. Views are kept in a table of their
 * own, from address to length, so they outlast the handle and UnmapViewOfFile knows how much to
 * unmap.
 */
#include "platform/os/FileMapping.h"

#include "platform/base/CFile.h"
#include "platform/os/RuntimeFolder.h"
#include "platform/os/KernelHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CFileMapping : public CKernelObject {
public:
    CFileMapping(int fd, size_t size, bool writable, bool creator, std::string path)
        : m_fd(fd), m_size(size), m_writable(writable), m_creator(creator), m_path(std::move(path))
    {
    }
    ~CFileMapping() override
    {
        // The name goes with its creator's handle, but only if it still names this block.
        struct stat mine {
        }, named{};
        // Inode numbers repeat across file systems, so the device must match too. lstat looks at
        // the name itself, not at what a link there points to.
        if (m_creator && ::fstat(m_fd, &mine) == 0 && ::lstat(m_path.c_str(), &named) == 0 &&
            mine.st_ino == named.st_ino && mine.st_dev == named.st_dev)
            ::unlink(m_path.c_str());
        ::close(m_fd);
    }
    int m_fd;
    size_t m_size;
    bool m_writable;
    bool m_creator;
    std::string m_path;
};

// The live views and their lengths, for UnmapViewOfFile.
std::map<const void*, size_t>& Views()
{
    static std::map<const void*, size_t> views;
    return views;
}

// Checked on the open descriptor rather than the path, so the file examined is the very one used
// afterwards.
bool IsOurPlainFile(int fd, struct stat& status)
{
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

HANDLE CreateFileMapping(HANDLE file, void*, DWORD protect, DWORD maximumSizeHigh, DWORD maximumSizeLow,
                         LPCSTR name)
{
    const std::string path = RuntimeObjectPath("mapping-", name);
    if (file != INVALID_HANDLE_VALUE || maximumSizeHigh != 0 || maximumSizeLow == 0 || path.empty() ||
        (protect != PAGE_READWRITE && protect != PAGE_READONLY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    // O_EXCL creates the file or reports that it exists in one step, which is how a new block is
    // told from one taken over.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) {
        existed = true;
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    }
    struct stat status {};
    if (fd >= 0 && !IsOurPlainFile(fd, status)) {
        ::close(fd);
        fd = -1;
    }
    // A crashed run's block starts empty again, like a new one.
    if (fd < 0 || ::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0 ||
        ::ftruncate(fd, off_t(maximumSizeLow)) != 0) {
        if (fd >= 0)
            ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HANDLE handle = RegisterKernelObject(
        std::make_unique<CFileMapping>(fd, size_t(maximumSizeLow), protect == PAGE_READWRITE, true, path));
    // Both cases return a handle, so the last error is all that tells them apart; it is set after
    // the registration so that nothing done there can replace it.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : 0);
    return handle;
}

HANDLE OpenFileMapping(DWORD desiredAccess, BOOL, LPCSTR name)
{
    const std::string path = RuntimeObjectPath("mapping-", name);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // FILE_MAP_ALL_ACCESS contains the write bit and so opens for writing; FILE_MAP_READ alone
    // does not.
    const bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
    struct stat status {};
    // A creator's file has size 0 until its ftruncate, so an empty file counts as no block yet.
    if (fd < 0 || !IsOurPlainFile(fd, status) || status.st_size <= 0) {
        if (fd >= 0)
            ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return RegisterKernelObject(
        std::make_unique<CFileMapping>(fd, size_t(status.st_size), writable, false, path));
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes)
{
    CFileMapping* mapping = LookupKernelObjectAs<CFileMapping>(handle);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
    const size_t offset = size_t(offsetLow);
    // A PAGE_READONLY block made here still has a descriptor open for writing, so this check, not
    // mmap, keeps its views from being writable.
    if (write && !mapping->m_writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // mmap needs an offset on a page boundary. Testing offset against the size first keeps the
    // subtraction from wrapping: with 10000 bytes and 4096-byte pages, offset 4096 leaves at most
    // 5904 bytes, and offset 12288 is refused.
    if (offsetHigh != 0 || offset % size_t(::sysconf(_SC_PAGESIZE)) != 0 || offset >= mapping->m_size ||
        bytes > mapping->m_size - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const size_t length = bytes ? bytes : mapping->m_size - offset;
    void* view = ::mmap(nullptr, length, PROT_READ | (write ? PROT_WRITE : 0), MAP_SHARED, mapping->m_fd,
                        off_t(offset));
    if (view == MAP_FAILED) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    Views()[view] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    auto found = Views().find(view);
    // Only the exact address that MapViewOfFile returned is found; a pointer into the middle of a
    // view is refused.
    if (found == Views().end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::munmap(const_cast<void*>(found->first), found->second);
    Views().erase(found);
    return TRUE;
}
