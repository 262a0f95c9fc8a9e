/*
 * Makes the selection window reachable through the application's m_pKiosaSelectFrame while it
 * exists: OnCreate sets the pointer and OnDestroy clears it. The first activation fetches the
 * workspace record, and SelectItem hands a request on to the active view.
 */
#include "browser/KiosaSelectFrame.h"

#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/KiosaSelectView.h"
#include "browser/SelectorWSData.h"
#include "platform/win/CDocument.h"

namespace {
constexpr UINT kNewWindowCommand = 57648;
} // namespace

IMPLEMENT_DYNCREATE(CKiosaSelectFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CKiosaSelectFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kNewWindowCommand, OnUpdateNewWindow)
END_MESSAGE_MAP()
// clang-format on

int CKiosaSelectFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pKiosaSelectFrame = this;
    return 0;
}

void CKiosaSelectFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    CQuilvexApp* app = GetQuilvexApp();
    // A pointer that names another frame is left alone.
    if (app && app->m_pKiosaSelectFrame == this)
        app->m_pKiosaSelectFrame = nullptr;
}

void CKiosaSelectFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation)
        m_pWSData = CKiosaSelectWSData::GetOrCreate();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CKiosaSelectFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    // The application keeps a single pointer to such a frame, so the command for a further window
    // stays disabled.
    pCmdUI->Enable(FALSE);
}

CKiosaSelectView* CKiosaSelectFrame::GetSelectView()
{
    // Null when there is no active view or it is of another class; SelectItem then does nothing.
    return dynamic_cast<CKiosaSelectView*>(GetActiveView());
}

void CKiosaSelectFrame::SelectItem(const char* area, const char* key)
{
    if (CKiosaSelectView* view = GetSelectView())
        view->SelectKiosa(area, key);
}
