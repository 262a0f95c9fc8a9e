#pragma once
// A share-open file that gathers small writes in a buffer of its own. Every other operation
// writes the waiting bytes first, so reads, seeks and lengths always see the whole file.
#include "core/ShareFile.h"
#include <memory>

class CBufferedFile : public CShareFile {
public:
    CBufferedFile() = default;
    ~CBufferedFile() override;

    using CShareFile::Open;
    // A non-zero bufferSize buffers the writes of a mode that writes.
    BOOL Open(const char* path, UINT mode, UINT bufferSize, CFileException* error = nullptr);
    // A failed write raises CFileException; the bytes that were waiting are lost with it.
    void FlushWriteBuffer();

    void Write(const void* data, UINT count) override;
    UINT Read(void* data, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    void SetLength(DWORD newLength) override;
    DWORD GetPosition() const override;
    using CShareFile::GetStatus;
    BOOL GetStatus(CFileStatus& status) const;
    void LockRange(DWORD position, DWORD count) override;
    void UnlockRange(DWORD position, DWORD count) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    // The buffer belongs to the file's contents, not its identity: const queries flush it too.
    void FlushBeforeQuery() const { const_cast<CBufferedFile*>(this)->FlushWriteBuffer(); }
    void FreeBuffer();

    std::unique_ptr<BYTE[]> m_pBuffer; // null when unbuffered
    LONG m_nFill = 0;
    LONG m_nCapacity = 0;
};
