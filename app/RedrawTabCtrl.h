#pragma once
// A tab control with controls placed over it (on the same parent): each time the tab control has
// erased its background it redraws them, so they do not vanish behind the tabs.
#include "platform/base/Collections.h"
#include "platform/win/AfxCmnCtrls.h"

class CRedrawTabCtrl : public CTabCtrl {
public:
    CRedrawTabCtrl() = default;
    // The ids of the parent's controls that lie over the tab control.
    void SetOverlayControls(const UINT* ids, int count);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);

    CDWordArray m_OverlayIds;

    DECLARE_MESSAGE_MAP()
};
