#pragma once
// Dialog 182, dialing by hand: the access-point group and one user ID, or "(ﾀﾞｲﾔﾙのみ)" to bring
// the line up without logging in to the service. While it exists no timed access starts.
#include "app/TimedAccessHold.h"
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CDialDlg : public CQvxDialog {
public:
    enum { IDD = IDD_DIAL };
    explicit CDialDlg(CWnd* pParentWnd = nullptr);
    ~CDialDlg() override;

    BOOL OnInitDialog() override;

    int m_nGroup = -1; // after OK; -1 when the set has no group
    CString m_strId;   // after OK; empty: dial only

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CTimedAccessHold m_timerHold;
    CComboBox m_Groups;
    CComboBox m_Ids;
};
