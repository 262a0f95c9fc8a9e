#pragma once
// Dialog 200: whether messages are written with an external editor, and its command line.
#include "app/base/QvxDialog.h"

class CQuilvexApp;

class CExternalEditorDlg : public CQvxDialog {
public:
    enum { IDD = 200 };
    explicit CExternalEditorDlg(CWnd* pParentWnd = nullptr);

    BOOL m_bUseExternalEditor = FALSE; // 482
    CString m_strCommandLine;          // 483

    BOOL OnInitDialog() override;

    // Copies the two settings in, runs the dialog and, on OK, copies them back; returns the result.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The command line's controls follow the check box.
    void EnableControls();
    afx_msg void OnUseClicked();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
