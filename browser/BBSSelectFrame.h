#pragma once
// The BBS selector's frame: one at a time, known to the application while it exists, and refilled when an
// access changed the BBS list.
#include "app/base/QuilvexChildWnd.h"

class CBBSSelectView;

class CBBSSelectFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CBBSSelectFrame)
public:
    CBBSSelectFrame() = default;

    void ActivateFrame(int nCmdShow = -1) override;
    void SelectTheme(const char* area, const char* key);

protected:
    CBBSSelectView* GetSelectView();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
