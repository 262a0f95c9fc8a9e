/*
 * Moves the seconds between edit and member, range-checked right after the transfer.
 */
#include "app/WaitTimeDlg.h"

void CWaitTimeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WAIT_SECONDS, m_nSeconds);
    DDV_MinMaxInt(pDX, m_nSeconds, 1, 300);
}
