#pragma once
// The icon command window's MDI frame. There is at most one: the application keeps a pointer to
// it while it exists, and its record in the workspace list keeps the view's scroll position.
#include "app/base/QuilvexChildWnd.h"

class CCmdUI;

class CIconCommandFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CIconCommandFrame)
public:
    CIconCommandFrame() = default;
    // The first activation links the frame to its record and scrolls the view to the record's row.
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
