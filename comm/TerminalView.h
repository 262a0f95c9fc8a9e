#pragma once
// The terminal window's view. It enters itself in the application's window registry while it
// exists, so that the line can tell it when data has come (WM_COMMNOTIFY).
#include "platform/win/CView.h"

class CTerminalView : public CView {
    DECLARE_DYNCREATE(CTerminalView)
public:
    CTerminalView() = default;

protected:
    void OnDraw(CDC* pDC) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
