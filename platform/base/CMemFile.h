#pragma once
// The class library's memory file: a CFile over a buffer in memory that grows as it is written,
// or over the caller's bytes, which it reads and overwrites in place but never grows past.
#include "platform/base/CFile.h"
#include <vector>

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // growBytes is the class library's allocation step; the buffer here grows geometrically.
    explicit CMemFile(UINT growBytes = 1024);
    // Over the caller's bytes, which must outlive the file. With growBytes 0 the file holds all of
    // them; otherwise it starts empty (the bytes are room to write into). Either way, writing past
    // bufferSize raises CMemoryException.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // A memory file has no name to open.
    BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr) override;
    DWORD GetPosition() const override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    void SetLength(DWORD newLength) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    // Locking means nothing in memory: CNotSupportedException, as in the class library.
    void LockRange(DWORD position, DWORD count) override;
    void UnlockRange(DWORD position, DWORD count) override;
    void Flush() override;
    // Drops the contents (the caller's bytes stay as they are).
    void Close() override;
    void Abort() override;

private:
    BYTE* Data();
    void GrowTo(size_t length);

    std::vector<BYTE> m_owned; // the growable buffer, at least m_nFileSize bytes
    BYTE* m_pAttached = nullptr;
    size_t m_nAttachedSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
};
