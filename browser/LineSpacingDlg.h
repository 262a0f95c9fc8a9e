#pragma once
// Dialog 246: the extra space between the lines of a window kind, as a fraction of the font's height.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CLineSpacingDlg : public CQvxDialog {
public:
    enum { IDD = IDD_LINESPACING };
    static constexpr double kMaxSpacing = 2.0;

    explicit CLineSpacingDlg(CWnd* pParentWnd = nullptr);

    double m_dSpacing = 0.0; // 733, 0.0..2.0

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
