#pragma once
// The name of an access-restriction pattern, for a new one or a rename. It checks nothing: the
// restriction dialog rejects an empty name, "(なし)" and a name in use.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CRestrictNameDlg : public CQvxDialog {
public:
    enum { IDD = IDD_RESTRICT_NAME };
    explicit CRestrictNameDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
