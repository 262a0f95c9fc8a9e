#pragma once
// Dialog 169, the walk options: per service ID the fast login without "SET" commands and the
// reservation that sets the host's options for it, the bill area's walk and storage per ID, and
// the global options of library title reads, parent-link reads, the board and renewed rooms.
// The per-ID options, bill records and walk entries change while it is open; the caller copies
// the global values in and, on IDOK, out. "閉じる" ends it like OK.
#include "app/base/QvxDialog.h"
#include "autopilot/WalkSettingControls.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CWalkOptionsDlg : public CQvxDialog {
public:
    enum { IDD = IDD_WALK_OPTIONS };
    explicit CWalkOptionsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nDateShift = 0;   // "DaysLibGap=", 0..30
    int m_nTitleMethod = 0; // "LibUseSca=": 0 SEArch, 1 SCAn
    int m_bComments = FALSE;
    int m_bBoard = FALSE;
    int m_bRenewal = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnIdSelected();
    afx_msg void OnKeepLatest();
    afx_msg void OnReadDaily();
    afx_msg void OnMode();
    afx_msg void OnInterval();
    afx_msg void OnRestriction();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnNoSet1();
    afx_msg void OnNoSet2();
    afx_msg void OnNoSet3();
    afx_msg void OnOptions1();
    afx_msg void OnOptions2();
    afx_msg void OnOptions3();
    DECLARE_MESSAGE_MAP()

private:
    CString UserId(int row) const; // row 0..2
    CString SelectedId();
    void FillIdList();
    void NoSetClicked(int row);
    void OptionsClicked(int row);
    void StorageClicked(UINT id);

    CListBox m_IdList;
    CButton m_KeepLatest;
    CButton m_ReadDaily;
    int m_nSelected = -1;
    CWalkSettingControls m_WalkSetting;
};
