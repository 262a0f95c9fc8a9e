#pragma once
// The login-script key and the enciphering and deciphering of script files, and the dialog that
// asks for a key (twice when it is being set).
#include "app/base/QvxDialog.h"

class CScriptCryptDlg : public CQvxDialog {
public:
    enum { IDD = 365 };
    explicit CScriptCryptDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;

protected:
    void UpdateKeyState();
    // The script file the person picks; FALSE on Cancel.
    BOOL ChooseScriptFile(CString& path);
    // Reads the file with readKey and writes it back with writeKey (plain when null); the outcome in
    // a message box.
    void Rewrite(const CString& path, const CString& readKey, const CString* writeKey, const char* done);

    afx_msg void OnSetKey();
    afx_msg void OnEncipher();
    afx_msg void OnDecipher();
    DECLARE_MESSAGE_MAP()
};

class CScriptKeyDlg : public CQvxDialog {
public:
    enum { IDD = 366 };
    CScriptKeyDlg(BOOL bConfirm, CWnd* pParentWnd = nullptr)
        : CQvxDialog(IDD, pParentWnd), m_bConfirm(bConfirm)
    {
    }

    BOOL OnInitDialog() override;

    BOOL m_bConfirm;
    CString m_strKey;

protected:
    void OnOK() override;
};
