#pragma once
// Dialog 168, the first page of the initial walk: the access-point group and the user ID of the
// first call. While it exists no timed access starts.
#include "app/TimedAccessHold.h"
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CInitialWalk1Dlg : public CQvxDialog {
public:
    enum { IDD = IDD_INITIAL_WALK1 };
    explicit CInitialWalk1Dlg(CWnd* pParentWnd = nullptr);
    ~CInitialWalk1Dlg() override;

    BOOL OnInitDialog() override;

    int m_nGroup = -1; // after OK; -1 when the set has no group
    CString m_strId;   // after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CTimedAccessHold m_timerHold;
    CComboBox m_Groups;
    CComboBox m_Ids;
};
