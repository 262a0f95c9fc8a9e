#pragma once
// Dialog 250: what to do to the marks of the articles, and to which articles.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CChangeMarkDlg : public CQvxDialog {
public:
    enum { IDD = IDD_CHANGEMARK };
    explicit CChangeMarkDlg(CWnd* pParentWnd = nullptr);

    // The dialog run: on OK TRUE with the action and whether it applies to every article.
    static BOOL Ask(int& action, BOOL& allArticles, CWnd* pParentWnd = nullptr);

    // Radio group 751, 359, 752, 753, 754, 137, 460: read, unread, check, uncheck, save, delete,
    // not new (0..6).
    int m_nAction = 0;
    // Radio group 746, 747: the selected articles (0) or every article (1).
    int m_nTarget = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
