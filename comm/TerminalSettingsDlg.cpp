/*
 * Moves the terminal settings between the dialog's controls and its fields, in either direction,
 * and checks the typed numbers against their ranges.
 */
#include "comm/TerminalSettingsDlg.h"
#include "platform/win/CDialog.h"

void CTerminalSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 348, m_bKeepRawLog);
    DDX_Text(pDX, 300, m_nTimeOut);
    // The range check applies to the control named by the DDX call just before it, so the two stay
    // paired: 29 is refused, 30 passes.
    DDV_MinMaxUInt(pDX, m_nTimeOut, 30, 600);
    DDX_Text(pDX, 406, m_nBreakDuration);
    DDV_MinMaxUInt(pDX, m_nBreakDuration, 500, 5000);
    DDX_Text(pDX, 1070, m_nBPlusTimeOut);
    DDV_MinMaxUInt(pDX, m_nBPlusTimeOut, 300, 60000);
    DDX_Text(pDX, 1248, m_nFlyingTextUp);
    DDV_MinMaxUInt(pDX, m_nFlyingTextUp, 0, 10);
    DDX_Radio(pDX, 988, m_nMinimizeOnConnect);
    DDX_Text(pDX, 1244, m_nTelnetReconnectTimeout);
    DDV_MinMaxUInt(pDX, m_nTelnetReconnectTimeout, 3, 300);
    DDX_Text(pDX, 1245, m_nTelnetReconnectRetryCount);
    DDV_MinMaxUInt(pDX, m_nTelnetReconnectRetryCount, 0, 20);
    DDX_Check(pDX, 1238, m_bZOND7Bye);
    DDX_Check(pDX, 444, m_bCloseTerminalWindow);
    DDX_Check(pDX, 450, m_bForceUpdate);
    DDX_Check(pDX, 1015, m_bWhatsNew);
}
