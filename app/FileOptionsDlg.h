#pragma once
// File options: automatic freeing of space, saving, and the free-space limits of the accesses.
#include "app/base/QvxDialog.h"

class CQuilvexApp;

class CFileOptionsDlg : public CQvxDialog {
public:
    enum { IDD = 184 };
    explicit CFileOptionsDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bAutoFree = FALSE;                    // 408
    DWORD m_nAutoFreeThreshold = 0;              // 409, kilobytes
    BOOL m_bSaveOnUpdate = FALSE;                // 542
    BOOL m_bSaveAllSettingsOnDisconnect = FALSE; // 1090
    BOOL m_bDeleteStxFile = FALSE;               // 1221
    BOOL m_bAddTextFileWarning = FALSE;          // 1222
    double m_dDiskFreeLowWarning = 0;            // 1093, megabytes
    double m_dDiskFreeLowThreshold = 0;          // 1092, megabytes
    CString m_strDiskFree;                       // 1095, set at initialisation

    BOOL OnInitDialog() override;

    // The free-space line: megabytes with one decimal, rounded down.
    static CString FormatDiskFree(double freeBytes);

    // Copies the settings in, runs the dialog and, on OK, copies them back; returns the result.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
