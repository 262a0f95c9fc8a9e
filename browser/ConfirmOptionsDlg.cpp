/*
 * Edits three message settings through member copies: EditSettings fills the dialog from the
 * application, DoDataExchange moves the values to and from the check boxes, and OK writes them
 * back.
 */
#include "browser/ConfirmOptionsDlg.h"

#include "app/QuilvexApp.h"

CConfirmOptionsDlg::CConfirmOptionsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CConfirmOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 1019, m_bConfirmBeforeDelete);
    DDX_Check(pDX, 1017, m_bReservationMessage);
    DDX_Check(pDX, 1018, m_bNoArticleMessage);
}

INT_PTR CConfirmOptionsDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CConfirmOptionsDlg dialog(pParentWnd);
    dialog.m_bConfirmBeforeDelete = app.ConfirmBeforeDelete;
    dialog.m_bNoArticleMessage = app.NoArticleMessage;
    dialog.m_bReservationMessage = app.ReservationMessage;
    const INT_PTR result = dialog.DoModal();
    // Any other result leaves the application's settings untouched, since the edits exist in the
    // dialog object alone.
    if (result != IDOK)
        return result;
    app.ConfirmBeforeDelete = dialog.m_bConfirmBeforeDelete;
    app.NoArticleMessage = dialog.m_bNoArticleMessage;
    app.ReservationMessage = dialog.m_bReservationMessage;
    return result;
}
