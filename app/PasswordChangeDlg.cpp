/*
 * Asks for the old password and, twice, for a new one, and ends with IDOK once its checks pass.
 * The caller fills m_strCurrentPassword beforehand, and OnInitDialog compares it to decide whether
 * the old-password field shows. OnOK tests the entries in turn; nothing is stored here, so the
 * caller takes the result from m_strNewPassword.
 */
#include "app/PasswordChangeDlg.h"

#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {
constexpr int kExplanationStatic = 1144;
constexpr int kOldPasswordLabel = 1185;
constexpr int kOldPasswordEdit = 1182;
constexpr int kNewPasswordEdit = 1183;
constexpr int kNewPassword2Edit = 1184;
} // namespace

CPasswordChangeDlg::CPasswordChangeDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CPasswordChangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kOldPasswordEdit, m_strOldPassword);
    DDX_Text(pDX, kNewPasswordEdit, m_strNewPassword);
    DDX_Text(pDX, kNewPassword2Edit, m_strNewPassword2);
    DDX_Text(pDX, kExplanationStatic, m_strExplanation);
}

BOOL CPasswordChangeDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // Without a password there is nothing to prove: the old-password field is not asked for.
    const int show = m_strCurrentPassword != m_strOldPassword ? SW_SHOW : SW_HIDE;
    if (CWnd* label = GetDlgItem(kOldPasswordLabel))
        label->ShowWindow(show);
    if (CWnd* edit = GetDlgItem(kOldPasswordEdit))
        edit->ShowWindow(show);
    return result;
}

void CPasswordChangeDlg::OnOK()
{
    // A hidden old-password edit is read too: its empty text equals an empty current password, so
    // the first test passes.
    if (!UpdateData(TRUE))
        return;
    if (m_strOldPassword != m_strCurrentPassword) {
        AfxMessageBox(IDS_10381);
        if (CWnd* edit = GetDlgItem(kOldPasswordEdit))
            GotoDlgCtrl(edit);
        return;
    }
    if (m_strNewPassword != m_strNewPassword2) {
        AfxMessageBox(IDS_10382);
        m_strNewPassword.Empty();
        m_strNewPassword2.Empty();
        // Emptying the members leaves the edits as they are, so their text is cleared separately.
        SetDlgItemText(kNewPasswordEdit, "");
        SetDlgItemText(kNewPassword2Edit, "");
        if (CWnd* edit = GetDlgItem(kNewPasswordEdit))
            GotoDlgCtrl(edit);
        return;
    }
    // Removing an existing password needs a Yes; with no current password, an empty new one is
    // accepted without asking.
    if (!m_strCurrentPassword.IsEmpty() && m_strNewPassword.IsEmpty() &&
        AfxMessageBox(IDS_10383, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
