#pragma once
// Dialog 192, the walk list: every entry the walk visits, with its hold, mode, interval and
// pattern; any selection of them is changed at once, straight in the application's walk list.
// While it exists no timed access starts. It ends through "閉じる" only.
#include "app/base/QvxDialog.h"
#include "autopilot/WalkSettingControls.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

#include <vector>

class CForumWalkData;
class CRoomWalkData;

class CWalkListItem : public CObject {
public:
    CWalkListItem(CForumWalkData* forum, CRoomWalkData* room) : m_pForum(forum), m_pRoom(room) {}
    CForumWalkData* m_pForum; // not owned
    CRoomWalkData* m_pRoom;   // not owned
};

// Owns its items, sorted by forum name and then room key as byte strings; equal ones in the order added.
class CWalkListItemArray : public CObArray {
public:
    CWalkListItemArray() = default;
    ~CWalkListItemArray() override { DeleteAll(); }
    CWalkListItemArray(const CWalkListItemArray&) = delete;
    CWalkListItemArray& operator=(const CWalkListItemArray&) = delete;

    // Items added in any order end sorted.
    void Sort();
    CWalkListItem* Item(int index) const { return static_cast<CWalkListItem*>(GetAt(index)); }
    void DeleteAll();
};

class CWalkListDlg : public CQvxDialog {
public:
    enum { IDD = IDD_WALK_LIST };
    explicit CWalkListDlg(CWnd* pParentWnd = nullptr);
    ~CWalkListDlg() override;

    void SetInitialSelection(const char* forum, const char* room);
    BOOL OnInitDialog() override;

    // The list box's text of an entry of forum.
    static CString RowText(const CForumWalkData* forum, const CRoomWalkData* room);

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelectionChanged();
    afx_msg void OnMode();
    afx_msg void OnInterval();
    afx_msg void OnRestriction();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnHoldAccess();
    afx_msg void OnHoldTimer();
    afx_msg void OnHoldUntil();
    afx_msg void OnRelease();
    afx_msg void OnResetTimes();
    DECLARE_MESSAGE_MAP()

private:
    void BuildItems();
    void FillList();
    std::vector<int> SelectedRows() const;
    void RebuildSelectedRows();
    void SetHoldState(int state);

    CListBox m_List;
    CWalkSettingControls m_WalkSetting;
    CString m_strInitialForum;
    CString m_strInitialRoom;
    CWalkListItemArray m_Items;
    BOOL m_bUpdating = FALSE;
};
