// CFile and CStdioFile on POSIX descriptors, and the Win32 file functions, all with paths resolved
// by ResolvePath. POSIX has no share modes, which is what deny-none asks for, so share bits are accepted
// and have no effect.
#include "platform/base/CFile.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include "platform/base/PathResolve.h"
#include "platform/base/SafeSave.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

thread_local DWORD t_lastError = 0;

constexpr size_t kStreamBufferSize = 8192;

// Sets the last error for a failed call and gives FALSE, so each function ends in one line.
BOOL Fail(int error, const std::string& systemPath = std::string())
{
    SetLastError(Win32ErrorFromErrno(error, systemPath));
    return FALSE;
}

// A folder opened as a file is refused as Win32 refuses it: access denied.
int CauseOf(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return CFileException::diskFull;
    if (error == EISDIR)
        return CFileException::accessDenied;
    return CFileException::OsErrorToException(error);
}

[[noreturn]] void ThrowOsError(int error, const CString& fileName)
{
    AfxThrowFileException(CauseOf(error), error, fileName);
}

// 0 when every byte went out, else the errno; a write that makes no progress means a full disk.
int WriteAll(int fd, const BYTE* data, size_t count)
{
    if (int fault = CFileFaults::WriteFault())
        return fault;
    while (count > 0) {
        ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        count -= size_t(n);
    }
    return 0;
}

// Bytes read, fewer than count only at the end; -1 with errno on failure.
ssize_t ReadAll(int fd, BYTE* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, data + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

void FillStatus(CFileStatus& status, const FileStat& st)
{
    status.m_ctime = CTime(std::int64_t(st.created.tv_sec));
    status.m_atime = CTime(std::int64_t(st.accessed.tv_sec));
    status.m_mtime = CTime(std::int64_t(st.modified.tv_sec));
    status.m_size = LONG(st.size);
    status.m_attribute = BYTE((st.isDirectory ? CFile::directory : 0) | (st.readOnly ? CFile::readOnly : 0));
}

// Copies a CP932 name into a fixed buffer; false when it does not fit.
bool CopyFullName(char (&target)[_MAX_PATH], const std::string& name)
{
    if (name.size() >= sizeof(target)) {
        target[0] = '\0';
        return false;
    }
    std::memcpy(target, name.c_str(), name.size() + 1);
    return true;
}

int RemoveEntry(const char* path)
{
    std::string systemPath = ResolvePath(path ? path : "");
    return ::unlink(systemPath.c_str()) == 0 ? 0 : errno;
}

// As Win32's MoveFile: the target must not exist. A name that differs from the old one only in
// case resolves to the same entry; that rename changes the spelling on disk.
int MoveEntry(const char* oldPath, const char* newPath, std::string& failedPath)
{
    oldPath = oldPath ? oldPath : "";
    newPath = newPath ? newPath : "";
    const std::string from = ResolvePath(oldPath);
    std::string to = ResolvePath(newPath);
    failedPath = from;
    if (int fault = CFileFaults::RenameFault())
        return fault;
    if (from == to) {
        while (to.size() > 1 && to.back() == '/')
            to.pop_back();
        std::string spelling = Cp932ToUtf8(std::string(PathFileName(NormalizeSeparators(newPath))));
        size_t slash = to.rfind('/');
        std::string renamed = slash == std::string::npos ? spelling : to.substr(0, slash + 1) + spelling;
        if (spelling.empty() || renamed == to)
            return ::access(from.c_str(), F_OK) == 0 ? 0 : errno;
        to = renamed;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

// ---- CFile

CFile::CFile(const char* path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (IsOpen())
        ::close(m_hFile);
}

BOOL CFile::Open(const char* pathText, UINT openFlags, CFileException* error)
{
    const std::string path(pathText ? pathText : ""); // may point into this file's own name
    if (IsOpen())
        Abort();
    m_openFlags = openFlags;
    int flags = O_CLOEXEC;
    int failure = 0;
    switch (openFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        failure = EINVAL;
    }
    if (openFlags & modeCreate)
        flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);
    const std::string systemPath = ResolvePath(path);
    int fd = -1;
    if (failure == 0) {
        do
            fd = ::open(systemPath.c_str(), flags, 0666);
        while (fd < 0 && errno == EINTR);
        failure = fd < 0 ? errno : 0;
    }
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd); // a folder opens for reading on POSIX; as a file it is refused
        fd = -1;
        failure = EISDIR;
    }
    if (fd < 0) {
        Fail(failure, systemPath);
        if (error) {
            error->m_cause = CauseOf(failure);
            error->m_lOsError = failure;
            error->m_strFileName = path.c_str();
        }
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = CString(FullPath(path));
    return TRUE;
}

CString CFile::GetFileName() const
{
    return CString(PathFileName(m_strFileName.str()));
}

DWORD CFile::GetPosition() const
{
    off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    if (position < 0)
        ThrowOsError(errno, m_strFileName);
    return DWORD(position);
}

LONG CFile::Seek(LONG offset, UINT from)
{
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    off_t position = whence < 0 ? -1 : ::lseek(m_hFile, offset, whence);
    if (position < 0)
        ThrowOsError(whence < 0 ? EINVAL : errno, m_strFileName);
    return LONG(position);
}

DWORD CFile::GetLength() const
{
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno, m_strFileName);
    return DWORD(st.st_size);
}

