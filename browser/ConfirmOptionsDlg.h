#pragma once
// Dialog 309: whether three confirmations are shown (article deletion, a new reservation, no next
// or previous article).
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CQuilvexApp;

class CConfirmOptionsDlg : public CQvxDialog {
public:
    enum { IDD = IDD_CONFIRMOPTIONS };

    explicit CConfirmOptionsDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bConfirmBeforeDelete = FALSE; // 1019
    BOOL m_bReservationMessage = FALSE;  // 1017
    BOOL m_bNoArticleMessage = FALSE;    // 1018

    // Copies the three settings in, runs the dialog and, on IDOK, copies them back. The places
    // that confirm read them when they need them: nobody is told.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
