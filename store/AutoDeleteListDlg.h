#pragma once
// Dialog 340: every automatic-deletion setting, the kinds' defaults or the windows' own, edited in
// place several at a time.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "store/AutoDeleteList.h"
#include <vector>

class CAutoDeleteListDlg : public CQvxDialog {
public:
    enum { IDD = 340 };

    explicit CAutoDeleteListDlg(CAutoDeleteList* pList, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // One line of the list: name, tab, the column with text, tab, the title-only column.
    static CString FormatColumn(int mark, short days);
    CString FormatLine(const CAutoDeleteData& data) const;

    // The home-party kinds are listed only when the data folder had a home-party folder at start-up.
    BOOL m_bShowHomeParty = TRUE;
    // The settings behind the lines, in line order.
    const std::vector<CAutoDeleteData*>& GetLines() const { return m_lines; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnShowKinds();
    afx_msg void OnShowOwn();
    afx_msg void OnSelChange();
    afx_msg void OnEditorClicked(UINT id);
    afx_msg void OnDaysChanged(UINT id);
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void FillEditor();
    void RewriteSelectedLines();
    std::vector<int> SelectedLines() const;

    CAutoDeleteList* m_pList;
    CListBox m_List;
    BOOL m_bOwnSettings = FALSE;
    BOOL m_bFilling = FALSE;
    std::vector<CAutoDeleteData*> m_lines;
};
