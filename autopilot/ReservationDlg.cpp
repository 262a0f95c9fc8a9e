/*
 * Maps four radio buttons to the hold states by their index in kChoiceRadios. AskReservationHold
 * presets the choice, runs the dialog and falls back to the preset when there is no valid answer.
 */
#include "autopilot/ReservationDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "platform/base/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// The radio of each hold state, by index.
const int kChoiceRadios[] = {545, 543, 544, 566};

} // namespace

BOOL CReserveConfirmDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // A choice of -1 checks no radio; if it stays so, OnOK leaves -1 and AskReservationHold
    // returns its preset.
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

int AskReservationHold(int preset, CWnd* parent)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->ReservationMessage)
        return preset;
    CReserveConfirmDlg confirm(parent);
    confirm.m_nChoice = preset;
    if (confirm.DoModal() == IDOK && confirm.m_nChoice >= kHoldNone && confirm.m_nChoice <= kHoldUntilReleased)
        return confirm.m_nChoice;
    return preset;
}
