#pragma once
// Dialog 378: the new title of a group forum's room, at most 40 bytes and not empty.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CKiosaRoomTitleDlg : public CQvxDialog {
public:
    enum { IDD = IDD_KIOSAROOMTITLE };
    static constexpr int kTitleEdit = 1244;
    static constexpr int kMaxTitleBytes = 40;

    explicit CKiosaRoomTitleDlg(CWnd* pParentWnd = nullptr);

    CString m_strTitle; // set before DoModal, read after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
