/*
 * Collects writes in m_pBuffer and passes them to CShareFile once the next one would not fit, or
 * before another operation needs the file. Open creates the buffer, Close writes it out and
 * releases it, and Abort drops what is waiting. Without a buffer Write goes straight through.
 */
#include "core/BufferedFile.h"
#include <cstring>

CBufferedFile::~CBufferedFile()
{
    if (m_nFill > 0 && IsOpen()) {
        // A destructor cannot raise: a caller that must know whether the last bytes reached the
        // disk closes the file itself.
        try {
            FlushWriteBuffer();
        } catch (CFileException&) {
        }
    }
}

BOOL CBufferedFile::Open(const char* path, UINT mode, UINT bufferSize, CFileException* error)
{
    FreeBuffer();
    // The low two bits hold the access mode; a file opened only for reading gets no buffer.
    const UINT access = mode & 0x3;
    if (bufferSize != 0 && (access == modeWrite || access == modeReadWrite)) {
        m_pBuffer = std::make_unique<BYTE[]>(bufferSize);
        m_nCapacity = LONG(bufferSize);
    }
    if (!CShareFile::Open(path, mode, error)) {
        FreeBuffer();
        return FALSE;
    }
    return TRUE;
}

void CBufferedFile::FlushWriteBuffer()
{
    if (m_nFill <= 0)
        return;
    const UINT count = UINT(m_nFill);
    // Emptied before the write, so a failing disk raises once and not again at close.
    m_nFill = 0;
    CShareFile::Write(m_pBuffer.get(), count);
}

void CBufferedFile::Write(const void* data, UINT count)
{
    if (!m_pBuffer) {
        CShareFile::Write(data, count);
        return;
    }
    // With a capacity of 4096 and 4000 bytes waiting, a write of 100 flushes and then starts the
    // buffer afresh. One of 5000 goes directly to the file, but after the flush, so the bytes keep
    // their order. The sum is 64-bit so that a large count cannot wrap.
    if (LONGLONG(m_nFill) + count > m_nCapacity)
        FlushWriteBuffer();
    if (LONGLONG(count) > m_nCapacity) {
        CShareFile::Write(data, count);
        return;
    }
    std::memcpy(m_pBuffer.get() + m_nFill, data, count);
    m_nFill += LONG(count);
}

UINT CBufferedFile::Read(void* data, UINT count)
{
    // This also moves the file position past the waiting bytes, where the read has to start.
    FlushWriteBuffer();
    return CShareFile::Read(data, count);
}

LONG CBufferedFile::Seek(LONG offset, UINT from)
{
    FlushWriteBuffer();
    return CShareFile::Seek(offset, from);
}

DWORD CBufferedFile::GetLength() const
{
    FlushBeforeQuery();
    return CShareFile::GetLength();
}

void CBufferedFile::SetLength(DWORD newLength)
{
    FlushWriteBuffer();
    CShareFile::SetLength(newLength);
}

DWORD CBufferedFile::GetPosition() const
{
    FlushBeforeQuery();
    return CShareFile::GetPosition();
}

BOOL CBufferedFile::GetStatus(CFileStatus& status) const
{
    FlushBeforeQuery();
    return CShareFile::GetStatus(status);
}

void CBufferedFile::LockRange(DWORD position, DWORD count)
{
    FlushWriteBuffer();
    CShareFile::LockRange(position, count);
}

void CBufferedFile::UnlockRange(DWORD position, DWORD count)
{
    FlushWriteBuffer();
    CShareFile::UnlockRange(position, count);
}

void CBufferedFile::Flush()
{
    FlushWriteBuffer();
    CShareFile::Flush();
}

void CBufferedFile::Close()
{
    // If this raises, the file stays open; the count is already zero, so a second Close writes
    // nothing more.
    FlushWriteBuffer();
    FreeBuffer();
    CShareFile::Close();
}

void CBufferedFile::Abort()
{
    FreeBuffer();
    CShareFile::Abort();
}

void CBufferedFile::FreeBuffer()
{
    m_pBuffer.reset();
    m_nFill = 0;
    m_nCapacity = 0;
}
