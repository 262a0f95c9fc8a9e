/*
 * Edits a copy of the browser settings in a modal dialog. EditSettings fills the members from the
 * application, DoDataExchange moves them to and from the controls, and after IDOK EditSettings
 * writes them back; a cancel skips that step. OnOK stores the input method setting by itself,
 * before the dialog has closed.
 */
#include "browser/BrowserSettingsDlg.h"

#include "app/QuilvexApp.h"
#include "browser/OneKeyBrowseDlg.h"

namespace {

constexpr int kHScroll = 774;
constexpr int kAutoHScroll = 775;

} // namespace

BEGIN_MESSAGE_MAP(CBrowserSettingsDlg, CQvxDialog)
    ON_BN_CLICKED(kHScroll, OnTitleHScroll)
    ON_BN_CLICKED(810, OnOneKeyAssign)
END_MESSAGE_MAP()

CBrowserSettingsDlg::CBrowserSettingsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CBrowserSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // DDX_Radio is given the first button of a group and exchanges a zero-based index, with -1 for
    // no button checked.
    DDX_Radio(pDX, 623, m_nLibOrder);
    DDX_Radio(pDX, 791, m_nViewModeSwitch);
    DDX_Check(pDX, 1234, m_bMailName);
    DDX_Check(pDX, kHScroll, m_bTitleHScroll);
    DDX_Check(pDX, kAutoHScroll, m_bTitleAutoHScroll);
    DDX_Check(pDX, 1097, m_bPreserveCheckMark);
    DDX_Check(pDX, 1096, m_bIMEControl);
    DDX_Check(pDX, 1352, m_bHideEncodedText);
}

BOOL CBrowserSettingsDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The members were set before DoModal, so they already tell whether the dependent check box
    // may be used.
    if (CWnd* autoScroll = GetDlgItem(kAutoHScroll))
        autoScroll->EnableWindow(m_bTitleHScroll ? TRUE : FALSE);
    return result;
}

void CBrowserSettingsDlg::OnTitleHScroll()
{
    // Scrolling by itself needs the scroll bar.
    const BOOL checked = IsDlgButtonChecked(kHScroll) == BST_CHECKED;
    // Clearing the box as well as disabling it makes the exchange on OK store FALSE for it.
    if (!checked)
        CheckDlgButton(kAutoHScroll, BST_UNCHECKED);
    if (CWnd* autoScroll = GetDlgItem(kAutoHScroll))
        autoScroll->EnableWindow(checked);
}

void CBrowserSettingsDlg::OnOneKeyAssign()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pOneKeyData)
        return;
    // Edits the application's own key data, not a copy held by this dialog.
    COneKeyBrowseDlg dialog(app->m_pOneKeyData.get(), this);
    dialog.DoModal();
}

void CBrowserSettingsDlg::OnOK()
{
    // A failed exchange keeps the dialog open and the application's setting unchanged.
    if (!UpdateData(TRUE))
        return;
    // The text panes read it when they next get the focus.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->IMEControl = m_bIMEControl;
    EndDialog(IDOK);
}

int CBrowserSettingsDlg::ViewModeSwitchToRadio(int viewModeSwitch)
{
    return viewModeSwitch == 1 ? 0 : viewModeSwitch == 0 ? 1 : 2;
}

// Undoes ViewModeSwitchToRadio, except that other values merge: 5 shows as radio 2 and comes back
// as -1.
int CBrowserSettingsDlg::RadioToViewModeSwitch(int radio)
{
    return radio == 0 ? 1 : radio == 1 ? 0 : -1;
}

INT_PTR CBrowserSettingsDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CBrowserSettingsDlg dialog(pParentWnd);
    dialog.m_nLibOrder = app.LibOrder;
    // Only the lowest bit reaches the check box: a stored 3 shows as checked and is written back
    // as 1.
    dialog.m_bMailName = app.MailName & 1;
    dialog.m_bTitleHScroll = app.TitleHScroll;
    dialog.m_bTitleAutoHScroll = app.TitleAutoHScroll;
    dialog.m_bIMEControl = app.IMEControl;
    dialog.m_bPreserveCheckMark = app.PreserveCheckMark;
    dialog.m_bHideEncodedText = app.HideEncodedText;
    dialog.m_nViewModeSwitch = ViewModeSwitchToRadio(app.ViewModeSwitch);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    app.LibOrder = dialog.m_nLibOrder;
    app.MailName = dialog.m_bMailName ? 1 : 0;
    app.TitleHScroll = dialog.m_bTitleHScroll;
    app.TitleAutoHScroll = dialog.m_bTitleAutoHScroll;
    app.IMEControl = dialog.m_bIMEControl;
    app.PreserveCheckMark = dialog.m_bPreserveCheckMark;
    app.ViewModeSwitch = RadioToViewModeSwitch(dialog.m_nViewModeSwitch);
    app.HideEncodedText = dialog.m_bHideEncodedText;
    return result;
}
