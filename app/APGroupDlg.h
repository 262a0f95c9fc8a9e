#pragma once
// Dialog 351, the access-point groups: a group's entries (access points and waits) in the upper
// list, the user's access points or those of JAPAN.PHN in the lower one, dragged or added into a
// group. It works on copies of the application's set and method list, which replace them on OK.
// The simple set-up's group and its access point stay out of it (the point follows renames of its
// method) and are put back last on OK.
#include "app/RedrawTabCtrl.h"
#include "app/base/QvxDialog.h"
#include "platform/win/AfxCmnCtrls.h"
#include "platform/win/CMenu.h"
#include "res/resource.h"

#include <memory>

class CAccessMethodList;
class CAPData;
class CAPGroup;
class CAPSet;

class CAPGroupDlg : public CQvxDialog {
public:
    enum { IDD = IDD_AP_GROUP };
    explicit CAPGroupDlg(CWnd* pParentWnd = nullptr);
    ~CAPGroupDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnOK() override;

    afx_msg void OnGroupTabChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnListTabChange(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDialCountChanged();
    afx_msg void OnLeft();
    afx_msg void OnRight();
    afx_msg void OnRenameGroup();
    afx_msg void OnDeleteGroup();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnInsertWait();
    afx_msg void OnDeleteEntry();
    afx_msg void OnEntryProperties();
    afx_msg void OnAddToGroup();
    afx_msg void OnNewPoint();
    afx_msg void OnDeletePoint();
    afx_msg void OnPointProperties();
    afx_msg void OnEntriesDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnEntriesRClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnEntriesBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPointsClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPointsDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPointsRClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPointsColumnClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnPointsBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    CAPGroup* CurrentGroup() const;
    int GroupCount() const;
    void FillGroupTabs();
    void FillGroupList(int select = 0);
    void FillPointList(const char* selectId = nullptr);
    void ShowListOrNote();
    void UpdateMoveButtons();
    void ChooseGroupTab(int index);
    void ChooseListTab(int index);
    void AddGroupAsked(const char* presetName);
    void InsertEntry(int at, const CString& id);
    int SelectedEntry() const; // an entry's index, -1 for none or the end row
    int SelectedRow() const;   // any row of the group list, -1 for none
    CAPData* SelectedPoint() const;
    BOOL EditPoint(CAPData* point);
    void ShowEntryMenu(CPoint at);
    void ShowPointMenu(CPoint at);
    void InsertColumns(CListCtrl& list);
    void BeginDrag(BOOL move, const CString& id, int from);
    void UpdateDragCursor();
    void EndDrag();

    std::unique_ptr<CAPSet> m_pSet;                 // the copy edited
    std::unique_ptr<CAccessMethodList> m_pMethods;  // the copy edited
    std::unique_ptr<CAPGroup> m_pSimpleGroup;       // held back, put back on OK
    CString m_strSimplePointId;                     // its point: kept in the copy, out of the list
    int m_nGroup = 0;
    int m_nSortKey = 0;
    int m_nListTab = 0; // 0 the user's points, 1 JAPAN.PHN

    BOOL m_bDragging = FALSE;
    BOOL m_bDragMove = FALSE;
    BOOL m_bOverRow = FALSE; // the drag has been over a row of the group list
    CString m_strDragId;
    int m_nDragFrom = -1;
    CPoint m_lastPoint;
    HCURSOR m_hArrow = nullptr;
    HCURSOR m_hNoDrop = nullptr;
    HCURSOR m_hCopy = nullptr;
    HCURSOR m_hMove = nullptr;

    CRedrawTabCtrl m_groupTabs;
    CRedrawTabCtrl m_listTabs;
    CListCtrl m_entries;
    CListCtrl m_points;
    CMenu m_entryMenu;
    CMenu m_pointMenu;
};
