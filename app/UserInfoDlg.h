#pragma once
// The user information: holders' names, TAVIX IDs and passwords of up to three user IDs, and the
// options that protect the passwords. While passwords are hidden their edits hold a dummy text
// and are replaced by an "(非表示)" note and an 入力 button.
#include "app/base/QvxDialog.h"

class CQuilvexApp;

class CUserInfoDlg : public CQvxDialog {
public:
    enum { IDD = 123 };
    explicit CUserInfoDlg(CWnd* pParentWnd = nullptr);

    CString m_strTavixID;            // 170
    CString m_strUserName;           // 264
    BOOL m_bHidePasswords = FALSE;   // 364
    BOOL m_bStartupPassword = FALSE; // 365
    BOOL m_bCUG = FALSE;             // 864
    BOOL m_bCUG2 = FALSE;            // 865
    BOOL m_bCUG3 = FALSE;            // 866
    BOOL m_bEnabled = FALSE;         // 870
    BOOL m_bEnabled2 = FALSE;        // 868
    BOOL m_bEnabled3 = FALSE;        // 869
    CString m_strUserName2;          // 265
    CString m_strUserName3;          // 266
    CString m_strTavixID2;           // 173
    CString m_strTavixID3;           // 176
    CString m_strCUGtoTAVIX;         // 1063
    CString m_strTavixPassword;      // 171, kept by the dialog itself
    CString m_strTavixPassword2;     // 175
    CString m_strTavixPassword3;     // 177
    // The first password has been confirmed in this run of the dialog.
    BOOL m_bPasswordConfirmed = FALSE;

    // What a hidden password edit holds.
    static const char kDummyPassword[];

    BOOL OnInitDialog() override;

    // Copies the user information in, runs the dialog and, on OK, copies it back.
    static INT_PTR EditSettings(CQuilvexApp& app, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void SetUpPasswordControls();
    // Asks for the first password once per dialog run; TRUE when it was given.
    BOOL ConfirmPassword();
    CString& PasswordOf(int user);

    afx_msg void OnPasswordChange(UINT id);
    afx_msg void OnEnterPassword(UINT id);
    afx_msg void OnHidePasswords();
    DECLARE_MESSAGE_MAP()
};
