/*
 * Lets the user pick which walk times are reset and keeps the pick in m_nChoice. The selected
 * entries are preselected when there are any, the future ones otherwise.
 */
#include "autopilot/ResetWalkTimeDlg.h"

#include "platform/win/WinUser.h"

namespace {

constexpr int kSelectedRadio = 1073;
constexpr int kFutureRadio = 569;
constexpr int kAllRadio = 570;

} // namespace

BOOL CResetWalkTimeDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (CWnd* selected = GetDlgItem(kSelectedRadio))
        selected->EnableWindow(m_bHasSelection);
    CheckDlgButton(kSelectedRadio, m_bHasSelection ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kFutureRadio, m_bHasSelection ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kAllRadio, BST_UNCHECKED);
    return result;
}

void CResetWalkTimeDlg::OnOK()
{
    // Stored before the base handler closes the dialog.
    m_nChoice = IsDlgButtonChecked(kFutureRadio) ? kFuture : IsDlgButtonChecked(kAllRadio) ? kAll : kSelected;
    CQvxDialog::OnOK();
}
