#pragma once
// Dialog 337: the search key of a board post reservation, chosen from the board's saved keys or typed.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CToDoItem;

class CBBSKeywordDlg : public CQvxDialog {
public:
    enum { IDD = IDD_BBSKEYWORD };
    static constexpr int kMaxKeyLength = 20;

    explicit CBBSKeywordDlg(CWnd* pParentWnd = nullptr);

    // The reservation stays the caller's; OK stores the key in it.
    void SetKey(CToDoItem* item) { m_pItem = item; }

    BOOL OnInitDialog() override;

    CComboBox m_KeyCombo; // 1171

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void LoadKeys();

    CToDoItem* m_pItem = nullptr;
};
