#pragma once
// Dialog 150, starting an access by hand: the access-point group, the IDs to log in with, what the
// access does, this month's charges and the free space. It starts nothing: "ｱｸｾｽ" hands the
// choices back; "閉じる" hands back the flags and the threshold only. While it exists no timed
// access starts.
#include "app/TimedAccessHold.h"
#include "app/base/QvxDialog.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CToDoList;

class CAccessDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ACCESS };
    explicit CAccessDlg(CWnd* pParentWnd = nullptr);
    ~CAccessDlg() override;

    BOOL OnInitDialog() override;

    int m_bWalk = FALSE;
    int m_bReservations = FALSE;
    int m_bHangUp = FALSE;
    int m_bMail = FALSE;
    int m_bClearNewMarks = FALSE;
    double m_dThreshold = 0; // megabytes
    CString m_strFreeText;
    int m_nGroup = -1;                  // after IDOK
    CToDoList* m_pDueItems = nullptr;   // the due walk items, shown by "巡回確認"
    CStringArray* m_pUserIds = nullptr; // the caller's; after IDOK the chosen IDs

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnReserveList();
    afx_msg void OnWalkList();
    DECLARE_MESSAGE_MAP()

private:
    CTimedAccessHold m_timerHold;
    void FillCharges();
    void FillGroups();
    void FillIds();
    void ShowList(CToDoList* list, BOOL walkMode);

    CListBox m_Ids;
    CComboBox m_Groups;
};
