#pragma once
// The first run's welcome. Its two setting buttons carry the application's command ids, so the
// class library's routing (owner, then application) opens each settings dialog over this one.
#include "app/base/QvxDialog.h"

class CFirstRunDlg : public CQvxDialog {
public:
    enum { IDD = 175 };
    explicit CFirstRunDlg(CWnd* pParentWnd = nullptr);
};
