/*
 * Hosts the clipping selector's view and registers itself with the application, from OnCreate
 * until OnDestroy, so other code can reach it. Calls to select a holder are passed to the active
 * view. A clipping list notification updates the document's views, which makes them refill their
 * lists.
 */
#include "browser/ClipSelectFrame.h"

#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/ClipSelectView.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocument.h"

namespace {
constexpr UINT kNewWindowCommand = 57648;
} // namespace

IMPLEMENT_DYNCREATE(CClipSelectFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CClipSelectFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kNewWindowCommand, OnUpdateNewWindow)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

int CClipSelectFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pClipSelectFrame = this;
    return 0;
}

void CClipSelectFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    CQuilvexApp* app = GetQuilvexApp();
    // Clears the pointer only if it still names this frame, so another frame's registration
    // survives.
    if (app && app->m_pClipSelectFrame == this)
        app->m_pClipSelectFrame = nullptr;
}

void CClipSelectFrame::ActivateFrame(int nCmdShow)
{
    // Looked up once, before the base class activates the frame for the first time.
    if (m_bFirstActivation)
        m_pWSData = CClipSelectWSData::FindOrCreate();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

// The application has room for one frame pointer, so the command for a second window stays
// disabled.
void CClipSelectFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CClipSelectView* CClipSelectFrame::GetSelectView()
{
    // Null when no view is active or it is of another class; callers test for it.
    return dynamic_cast<CClipSelectView*>(GetActiveView());
}

void CClipSelectFrame::SelectHolder(const char* area, const char* key)
{
    if (CClipSelectView* view = GetSelectView())
        view->SelectHolder(area, key);
}

LRESULT CClipSelectFrame::OnInternalNotification(WPARAM wParam, LPARAM)
{
    CClipSelectView* view = GetSelectView();
    // Other codes are not this window's.
    if (wParam == kNotifyClipList && view && view->GetDocument())
        view->GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
    return 0;
}
