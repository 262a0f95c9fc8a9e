/*
 * Edits the IDs, names, passwords and options of three users in a copy of the application's
 * settings, which EditSettings fills before the dialog runs and writes back only on IDOK. Most
 * fields travel through DoDataExchange, but passwords do not: they live in the members and change
 * only through OnPasswordChange while the edits are visible, or through a separate dialog while
 * they are hidden. Hidden edits hold a dummy text instead of the password, so each switch of the
 * mode has to go through SetUpPasswordControls.
 */
#include "app/UserInfoDlg.h"

#include "app/PasswordChangeDlg.h"
#include "app/PasswordConfirmDlg.h"
#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {

constexpr int kHidePasswordsCheck = 364;
constexpr int kStartupPasswordCheck = 365;
constexpr int kCugCommandEdit = 1063;

// The controls of each user, in user order.
struct UserControls {
    // The password edit shows while passwords are visible; the note and the enter button take its
    // place while they are hidden.
    int idEdit, nameEdit, passwordEdit, hiddenNote, enterButton, cugCheck, enabledCheck;
};
// A row's position is the user number that PasswordOf takes. The ids also stand as literals in the
// message map and DoDataExchange, so all three places must change together; the last column is not
// in ascending order.
constexpr UserControls kUsers[] = {
    {170, 264, 171, 1227, 1226, 864, 870},
    {173, 265, 175, 1229, 1228, 865, 868},
    {176, 266, 177, 1231, 1230, 866, 869},
};

void ShowControl(CWnd* dialog, int id, BOOL show)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

} // namespace

const char CUserInfoDlg::kDummyPassword[] = "DUMMY dummy DUMMY dummy DUMMY dummy ";

// The range macros cover one id each and are used because they pass that id to the handler, which
// finds the user by it.
BEGIN_MESSAGE_MAP(CUserInfoDlg, CQvxDialog)
    ON_CONTROL_RANGE(EN_CHANGE, 171, 171, OnPasswordChange)
    ON_CONTROL_RANGE(EN_CHANGE, 175, 175, OnPasswordChange)
    ON_CONTROL_RANGE(EN_CHANGE, 177, 177, OnPasswordChange)
    ON_CONTROL_RANGE(BN_CLICKED, 1226, 1226, OnEnterPassword)
    ON_CONTROL_RANGE(BN_CLICKED, 1228, 1228, OnEnterPassword)
    ON_CONTROL_RANGE(BN_CLICKED, 1230, 1230, OnEnterPassword)
    ON_BN_CLICKED(kHidePasswordsCheck, OnHidePasswords)
END_MESSAGE_MAP()

CUserInfoDlg::CUserInfoDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

// The password edits are left out on purpose: with passwords hidden, the exchange in OnOK would
// otherwise read the dummy text into the settings.
void CUserInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 170, m_strTavixID);
    DDX_Text(pDX, 264, m_strUserName);
    DDX_Check(pDX, kHidePasswordsCheck, m_bHidePasswords);
    DDX_Check(pDX, kStartupPasswordCheck, m_bStartupPassword);
    DDX_Check(pDX, 864, m_bCUG);
    DDX_Check(pDX, 865, m_bCUG2);
    DDX_Check(pDX, 866, m_bCUG3);
    DDX_Check(pDX, 870, m_bEnabled);
    DDX_Check(pDX, 868, m_bEnabled2);
    DDX_Check(pDX, 869, m_bEnabled3);
    DDX_Text(pDX, 265, m_strUserName2);
    DDX_Text(pDX, 266, m_strUserName3);
    DDX_Text(pDX, 173, m_strTavixID2);
    DDX_Text(pDX, 176, m_strTavixID3);
    DDX_Text(pDX, kCugCommandEdit, m_strCUGtoTAVIX);
}

// Returns a reference so that callers can assign through it; every number other than 0 and 1 means
// the third user.
CString& CUserInfoDlg::PasswordOf(int user)
{
    return user == 0 ? m_strTavixPassword : user == 1 ? m_strTavixPassword2 : m_strTavixPassword3;
}

