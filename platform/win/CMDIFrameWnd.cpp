/*
 * Runs a multiple document interface: a client window that holds the child frames, and the frame
 * classes on either side of it. The frame and child classes keep no list of children; they send
 * WM_MDI messages to the client, whose window procedure holds the activation order and answers
 * from it. A change of activation comes back to the children as WM_MDIACTIVATE, which a child
 * passes to its view and then to the frame's title. Commands and keystrokes go the other way, from
 * the frame to the active child first. The client window has to exist before a child can be
 * created.
 */
#include "platform/win/CMDIFrameWnd.h"

#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"
#include "platform/win/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// ---- The MDI client window ----

namespace {

const char kMDIClientClass[] = "MDICLIENT";

// One per client window, from its WM_CREATE to its WM_NCDESTROY.
struct MDIClientState {
    UINT idFirstChild = 0;
    // Not lowered when a child closes, so a later child does not get the id of an earlier one.
    int created = 0;         // children made so far, for ids and default places
    std::vector<HWND> order; // the activation order: the active child first
};

// Map nodes stay where they are when other entries come and go, so a pointer from StateOf holds
// until its own client's entry is erased.
std::map<HWND, MDIClientState>& ClientStates()
{
    static std::map<HWND, MDIClientState> states;
    return states;
}

// Gives nullptr for a window with no entry, before WM_CREATE or after WM_NCDESTROY, so callers
// test it. Each call may shorten the order, so an iterator into it does not outlive a call that
// can reach here again, such as a SendMessage to a child.
MDIClientState* StateOf(HWND client)
{
    auto it = ClientStates().find(client);
    if (it == ClientStates().end())
        return nullptr;
    // Children destroyed by other means than WM_MDIDESTROY leave the order here.
    auto& order = it->second.order;
    // The survivors keep their relative order, so when the front child has vanished the one used
    // just before it counts as active.
    order.erase(std::remove_if(order.begin(), order.end(), [](HWND h) { return !IsWindow(h); }), order.end());
    return &it->second;
}

HWND ActiveChild(MDIClientState& state)
{
    return state.order.empty() ? nullptr : state.order.front();
}

// Removing the child before inserting it keeps each handle in the order once; a child not yet
// listed is simply added.
void MoveToFront(MDIClientState& state, HWND child)
{
    auto it = std::find(state.order.begin(), state.order.end(), child);
    if (it != state.order.end())
        state.order.erase(it);
    state.order.insert(state.order.begin(), child);
}

// The previous child is a parameter, not read from the order, because a caller may have rearranged
// the order already. Both children get the same message, with the one losing activation in wParam
// and the one gaining it in lParam. Activating the child that is already active sends nothing.
void Activate(MDIClientState& state, HWND child, HWND previous)
{
    if (child == previous)
        return;
    // Read before anything changes: the maximized state passes from the old child to the new one,
    // so the old one is restored below and must be asked first.
    BOOL handOnMaximize = previous && IsZoomed(previous);
    // Done before the messages go out, so that a handler asking WM_MDIGETACTIVE, as the title
    // update does, already gets the new child.
    MoveToFront(state, child);
    if (previous) {
        if (handOnMaximize)
            ShowWindow(previous, SW_RESTORE);
        SendMessage(previous, WM_MDIACTIVATE, WPARAM(previous), LPARAM(child));
    }
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); // the top
    if (handOnMaximize)
        ShowWindow(child, SW_MAXIMIZE);
    SendMessage(child, WM_MDIACTIVATE, WPARAM(previous), LPARAM(child));
}

// The children that take part in an arrangement, front first.
std::vector<HWND> Arranged(const MDIClientState& state, UINT flags, bool iconic)
{
    std::vector<HWND> list;
    for (HWND child : state.order) {
        // IsIconic may return any nonzero value, so it is made a bool before the comparison. The
        // iconic argument selects either the minimized children or the others, never both.
        if (!IsWindowVisible(child) || bool(IsIconic(child)) != iconic)
            continue;
        if ((flags & MDITILE_SKIPDISABLED) && !IsWindowEnabled(child))
            continue;
        list.push_back(child);
    }
    return list;
}

