#pragma once
// The name of a new access method, or a new name for one. The caller sets the caption and the
// initial name, puts "*" before the name it gets back and checks it against the list.
#include "app/base/QvxDialog.h"

class CMethodNameDlg : public CQvxDialog {
public:
    enum { IDD = 354 };
    explicit CMethodNameDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;

    CString m_strCaption; // empty: the template's
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