BOOL CUserInfoDlg::OnInitDialog()
{
    // The password is asked for only if the dialog opens with passwords hidden and the first user
    // has one; with an empty one there is nothing to compare.
    m_bPasswordConfirmed = !(m_bHidePasswords && !m_strTavixPassword.IsEmpty());
    const BOOL result = CQvxDialog::OnInitDialog();
    SetUpPasswordControls();
    return result;
}

void CUserInfoDlg::SetUpPasswordControls()
{
    for (int user = 0; user < 3; ++user) {
        const UserControls& c = kUsers[user];
        // Hidden first, so that the dummy text never arrives in an edit the user could see.
        if (m_bHidePasswords) {
            ShowControl(this, c.passwordEdit, FALSE);
            SetDlgItemText(c.passwordEdit, kDummyPassword);
        } else {
            // The text is replaced before the edit is shown, so the dummy does not appear when
            // passwords are revealed.
            SetDlgItemText(c.passwordEdit, PasswordOf(user));
            ShowControl(this, c.passwordEdit, TRUE);
        }
        ShowControl(this, c.hiddenNote, m_bHidePasswords);
        ShowControl(this, c.enterButton, m_bHidePasswords);
    }
}

void CUserInfoDlg::OnPasswordChange(UINT id)
{
    CWnd* edit = GetDlgItem(int(id));
    // Setting text from code also raises EN_CHANGE. The edit's own visible style tells the cases
    // apart: a hidden edit is receiving the dummy, which must not replace the stored password.
    if (!edit || !(edit->GetStyle() & WS_VISIBLE))
        return;
    for (int user = 0; user < 3; ++user) {
        if (UINT(kUsers[user].passwordEdit) != id)
            continue;
        CString text;
        edit->GetWindowText(text);
        if (text != kDummyPassword && text != PasswordOf(user))
            PasswordOf(user) = text;
    }
}

void CUserInfoDlg::OnEnterPassword(UINT id)
{
    for (int user = 0; user < 3; ++user) {
        if (UINT(kUsers[user].enterButton) != id)
            continue;
        CString typedId;
        // The ID is read from the control, because the member does not have what was typed since
        // the last data exchange.
        GetDlgItemText(kUsers[user].idEdit, typedId);
        CPasswordChangeDlg dialog(this);
        dialog.m_strExplanation = "TAVIX ID: " + typedId;
        dialog.m_strCurrentPassword = PasswordOf(user);
        if (dialog.DoModal() == IDOK)
            PasswordOf(user) = dialog.m_strNewPassword;
        else
            AfxMessageBox(IDS_10289);
    }
}

// Checks the entry against the first user's password, whichever user's password is to be seen.
// Cancelling counts as a mismatch; success is remembered, so the question comes once per dialog.
BOOL CUserInfoDlg::ConfirmPassword()
{
    AfxMessageBox(IDS_10313, MB_OK | MB_ICONINFORMATION);
    CPasswordConfirmDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.m_strPassword != m_strTavixPassword)
        return FALSE;
    m_bPasswordConfirmed = TRUE;
    return TRUE;
}

