/*
 * Collects the details of a home party to add and lets OK through only with both the ID and the
 * reading ID filled in. OnOK pulls the controls into the members through DoDataExchange before it
 * tests them.
 */
#include "areas/AddHPDlg.h"

#include "app/AppServices.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"

CAddHPDlg::CAddHPDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CAddHPDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    FillUserIdCombo(static_cast<CComboBox*>(GetDlgItem(kReadingIdCombo)), nullptr);
    return result;
}

void CAddHPDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdEdit, m_strID);
    DDV_MaxChars(pDX, m_strID, kMaxIdLength);
    DDX_Text(pDX, kPasswordEdit, m_strPassword);
    DDX_Text(pDX, kHandleEdit, m_strHandle);
    DDX_Text(pDX, kDescriptionEdit, m_strDescription);
    DDX_CBString(pDX, kReadingIdCombo, m_strReadingID);
}

void CAddHPDlg::OnOK()
{
    // A failed exchange, such as an ID longer than 8, keeps the dialog open.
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
    CQvxDialog::OnOK();
}
