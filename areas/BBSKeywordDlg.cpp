/*
 * Edits the key held in a to-do item's m_strParam[1], offering the board's saved keys in a combo
 * box. The caller sets m_pItem before the dialog opens; without it no keys are loaded and OK
 * stores nothing. The item changes only once OK has passed its checks.
 */
#include "areas/BBSKeywordDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "platform/base/MessageBox.h"
#include "store/AreaFolder.h"

namespace {

constexpr int kKeyCombo = 1171;
constexpr int kLineLimit = 32000;

} // namespace

CBBSKeywordDlg::CBBSKeywordDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CBBSKeywordDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKeyCombo, m_KeyCombo);
}

BOOL CBBSKeywordDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (!m_pItem)
        return result;
    // The list must be filled before the search below; a key that is not in it is shown as typed
    // text.
    LoadKeys();
    const CString& key = m_pItem->m_strParam[1];
    const int at = key.IsEmpty() ? -1 : m_KeyCombo.FindStringExact(-1, key);
    if (at >= 0)
        m_KeyCombo.SetCurSel(at);
    else
        m_KeyCombo.SetWindowText(key);
    return result;
}

// The board's saved keys, <area>\<board>.KWD, one a line; a name that cannot be a file offers none.
void CBBSKeywordDlg::LoadKeys()
{
    CString path, message;
    if (!MakeAreaFilePath(m_pItem->m_strArea, m_pItem->m_strSubArea + ".KWD", path, message))
        return;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    CString line;
    while (file.ReadLine(line, kLineLimit)) {
        // The last line of the file may have no newline, so it is removed only where present.
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
            line.Delete(line.GetLength() - 1);
        if (!line.IsEmpty())
            m_KeyCombo.AddString(line);
    }
    file.Close();
}

void CBBSKeywordDlg::OnOK()
{
    CString key;
    m_KeyCombo.GetWindowText(key);
    // Yes returns to the combo box; another answer accepts the empty key.
    if (key.IsEmpty() && AfxMessageBox(IDS_10372, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_KeyCombo.SetFocus();
        return;
    }
    if (key.GetLength() > kMaxKeyLength) {
        AfxMessageBox(IDS_10102);
        m_KeyCombo.SetFocus();
        return;
    }
    if (m_pItem)
        m_pItem->m_strParam[1] = key;
    CQvxDialog::OnOK();
}
