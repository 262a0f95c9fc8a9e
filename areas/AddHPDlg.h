#pragma once
// Dialog 187: a home party to add, with its user password, the user's handle in it, a description
// and the ID that reads it. The caller adds the home party with what OK leaves here.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CAddHPDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ADDHP };
    static constexpr int kIdEdit = 312;
    static constexpr int kPasswordEdit = 366;
    static constexpr int kHandleEdit = 181;
    static constexpr int kDescriptionEdit = 458;
    static constexpr int kReadingIdCombo = 884;
    static constexpr int kMaxIdLength = 8;

    explicit CAddHPDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

    CString m_strID;
    CString m_strPassword;
    CString m_strHandle;
    CString m_strDescription;
    CString m_strReadingID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
