/*
 * Wraps one Win32 find handle, which FindFirst opens, FindNext steps on, and the destructor or a
 * new FindFirst closes.
 */
#include "core/FileFinder.h"

CFileFinder::CFileFinder(const char* pattern) : m_strPattern(pattern) {}

CFileFinder::~CFileFinder()
{
    CloseSearch();
}

BOOL CFileFinder::FindFirst(CString& name)
{
    CloseSearch(); // a search started again must not leak the earlier handle
    name.Empty();
    HANDLE find = FindFirstFile(m_strPattern, &m_findData);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hFind = find;
    m_bOpen = TRUE;
    name = m_findData.cFileName;
    return TRUE;
}

BOOL CFileFinder::FindNext(CString& name)
{
    name.Empty();
    // Before a FindFirst, or after a failed one, m_bOpen is FALSE and no handle is used.
    if (!m_bOpen || !FindNextFile(m_hFind, &m_findData))
        return FALSE;
    name = m_findData.cFileName;
    return TRUE;
}

void CFileFinder::CloseSearch()
{
    if (m_bOpen)
        FindClose(m_hFind);
    // Resetting both members keeps a second call from closing the handle twice.
    m_hFind = INVALID_HANDLE_VALUE;
    m_bOpen = FALSE;
}
