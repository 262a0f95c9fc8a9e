#pragma once
// Dialog 313: choose a registered forum by typing its name; OK selects it in the selector's forum
// list.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CForumChooseDlg : public CQvxDialog {
public:
    enum { IDD = IDD_FORUMCHOOSE };
    CForumChooseDlg(CListBox* pSourceList, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // Single-byte a to z upper-cased; both bytes of a double-byte character kept.
    static CString UpperCaseSingleBytes(const char* text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnComboDblClk();
    afx_msg void OnComboEditUpdate();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_Combo;
    CListBox* m_pSourceList;
};
