#pragma once
// The choice of kanji conversion for a text file from another system: none, JIS or EUC to
// Shift-JIS. The caller preselects what the file looks like.
#include "app/base/QvxDialog.h"

class CTextConvertDlg : public CQvxDialog {
public:
    enum { IDD = 375 };
    explicit CTextConvertDlg(CWnd* pParentWnd = nullptr) : CQvxDialog(IDD, pParentWnd) {}

    int m_nMode = -1; // 0 line ends only, 1 JIS, 2 EUC

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
