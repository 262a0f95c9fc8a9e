/*
 * Each button closes the first dialog with its own command ID as DoModal's result; the import
 * dialog exchanges two radio groups with its members.
 */
#include "store/FileExistsDlg.h"

BEGIN_MESSAGE_MAP(CFileExistsDlg, CQvxDialog)
    ON_COMMAND(kAppend, OnAppend)
    ON_COMMAND(kOverwrite, OnOverwrite)
END_MESSAGE_MAP()

void CFileExistsDlg::OnAppend()
{
    EndDialog(kAppend);
}

void CFileExistsDlg::OnOverwrite()
{
    EndDialog(kOverwrite);
}

void CTextImportDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 907, m_nDelimiter);
    DDX_Radio(pDX, 909, m_nTitleOnly);
}
