#pragma once
// The version box of the help menu.
#include "app/base/QvxDialog.h"

class CAboutDlg : public CQvxDialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;
};
