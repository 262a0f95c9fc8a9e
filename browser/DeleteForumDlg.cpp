/*
 * Shows the forum's name and carries the log check box into m_bDeleteLogs for the caller.
 */
#include "browser/DeleteForumDlg.h"

BOOL CDeleteForumDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    SetDlgItemText(IDC_DELETEFORUM_FORUM, m_strForum);
    return TRUE;
}

void CDeleteForumDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DELETEFORUM_LOGS, m_bDeleteLogs);
}
