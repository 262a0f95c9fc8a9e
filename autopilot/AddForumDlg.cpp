/*
 * Collects a new forum's data and lets OK through only when both the name and the ID are filled
 * in.
 */
#include "autopilot/AddForumDlg.h"

#include "app/AppServices.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {

constexpr int kNameEdit = 177;
constexpr int kHandleEdit = 181;
constexpr int kIdCombo = 312;

} // namespace

BOOL CAddForumDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The base call comes first: its data exchange attaches m_IdCombo to the control.
    FillUserIdCombo(&m_IdCombo, "");
    return result;
}

void CAddForumDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdCombo, m_IdCombo);
    DDX_Text(pDX, kNameEdit, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameBytes);
    DDX_Text(pDX, kHandleEdit, m_strHandle);
    DDV_MaxChars(pDX, m_strHandle, kHandleBytes);
}

void CAddForumDlg::OnOK()
{
    CString name, id;
    GetDlgItemText(kNameEdit, name);
    GetDlgItemText(kIdCombo, id);
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_10083, MB_OK);
        return;
    }
    if (id.IsEmpty()) {
        AfxMessageBox(IDS_10197, MB_OK);
        return;
    }
    // The ID has no DDX_Text entry, so it is copied by hand; the base OnOK fetches name and
    // handle.
    m_strID = id;
    CQvxDialog::OnOK();
}
