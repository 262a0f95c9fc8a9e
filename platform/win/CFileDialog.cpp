/*
 * Wraps the system's open and save dialogs in an object that owns the buffers they work on. The
 * constructor points m_ofn at members of the object, DoModal fills them, and the getters cut the
 * result apart by the offsets the dialog has stored. Because m_ofn holds addresses inside the
 * object, a plain copy would still refer to the buffers of the first one.
 */
#include "platform/win/CFileDialog.h"

#include "platform/base/Mbcs.h"
#include "platform/win/CWinThread.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
}

HWND CCommonDialog::OwnerForModal() const
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    return owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

// ---- CFileDialog ----

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : "")
{
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszDefExt)
        m_ofn.lpstrDefExt = m_strDefExt;
    if (lpszFileName) {
        // A longer name is cut to leave the last byte of the zeroed buffer as its terminator.
        const size_t count = std::min(std::strlen(lpszFileName), sizeof m_szFileName - 1);
        std::memcpy(m_szFileName, lpszFileName, count);
    }
    if (lpszFilter) {
        // Each "|" (never a DBCS trail byte) ends a description or a pattern list.
        const size_t length = std::strlen(lpszFilter);
        m_filter.assign(lpszFilter, lpszFilter + length);
        // The dialog reads strings up to an empty one: "Text|*.txt|" becomes "Text" and "*.txt",
        // each with its zero, and these extra zeros end the list even if the final "|" is missing.
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        for (size_t i = 0; i < length; i = size_t(_tcsinc(m_filter.data() + i) - m_filter.data()))
            if (m_filter[i] == '|')
                m_filter[i] = '\0';
        m_ofn.lpstrFilter = m_filter.data();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerForModal();
    const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const
{
    return m_ofn.nFileExtension == 0 ? CString() : CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    // For "dir/log.txt" nFileOffset is 4 and nFileExtension is 8; byte 7 is the dot, so the title
    // is the first 8 - 4 - 1 = 3 bytes, "log".
    if (m_ofn.nFileExtension > m_ofn.nFileOffset && m_ofn.lpstrFile[m_ofn.nFileExtension - 1] == '.')
        return name.Left(int(m_ofn.nFileExtension - m_ofn.nFileOffset - 1));
    if (m_ofn.nFileExtension == 0 && !name.IsEmpty() && name[name.GetLength() - 1] == '.')
        return name.Left(name.GetLength() - 1); // a name typed with a final dot
    return name;
}
