/*
 * Extends the static text pane with the application's text settings, a shared context menu and
 * one-key commands. Settings are applied when the window is created and again when a
 * display-settings notification arrives. A typed character is looked up in the application's key
 * map, and the actions found are sent one after another to the parent frame, whose answer decides
 * whether the next one runs. The menu object is counted by the views' constructors and
 * destructors, while its window menu is built by the first view that is created.
 */
#include "browser/TextView.h"

#include "app/QuilvexApp.h"
#include "browser/OneKeyData.h"
#include "browser/ContextMenuBuilder.h"
#include "core/InternalNotification.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CMenu.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr UINT kCmdEditClear = 57632;
constexpr UINT kCmdEditCut = 57635;
constexpr UINT kCmdEditPaste = 57637;

constexpr UINT kContextMenuIds[] = {57634, 57642, 0, 32861, 0, 32863, 0, 32789, 32790, 0, 32897};

// Shared by every text view: the menu object lives from the first view to the last.
std::unique_ptr<CMenu> g_pContextMenu;
int g_nTextViews = 0;

} // namespace

IMPLEMENT_DYNCREATE(CTextView, CStaticTextView)

// clang-format off
BEGIN_MESSAGE_MAP(CTextView, CStaticTextView)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
    ON_UPDATE_COMMAND_UI(kCmdEditCut, OnUpdateEditingCommand)
    ON_UPDATE_COMMAND_UI(kCmdEditPaste, OnUpdateEditingCommand)
    ON_UPDATE_COMMAND_UI(kCmdEditClear, OnUpdateEditingCommand)
    ON_WM_CHAR()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()
// clang-format on

CTextView::CTextView()
{
    if (!g_pContextMenu)
        g_pContextMenu = std::make_unique<CMenu>();
    ++g_nTextViews;
}

CTextView::~CTextView()
{
    // The count must fall in step with the constructor's increment, or the menu would be freed
    // under a view that still uses it.
    if (--g_nTextViews == 0)
        g_pContextMenu.reset();
}

CMenu* CTextView::GetContextMenu()
{
    return g_pContextMenu.get();
}

int CTextView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CStaticTextView::OnCreate(lpcs) == -1)
        return -1;
    ApplySettings();
    // The handle is set once the menu has been built, so later views reuse it instead of adding
    // the items again.
    if (!g_pContextMenu->m_hMenu)
        BuildContextMenu(g_pContextMenu.get(), kContextMenuIds, int(std::size(kContextMenuIds)));
    return 0;
}

void CTextView::ApplySettings()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    CFont* font = app->m_pTextFont.get();
    // A null font handle asks for the default font, so a missing text font still leaves the view
    // usable.
    SendMessage(WM_SETFONT, WPARAM(font ? HFONT(*font) : nullptr), TRUE);
    SetLineSpacing(app->TextSpacing);
    SetColours(app->TextColor);
    Invalidate();
}

void CTextView::OnDraw(CDC* pDC)
{
    CStaticTextView::OnDraw(pDC);
}

LRESULT CTextView::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam == kNotifyDisplaySettings)
        ApplySettings();
    return 0;
}

void CTextView::OnUpdateEditingCommand(CCmdUI* pCmdUI)
{
    // The text is read-only, so cut, paste and clear stay grey.
    pCmdUI->Enable(FALSE);
}

void CTextView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The trail byte must be taken before any key lookup. After lead byte 0x83, a trail byte 0x41
    // equals the letter A and would otherwise run that key's actions.
    if (m_bTrailByteNext) {
        m_bTrailByteNext = FALSE;
        CStaticTextView::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (_ismbblead(nChar)) {
        m_bTrailByteNext = TRUE;
        CStaticTextView::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    CFrameWnd* frame = GetParentFrame();
    CQuilvexApp* app = GetQuilvexApp();
    const CWordArray* actions =
        frame && app && app->m_pOneKeyData ? app->m_pOneKeyData->GetActions(nChar) : nullptr;
    if (!actions) {
        CStaticTextView::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    RunOneKeyActions(frame, *actions); // consumed even when the key has no action
}

void CTextView::RunOneKeyActions(CFrameWnd* frame, const CWordArray& actions)
{
    // An action may change the map (the one-key dialog) or close the window.
    const std::vector<WORD> list(actions.GetData(), actions.GetData() + actions.GetSize());
    // The handle is kept because it can still be tested with IsWindow after the frame object has
    // been destroyed.
    const HWND frameWnd = frame->m_hWnd;
    for (WORD action : list) {
        // The window is tested before each action, and an answer of 0 ends the list.
        if (!::IsWindow(frameWnd) || !::SendMessage(frameWnd, g_nInternalNotification, kNotifyOneKey, action))
            break;
    }
}

void CTextView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CFrameWnd* frame = GetParentFrame();
    // The clicked window becomes the active one first, so that the menu's commands apply to it.
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        static_cast<CMDIChildWnd*>(frame)->MDIActivate();
    CPoint screen = point;
    ClientToScreen(&screen);
    if (g_pContextMenu && g_pContextMenu->m_hMenu)
        g_pContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y,
                                       frame ? static_cast<CWnd*>(frame) : this);
    CStaticTextView::OnRButtonUp(nFlags, point);
}
