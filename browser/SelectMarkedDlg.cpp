/*
 * Asks which mark to select by and hands the answers back through reference parameters. The
 * members carry the values between constructor, controls and Ask, which copies them out only after
 * OK, so a cancelled dialog leaves the caller's variables untouched.
 */
#include "browser/SelectMarkedDlg.h"

namespace {
constexpr int kSelectUnmarked = 749;
constexpr int kAddToSelection = 750;
constexpr int kFirstMark = 568;
constexpr int kMarkCount = 5;
} // namespace

// Mode 4 presets the fifth button, while 5 becomes -1.
CSelectMarkedDlg::CSelectMarkedDlg(int browseMode, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_nMark(browseMode >= 0 && browseMode < kMarkCount ? browseMode : -1)
{
}

BOOL CSelectMarkedDlg::Ask(int browseMode, int& mark, BOOL& unmarked, BOOL& add, CWnd* pParentWnd)
{
    CSelectMarkedDlg dialog(browseMode, pParentWnd);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    mark = dialog.m_nMark;
    unmarked = dialog.m_bSelectUnmarked;
    add = dialog.m_bAddToSelection;
    return TRUE;
}

void CSelectMarkedDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kSelectUnmarked, m_bSelectUnmarked);
    DDX_Check(pDX, kAddToSelection, m_bAddToSelection);
    DDX_Radio(pDX, kFirstMark, m_nMark);
    // Without a mark the document would select nothing, or with the unmarked box every article.
    if (pDX->m_bSaveAndValidate && m_nMark < 0) {
        AfxMessageBox(AFX_IDP_PARSE_RADIO_BUTTON, MB_ICONEXCLAMATION);
        pDX->PrepareCtrl(kFirstMark);
        // Fail throws, which ends the exchange and keeps the dialog open.
        pDX->Fail();
    }
}
