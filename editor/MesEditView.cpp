#include "editor/MesEditView.h"

#include "browser/ContextMenuBuilder.h"
#include "core/InternalNotification.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"

#include <iterator>

namespace {

// The commands of the context menu, 0 a separator; the labels are the main menu's.
constexpr UINT kContextMenuIds[] = {57643, 57644, 0, 57635, 57634, 57637, 57632, 0,     57642, 32836, 32837,
                                    32834, 32776, 0, 205,   204,   32867, 481,   32897, 0,     32891};

} // namespace

IMPLEMENT_DYNCREATE(CMesEditView, CQvxEditView)

int CMesEditView::s_nLiveViews = 0;
std::unique_ptr<CMenu> CMesEditView::s_pMenu;

// clang-format off
BEGIN_MESSAGE_MAP(CMesEditView, CQvxEditView)
    ON_WM_CREATE()
    ON_WM_RBUTTONUP()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

CMesEditView::CMesEditView()
{
    // The first editor view makes the shared menu object; its items come with the first window.
    if (s_nLiveViews++ == 0)
        s_pMenu = std::make_unique<CMenu>();
}

CMesEditView::~CMesEditView()
{
    if (--s_nLiveViews == 0)
        s_pMenu.reset();
}

CMenu* CMesEditView::GetContextMenu()
{
    return s_pMenu.get();
}

BOOL CMesEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CQvxEditView::PreCreateWindow(cs);
}

void CMesEditView::OnDraw(CDC* pDC)
{
    CQvxEditView::OnDraw(pDC);
}

int CMesEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CQvxEditView::OnCreate(lpcs) == -1)
        return -1;
    if (s_pMenu && !s_pMenu->GetSafeHmenu())
        BuildContextMenu(s_pMenu.get(), kContextMenuIds, int(std::size(kContextMenuIds)));
    return 0;
}

void CMesEditView::OnRButtonUp(UINT nFlags, CPoint point)
{
    // The menu's command must reach this window's document, so this window becomes the active one.
    CFrameWnd* frame = GetParentFrame();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->MDIActivate();
    if (s_pMenu && s_pMenu->GetSafeHmenu()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        s_pMenu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y,
                                frame ? static_cast<CWnd*>(frame) : this);
    }
    CQvxEditView::OnRButtonUp(nFlags, point);
}

LRESULT CMesEditView::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam == kNotifyDisplaySettings)
        ApplySettings();
    return 0;
}
