/*
 * Registers the selector's frame with the application between OnCreate and OnDestroy, and passes
 * outside events inward. Notifications go through the active view to its document, which updates
 * the views; SelectArea goes straight to the view.
 */
#include "browser/ForumSelectFrame.h"

#include "app/QuilvexApp.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectView.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"

namespace {
constexpr UINT kNewWindowCommand = 57648;
} // namespace

IMPLEMENT_DYNCREATE(CForumSelectFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CForumSelectFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kNewWindowCommand, OnUpdateNewWindow)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

int CForumSelectFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Set after the base class has succeeded, so a frame that failed to create is not registered.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pForumSelectFrame = this;
    return 0;
}

void CForumSelectFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    CQuilvexApp* app = GetQuilvexApp();
    // Cleared just when it still points here, so another frame's registration survives.
    if (app && app->m_pForumSelectFrame == this)
        app->m_pForumSelectFrame = nullptr;
}

void CForumSelectFrame::ActivateFrame(int nCmdShow)
{
    // The workspace data is in place before the base class activates the frame, and is fetched on
    // the first activation alone.
    if (m_bFirstActivation)
        m_pWSData = CForumSelectWSData::GetForumSelectWSData();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CForumSelectFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CForumSelectView* CForumSelectFrame::GetSelectView()
{
    return dynamic_cast<CForumSelectView*>(GetActiveView());
}

LRESULT CForumSelectFrame::OnInternalNotification(WPARAM wParam, LPARAM)
{
    CForumSelectView* view = GetSelectView();
    CForumSelectDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return 0;
    // The first notification reloads the areas if the watched file changed; the second refills the
    // forum list too.
    if (wParam == kNotifyDoneMarks)
        doc->CheckWatchedFile();
    else if (wParam == kNotifyForumData)
        doc->UpdateAllViews(nullptr, CForumSelectDoc::kForumListChanged);
    return 0;
}

void CForumSelectFrame::SelectArea(const char* forum, const char* area)
{
    if (CForumSelectView* view = GetSelectView())
        view->SelectArea(forum, area);
}
