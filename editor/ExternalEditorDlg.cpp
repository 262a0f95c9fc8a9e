/*
 * Lets the user switch an external editor on or off and set its command line. EditSettings loads
 * both values from the application object into the dialog members, DDX moves them to and from the
 * controls, and only an IDOK result writes them back. The check box governs whether the command
 * line controls can be used.
 */
#include "editor/ExternalEditorDlg.h"

#include "app/QuilvexApp.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

namespace {
constexpr int kUseCheck = 482;
constexpr int kCommandLineEdit = 483;
constexpr int kBrowseButton = 484;
constexpr int kCommandLineLabel = 617;
} // namespace

BEGIN_MESSAGE_MAP(CExternalEditorDlg, CQvxDialog)
    ON_BN_CLICKED(kUseCheck, OnUseClicked)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
END_MESSAGE_MAP()

CExternalEditorDlg::CExternalEditorDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CExternalEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kUseCheck, m_bUseExternalEditor);
    DDX_Text(pDX, kCommandLineEdit, m_strCommandLine);
}

BOOL CExternalEditorDlg::OnInitDialog()
{
    // The base call comes first: EnableControls reads the controls back into the members, so they
    // must already show the preset values.
    const BOOL result = CQvxDialog::OnInitDialog();
    EnableControls();
    return result;
}

void CExternalEditorDlg::EnableControls()
{
    UpdateData(TRUE);
    for (int id : {kCommandLineLabel, kCommandLineEdit, kBrowseButton}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_bUseExternalEditor);
    }
}

void CExternalEditorDlg::OnUseClicked()
{
    EnableControls();
}

void CExternalEditorDlg::OnBrowse()
{
    CFileDialog dialog(
        TRUE, nullptr, "*.exe;*.pif;*.com;*.bat", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
        "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ (*.EXE;*.PIF;*.COM;*.BAT)|*.EXE;*.PIF;*.COM;*.BAT|すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    // The dialog structure keeps only a pointer to this text, so title must live until DoModal
    // returns.
    const CString title = LoadStringResource(IDS_10105);
    dialog.m_ofn.lpstrTitle = title;
    // The chosen path replaces the whole edit text, including arguments typed there.
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(kCommandLineEdit, dialog.GetPathName());
}

INT_PTR CExternalEditorDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CExternalEditorDlg dialog(pParentWnd);
    dialog.m_bUseExternalEditor = app.UseExternalEditor != 0;
    dialog.m_strCommandLine = app.EditorCommandLine;
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    app.UseExternalEditor = dialog.m_bUseExternalEditor ? 1 : 0;
    app.EditorCommandLine = dialog.m_strCommandLine;
    return result;
}
