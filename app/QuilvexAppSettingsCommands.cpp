// The options menu's settings dialogs that the application object opens: the access set-up, the
// script cipher, the terminal, the walk options and the automatic deletion.
#include "app/APGroupDlg.h"
#include "app/APSimpleDlg.h"
#include "app/AccessMethodDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/ScriptCryptDlg.h"
#include "autopilot/WalkOptionsDlg.h"
#include "comm/TerminalSettingsDlg.h"
#include "store/AutoDeleteListDlg.h"

// The access set-up dialogs replace the application's set and method list themselves on OK.
void CQuilvexApp::OnAccessPointsEasy()
{
    // The dialog gets the addresses of the two owning pointers, so what they hold can be exchanged
    // while it runs. A raw pointer taken from either one before DoModal must not be used after it.
    CAPSimpleDlg dialog(&m_pAccessPoints, &m_pAccessMethods, m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnAccessMethods()
{
    // Only the method list is passed through its owner here. The access set is lent as a plain
    // pointer and stays the application's.
    CAccessMethodDlg dialog(&m_pAccessMethods, "", m_pAccessPoints.get(), m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnAccessPointGroups()
{
    CAPGroupDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnEncryptScript()
{
    CScriptCryptDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

// The settings are copied into the dialog and come back only on OK, so Cancel leaves them as they
// were. A new setting needs a line in both halves.
void CQuilvexApp::OnTerminalSettings()
{
    CTerminalSettingsDlg dialog(m_pMainWnd);
    dialog.m_bKeepRawLog = KeepRawLog;
    dialog.m_bWhatsNew = WhatsNew;
    dialog.m_nBPlusTimeOut = BPlusTimeOut;
    dialog.m_nTimeOut = TimeOut;
    dialog.m_nBreakDuration = BreakDuration;
    dialog.m_bCloseTerminalWindow = CloseTerminalWindow;
    dialog.m_bForceUpdate = ForceUpdate;
    dialog.m_nMinimizeOnConnect = int(MinimizeOnConnect);
    dialog.m_nTelnetReconnectTimeout = TelnetReconnectTimeout;
    dialog.m_nTelnetReconnectRetryCount = TelnetReconnectRetryCount;
    dialog.m_bZOND7Bye = ZOND7Bye;
    dialog.m_nFlyingTextUp = FlyingTextUp;
    if (dialog.DoModal() != IDOK)
        return;
    KeepRawLog = dialog.m_bKeepRawLog;
    WhatsNew = dialog.m_bWhatsNew;
    BPlusTimeOut = dialog.m_nBPlusTimeOut;
    TimeOut = dialog.m_nTimeOut;
    BreakDuration = dialog.m_nBreakDuration;
    CloseTerminalWindow = dialog.m_bCloseTerminalWindow;
    ForceUpdate = dialog.m_bForceUpdate;
    MinimizeOnConnect = UINT(dialog.m_nMinimizeOnConnect);
    TelnetReconnectTimeout = dialog.m_nTelnetReconnectTimeout;
    TelnetReconnectRetryCount = dialog.m_nTelnetReconnectRetryCount;
    ZOND7Bye = dialog.m_bZOND7Bye;
    FlyingTextUp = dialog.m_nFlyingTextUp;
}

// This copies in and out as OnTerminalSettings does. LibUseSca travels as a choice number, TRUE as
// 1 and FALSE as 0; on the way back only 1 gives TRUE, so any other number counts as FALSE.
void CQuilvexApp::OnWalkOptions()
{
    CWalkOptionsDlg dialog(m_pMainWnd);
    dialog.m_nDateShift = int(DaysLibGap);
    dialog.m_nTitleMethod = LibUseSca ? 1 : 0;
    dialog.m_bComments = DoReadInParentLinkMode;
    dialog.m_bBoard = BulReadAfterCom;
    dialog.m_bRenewal = CheckLastMesNumber;
    if (dialog.DoModal() != IDOK)
        return;
    DaysLibGap = UINT(dialog.m_nDateShift);
    LibUseSca = dialog.m_nTitleMethod == 1;
    DoReadInParentLinkMode = dialog.m_bComments;
    BulReadAfterCom = dialog.m_bBoard;
    CheckLastMesNumber = dialog.m_bRenewal;
}

void CQuilvexApp::OnAutoDelete()
{
    // The dialog works on the application's own list, so nothing is copied back after DoModal.
    // m_bHomePartyEnabled is cleared by MakeDataSubFolders at the start when there was no HP
    // folder.
    CAutoDeleteListDlg dialog(m_pAutoDeleteList.get(), m_pMainWnd);
    dialog.m_bShowHomeParty = m_bHomePartyEnabled;
    dialog.DoModal();
}