// SetWindowPos would resize a maximized window but leave it marked as maximized, so arrangements
// restore such windows first.
void RestoreMaximized(const std::vector<HWND>& list)
{
    for (HWND child : list)
        if (IsZoomed(child))
            ShowWindow(child, SW_RESTORE);
}

// Each window is the client's size less the total offset, so the last one ends at the client's
// edge. With an 800 by 600 client, a step of 25 and three windows, each is 750 by 550, at offsets
// 0, 25 and 50. The floor of four steps keeps windows usable when the client is small or the
// children many; they then run past the edge.
void Cascade(HWND client, MDIClientState& state, UINT flags)
{
    std::vector<HWND> list = Arranged(state, flags, false);
    RestoreMaximized(list);
    RECT rc;
    GetClientRect(client, &rc);
    const int step = AfxMDICascadeStep();
    const int n = int(list.size());
    const int cx = std::max(int(rc.right) - (n - 1) * step, 4 * step);
    const int cy = std::max(int(rc.bottom) - (n - 1) * step, 4 * step);
    // The back window at the top left, the active one last, in front.
    for (int i = 0; i < n; ++i) {
        HWND child = list[size_t(n - 1 - i)];
        SetWindowPos(child, nullptr, i * step, i * step, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Tile(HWND client, MDIClientState& state, UINT flags)
{
    std::vector<HWND> list = Arranged(state, flags, false);
    RestoreMaximized(list);
    const int n = int(list.size());
    if (n == 0)
        return;
    RECT rc;
    GetClientRect(client, &rc);
    const bool sideBySide = !(flags & MDITILE_HORIZONTAL);
    // Columns side by side (or rows one above the other), as many as n over its whole square root;
    // the last ones take an extra window when the count does not divide evenly. The active window
    // comes first, at the top left.
    const int lines = std::max(1, n / std::max(1, int(std::sqrt(double(n)))));
    // The major axis runs across the lines, the minor axis along the windows within one line; the
    // two SetWindowPos calls below swap them back into x and y.
    const int major = sideBySide ? rc.right : rc.bottom;
    const int minor = sideBySide ? rc.bottom : rc.right;
    int index = 0;
    for (int line = 0; line < lines; ++line) {
        // Seven windows have a whole root of 2, giving 3 lines; 7 / 3 leaves one over, so the
        // lines hold 2, 2 and 3.
        const int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
        // Multiplying before dividing makes one line's end the next one's start, so rounding
        // leaves no gap: 800 over 3 lines gives edges 0, 266, 533 and 800.
        const int a0 = major * line / lines;
        const int a1 = major * (line + 1) / lines;
        for (int k = 0; k < inLine; ++k, ++index) {
            const int b0 = minor * k / inLine;
            const int b1 = minor * (k + 1) / inLine;
            HWND child = list[size_t(index)];
            if (sideBySide)
                SetWindowPos(child, nullptr, a0, b0, a1 - a0, b1 - b0, SWP_NOZORDER | SWP_NOACTIVATE);
            else
                SetWindowPos(child, nullptr, b0, a0, b1 - b0, a1 - a0, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void IconArrange(HWND client, MDIClientState& state)
{
    std::vector<HWND> list = Arranged(state, 0, true);
    RECT rc;
    GetClientRect(client, &rc);
    const int width = 160;
    const int height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    // At least one per row, since a client narrower than an icon would otherwise cause a division
    // by zero below. A width of 500 gives 3 per row, so the fifth icon (i = 4) sits at x = 160 in
    // the second row from the bottom.
    const int perRow = std::max(1, int(rc.right) / width);
    // From the bottom left, left to right, then upwards; the back window first.
    for (int i = 0; i < int(list.size()); ++i) {
        HWND child = list[list.size() - 1 - size_t(i)];
        int x = (i % perRow) * width;
        int y = int(rc.bottom) - (i / perRow + 1) * height;
        SetWindowPos(child, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Looks the state up afresh for each message. Creation and destruction also go on to
// DefWindowProc; the MDI messages are answered here completely.
LRESULT MDIClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        MDIClientState state;
        // Without creation parameters the child ids start at 0.
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams))
            state.idFirstChild = ccs->idFirstChild;
        ClientStates()[hwnd] = state;
        break;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY comes after the children are destroyed, whereas WM_DESTROY comes before;
        // until then they can still send messages that need the state.
        ClientStates().erase(hwnd);
        break;
    case WM_MDICREATE: {
        MDIClientState* state = StateOf(hwnd);
        auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
        if (!state || !mcs)
            return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        const int step = AfxMDICascadeStep();
        // Default places run down a diagonal of eight steps and start over, so the ninth child
        // lands where the first did.
        const int place = state->created % 8;
        int x = mcs->x == CW_USEDEFAULT ? place * step : mcs->x;
        // A default x makes y default too, and a default cx does the same for cy, whatever the
        // second value holds.
        int y = mcs->x == CW_USEDEFAULT ? place * step : mcs->y;
        // Three quarters of the client, but at least four steps, which matters while the client
        // still has the zero size it was created with.
        int cx = mcs->cx == CW_USEDEFAULT ? std::max(int(rc.right) * 3 / 4, 4 * step) : mcs->cx;
        int cy = mcs->cx == CW_USEDEFAULT ? std::max(int(rc.bottom) * 3 / 4, 4 * step) : mcs->cy;
        UINT id = state->idFirstChild + UINT(state->created);
        // The MDICREATESTRUCT itself becomes the child's creation parameter, from which
        // CMDIChildWnd::OnCreate digs out its context. WS_POPUP is removed because it cannot be
        // combined with WS_CHILD.
        HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle,
                                    (mcs->style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_POPUP, x, y, cx, cy, hwnd,
                                    reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, mcs);
        state = StateOf(hwnd); // creation may have changed the children
        if (!child || !state)
            return 0;
        // Counted after success, so a failed creation uses up neither an id nor a default place.
        ++state->created;
        // Taken before the child is added: in an empty order the new child would be the front
        // itself, and Activate would return without telling it.
        HWND previous = ActiveChild(*state);
        state->order.push_back(child);
        Activate(*state, child, previous);
        return LRESULT(child);
    }
    case WM_MDIDESTROY: {
        MDIClientState* state = StateOf(hwnd);
        HWND child = reinterpret_cast<HWND>(wParam);
        // Handles of windows that are not direct children of this client are ignored.
        if (!state || !IsWindow(child) || GetParent(child) != hwnd)
            return 0;
        // Activation moves on while the closing child still exists, so it can receive its
        // deactivation. The last child has no successor and gets the message with a null lParam.
        if (child == ActiveChild(*state)) {
            if (state->order.size() > 1)
                Activate(*state, state->order[1], child);
            else
                SendMessage(child, WM_MDIACTIVATE, WPARAM(child), 0);
        }
        auto& order = state->order;
        // Taken out before the window goes, so that a query made during its destruction does not
        // find it as the active child.
        order.erase(std::remove(order.begin(), order.end(), child), order.end());
        DestroyWindow(child);
        return 0;
    }
    // Sent to the client, this message carries the child to activate in wParam; the one the client
    // sends to its children has a different layout (see Activate).
    case WM_MDIACTIVATE: {
        MDIClientState* state = StateOf(hwnd);
        HWND child = reinterpret_cast<HWND>(wParam);
        if (state && IsWindow(child) && GetParent(child) == hwnd)
            Activate(*state, child, ActiveChild(*state));
        return 0;
    }
    case WM_MDIGETACTIVE: {
        MDIClientState* state = StateOf(hwnd);
        HWND active = state ? ActiveChild(*state) : nullptr;
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
        return LRESULT(active);
    }
    // With the order A, B, C, next gives B, C, A and activates B; previous applied to that brings
    // A back to the front, restoring A, B, C. A null wParam means the active child.
    case WM_MDINEXT: {
        MDIClientState* state = StateOf(hwnd);
        if (!state || state->order.size() < 2)
            return 0;
        HWND active = ActiveChild(*state);
        HWND child = wParam ? reinterpret_cast<HWND>(wParam) : active;
        auto& order = state->order;
        auto it = std::find(order.begin(), order.end(), child);
        if (it == order.end())
            return 0;
        if (lParam == 0) {
            // The child goes to the back; the one after it becomes active.
            HWND next = (it + 1 == order.end()) ? order.front() : *(it + 1);
            // Invalidates the iterator, which is why next was read above.
            order.erase(it);
            order.push_back(child);
            Activate(*state, next, active);
        } else {
            Activate(*state, order.back(), active);
        }
        return 0;
    }
    case WM_MDICASCADE:
        if (MDIClientState* state = StateOf(hwnd))
            Cascade(hwnd, *state, UINT(wParam));
        return TRUE;
    case WM_MDITILE:
        if (MDIClientState* state = StateOf(hwnd))
            Tile(hwnd, *state, UINT(wParam));
        return TRUE;
    case WM_MDIICONARRANGE:
        if (MDIClientState* state = StateOf(hwnd))
            IconArrange(hwnd, *state);
        return 0;
    case WM_MDIMAXIMIZE:
        if (IsWindow(reinterpret_cast<HWND>(wParam)))
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE);
        return 0;
    case WM_MDIRESTORE:
        if (IsWindow(reinterpret_cast<HWND>(wParam)))
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// May be called for every frame: a class already known under this name, from an earlier call or
// from the system, is left as it is.
void AfxRegisterMDIClientClass()
{
    WNDCLASS wc;
    if (GetClassInfo(nullptr, kMDIClientClass, &wc))
        return;
    wc = WNDCLASS{};
    wc.lpfnWndProc = MDIClientProc;
    wc.lpszClassName = kMDIClientClass;
    RegisterClass(&wc);
}

// A caption and a frame edge high, so that each cascaded window leaves the title bar of the one
// behind it showing.
int AfxMDICascadeStep()
{
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
}

// ---- CMDIFrameWnd ----

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The context is dropped because this frame's first pane is the client window; views belong to
    // the child frames.
    return CreateClient(lpcs);
}

// The client starts at zero size and gets its real one from RecalcLayout. The structure can live
// on the stack, since the client copies the id out of it during WM_CREATE.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT)
{
    AfxRegisterMDIClientClass();
    CLIENTCREATESTRUCT ccs;
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    m_hWndMDIClient =
        CreateWindowEx(0, kMDIClientClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                       m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(AFX_IDW_PANE_FIRST)), nullptr, &ccs);
    return m_hWndMDIClient != nullptr;
}

// Does nothing until both windows exist, as layout may be asked for during creation.
// RepositionBars shrinks the rectangle, and the client window takes the rest.
void CMDIFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd || !m_hWndMDIClient)
        return;
    CRect client;
    GetClientRect(&client);
    RepositionBars(client);
    ::MoveWindow(m_hWndMDIClient, client.left, client.top, client.Width(), client.Height(), TRUE);
}

// Gives nullptr when there is no client yet, no active child, or a child window whose object is
// not a CMDIChildWnd. The maximized flag is then still written if asked for.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    HWND active = m_hWndMDIClient
                      ? reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                             reinterpret_cast<LPARAM>(&maximized)))
                      : nullptr;
    if (pbMaximized)
        *pbMaximized = maximized;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate)
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

