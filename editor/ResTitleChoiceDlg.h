#pragma once
// Dialog 345: one reply-title format for the targets chosen in the wizard settings.
#include "app/base/QvxDialog.h"

class CResTitleChoiceDlg : public CQvxDialog {
public:
    enum { IDD = 345 };
    explicit CResTitleChoiceDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nFormat = -1; // the format code; -1 for none chosen

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
