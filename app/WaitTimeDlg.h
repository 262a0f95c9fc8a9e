#pragma once
// Dialog 207, the seconds of a wait entry of an access-point group: 1 to 300.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CWaitTimeDlg : public CQvxDialog {
public:
    enum { IDD = IDD_WAIT_TIME };
    explicit CWaitTimeDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    int m_nSeconds = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
