#pragma once
// Dialog 170: reserve reading a forum's room list and library list at the next access. OK makes
// the reservations itself.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CListReadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_LISTREAD };
    explicit CListReadDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    // The forum, with both lists ticked.
    void SetForum(const char* forum);
    BOOL OnInitDialog() override;

    int m_bReadLibraryList = FALSE; // check 354
    int m_bReadRoomList = FALSE;    // check 353
    // The hold state chosen in the reservation confirmation; 0 when none ran.
    int m_nHoldState = 0;
    CString m_strForum;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
