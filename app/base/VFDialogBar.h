#pragma once
// The base of the program's dialog bars: the bar's window is made from its template rewritten with
// the dialog font of the run, as the dialogs are.
#include "platform/win/CDialogBar.h"

class CDataExchange;

class CVFDialogBar : public CDialogBar {
    DECLARE_DYNCREATE(CVFDialogBar)
public:
    CVFDialogBar() = default;

    using CDialogBar::Create;
    // FALSE when the template cannot be copied, or the window or its initialisation data fails.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
};
