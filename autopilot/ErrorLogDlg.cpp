/*
 * Shows the end of the error log in an edit control and deletes the file on request. OnInitDialog
 * loads the text and sets an empty selection at its end; the first showing of the window scrolls
 * there. After that the selection is saved when the control loses the focus and put back when it
 * regains it, so the reader's place survives a move between controls.
 */
#include "autopilot/ErrorLogDlg.h"

#include "app/QuilvexApp.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "platform/base/MessageBox.h"

#include <cstring>
#include <vector>

namespace {

const char kCutNote[] = "=== これより前はerrorlog.txtをテキストエディタで開いてお読みください。\r\n";

CString LogPath()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return MakePath(app ? app->m_strDataFolder : CString(), "ERRORLOG.TXT");
}

} // namespace

BEGIN_MESSAGE_MAP(CErrorLogDlg, CQvxDialog)
    ON_BN_CLICKED(IDC_ERRORLOG_CLEAR, OnClearLog)
    ON_EN_SETFOCUS(IDC_ERRORLOG_TEXT, OnTextSetFocus)
    ON_EN_KILLFOCUS(IDC_ERRORLOG_TEXT, OnTextKillFocus)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void CErrorLogDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ERRORLOG_TEXT, m_Text);
}

void CErrorLogDlg::LoadTail()
{
    m_strText.Empty();
    m_nLength = 0;
    CShareFile file;
    // Binary mode keeps offsets and sizes true byte counts and leaves the carriage returns in for
    // the edit control.
    if (!file.Open(LogPath(), CFile::modeRead | CFile::typeBinary))
        return;
    std::vector<char> bytes;
    BOOL cut = FALSE;
    try {
        const DWORD size = file.GetLength();
        cut = size > DWORD(kTailBytes);
        // A log of 40000 bytes is read from offset 9280, one of 30720 bytes or fewer from 0.
        const DWORD start = cut ? size - DWORD(kTailBytes) : 0;
        bytes.resize(size - start);
        file.Seek(LONG(start), CFile::begin);
        bytes.resize(file.Read(bytes.data(), UINT(bytes.size())));
    } catch (CFileException&) {
        return; // an unreadable log shows nothing
    }
    size_t from = 0;
    // The cut can fall inside a line, so the bytes up to and including the first line feed are
    // dropped.
    if (cut) {
        const void* feed = bytes.empty() ? nullptr : std::memchr(bytes.data(), '\n', bytes.size());
        if (!feed)
            return;
        from = size_t(static_cast<const char*>(feed) - bytes.data()) + 1;
        m_strText = kCutNote;
    }
    m_strText += CString(bytes.data() + from, int(bytes.size() - from));
    m_nLength = m_strText.GetLength();
}

BOOL CErrorLogDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    LoadTail();
    m_Text.SetWindowText(m_strText);
    m_nSelStart = m_nSelEnd = m_nLength;
    m_nFirstShow = 1;
    return TRUE;
}

void CErrorLogDlg::ShowSelection()
{
    m_Text.SetSel(m_nSelStart, m_nSelEnd);
    m_Text.SendMessage(EM_SCROLLCARET, 0, 0);
}

void CErrorLogDlg::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CQvxDialog::OnWindowPosChanged(lpwndpos);
    // Scrolling waits for the first showing; later showings leave the selection alone.
    if (m_nFirstShow == 1 && lpwndpos && (lpwndpos->flags & SWP_SHOWWINDOW)) {
        ShowSelection();
        m_nFirstShow = 0;
    }
}

void CErrorLogDlg::OnTextKillFocus()
{
    m_Text.GetSel(m_nSelStart, m_nSelEnd);
}

void CErrorLogDlg::OnTextSetFocus()
{
    // Tabbing into an edit control selects its whole text; the saved range replaces that.
    ShowSelection();
}

void CErrorLogDlg::OnClearLog()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->IsBusy()) {
        AfxMessageBox(IDS_10079, MB_OK);
        return;
    }
    if (AfxMessageBox(IDS_10267, MB_YESNO) != IDYES)
        return;
    try {
        DeleteFileWithRetry(LogPath());
    } catch (CException&) {
        // a delete that fails is offered again or cancelled; the dialog closes either way
    }
    m_Text.SetWindowText("");
    OnCancel();
}
