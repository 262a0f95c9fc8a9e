#pragma once
// Dialog 183: confirm deleting a forum, and whether its logs go too.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CDeleteForumDlg : public CQvxDialog {
public:
    enum { IDD = IDD_DELETEFORUM };
    explicit CDeleteForumDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;

    int m_bDeleteLogs = FALSE; // check 403
    CString m_strForum;        // shown in 352

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
