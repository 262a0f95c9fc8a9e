#pragma once
// Dialog 151: the name of a closed room (closing a room, a new closed room, renaming one).
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CNameDlg : public CQvxDialog {
public:
    enum { IDD = IDD_CLOSEDROOMNAME };
    static constexpr int kNameBytes = 64;
    explicit CNameDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    // The dialog over proposal, titled caption (empty: "閉鎖"); FALSE when cancelled, name untouched.
    static BOOL AskName(CString& name, const char* caption, const CString& proposal);

    BOOL OnInitDialog() override;

    CString m_strName;    // in: the proposal; out: the name entered
    CString m_strCaption; // in: the title instead of the template's "閉鎖"; empty keeps it

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
