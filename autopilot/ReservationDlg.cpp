#include "autopilot/ReservationDlg.h"

#include "platform/base/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// The radio of each hold state, by index.
const int kChoiceRadios[] = {545, 543, 544, 566};

} // namespace

BOOL CReserveConfirmDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kChoiceRadios[i], i == m_nChoice ? BST_CHECKED : BST_UNCHECKED);
    return result;
}

void CReserveConfirmDlg::OnOK()
{
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kChoiceRadios[i]))
            m_nChoice = i;
    CQvxDialog::OnOK();
}

void CReserveConfirmDlg::OnCancel()
{
    MessageBeep(MB_ICONHAND);
}
