#pragma once
// Dialog 1538: confirm deleting a home party or a group forum, and whether its logs go too. The
// caller gives the caption's string and the name shown.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CDeleteHomePartyDlg : public CQvxDialog {
public:
    enum { IDD = IDD_DELETEHP };
    explicit CDeleteHomePartyDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    void SetItem(UINT captionId, const char* name);
    BOOL OnInitDialog() override;

    int m_bDeleteLogs = FALSE; // 403
    CString m_strName;         // 352
    UINT m_nCaptionId = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
