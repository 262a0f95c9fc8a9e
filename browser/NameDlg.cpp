#include "browser/NameDlg.h"

BOOL CNameDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return TRUE;
}

void CNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CLOSEDROOMNAME_EDIT, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameBytes);
}
