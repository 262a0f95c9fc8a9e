#pragma once
// Dialog 220: a read of one ID's charges reserved for the next access, the monthly statement alone
// or with the daily lists.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CBillReadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_BILLREAD };
    enum Action : int { kMonthly = 0, kMonthlyAndDaily = 1 };
    static constexpr int kUserIdCombo = 312;
    static constexpr int kMonthlyRadio = 577;
    static constexpr int kDailyRadio = 572;

    explicit CBillReadDlg(CWnd* pParentWnd = nullptr);

    // Ready for DoModal: nothing chosen yet.
    void Prepare();
    BOOL OnInitDialog() override;

    int m_nAction = -1;
    CString m_strUserID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnUserIdChanged();
    // The action of the ID's bill record (made when missing): daily lists while it wants them.
    void ActionFromRecord();
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);

    DECLARE_MESSAGE_MAP()
};
