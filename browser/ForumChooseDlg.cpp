/*
 * Offers the lines of a caller's list box in a combo box, upper-cases what is typed, and on OK
 * selects the matching line in that same list box. The list box is borrowed and must outlive the
 * dialog.
 */
#include "browser/ForumChooseDlg.h"

#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"

// clang-format off
BEGIN_MESSAGE_MAP(CForumChooseDlg, CQvxDialog)
    ON_CONTROL(CBN_DBLCLK, IDC_FORUMCHOOSE_COMBO, OnComboDblClk)
    ON_CONTROL(CBN_EDITUPDATE, IDC_FORUMCHOOSE_COMBO, OnComboEditUpdate)
END_MESSAGE_MAP()
// clang-format on

CForumChooseDlg::CForumChooseDlg(CListBox* pSourceList, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pSourceList(pSourceList)
{
}

void CForumChooseDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORUMCHOOSE_COMBO, m_Combo);
}

BOOL CForumChooseDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    if (m_pSourceList) {
        for (int i = 0; i < m_pSourceList->GetCount(); ++i) {
            CString line;
            m_pSourceList->GetText(i, line);
            m_Combo.AddString(line);
        }
        const int selected = m_pSourceList->GetCurSel();
        if (selected >= 0)
            m_Combo.SetCurSel(selected);
    }
    return TRUE;
}

CString CForumChooseDlg::UpperCaseSingleBytes(const char* text)
{
    CString result;
    for (const char* p = text; *p; ++p) {
        const BYTE c = BYTE(*p);
        // A trail byte can have the value of a letter a to z, so the pair is copied whole;
        // changing it would make another character.
        if (IsDBCSLeadByte(c) && p[1]) {
            result += *p++;
            result += *p;
        } else {
            result += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : *p;
        }
    }
    return result;
}

void CForumChooseDlg::OnComboEditUpdate()
{
    // Read before the text is replaced, which resets the caret. Upper-casing keeps the byte count,
    // so the old positions still fit.
    const DWORD selection = m_Combo.GetEditSel();
    CString text;
    m_Combo.GetWindowText(text);
    const CString upper = UpperCaseSingleBytes(text);
    if (upper != text) {
        m_Combo.SetWindowText(upper);
        m_Combo.SetEditSel(int(LOWORD(selection)), int(HIWORD(selection)));
    }
}

void CForumChooseDlg::OnComboDblClk()
{
    OnOK();
}

void CForumChooseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString text;
    m_Combo.GetWindowText(text);
    // The whole text must match a line, without regard to case. A null source list ends in the
    // same message as an unknown name.
    const int found = m_pSourceList ? m_pSourceList->FindStringExact(-1, text) : LB_ERR;
    if (found < 0) {
        AfxMessageBox(IDS_10303);
        return;
    }
    m_pSourceList->SetCurSel(found);
    EndDialog(IDOK);
}
