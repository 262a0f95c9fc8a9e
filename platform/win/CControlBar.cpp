/*
 * Lays out control bars along the edges of a window and hands their notifications to the owner.
 * RepositionBars sends one shared AFX_SIZEPARENTPARAMS to the child bars in z-order; OnSizeParent
 * cuts a visible, aligned bar's strip from its rectangle, so earlier bars get the outer edges and
 * the left-over child gets the rest. The CBRS bits that steer sizing and alignment are stored by
 * CreateBar and SetBarStyle.
 */
#include "platform/win/CControlBar.h"

#include "platform/win/CFrameWnd.h"

#include <algorithm>

void AfxRegisterControlBarClass()
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = AFX_WNDCONTROLBAR;
    AfxRegisterClass(&wc);
}

// ---- The layout of a window's bars (CWnd's, kept with the bars it lays out) ----

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = bStretch;
    layout.bMove = nFlags != reposQuery;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    HWND leftOver = nullptr;
    // In a client area of 800 by 600, a top bar 30 high and a bottom bar 20 high leave (0, 30,
    // 800, 580). Children without a permanent CWnd are passed over.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = UINT(::GetDlgCtrlID(child));
        if (id == nIDLeftOver)
            leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast && CWnd::FromHandlePermanent(child))
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // The bars have shrunk the rectangle without moving, so a query returns the space a real pass
    // would leave.
    if (nFlags == reposQuery) {
        if (lpRectParam)
            *lpRectParam = layout.rect;
        return;
    }
    if (nIDLeftOver != 0 && leftOver) {
        CRect rect(layout.rect);
        // Here the parameter holds border widths, not a rectangle: 5 at the left and 5 at the
        // right narrow the pane by 10.
        if (nFlags == reposExtra && lpRectParam) {
            rect.left += lpRectParam->left;
            rect.top += lpRectParam->top;
            rect.right -= lpRectParam->right;
            rect.bottom -= lpRectParam->bottom;
        }
        ::MoveWindow(leftOver, rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()),
                     TRUE);
    }
}

// ---- CControlBar ----

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()
// clang-format on

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() = default;

BOOL CControlBar::CreateBar(LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterControlBarClass();
    m_dwStyle = dwStyle & CBRS_ALL;
    m_pDockSite = pParentWnd ? (pParentWnd->IsFrameWnd() ? static_cast<CFrameWnd*>(pParentWnd)
                                                         : pParentWnd->GetParentFrame())
                             : nullptr;
    // The CBRS bits belong to the bar and must not reach Windows as window styles. The bar stays
    // empty until a layout pass sizes it.
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    return CreateEx(0, AFX_WNDCONTROLBAR, lpszWindowName, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle & CBRS_ALL;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += 1;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += 1;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= 1;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= 1;
    // The borders are named for a horizontal bar and turn with it: left 6 and top 2 inset a
    // vertical bar by 2 at the left and 6 at the top. The one-pixel CBRS_BORDER edges above do not
    // turn.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size(0, 0);
    // 32767 means as long as possible; OnSizeParent cuts it to the space left.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    // Insetting an empty rectangle turns it inside out: borders of 2 above and 1 below give top 2,
    // bottom -1 and height -3, negated to 3.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // The borders around nothing: what a bar of no items measures across.
    if (bHorz)
        size.cy = -inside.Height();
    else
        size.cx = -inside.Width();
    return size;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD style = GetStyle();
    // A hidden or unaligned bar leaves the layout untouched and so takes no space.
    if (!(style & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    // This copy keeps the space as it was before the bar. With the bottom at 600, a bottom bar 20
    // high gets 580 to 600, and the shared bottom becomes 580 for the next bar.
    CRect rect(layout->rect);
    CSize avail = rect.Size();
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    size.cx = std::min(size.cx, avail.cx);
    size.cy = std::min(size.cy, avail.cy);
    if (horz) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (layout->bMove)
        MoveWindow(&rect, TRUE);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The owner and the frames above it see the key before IsDialogMessage, which takes keys such
    // as Tab to move among the bar's controls.
    for (CWnd* owner = GetOwner(); owner; owner = owner->GetParentFrame())
        if (owner->PreTranslateMessage(pMsg))
            return TRUE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT result = 0;
        // The bar's own map comes first; what it leaves goes to the owner, whose result is
        // returned so that the sender gets its answer.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        return owner && owner->m_hWnd ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CControlBar::PostNcDestroy()
{
    // Such a bar must be allocated with new, and nothing may touch it after this call.
    if (m_bAutoDelete)
        delete this;
}
