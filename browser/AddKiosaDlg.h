#pragma once
// Dialog 195: a group forum to add, its user password, the user's handle in it and the ID that
// reads it.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CAddKiosaDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ADDKIOSA };
    static constexpr int kIdChars = 8;
    static constexpr int kHandleChars = 16;

    explicit CAddKiosaDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    BOOL OnInitDialog() override;
    // Stays open, after saying why, without an ID or a reading ID.
    void OnOK() override;

    CString m_strPassword;  // 366
    CString m_strID;        // 312
    CString m_strHandle;    // 181
    CString m_strReadingID; // 884

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