// The type goes to the client as its flags: MDITILE_HORIZONTAL stacks rows, without it the windows
// stand in columns, and MDITILE_SKIPDISABLED leaves out disabled children.
void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, WPARAM(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, WPARAM(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, WPARAM(pWnd->m_hWnd), 0);
}

// Falls back to this frame, so callers need not test for nullptr.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

// The child is asked first, so its view and document can handle a command that the main frame
// handles too.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE))
        return;
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    UpdateFrameTitleForDocument(bAddToTitle && doc ? static_cast<LPCTSTR>(doc->GetTitle()) : nullptr);
}

// ---- CMDIChildWnd ----

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()
// clang-format on

CMDIChildWnd::~CMDIChildWnd()
{
    // Never the menu bar yet (the frame's window menu comes later), so it is the child's alone.
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

// The object must come from new, because a failure deletes it; after FALSE the caller must not
// touch the pointer.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        PostNcDestroy(); // as a failed creation does: the object goes
        return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    CREATESTRUCT cs;
    cs.lpszClass = lpszClassName;
    cs.lpszName = m_strTitle;
    cs.style = LONG(dwStyle | WS_CHILD);
    cs.dwExStyle = WS_EX_MDICHILD;
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.x = rect.left;
    cs.y = rect.top;
    // A default position implies a default size. Subtracting from CW_USEDEFAULT would give a
    // meaningless number that the client would not recognize.
    cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    // May change the structure, so the values for the client are copied from it only afterwards.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    MDICREATESTRUCT mcs;
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = DWORD(cs.style);
    mcs.lParam = reinterpret_cast<LPARAM>(pContext);
    // Ties this object to the next window created, so it stands directly before the message that
    // creates it.
    AfxHookWindowCreate(this);
    HWND client = pParentWnd->m_hWndMDIClient;
    HWND hwnd =
        reinterpret_cast<HWND>(::SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // A hook still in place means no window was ever attached, so no WM_NCDESTROY will delete the
    // object and it is done here. Otherwise a failed creation has deleted it already, which is why
    // the return below reads just a local.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();
        return FALSE;
    }
    return hwnd != nullptr;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    // A parent that is null or not an MDI frame reaches Create as nullptr, which then tries the
    // application's main window.
    if (!Create(nullptr, nullptr, dwDefaultStyle | WS_CHILD, rectDefault,
                dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext))
        return FALSE; // the frame is gone
    m_hMenuShared = AfxFrameLoadMenu(nIDResource);
    LoadAccelTable(nIDResource);
    // With a context, the first update is left to the creator, which can call InitialUpdateFrame
    // once the document is ready.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// The creation parameter is the client's MDICREATESTRUCT, not the context itself, which travels in
// its lParam.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
    return OnCreateHelper(lpcs, mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

// Two levels up: the child's parent is the client window, and the client's parent is the frame.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, WPARAM(m_hWnd), 0);
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, WPARAM(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, WPARAM(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, WPARAM(m_hWnd), 0);
}

// Goes through the client so that the next child is activated before this one disappears. The
// client calls the system's DestroyWindow, not this method, so there is no recursion.
BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    if (GetMDIFrame()) {
        MDIDestroy(); // deletes this
        return TRUE;
    }
    return CFrameWnd::DestroyWindow();
}

// If the client already has this child in front, as after creation, the second step sends no
// further activation.
void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CFrameWnd::ActivateFrame(nCmdShow);
    MDIActivate();
}

