/*
 * Exchanges the spacing with its edit field; an entry outside the range keeps the dialog open.
 */
#include "browser/LineSpacingDlg.h"

CLineSpacingDlg::CLineSpacingDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CLineSpacingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 733, m_dSpacing);
    DDV_MinMaxDouble(pDX, m_dSpacing, 0.0, kMaxSpacing);
}
