/*
 * Shows one small text file in a read-only edit control, with the date of its last write beside
 * it. OnInitDialog loads the file after the base class has bound the controls through
 * DoDataExchange, so the date and text controls exist by then. The edit's selection is shared
 * state: it is saved when the edit loses focus and put back when it gains focus or when the dialog
 * is first shown.
 */
#include "browser/TextFileDlg.h"

#include "core/ShareFile.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"

#include <vector>

// clang-format off
BEGIN_MESSAGE_MAP(CTextFileDlg, CQvxDialog)
    ON_WM_WINDOWPOSCHANGED()
    ON_EN_SETFOCUS(IDC_TEXTFILE_EDIT, OnTextSetFocus)
    ON_EN_KILLFOCUS(IDC_TEXTFILE_EDIT, OnTextKillFocus)
END_MESSAGE_MAP()
// clang-format on

CTextFileDlg::CTextFileDlg(UINT titleId, const char* path, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_nTitleId(titleId), m_strPath(path)
{
}

void CTextFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXTFILE_DATE, m_Date);
    DDX_Control(pDX, IDC_TEXTFILE_EDIT, m_Text);
}

BOOL CTextFileDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    m_Text.SetReadOnly(TRUE);
    CString title;
    if (title.LoadString(m_nTitleId))
        SetWindowText(title);
    LoadFile();
    // A dialog selects the whole text of an edit that receives the initial focus. The range 0 to
    // 0, applied at the first show, leaves the caret at the top instead.
    m_nSelStart = m_nSelEnd = 0;
    m_bFirstShow = TRUE;
    return TRUE;
}

void CTextFileDlg::LoadFile()
{
    CTextFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::typeBinary))
        return;
    const DWORD length = file.GetLength();
    if (length > kMaxBytes) {
        // Closed before the message, so that the file is not held open while the box waits for an
        // answer.
        file.Close();
        AfxMessageBox(IDS_10371);
        return;
    }
    // Read by the length found, never past it: the file may grow while it is open.
    std::vector<char> bytes(length + 1, '\0');
    // An empty file skips the read and yields an empty text, yet still gets its date.
    const UINT read = length ? file.Read(bytes.data(), UINT(length)) : 0;
    CFileStatus status;
    const BOOL dated = file.GetStatus(status);
    file.Close();
    m_Text.SetWindowText(CString(bytes.data(), int(read)));
    if (dated) {
        CString date;
        date.Format("%d年%d月%d日現在", status.m_mtime.GetYear(), status.m_mtime.GetMonth(),
                    status.m_mtime.GetDay());
        m_Date.SetWindowText(date);
    }
}

void CTextFileDlg::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CQvxDialog::OnWindowPosChanged(lpwndpos);
    if (!(lpwndpos->flags & SWP_SHOWWINDOW) || !m_bFirstShow)
        return;
    m_Text.SetSel(m_nSelStart, m_nSelEnd);
    m_Text.SendMessage(EM_SCROLLCARET);
    m_bFirstShow = FALSE;
}

void CTextFileDlg::OnTextKillFocus()
{
    m_Text.GetSel(m_nSelStart, m_nSelEnd);
}

void CTextFileDlg::OnTextSetFocus()
{
    m_Text.SetSel(m_nSelStart, m_nSelEnd);
    m_Text.SendMessage(EM_SCROLLCARET);
}
