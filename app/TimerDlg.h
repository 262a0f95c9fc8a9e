#pragma once
// Dialog 214, the timer: what a timed access does, at which times, below which free space it is
// skipped, with which access-point group and IDs. The caller fills the fields from the settings and
// gives it the timer's ID list, which it edits in place; IDOK takes every field from the controls.
// While it exists no timed access starts.
#include "app/TimedAccessHold.h"
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CTimerDlg : public CQvxDialog {
public:
    enum { IDD = IDD_TIMER };
    explicit CTimerDlg(CWnd* pParentWnd = nullptr);
    ~CTimerDlg() override;

    BOOL OnInitDialog() override;

    int m_bMail = FALSE;
    int m_bReservations = FALSE;
    int m_bWalk = FALSE;
    int m_bClearNewMarks = FALSE;
    int m_bEveryDay = FALSE;
    CString m_strTimes;
    double m_dFreeMinimum = 0; // megabytes
    CString m_strFreeText;
    CString m_strGroupName;
    CStringList* m_pIdList = nullptr; // the application's timer IDs

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CTimedAccessHold m_timerHold;
    void FillGroups();
    void FillIds();
    BOOL Refuse(UINT messageId, BOOL selectTimesFrom, int offset);

    CListBox m_Ids;
    CComboBox m_Groups;
};
