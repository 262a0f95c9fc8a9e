#pragma once
// The clipping selector's frame: one at a time, known to the application while it exists, and refilled when
// an access changed the clipping list.
#include "app/base/QuilvexChildWnd.h"

class CClipSelectView;

class CClipSelectFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CClipSelectFrame)
public:
    CClipSelectFrame() = default;

    void ActivateFrame(int nCmdShow = -1) override;
    void SelectHolder(const char* area, const char* key);

protected:
    CClipSelectView* GetSelectView();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
