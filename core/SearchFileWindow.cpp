#include "core/SearchFileWindow.h"

#include <algorithm>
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
    m_nZeroFree = -1;
    m_pAnchorsOf = nullptr;
}

bool CSearchFileWindow::IsZeroFree()
{
    if (m_nZeroFree < 0)
        m_nZeroFree = std::memchr(m_buffer.data(), 0, m_dwLength) ? 0 : 1;
    return m_nZeroFree != 0;
}

bool CSearchFileWindow::HoldsAnchor(const CSearchPattern& pattern, DWORD offset, DWORD length)
{
    const DWORD anchor = DWORD(pattern.GetAnchorLength());
    if (m_pAnchorsOf != &pattern) {
        m_anchors.clear();
        const BYTE* const begin = m_buffer.data();
        const BYTE* const end = begin + m_dwLength;
        for (const BYTE* p = pattern.FindAnchor(begin, end); p != end; p = pattern.FindAnchor(p + 1, end))
            m_anchors.push_back(DWORD(p - begin));
        m_pAnchorsOf = &pattern;
    }
    const auto found = std::lower_bound(m_anchors.begin(), m_anchors.end(), offset);
    return found != m_anchors.end() && *found - offset + anchor <= length;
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
    // Without the anchor no search can match, whatever bytes the text holds; the few texts that hold
    // it are looked at alone for a zero byte, where every text needs the window's look.
    const bool anchored = pattern.GetAnchorLength() > 0;
    if (anchored && !HoldsAnchor(pattern, start - m_dwStart, length))
        return FALSE;
    if ((anchored || !IsZeroFree()) && std::memchr(text, 0, length))
        return pattern.SearchFileRange(m_pFile, start, length);
    const BYTE kept = text[length];
    text[length] = 0;
    const BOOL found = pattern.Match(reinterpret_cast<const char*>(text), length);
    text[length] = kept;
    return found;
}
