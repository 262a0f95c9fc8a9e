#include "areas/KiosaRoomTitleDlg.h"

CKiosaRoomTitleDlg::CKiosaRoomTitleDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CKiosaRoomTitleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
    DDV_MaxChars(pDX, m_strTitle, kMaxTitleBytes);
    if (pDX->m_bSaveAndValidate && m_strTitle.IsEmpty()) {
        // No message: the focus in the empty edit says what is missing.
        pDX->PrepareEditCtrl(kTitleEdit);
        pDX->Fail();
    }
}
