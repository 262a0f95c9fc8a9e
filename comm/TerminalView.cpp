#include "comm/TerminalView.h"

#include "app/QuilvexApp.h"

IMPLEMENT_DYNCREATE(CTerminalView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CTerminalView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

void CTerminalView::OnDraw(CDC*) {}

int CTerminalView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pTerminalView = this;
    return 0;
}

void CTerminalView::OnDestroy()
{
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pTerminalView == this)
        app->m_pTerminalView = nullptr;
    CView::OnDestroy();
}
