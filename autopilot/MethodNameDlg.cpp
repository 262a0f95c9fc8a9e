/*
 * Edits one name in control 264: data exchange fills and reads m_strName, and OnOK looks at the
 * control itself first, so an empty name keeps the dialog open.
 */
#include "autopilot/MethodNameDlg.h"

#include "platform/base/MessageBox.h"
#include "res/resource.h"

BOOL CMethodNameDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return result;
}

void CMethodNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 264, m_strName);
}

void CMethodNameDlg::OnOK()
{
    CString name;
    GetDlgItemText(264, name);
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_10406, MB_OK);
        return;
    }
    CQvxDialog::OnOK();
}
