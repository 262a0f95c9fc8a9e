/*
 * Asks for a name of at most 64 bytes: AskName presets the proposal and the caption, runs the
 * dialog and hands the text back only after OK.
 */
#include "browser/NameDlg.h"

BOOL CNameDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return TRUE;
}

void CNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CLOSEDROOMNAME_EDIT, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameBytes);
}

BOOL CNameDlg::AskName(CString& name, const char* caption, const CString& proposal)
{
    CNameDlg dialog;
    dialog.m_strName = proposal;
    dialog.m_strCaption = caption;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.m_strName;
    return TRUE;
}
