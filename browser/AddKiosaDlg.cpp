/*
 * Collects the entries for a forum to add: the combo is filled as the dialog opens, and OnOK pulls
 * the texts through DoDataExchange into the members before it tests them.
 */
#include "browser/AddKiosaDlg.h"

#include "app/AppServices.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"

BOOL CAddKiosaDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    FillUserIdCombo(static_cast<CComboBox*>(GetDlgItem(IDC_ADDKIOSA_READINGID)), "");
    return TRUE;
}

void CAddKiosaDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDKIOSA_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_ADDKIOSA_ID, m_strID);
    // A length check applies to the field exchanged just before it, so each must directly follow
    // its DDX_Text.
    DDV_MaxChars(pDX, m_strID, kIdChars);
    DDX_Text(pDX, IDC_ADDKIOSA_HANDLE, m_strHandle);
    DDV_MaxChars(pDX, m_strHandle, kHandleChars);
    DDX_CBString(pDX, IDC_ADDKIOSA_READINGID, m_strReadingID);
}

void CAddKiosaDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strID.IsEmpty()) {
        AfxMessageBox(IDS_10085);
        return;
    }
    if (m_strReadingID.IsEmpty()) {
        AfxMessageBox(IDS_10197);
        return;
    }
    EndDialog(IDOK);
}