// Both children involved receive this message, so each compares its handle with lParam to learn
// whether it is gaining or losing activation.
LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    HWND deactivate = reinterpret_cast<HWND>(wParam);
    HWND activate = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(activate == m_hWnd, CWnd::FromHandlePermanent(activate),
                  CWnd::FromHandlePermanent(deactivate));
    return 0;
}

// The view is passed as both old and new, since the active view within this frame has not changed.
// The title is refreshed on losing activation too; by then the client reports the successor.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    if (CView* view = GetActiveView())
        view->OnActivateView(bActivate, view, view);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

// Sets the child's own caption, then has the main frame rebuild its title, which also depends on
// the active child's document.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_hWnd || !(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc)
        AfxSetWindowText(m_hWnd, doc->GetTitle());
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

// ---- Accelerators ----

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Calls CWnd's version, not CFrameWnd's, so the frame's accelerators wait until the active
    // child has had its turn; the help step is therefore called explicitly. When both tables
    // define a key, the child's wins.
    if (PreTranslateHelpMode(pMsg) || CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->PreTranslateMessage(pMsg))
        return TRUE;
    return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
           ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CMDIFrameWnd* frame = GetMDIFrame();
    // Translated for the main frame's window, so the command arrives there and its OnCmdMsg routes
    // it back to the active child first.
    return pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable && frame &&
           ::TranslateAccelerator(frame->m_hWnd, m_hAccelTable, pMsg);
}
