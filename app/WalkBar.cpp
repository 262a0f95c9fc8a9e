/*
 * Handles the bar's show message so that the focus is moved before the base class deals with the
 * hiding.
 */
#include "app/WalkBar.h"

#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CWinThread.h"

IMPLEMENT_DYNCREATE(CWalkBar, CVFDialogBar)

// clang-format off
BEGIN_MESSAGE_MAP(CWalkBar, CVFDialogBar)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()
// clang-format on

void CWalkBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    if (!bShow) {
        HWND focus = ::GetFocus();
        // The focus counts as the bar's when it is on the bar window or a direct child.
        if (focus && (focus == m_hWnd || ::GetParent(focus) == m_hWnd)) {
            auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
            if (CWnd* child = main ? main->MDIGetActive() : nullptr)
                child->SetFocus();
        }
    }
    CVFDialogBar::OnShowWindow(bShow, nStatus);
}
