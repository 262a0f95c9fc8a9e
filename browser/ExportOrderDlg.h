#pragma once
// Dialog 283: the order in which the title view's text output writes the articles, and whether it
// puts a delimiter after each one.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CExportOrderDlg : public CQvxDialog {
public:
    enum { IDD = IDD_EXPORTORDER };
    // The delimiter box can be checked only for documents whose files use record separators.
    explicit CExportOrderDlg(BOOL delimiterEnabled, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nOrder = 0;          // radio group 568, 804: number order (0) or tree order (1)
    BOOL m_bDelimiter = FALSE; // check box 911

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    BOOL m_bDelimiterEnabled;
};