// As the class library does it: the position moves to the new end, then the file is cut there.
void CFile::SetLength(DWORD newLength)
{
    if (::lseek(m_hFile, off_t(newLength), SEEK_SET) < 0)
        ThrowOsError(errno, m_strFileName);
    int rc;
    do
        rc = ::ftruncate(m_hFile, off_t(newLength));
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        ThrowOsError(errno, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    ssize_t n = ReadAll(m_hFile, static_cast<BYTE*>(buffer), count);
    if (n < 0)
        ThrowOsError(errno, m_strFileName);
    return UINT(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (int error = WriteAll(m_hFile, static_cast<const BYTE*>(buffer), count))
        ThrowOsError(error, m_strFileName);
}

// Open-file-description locks conflict between two descriptors of one process too, as Win32's
// byte-range locks do.
void CFile::LockRange(DWORD position, DWORD count)
{
    if (count == 0)
        return;
    struct flock lock = {};
    lock.l_type = (m_openFlags & 3) == modeRead ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(position);
    lock.l_len = off_t(count);
    if (::fcntl(m_hFile, F_OFD_SETLK, &lock) != 0) {
        int error = errno;
        if (error == EAGAIN || error == EACCES)
            AfxThrowFileException(CFileException::lockViolation, error, m_strFileName);
        ThrowOsError(error, m_strFileName);
    }
}

void CFile::UnlockRange(DWORD position, DWORD count)
{
    if (count == 0)
        return;
    struct flock lock = {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(position);
    lock.l_len = off_t(count);
    if (::fcntl(m_hFile, F_OFD_SETLK, &lock) != 0)
        ThrowOsError(errno, m_strFileName);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (int fault = CFileFaults::FlushFault())
        ThrowOsError(fault, m_strFileName);
    // Devices and pipes cannot be synced; there is nothing to write for them either.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno, m_strFileName);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    int fd = m_hFile;
    CString name = m_strFileName;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    // Linux releases the descriptor even when close reports EINTR: never retry.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno, name);
}

void CFile::Abort()
{
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_strFileName.Empty();
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    FileStat st;
    if (!IsOpen() || !StatDescriptor(m_hFile, st))
        return FALSE;
    FillStatus(status, st);
    // The open path is absolute already; a name too long for the record is cut at a whole character.
    const std::string& name = m_strFileName.str();
    size_t length = 0;
    while (length < name.size()) {
        size_t step = size_t(MbcsCharLength(name.c_str() + length, int(name.size() - length)));
        if (length + step >= sizeof(status.m_szFullName))
            break;
        length += step;
    }
    std::memcpy(status.m_szFullName, name.data(), length);
    status.m_szFullName[length] = '\0';
    return TRUE;
}

BOOL CFile::GetStatus(const char* path, CFileStatus& status)
{
    path = path ? path : "";
    if (!CopyFullName(status.m_szFullName, FullPath(path)))
        return Fail(ENAMETOOLONG);
    const std::string systemPath = ResolvePath(path);
    FileStat st;
    if (!StatSystemPath(systemPath, st))
        return Fail(errno, systemPath);
    FillStatus(status, st);
    return TRUE;
}

void CFile::Rename(const char* oldPath, const char* newPath)
{
    std::string failedPath;
    if (int error = MoveEntry(oldPath, newPath, failedPath)) {
        Fail(error, failedPath);
        ThrowOsError(error, oldPath);
    }
}

void CFile::Remove(const char* path)
{
    if (int error = RemoveEntry(path)) {
        Fail(error, ResolvePath(path ? path : ""));
        ThrowOsError(error, path);
    }
}

// ---- CStdioFile

CStdioFile::CStdioFile(const char* path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Pending bytes are written, as closing a stream writes them; a failure here has no one to go to.
CStdioFile::~CStdioFile()
{
    Abort();
}

BOOL CStdioFile::Open(const char* path, UINT openFlags, CFileException* error)
{
    const std::string name(path ? path : ""); // may point into this file's own name
    if (IsOpen())
        Abort();
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    m_atEof = false;
    return CFile::Open(name.c_str(), openFlags, error);
}

// The read buffer holds the bytes before the descriptor's position that are not consumed yet; the
// write buffer the bytes that belong at the descriptor's position. Only one is ever non-empty.
int CStdioFile::GetByte()
{
    if (m_readPos == m_readBuf.size()) {
        if (m_atEof)
            return -1;
        FlushWriteBuffer();
        m_readBuf.resize(kStreamBufferSize);
        m_readPos = 0;
        ssize_t n;
        do
            n = ::read(m_hFile, m_readBuf.data(), m_readBuf.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            int error = errno;
            m_readBuf.clear();
            ThrowOsError(error, m_strFileName);
        }
        m_readBuf.resize(size_t(n));
        if (n == 0) {
            m_atEof = true;
            return -1;
        }
    }
    BYTE c = m_readBuf[m_readPos];
    if (c == 0x1A && IsText())
        return -1; // ^Z ends a text file; reading stays in front of it
    ++m_readPos;
    return c;
}

void CStdioFile::DropReadBuffer()
{
    size_t unread = m_readBuf.size() - m_readPos;
    m_readBuf.clear();
    m_readPos = 0;
    if (unread > 0 && ::lseek(m_hFile, -off_t(unread), SEEK_CUR) < 0)
        ThrowOsError(errno, m_strFileName);
}

// The pending bytes are gone after a failed write, as with a stream: the exception reports the loss.
void CStdioFile::FlushWriteBuffer()
{
    if (m_writeBuf.empty())
        return;
    int error = WriteAll(m_hFile, m_writeBuf.data(), m_writeBuf.size());
    m_writeBuf.clear();
    if (error)
        ThrowOsError(error, m_strFileName);
}

char* CStdioFile::ReadString(char* buffer, UINT max)
{
    if (!buffer || max == 0)
        return nullptr;
    UINT length = 0;
    while (length + 1 < max) {
        int c = GetByte();
        if (c < 0)
            break;
        if (c == '\r' && IsText()) {
            int next = GetByte();
            if (next == '\n')
                c = '\n';
            else if (next >= 0)
                --m_readPos; // a lone CR stays in the text
        }
        buffer[length++] = char(c);
        if (c == '\n')
            break;
    }
    buffer[length] = '\0';
    return (length == 0 && max > 1) ? nullptr : buffer;
}

// A last line without "\n" still counts as a line, however long it is.
BOOL CStdioFile::ReadString(CString& line)
{
    std::string text;
    bool any = false;
    for (;;) {
        int c = GetByte();
        if (c < 0)
            break;
        any = true;
        if (c == '\r' && IsText()) {
            int next = GetByte();
            if (next == '\n')
                break;
            if (next >= 0)
                --m_readPos;
        }
        if (c == '\n')
            break;
        text += char(c);
    }
    line = CString(std::move(text));
    return any;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        Write(text, UINT(std::strlen(text)));
}

DWORD CStdioFile::GetPosition() const
{
    DWORD position = CFile::GetPosition();
    return DWORD(position + m_writeBuf.size() - (m_readBuf.size() - m_readPos));
}

LONG CStdioFile::Seek(LONG offset, UINT from)
{
    FlushWriteBuffer();
    if (from != end && from != begin && from != current)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_atEof = false;
    if (from != end) {
        off_t filePos = ::lseek(m_hFile, 0, SEEK_CUR);
        if (filePos < 0)
            AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
        off_t bufferStart = filePos - off_t(m_readBuf.size());
        off_t target = from == begin ? off_t(offset) : bufferStart + off_t(m_readPos) + offset;
        if (target < 0)
            AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
        // Going back a little, as a reader of long lines does, stays within the buffer.
        if (target >= bufferStart && target <= filePos) {
            m_readPos = size_t(target - bufferStart);
            return LONG(target);
        }
        m_readBuf.clear();
        m_readPos = 0;
        if (::lseek(m_hFile, target, SEEK_SET) < 0)
            AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
        return LONG(target);
    }
    m_readBuf.clear();
    m_readPos = 0;
    off_t position = ::lseek(m_hFile, offset, SEEK_END);
    if (position < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return LONG(position);
}

// Bytes waiting to be written may lie beyond the end the system knows.
DWORD CStdioFile::GetLength() const
{
    DWORD length = CFile::GetLength();
    if (!m_writeBuf.empty())
        length = std::max<DWORD>(length, DWORD(CFile::GetPosition() + m_writeBuf.size()));
    return length;
}

void CStdioFile::SetLength(DWORD newLength)
{
    FlushWriteBuffer();
    m_readBuf.clear();
    m_readPos = 0;
    m_atEof = false;
    CFile::SetLength(newLength);
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    if (IsText()) {
        while (done < count) {
            int c = GetByte();
            if (c < 0)
                break;
            if (c == '\r') {
                int next = GetByte();
                if (next == '\n')
                    c = '\n';
                else if (next >= 0)
                    --m_readPos;
            }
            out[done++] = BYTE(c);
        }
        return done;
    }
    while (done < count) {
        size_t buffered = m_readBuf.size() - m_readPos;
        if (buffered > 0) {
            size_t n = std::min<size_t>(buffered, count - done);
            std::memcpy(out + done, m_readBuf.data() + m_readPos, n);
            m_readPos += n;
            done += UINT(n);
        } else if (m_atEof) {
            break;
        } else if (count - done >= kStreamBufferSize) {
            // Large reads skip the buffer.
            FlushWriteBuffer();
            ssize_t n = ReadAll(m_hFile, out + done, count - done);
            if (n < 0)
                ThrowOsError(errno, m_strFileName);
            done += UINT(n);
            if (done < count)
                m_atEof = true;
        } else {
            int c = GetByte(); // refills the buffer
            if (c < 0)
                break;
            out[done++] = BYTE(c);
        }
    }
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    DropReadBuffer();
    m_atEof = false;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    if (IsText()) {
        for (UINT i = 0; i < count; ++i) {
            if (in[i] == '\n')
                m_writeBuf.push_back('\r');
            m_writeBuf.push_back(in[i]);
            if (m_writeBuf.size() >= kStreamBufferSize)
                FlushWriteBuffer();
        }
        return;
    }
    if (m_writeBuf.size() + count > kStreamBufferSize)
        FlushWriteBuffer();
    if (count >= kStreamBufferSize) {
        if (int error = WriteAll(m_hFile, in, count))
            ThrowOsError(error, m_strFileName);
        return;
    }
    m_writeBuf.insert(m_writeBuf.end(), in, in + count);
}

void CStdioFile::Flush()
{
    if (IsOpen())
        FlushWriteBuffer();
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    try {
        FlushWriteBuffer();
    } catch (CFileException&) {
        Abort(); // the descriptor goes either way
        throw;
    }
    m_readBuf.clear();
    m_readPos = 0;
    m_atEof = false;
    CFile::Close();
}

void CStdioFile::Abort()
{
    if (IsOpen() && !m_writeBuf.empty())
        WriteAll(m_hFile, m_writeBuf.data(), m_writeBuf.size());
    m_writeBuf.clear();
    m_readBuf.clear();
    m_readPos = 0;
    m_atEof = false;
    CFile::Abort();
}

// ---- Win32 file functions

BOOL DeleteFile(const char* path)
{
    int error = RemoveEntry(path);
    return error ? Fail(error, ResolvePath(path ? path : "")) : TRUE;
}

BOOL MoveFile(const char* oldPath, const char* newPath)
{
    std::string failedPath;
    int error = MoveEntry(oldPath, newPath, failedPath);
    return error ? Fail(error, failedPath) : TRUE;
}

BOOL MoveFileEx(const char* oldPath, const char* newPath, DWORD flags)
{
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
        if (!MoveFile(oldPath, newPath))
            return FALSE;
    } else {
        const std::string from = ResolvePath(oldPath ? oldPath : "");
        const std::string to = ResolvePath(newPath ? newPath : "");
        if (int fault = CFileFaults::RenameFault())
            return Fail(fault, from);
        if (::rename(from.c_str(), to.c_str()) != 0)
            return Fail(errno, from);
    }
    return (flags & MOVEFILE_WRITE_THROUGH) == 0 || FlushFolderBuffers(newPath);
}

// A rename reaches the disk only with the folder that holds the entry.
BOOL FlushFolderBuffers(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    const size_t slash = systemPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : systemPath.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, folder);
    int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    ::close(fd);
    return error ? Fail(error, folder) : TRUE;
}

BOOL CreateHardLink(const char* fileName, const char* existingFileName, void*)
{
    const std::string to = ResolvePath(fileName ? fileName : "");
    const std::string from = ResolvePath(existingFileName ? existingFileName : "");
    return ::link(from.c_str(), to.c_str()) == 0 ? TRUE : Fail(errno, from);
}

BOOL CopyFile(const char* source, const char* target, BOOL failIfExists)
{
    const std::string from = ResolvePath(source ? source : "");
    const std::string to = ResolvePath(target ? target : "");
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(errno, from);
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        int error = S_ISDIR(st.st_mode) ? EACCES : errno;
        ::close(in);
        return Fail(error, from);
    }
    // Truncating the target would destroy the source when both are one file.
    FileStat sourceStat, targetStat;
    if (StatDescriptor(in, sourceStat) && StatSystemPath(to, targetStat) &&
        sourceStat.device == targetStat.device && sourceStat.inode == targetStat.inode) {
        ::close(in);
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC),
                     st.st_mode & 0777);
    if (out < 0) {
        int error = errno;
        ::close(in);
        if (error == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        return Fail(error, to);
    }
    std::vector<BYTE> buffer(65536);
    int error = 0;
    for (;;) {
        ssize_t n = ReadAll(in, buffer.data(), buffer.size());
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if ((error = WriteAll(out, buffer.data(), size_t(n))) != 0)
            break;
    }
    // The copy keeps the source's time of last write, as Win32's does.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ::close(in);
    if (::close(out) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error ? Fail(error, to) : TRUE;
}

BOOL CreateDirectory(const char* path, void* /*securityAttributes*/)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    return ::mkdir(systemPath.c_str(), 0777) == 0 ? TRUE : Fail(errno, systemPath);
}

BOOL RemoveDirectory(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    return ::rmdir(systemPath.c_str()) == 0 ? TRUE : Fail(errno, systemPath);
}

DWORD GetFileAttributes(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    FileStat st;
    if (!StatSystemPath(systemPath, st)) {
        Fail(errno, systemPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = (st.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : 0) | (st.readOnly ? CFile::readOnly : 0);
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetCurrentDirectory(const char* path)
{
    const std::string systemPath = ResolvePath(path ? path : "");
    return ::chdir(systemPath.c_str()) == 0 ? TRUE : Fail(errno, systemPath);
}

// As Win32: the length without the terminator when it fits, else the size the buffer needs.
DWORD GetCurrentDirectory(DWORD bufferLength, char* buffer)
{
    CString cwd = GetCurrentDirectoryString();
    if (cwd.IsEmpty())
        return 0;
    DWORD length = DWORD(cwd.GetLength());
    if (!buffer || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, cwd.GetString(), length + 1);
    return length;
}

CString GetCurrentDirectoryString()
{
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        Fail(errno);
        return CString();
    }
    std::string cp932 = Utf8ToCp932(cwd);
    std::free(cwd);
    return CString(std::move(cp932));
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}
