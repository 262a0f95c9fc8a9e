#pragma once
// Dialog 176, the second page of the first-start walk: the user picks, from the forums the first
// call found, those not registered yet, and chooses whether their room lists, library lists and
// the bulletin board's theme list are read. A name that cannot name a folder is not offered.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CStringList;

class CInitialWalk2Dlg : public CQvxDialog {
public:
    enum { IDD = 176 };
    explicit CInitialWalk2Dlg(CWnd* pParentWnd = nullptr);

    // Both lists are the caller's; after IDOK selection holds the chosen names in list order.
    // Turns the three options on.
    void SetForums(CStringList* forums, CStringList* selection);
    BOOL OnInitDialog() override;

    // After IDOK.
    BOOL m_bRoomLists = TRUE;
    BOOL m_bLibraryLists = TRUE;
    BOOL m_bBBSThemes = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSelectAll();
    void OnSelectNone();
    DECLARE_MESSAGE_MAP()

private:
    CListBox m_List;
    CStringList* m_pForums = nullptr;
    CStringList* m_pSelection = nullptr;
};
