/*
 * Exchanges the description edit with m_strDescription and replaces the window title when
 * m_strCaption was set before the dialog opened.
 */
#include "areas/CloseHPDlg.h"

CCloseHPDlg::CCloseHPDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CCloseHPDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return result;
}

void CCloseHPDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kDescriptionEdit, m_strDescription);
}
