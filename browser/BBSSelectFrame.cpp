/*
 * Ties the selector window to the application. OnCreate enters the frame in the application's
 * m_pBBSSelectFrame and OnDestroy takes it out, so the pointer is not left on a destroyed window.
 * Theme selection and list refreshes go through GetSelectView to the active view and do nothing
 * when it is not a BBS selector view.
 */
#include "browser/BBSSelectFrame.h"

#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/BBSSelectView.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocument.h"

namespace {
constexpr UINT kNewWindowCommand = 57648;
} // namespace

IMPLEMENT_DYNCREATE(CBBSSelectFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CBBSSelectFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kNewWindowCommand, OnUpdateNewWindow)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

int CBBSSelectFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Entered only after the base has created the window, so a failed creation leaves no pointer
    // behind.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pBBSSelectFrame = this;
    return 0;
}

void CBBSSelectFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    CQuilvexApp* app = GetQuilvexApp();
    // Cleared only while it still names this frame, so that another frame's entry survives.
    if (app && app->m_pBBSSelectFrame == this)
        app->m_pBBSSelectFrame = nullptr;
}

void CBBSSelectFrame::ActivateFrame(int nCmdShow)
{
    // The window data is found or made once, before the base class activates the frame.
    if (m_bFirstActivation)
        m_pWSData = CBBSSelectWSData::FindOrCreate();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CBBSSelectFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CBBSSelectView* CBBSSelectFrame::GetSelectView()
{
    // Null when no view is active or it is of another class; callers must test for that.
    return dynamic_cast<CBBSSelectView*>(GetActiveView());
}

void CBBSSelectFrame::SelectTheme(const char* area, const char* key)
{
    if (CBBSSelectView* view = GetSelectView())
        view->SelectTheme(area, key);
}

LRESULT CBBSSelectFrame::OnInternalNotification(WPARAM wParam, LPARAM)
{
    CBBSSelectView* view = GetSelectView();
    // Other codes are not this window's.
    if (wParam == kNotifyBBSList && view && view->GetDocument())
        view->GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
    return 0;
}
