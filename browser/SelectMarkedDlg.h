#pragma once
// Dialog 251: which mark the articles to select carry, whether the articles without it are meant
// instead, and whether they join the current selection.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CSelectMarkedDlg : public CQvxDialog {
public:
    enum { IDD = IDD_SELECTMARKED };
    // The mark starts as the browse mode (0..4); any other mode leaves every mark button clear.
    explicit CSelectMarkedDlg(int browseMode, CWnd* pParentWnd = nullptr);

    // The dialog run: on OK TRUE with the mark, whether the articles without it are meant and
    // whether they join the selection.
    static BOOL Ask(int browseMode, int& mark, BOOL& unmarked, BOOL& add, CWnd* pParentWnd = nullptr);

    BOOL m_bSelectUnmarked = FALSE; // check box 749
    BOOL m_bAddToSelection = FALSE; // check box 750
    int m_nMark = -1;               // radio group 568..808: a BrowseMode value 0..4

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
