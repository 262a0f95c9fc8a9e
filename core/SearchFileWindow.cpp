#include "core/SearchFileWindow.h"

#include <cstring>

BOOL CSearchFileWindow::Holds(DWORD start, DWORD length) const
{
    return start >= m_dwStart && start - m_dwStart <= m_dwLength &&
           length <= m_dwLength - (start - m_dwStart);
}

void CSearchFileWindow::Load(DWORD start)
{
    m_buffer.resize(size_t(kWindowBytes) + 1);
    m_pFile->Seek(LONG(start), CFile::begin);
    m_dwStart = start;
    m_dwLength = m_pFile->Read(m_buffer.data(), kWindowBytes);
}

BOOL CSearchFileWindow::Search(CSearchPattern& pattern, DWORD start, DWORD length)
{
    if (length > kWindowBytes)
        return pattern.SearchFileRange(m_pFile, start, length);
    if (m_buffer.empty() || !Holds(start, length)) {
        Load(start);
        // A file shorter than its index says: what it holds of the text is searched.
        if (!Holds(start, length))
            length = m_dwLength;
        if (length == 0)
            return FALSE;
    }
    BYTE* text = m_buffer.data() + (start - m_dwStart);
    if (std::memchr(text, 0, length))
        return pattern.SearchFileRange(m_pFile, start, length);
    const BYTE kept = text[length];
    text[length] = 0;
    const BOOL found = pattern.Match(reinterpret_cast<const char*>(text));
    text[length] = kept;
    return found;
}
