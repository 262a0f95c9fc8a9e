#pragma once
// Dialog 193 "ホームパーティの閉鎖": the description of a home party, asked when its log is archived
// and when its description changes.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CCloseHPDlg : public CQvxDialog {
public:
    enum { IDD = IDD_CLOSEHP };
    static constexpr int kDescriptionEdit = 458;

    explicit CCloseHPDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

    CString m_strDescription; // 458
    CString m_strCaption;     // the title instead of the template's; empty keeps it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
