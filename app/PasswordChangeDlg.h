#pragma once
// The one dialog that changes any password the program stores (its own copy, not the host's).
#include "app/base/QvxDialog.h"

class CPasswordChangeDlg : public CQvxDialog {
public:
    enum { IDD = 339 };
    explicit CPasswordChangeDlg(CWnd* pParentWnd = nullptr);

    CString m_strOldPassword;     // 1182, as entered
    CString m_strNewPassword;     // 1183
    CString m_strNewPassword2;    // 1184, entered again
    CString m_strExplanation;     // 1144, set by the caller
    CString m_strCurrentPassword; // set by the caller; never shown

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
