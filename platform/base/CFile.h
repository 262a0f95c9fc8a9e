#pragma once
// The class library's files on POSIX descriptors. Paths are CP932; "\" is a separator; every
// component is resolved ignoring ASCII case (an existing entry wins), so the program's spelling of
// its file names works on a case-sensitive file system.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Exceptions.h"
#include <vector>

constexpr int _MAX_PATH = 260;

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    LONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[_MAX_PATH] = {};
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or raises CFileException.
    CFile(const char* path, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);
    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return DWORD(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD newLength);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void LockRange(DWORD position, DWORD count);
    virtual void UnlockRange(DWORD position, DWORD count);
    virtual void Flush();
    virtual void Close();
    // Closes without raising.
    virtual void Abort();
    BOOL GetStatus(CFileStatus& status) const;
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    static BOOL GetStatus(const char* path, CFileStatus& status);
    // Raise CFileException on failure.
    static void Rename(const char* oldPath, const char* newPath);
    static void Remove(const char* path);

    int m_hFile = hFileNull;

protected:
    CString m_strFileName;
    UINT m_openFlags = 0;
};

// A stream file with line reading and writing. Text mode writes "\n" as CR LF, reads CR LF as "\n"
// (a lone CR is kept) and stops at ^Z; positions are raw byte offsets in either mode.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(const char* path, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr) override;
    // fgets: at most max - 1 bytes, the "\n" included; nullptr at the end of the file.
    virtual char* ReadString(char* buffer, UINT max);
    // The next line without its "\n"; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    virtual void WriteString(const char* text);

    DWORD GetPosition() const override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    void SetLength(DWORD newLength) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    BOOL IsText() const { return (m_openFlags & typeBinary) == 0; }
    int GetByte(); // -1 at the end (or at ^Z in text mode)
    void DropReadBuffer();
    void FlushWriteBuffer();

    std::vector<BYTE> m_readBuf;
    size_t m_readPos = 0;
    std::vector<BYTE> m_writeBuf;
    bool m_atEof = false;
};

// Win32 file operations (CP932 paths, resolved like CFile's).
BOOL DeleteFile(const char* path);
BOOL MoveFile(const char* oldPath, const char* newPath);
// With MOVEFILE_REPLACE_EXISTING an existing file at newPath is replaced in one step; with
// MOVEFILE_WRITE_THROUGH the call returns once the move is on the disk (the folder is synced).
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;
BOOL MoveFileEx(const char* oldPath, const char* newPath, DWORD flags);
// The folder that holds path, synced to disk: what makes a rename or a new entry in it last.
BOOL FlushFolderBuffers(const char* path);
// A second name for an existing file (the same data, not a copy).
BOOL CreateHardLink(const char* fileName, const char* existingFileName, void* securityAttributes = nullptr);
BOOL CopyFile(const char* source, const char* target, BOOL failIfExists);
BOOL CreateDirectory(const char* path, void* securityAttributes = nullptr);
BOOL RemoveDirectory(const char* path);
DWORD GetFileAttributes(const char* path); // 0xFFFFFFFF when absent
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
BOOL SetCurrentDirectory(const char* path);
DWORD GetCurrentDirectory(DWORD bufferLength, char* buffer);
CString GetCurrentDirectoryString();
// errno of the last failed call above, as GetLastError would give the Win32 code.
DWORD GetLastError();
void SetLastError(DWORD error);
// The Win32 codes that GetLastError gives; any other errno comes back as errno + 0x20000000.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
