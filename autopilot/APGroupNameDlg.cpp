/*
 * Checks a group name typed by the user before the dialog may close. OnOK tests the text of the
 * edit field and calls the base class only when no check refuses it.
 */
#include "autopilot/APGroupNameDlg.h"

#include "autopilot/AccessPoint.h"
#include "platform/base/MessageBox.h"

CAPGroupNameDlg::CAPGroupNameDlg(const CObList* groups, const char* presentName, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pGroups(groups), m_strPresentName(presentName ? presentName : "")
{
}

void CAPGroupNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AP_GROUP_NAME_EDIT, m_strName);
}

BOOL CAPGroupNameDlg::IsTakenByAnother(const CString& name) const
{
    if (!m_pGroups)
        return FALSE;
    for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) {
        const auto* group = static_cast<const CAPGroup*>(m_pGroups->GetNext(pos));
        // The group being renamed is known by its present name, so leaving the name as it is gets
        // accepted.
        if (group->m_strName == name && group->m_strName != m_strPresentName)
            return TRUE;
    }
    return FALSE;
}

void CAPGroupNameDlg::OnOK()
{
    CString name;
    // The text is read into a local string, so a refused name leaves m_strName unchanged.
    GetDlgItemText(IDC_AP_GROUP_NAME_EDIT, name);
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_10410, MB_OK);
        return;
    }
    // The simple set-up's group is its own: another group under that name would be taken for it.
    if (IsTakenByAnother(name) || (name == kSimpleSetupGroup && m_strPresentName != kSimpleSetupGroup)) {
        AfxMessageBox(IDS_10411, MB_OK);
        return;
    }
    CQvxDialog::OnOK();
}
