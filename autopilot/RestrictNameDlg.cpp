/*
 * Moves the pattern name between its edit box and m_strName.
 */
#include "autopilot/RestrictNameDlg.h"

void CRestrictNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RESTRICT_NAME_EDIT, m_strName);
}
