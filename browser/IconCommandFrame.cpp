/*
 * Ties the icon command window to the application for as long as it exists and to its workspace
 * record from the first activation on. OnCreate stores the frame's pointer in the application and
 * OnDestroy takes it back. When the icon list is reported changed, the frame has its document
 * update the views, which lay out the grid anew.
 */
#include "browser/IconCommandFrame.h"

#include "app/QuilvexApp.h"
#include "browser/IconCommandView.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocument.h"

namespace {

constexpr UINT kCmdNewWindow = 57648;

} // namespace

IMPLEMENT_DYNCREATE(CIconCommandFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CIconCommandFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kCmdNewWindow, OnUpdateNewWindow)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

int CIconCommandFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pIconCommandFrame = this;
    return 0;
}

void CIconCommandFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    // Clears the pointer only while it still names this frame, so another frame's entry is left
    // alone.
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pIconCommandFrame == this)
        app->m_pIconCommandFrame = nullptr;
}

void CIconCommandFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation && !m_pWSData) {
        CIconCommandWSData* record = CIconCommandWSData::FindOrCreate();
        m_pWSData = record;
        CView* view = GetActiveView();
        // ScrollTo takes this position without a range check; the view's next OnUpdate brings it
        // back into range.
        if (record && view && view->IsKindOf(RUNTIME_CLASS(CIconCommandView)))
            static_cast<CIconCommandView*>(view)->ScrollTo(SB_THUMBPOSITION, record->m_nTopRow);
    }
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CIconCommandFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE); // the window exists once
}

LRESULT CIconCommandFrame::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam == kNotifyIconArray)
        if (CDocument* doc = GetActiveDocument())
            doc->UpdateAllViews(nullptr, 0, nullptr);
    return 0;
}
