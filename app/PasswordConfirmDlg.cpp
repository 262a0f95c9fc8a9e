/*
 * Moves the password typed in edit 366 into m_strPassword; comparing it is left to the caller.
 */
#include "app/PasswordConfirmDlg.h"

namespace {
constexpr int kPasswordEdit = 366;
}

CPasswordConfirmDlg::CPasswordConfirmDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CPasswordConfirmDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kPasswordEdit, m_strPassword);
}
