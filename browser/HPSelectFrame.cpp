/*
 * Registers the home-party selector's frame with the application from creation to destruction and
 * passes requests to select a party on to its view. Its window data is fetched at first
 * activation, before the base class activates the frame.
 */
#include "browser/HPSelectFrame.h"

#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/HPSelectView.h"
#include "browser/SelectorWSData.h"
#include "platform/win/CDocument.h"

namespace {
constexpr UINT kNewWindowCommand = 57648;
} // namespace

IMPLEMENT_DYNCREATE(CHPSelectFrame, CQuilvexChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CHPSelectFrame, CQuilvexChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(kNewWindowCommand, OnUpdateNewWindow)
END_MESSAGE_MAP()
// clang-format on

int CHPSelectFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQuilvexChildWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pHPSelectFrame = this;
    return 0;
}

void CHPSelectFrame::OnDestroy()
{
    CQuilvexChildWnd::OnDestroy();
    CQuilvexApp* app = GetQuilvexApp();
    // Clears the pointer only if it still names this frame, so a later one stays registered.
    if (app && app->m_pHPSelectFrame == this)
        app->m_pHPSelectFrame = nullptr;
}

void CHPSelectFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation)
        m_pWSData = CHPSelectWSData::GetOrCreate();
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CHPSelectFrame::OnUpdateNewWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CHPSelectView* CHPSelectFrame::GetSelectView()
{
    // Null when no view is active or the active one is of another class.
    return dynamic_cast<CHPSelectView*>(GetActiveView());
}

void CHPSelectFrame::SelectItem(const char* area, const char* key)
{
    if (CHPSelectView* view = GetSelectView())
        view->SelectHomeParty(area, key);
}
