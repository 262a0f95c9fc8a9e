#pragma once
// Dialog 288: asks for one handle, at most 16 bytes, as the host takes it.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CHandleDlg : public CQvxDialog {
public:
    enum { IDD = IDD_HANDLE };
    static constexpr int kMaxHandle = 16;

    explicit CHandleDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

    CString m_strHandle; // edit 181; the caller sets it before the dialog is shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