void CUserInfoDlg::OnHidePasswords()
{
    // The click has changed the check box but not the member, which still holds the state before
    // it.
    if (m_bHidePasswords) {
        if (!m_bPasswordConfirmed && !ConfirmPassword())
            AfxMessageBox(IDS_10060);
        else
            m_bHidePasswords = FALSE;
    } else if (AfxMessageBox(IDS_10061, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        m_bHidePasswords = TRUE;
    } else {
        AfxMessageBox(IDS_10060);
    }
    // The box has already switched itself on the click, so after a refusal it must be set back;
    // otherwise the exchange in OnOK would take over the refused state.
    CheckDlgButton(kHidePasswordsCheck, m_bHidePasswords ? BST_CHECKED : BST_UNCHECKED);
    SetUpPasswordControls();
}

void CUserInfoDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!HasNoDoubleByteChars(m_strTavixID) || !HasNoDoubleByteChars(m_strTavixID2) ||
        !HasNoDoubleByteChars(m_strTavixID3)) {
        // Yes returns to the dialog for a correction; No goes on to the check for the first
        // set-up.
        if (AfxMessageBox(IDS_10312, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            return;
        // On the first set-up nothing else holds a usable ID, so a double-byte one is not let through.
        const CQuilvexApp* app = GetQuilvexApp();
        // Looks at the application's stored IDs and not at the ones just typed; no application
        // object counts as a first set-up.
        const BOOL firstSetUp =
            !app || (app->TavixID.IsEmpty() && app->TavixID2.IsEmpty() && app->TavixID3.IsEmpty());
        if (firstSetUp) {
            AfxMessageBox(IDS_10378, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Empty second and third IDs are not compared, so A with two blanks passes, while A, B, B is
    // refused.
    const BOOL duplicate =
        (!m_strTavixID2.IsEmpty() && m_strTavixID2 == m_strTavixID) ||
        (!m_strTavixID3.IsEmpty() && (m_strTavixID3 == m_strTavixID || m_strTavixID3 == m_strTavixID2));
    if (duplicate) {
        AfxMessageBox(IDS_10198, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// The members must be filled before DoModal, since OnInitDialog decides from them what to show. A
// new setting has to be added to both copy blocks, or it is either not shown or not kept.
INT_PTR CUserInfoDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CUserInfoDlg dialog(pParentWnd);
    dialog.m_strUserName = app.UserName;
    dialog.m_strTavixID = app.TavixID;
    dialog.m_strTavixPassword = app.TavixPassword;
    dialog.m_bCUG = app.CUG;
    dialog.m_bEnabled = app.Enabled;
    dialog.m_strUserName2 = app.UserName2;
    dialog.m_strTavixID2 = app.TavixID2;
    dialog.m_strTavixPassword2 = app.TavixPassword2;
    dialog.m_bCUG2 = app.CUG2;
    dialog.m_bEnabled2 = app.Enabled2;
    dialog.m_strUserName3 = app.UserName3;
    dialog.m_strTavixID3 = app.TavixID3;
    dialog.m_strTavixPassword3 = app.TavixPassword3;
    dialog.m_bCUG3 = app.CUG3;
    dialog.m_bEnabled3 = app.Enabled3;
    dialog.m_strCUGtoTAVIX = app.CUGtoTAVIX;
    dialog.m_bHidePasswords = app.HidePasswords;
    dialog.m_bStartupPassword = app.StartupPassword;
    const INT_PTR result = dialog.DoModal();
    // On any other result the application's settings stay as they were, including passwords
    // entered through the separate dialog.
    if (result != IDOK)
        return result;
    app.UserName = dialog.m_strUserName;
    app.TavixID = dialog.m_strTavixID;
    app.TavixPassword = dialog.m_strTavixPassword;
    app.CUG = dialog.m_bCUG;
    app.Enabled = dialog.m_bEnabled;
    app.UserName2 = dialog.m_strUserName2;
    app.TavixID2 = dialog.m_strTavixID2;
    app.TavixPassword2 = dialog.m_strTavixPassword2;
    app.CUG2 = dialog.m_bCUG2;
    app.Enabled2 = dialog.m_bEnabled2;
    app.UserName3 = dialog.m_strUserName3;
    app.TavixID3 = dialog.m_strTavixID3;
    app.TavixPassword3 = dialog.m_strTavixPassword3;
    app.CUG3 = dialog.m_bCUG3;
    app.Enabled3 = dialog.m_bEnabled3;
    app.CUGtoTAVIX = dialog.m_strCUGtoTAVIX;
    app.HidePasswords = dialog.m_bHidePasswords;
    app.StartupPassword = dialog.m_bStartupPassword;
    return result;
}
