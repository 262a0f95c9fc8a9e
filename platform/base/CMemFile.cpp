/*
 * Keeps a file's contents in memory, either in a buffer the caller attached or in a vector that
 * grows on demand. Reads, writes and length changes reach the bytes through Data(), and anything
 * that extends the file calls GrowTo first. The file length is tracked apart from the storage
 * size, so storage may hold bytes past the end.
 */
#include "platform/base/CMemFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

// Positions and lengths are DWORDs in the interface.
constexpr size_t kMaxLength = std::numeric_limits<DWORD>::max();

} // namespace

CMemFile::CMemFile(UINT) {}

// With growBytes 0 the buffer's bytes count as contents; otherwise the file starts empty with
// bufferSize as its capacity.
CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes)
    : m_pAttached(buffer), m_nAttachedSize(buffer ? bufferSize : 0),
      m_nFileSize(growBytes == 0 && buffer ? bufferSize : 0)
{
}

CMemFile::~CMemFile() = default;

BOOL CMemFile::Open(const char*, UINT, CFileException* error)
{
    if (error)
        *error = CFileException(CFileException::generic);
    return FALSE;
}

BYTE* CMemFile::Data()
{
    return m_pAttached ? m_pAttached : m_owned.data();
}

void CMemFile::GrowTo(size_t length)
{
    if (length > kMaxLength)
        AfxThrowMemoryException();
    // An attached buffer is never reallocated, so its size is a hard limit.
    if (m_pAttached) {
        if (length > m_nAttachedSize)
            AfxThrowMemoryException();
        return;
    }
    if (length <= m_owned.size())
        return;
    try {
        // resize zero-fills, so a write beyond the end leaves zeros in the gap
        m_owned.resize(length);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

DWORD CMemFile::GetPosition() const
{
    return DWORD(m_nPosition);
}

LONG CMemFile::Seek(LONG offset, UINT from)
{
    long long base = 0;
    if (from == current)
        base = (long long)m_nPosition;
    else if (from == end)
        base = (long long)m_nFileSize;
    else if (from != begin)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    const long long position = base + offset;
    // A position past the end is accepted; Read then returns 0 and Write fills the gap.
    if (position < 0 || position > (long long)std::numeric_limits<LONG>::max())
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = size_t(position);
    return LONG(position);
}

DWORD CMemFile::GetLength() const
{
    return DWORD(m_nFileSize);
}

void CMemFile::SetLength(DWORD newLength)
{
    if (newLength > m_nFileSize) {
        GrowTo(newLength);
        // Shrinking leaves old bytes in storage, so regrowth must clear them; GrowTo's zero-fill
        // covers only newly added elements.
        std::memset(Data() + m_nFileSize, 0, newLength - m_nFileSize);
    }
    m_nFileSize = newLength;
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_nPosition >= m_nFileSize || count == 0)
        return 0;
    const size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, Data() + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const size_t endPos = m_nPosition + count;
    if (endPos > m_nFileSize) {
        // May throw, but before length or position change. With length 4, position 10 and count 3,
        // it needs 13 bytes, and bytes 4 to 9 are zeroed below.
        GrowTo(endPos);
        if (m_nPosition > m_nFileSize) // a write past the end leaves zeros in the gap
            std::memset(Data() + m_nFileSize, 0, m_nPosition - m_nFileSize);
    }
    std::memcpy(Data() + m_nPosition, buffer, count);
    m_nPosition = endPos;
    m_nFileSize = std::max(m_nFileSize, endPos);
}

void CMemFile::LockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CMemFile::UnlockRange(DWORD, DWORD)
{
    AfxThrowNotSupportedException();
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    // Swapping releases the memory, which clear() would keep as capacity. An attached buffer is
    // only forgotten, not freed.
    std::vector<BYTE>().swap(m_owned);
    m_pAttached = nullptr;
    m_nAttachedSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    Close();
}
