#pragma once
// The terminal settings. The options command copies the settings in and, after OK, back out.
#include "app/base/QvxDialog.h"

class CTerminalSettingsDlg : public CQvxDialog {
public:
    enum { IDD = 205 };
    explicit CTerminalSettingsDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    int m_bKeepRawLog = FALSE;
    UINT m_nTimeOut = 30;        // seconds without traffic
    UINT m_nBreakDuration = 500; // milliseconds
    UINT m_nBPlusTimeOut = 300;  // seconds without progress
    UINT m_nFlyingTextUp = 0;    // lines sent ahead in text uploads
    int m_nMinimizeOnConnect = 0;
    UINT m_nTelnetReconnectTimeout = 3;
    UINT m_nTelnetReconnectRetryCount = 0;
    int m_bZOND7Bye = FALSE;
    int m_bCloseTerminalWindow = FALSE;
    int m_bForceUpdate = FALSE;
    int m_bWhatsNew = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
