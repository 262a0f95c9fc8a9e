#pragma once
// Dialog 261: the one-key browse map edited in place, key by key. There is nothing to confirm:
// every change is in the map at once, and "閉じる" only closes.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class COneKeyData;
class CWordArray;

class COneKeyBrowseDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ONEKEYBROWSE };
    // The keys listed: " " to "`", then "{" to "~" (lower-case letters share their capitals' keys).
    static constexpr int kKeyLineCount = 69;

    COneKeyBrowseDlg(COneKeyData* pMap, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // The character of a line of the key list.
    static char KeyOfLine(int line);
    // The line of the key list: the character, or "(ｽﾍﾟｰｽ)", with "*" when it has actions.
    static CString FormatKeyLine(char key, BOOL assigned);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnKeySelChange();
    afx_msg void OnListSelChange();
    afx_msg void OnAssign();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    // The actions of the selected key; NULL without a selection.
    CWordArray* SelectedActions();
    void FillKeys();
    void FillAssigned();
    void RewriteKeyLine();
    void MoveAssigned(int offset);
    void UpdateButtons();

    COneKeyData* m_pMap;
    CListBox m_Keys;     // 842
    CListBox m_Assigned; // 845
    CListBox m_Actions;  // 846
};
