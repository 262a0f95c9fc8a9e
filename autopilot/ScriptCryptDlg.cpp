/*
 * Sets the key held by the application for login scripts and rewrites script files enciphered or
 * plain. Enciphering uses the held key, while deciphering asks for one of its own; both then
 * choose a file and go through Rewrite, which reads all lines before writing any. CScriptKeyDlg
 * collects the key and returns it in m_strKey only after its checks pass.
 */
#include "autopilot/ScriptCryptDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/LoginScriptCipher.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CFileDialog.h"

namespace {

constexpr int kKeyStatus = 1348;
constexpr int kEncipherButton = 873;
constexpr int kKeyEdit = 1244;
constexpr int kConfirmEdit = 1245;
constexpr int kConfirmLabel = 1349;

// Returns a reference into the application object, so assigning to it changes the held key; the
// application object must exist.
CString& ScriptKey()
{
    return GetQuilvexApp()->ScriptKey;
}

} // namespace

BEGIN_MESSAGE_MAP(CScriptCryptDlg, CQvxDialog)
    ON_BN_CLICKED(872, OnSetKey)
    ON_BN_CLICKED(873, OnEncipher)
    ON_BN_CLICKED(874, OnDecipher)
END_MESSAGE_MAP()

BOOL CScriptCryptDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    UpdateKeyState();
    return TRUE;
}

// Must run after every change of the key, so that the encipher button and the status text agree
// with it.
void CScriptCryptDlg::UpdateKeyState()
{
    const BOOL keySet = !ScriptKey().IsEmpty();
    if (CWnd* button = GetDlgItem(kEncipherButton))
        button->EnableWindow(keySet);
    SetDlgItemText(kKeyStatus, keySet ? "ｷｰは設定されています。" : "ｷｰは設定されていません。");
}

void CScriptCryptDlg::OnSetKey()
{
    CScriptKeyDlg dialog(TRUE, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Replaced only after OK. The key dialog refuses an empty key, so a key once set can be
    // changed here but not cleared.
    ScriptKey() = dialog.m_strKey;
    UpdateKeyState();
}

BOOL CScriptCryptDlg::ChooseScriptFile(CString& path)
{
    CFileDialog dialog(TRUE, nullptr, "*.LSC", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾛｸﾞｲﾝｽｸﾘﾌﾟﾄﾌｧｲﾙ (*.LSC)||", this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CScriptCryptDlg::Rewrite(const CString& path, const CString& readKey, const CString* writeKey,
                              const char* done)
{
    CStringArray lines;
    CString error;
    BOOL rewritten = FALSE;
    {
        CWaitCursor wait;
        // A line the reader would cut or split would change a file meant to come back as it was.
        rewritten = IsRewritableTextFile(path, error) && DecipherTextFile(lines, path, readKey, error) &&
                    EncipherTextFile(lines, path, writeKey, error);
    }
    AfxMessageBox(rewritten ? CString(done) : error, MB_OK);
}

void CScriptCryptDlg::OnEncipher()
{
    // A copy, so the whole command works with one key. It serves for both reading and writing.
    const CString key = ScriptKey();
    CString path;
    if (key.IsEmpty() || !ChooseScriptFile(path))
        return;
    Rewrite(path, key, &key, "暗号化しました。");
}

void CScriptCryptDlg::OnDecipher()
{
    // The key of this one command; the key held for running scripts stays as it is.
    CScriptKeyDlg dialog(FALSE, this);
    CString path;
    if (dialog.DoModal() != IDOK || !ChooseScriptFile(path))
        return;
    // The null write key makes the output plain.
    Rewrite(path, dialog.m_strKey, nullptr, "復号化しました。");
}

BOOL CScriptKeyDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // A key that is only being used is typed once, so the second field and its label are hidden.
    if (!m_bConfirm) {
        for (int id : {kConfirmLabel, kConfirmEdit}) {
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        }
    }
    return result;
}

void CScriptKeyDlg::OnOK()
{
    CString key;
    GetDlgItemText(kKeyEdit, key);
    if (key.IsEmpty()) {
        AfxMessageBox("キーを入力してください。", MB_OK);
        return;
    }
    CString again;
    GetDlgItemText(kConfirmEdit, again);
    // The second entry counts only when confirmation was asked for; otherwise its hidden field is
    // ignored. Either refusal leaves the dialog open and m_strKey untouched.
    if (m_bConfirm && again != key) {
        AfxMessageBox("２つのキーが一致しません。同じキーを２回入力してください。", MB_OK);
        return;
    }
    m_strKey = key;
    EndDialog(IDOK);
}
