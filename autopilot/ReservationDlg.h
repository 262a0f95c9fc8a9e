#pragma once
// The choice of when a new reservation runs: the radio index is the hold state.
#include "app/base/QvxDialog.h"

class CReserveConfirmDlg : public CQvxDialog {
public:
    enum { IDD = 216 };
    explicit CReserveConfirmDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;

    int m_nChoice = -1; // the caller presets the item's hold state

protected:
    void OnOK() override;
    // The dialog always ends with a choice: Esc only beeps.
    void OnCancel() override;
};

// The hold state for new reservations: the confirmation dialog's choice, preset, when the
// application asks (ReservationMessage), else preset.
int AskReservationHold(int preset, CWnd* parent = nullptr);
