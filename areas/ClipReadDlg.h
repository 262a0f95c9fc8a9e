#pragma once
// Dialog 234: the reading of one clipping-service holder's new articles, reserved for the next
// access.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CToDoItem;

class CClipReadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_CLIPREAD };
    enum Action : int { kReadNew };

    explicit CClipReadDlg(CWnd* pParentWnd = nullptr);

    void SetTarget(const CString& userId, const CString& holderName, const CString& fileName);

    BOOL OnInitDialog() override;

    CString m_strUserID;
    CString m_strHolderName;
    CString m_strFileName;
    int m_nAction = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Files the reservation; the hook the tests stand in for.
    virtual void Reserve(CToDoItem* item);
};
