/*
 * Confirms a deletion under a caption chosen by the caller; SetItem must run before the dialog
 * opens, because OnInitDialog and DoDataExchange read what it stores.
 */
#include "browser/DeleteHomePartyDlg.h"

void CDeleteHomePartyDlg::SetItem(UINT captionId, const char* name)
{
    m_nCaptionId = captionId;
    m_strName = name;
}

BOOL CDeleteHomePartyDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    CString caption;
    if (m_nCaptionId && caption.LoadString(m_nCaptionId))
        SetWindowText(caption);
    return TRUE;
}

void CDeleteHomePartyDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DELETEHP_LOGS, m_bDeleteLogs);
    DDX_Text(pDX, IDC_DELETEHP_NAME, m_strName);
}
