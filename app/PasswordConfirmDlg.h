#pragma once
// Asks for the first user ID's password: at start-up and before a protected change.
#include "app/base/QvxDialog.h"

class CPasswordConfirmDlg : public CQvxDialog {
public:
    enum { IDD = 171 };
    explicit CPasswordConfirmDlg(CWnd* pParentWnd = nullptr);

    CString m_strPassword; // the text typed (edit 366)

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
