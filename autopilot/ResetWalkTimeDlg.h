#pragma once
// Dialog 318: which last walk times to reset, the selected entries', the ones in the future, or all.
#include "app/base/QvxDialog.h"

class CResetWalkTimeDlg : public CQvxDialog {
public:
    enum { IDD = 318 };
    enum Choice { kSelected = 0, kFuture = 1, kAll = 2 };
    explicit CResetWalkTimeDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    // Before DoModal: without a selection its choice is disabled.
    void SetHasSelection(BOOL hasSelection) { m_bHasSelection = hasSelection; }
    BOOL OnInitDialog() override;

    int m_nChoice = kSelected; // after IDOK

protected:
    void OnOK() override;

private:
    BOOL m_bHasSelection = FALSE;
};
