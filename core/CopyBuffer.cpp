/*
 * Moves bytes between open files through one heap block that later copies by the same object
 * reuse. The static file copy opens both ends, runs one such copy from offset 0, and turns a
 * CFileException or a short count into FALSE.
 */
#include "core/CopyBuffer.h"
#include "core/ShareFile.h"
#include <algorithm>

CCopyBuffer::CCopyBuffer(LONG size) : m_nSize(size) {}

CCopyBuffer::~CCopyBuffer() = default;

DWORD CCopyBuffer::Copy(CFile* target, CFile* source, DWORD offset, DWORD count)
{
    if (m_nSize <= 0)
        return 0;
    if (!m_pBuffer)
        m_pBuffer = std::make_unique<BYTE[]>(size_t(m_nSize));
    source->Seek(LONG(offset), CFile::begin);
    DWORD copied = 0;
    while (copied < count) {
        // The last piece is only what remains: 70000 bytes through a 32768-byte buffer go as
        // 32768, 32768 and 4464.
        const UINT piece = UINT(std::min<DWORD>(DWORD(m_nSize), count - copied));
        const UINT got = source->Read(m_pBuffer.get(), piece);
        if (got > 0)
            target->Write(m_pBuffer.get(), got);
        copied += got;
        // A short read means the source has ended; without this exit, reads of 0 bytes would
        // repeat forever.
        if (got < piece)
            break;
    }
    return copied;
}

BOOL CCopyBuffer::CopyFileBuffered(const char* source, const char* target)
{
    CShareFile from;
    if (!from.Open(source, CFile::modeRead))
        return FALSE;
    CShareFile to;
    if (!to.Open(target, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    CCopyBuffer buffer(kDefaultSize);
    try {
        to.SetLength(0);
        const DWORD length = from.GetLength();
        const DWORD copied = buffer.Copy(&to, &from, 0, length);
        to.Close();
        from.Close();
        return copied == length;
    } catch (CFileException&) {
        // A full disk or a failing read: the copy is incomplete, which the result says.
        to.Abort();
        from.Abort();
        return FALSE;
    }
}
