#pragma once
// The walk bar: a dialog bar at the bottom of the main frame that shows the progress of an
// automatic run and whether the line is hung up at its end.
#include "app/base/VFDialogBar.h"

class CWalkBar : public CVFDialogBar {
    DECLARE_DYNCREATE(CWalkBar)
public:
    CWalkBar() = default;

protected:
    // A bar being hidden must not keep the keyboard focus: it goes to the active MDI child.
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};
