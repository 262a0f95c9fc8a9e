#pragma once
// Dialog 124, the forum selector's new forum: its name (8 bytes), the user's handle there (16) and
// the ID that reads it. The caller adds the forum after IDOK.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CAddForumDlg : public CQvxDialog {
public:
    enum { IDD = 124 };
    static constexpr int kNameBytes = 8;
    static constexpr int kHandleBytes = 16;

    explicit CAddForumDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}
    BOOL OnInitDialog() override;

    // After IDOK.
    CString m_strName;
    CString m_strHandle;
    CString m_strID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CComboBox m_IdCombo;
};
