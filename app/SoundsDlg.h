#pragma once
// The sounds of the three events: switches, WAV files, a browse and a test button each.
#include "app/base/QvxDialog.h"

class CQuilvexApp;

class CSoundDlg : public CQvxDialog {
public:
    enum { IDD = 228 };
    explicit CSoundDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bBeepOnAPEnd = FALSE;         // 610
    BOOL m_bBeepOnWindowSwitch = FALSE;  // 613
    CString m_strWaveFileAPEnd;          // 611
    CString m_strWaveFileWindowSwitch;   // 614
    BOOL m_bBeepOnNoMoreArticle = FALSE; // 616
    CString m_strWaveFileNoMoreArticle;  // 617

    BOOL OnInitDialog() override;

    // Copies the six settings in, runs the dialog and, on OK, copies them back.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Each event's file controls follow its check box.
    void EnableControls();
    void BrowseWaveFile(int editId);

    afx_msg void OnCheckBox(UINT id);
    afx_msg void OnBrowse(UINT id);
    afx_msg void OnTest(UINT id);
    DECLARE_MESSAGE_MAP()
};
