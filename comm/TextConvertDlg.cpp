/*
 * Ties the radio group to m_nMode, where -1 checks none.
 */
#include "comm/TextConvertDlg.h"
#include "platform/win/CDialog.h"

void CTextConvertDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 1365, m_nMode);
}
