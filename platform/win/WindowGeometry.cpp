// Where windows are and how big: showing, moving, minimising and maximising, the frame sizes that
// separate a window from its client area, and coordinate conversion.
#include "platform/win/WindowTable.h"

#include "platform/win/WindowBackend.h"

#include <algorithm>

using namespace wintable;

namespace {

// Internal: WM_SIZE is due although the client size may be the same (the window was minimised,
// maximised or restored).
constexpr UINT kSwpStateChanged = 0x8000;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Takes the rectangle by value, so callers may assign the result back to the variable they passed
// in.
RECT Offset(RECT r, LONG dx, LONG dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The width of the frame around the client area, caption and menu bar not counted.
int FrameWidth(DWORD style, DWORD exStyle)
{
    const DisplayMetrics& display = GetDisplayMetrics();
    int adjust = 0;
    // WS_EX_DLGMODALFRAME outranks WS_EX_STATICEDGE: the thin static edge counts when the modal
    // frame bit is clear, and with both bits set the next branch takes the full edge size.
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        adjust = display.borderSize;
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        adjust = display.edgeSize;
    // A sizing border adds what it has over a dialog frame. With an edge of 2, a frame of 4, a
    // dialog frame of 3 and a border of 1, a sizable window with a caption gets 2 + (4 - 3) + 1 =
    // 4 on each side.
    if (style & WS_THICKFRAME)
        adjust += display.frameSize - display.dialogFrameSize;
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        adjust += display.borderSize;
    return adjust;
}

// The non-client thickness on each side.
RECT NonClient(DWORD style, DWORD exStyle, bool menu, bool scrollBars)
{
    const DisplayMetrics& display = GetDisplayMetrics();
    int frame = FrameWidth(style, exStyle);
    RECT r{frame, frame, frame, frame};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison needs both bits; a test
    // for nonzero would give a caption to a window that has just a border. QueryMinMaxInfo relies
    // on this when it clears WS_BORDER to leave the caption out.
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += display.captionHeight;
    if (menu)
        r.top += display.menuHeight;
    if (exStyle & WS_EX_CLIENTEDGE) {
        r.left += display.edgeSize;
        r.top += display.edgeSize;
        r.right += display.edgeSize;
        r.bottom += display.edgeSize;
    }
    // ClientAreaInWindow passes true, so a window's own scroll bars reduce its client area.
    // AdjustWindowRectEx and QueryMinMaxInfo pass false and size the window without them.
    if (scrollBars) {
        if (style & WS_VSCROLL)
            ((exStyle & WS_EX_LEFTSCROLLBAR) ? r.left : r.right) += display.scrollBarSize;
        if (style & WS_HSCROLL)
            r.bottom += display.scrollBarSize;
    }
    return r;
}

// idOrMenu holds a menu handle just for windows without WS_CHILD; for a child it is the control
// id, so the style has to be tested before the value means a menu.
bool HasMenuBar(const WindowRecord& window)
{
    return !(window.style & WS_CHILD) && window.idOrMenu != 0;
}

// The client rectangle in the parent's client coordinates.
RECT ClientInParent(const WindowRecord& window)
{
    RECT client = ClientAreaInWindow(window);
    return Offset(client, window.rect.left, window.rect.top);
}

SIZE MinimizedSize()
{
    const DisplayMetrics& display = GetDisplayMetrics();
    return SIZE{160, display.captionHeight + 2 * display.frameSize};
}

// The result is in the parent's client coordinates, like WindowRecord::rect. MinMaximize sets
// WS_MINIMIZE before calling this, which is why the sibling count has to leave the window itself
// out.
RECT MinimizedRect(const WindowRecord& window)
{
    SIZE size = MinimizedSize();
    POINT at = window.minPosition;
    // (-1, -1) stands for "no position chosen"; a stored position with one coordinate at -1 is
    // still used as it is.
    if (at.x == -1 && at.y == -1) {
        // A top-level window is parked far off the screen instead of being shown as an icon.
        if (IsTopLevel(window)) {
            at = POINT{-32000, -32000};
        } else {
            // Icons line up along the bottom of the parent, one after another.
            WindowRecord* parent = Find(window.parent);
            RECT area = parent ? ClientAreaInWindow(*parent) : RECT{};
            int slot = 0;
            if (parent)
                for (HWND sibling : parent->children)
                    if (WindowRecord* other = Find(sibling);
                        other && other != &window && (other->style & WS_MINIMIZE))
                        ++slot;
            // The x position is the number of other minimised siblings times the icon width: with
            // two of them it is 2 * 160 = 320. The y position puts the icon's lower edge on the
            // lower edge of the parent's client area.
            at = POINT{slot * size.cx, (area.bottom - area.top) - size.cy};
        }
    }
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

// Sets the style bits and placement of a minimise, maximise or restore and gives the new rectangle;
// FALSE when the window died in WM_GETMINMAXINFO.
bool MinMaximize(HWND hwnd, int cmd, RECT& newRect)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return false;
    switch (cmd) {
    case SW_MINIMIZE:
        // The normal rectangle is saved just when leaving the normal state. Minimising a maximised
        // window must not store the maximised rectangle, or a later restore could never get back
        // to the normal size.
        if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            window->normalRect = window->rect;
        // Has to be read before the next line clears WS_MAXIMIZE; the restore branch uses it to
        // choose between the maximised and the normal state.
        window->restoreMaximized = (window->style & WS_MAXIMIZE) != 0;
        window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        newRect = MinimizedRect(*window);
        return true;
    case SW_MAXIMIZE: {
        if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            window->normalRect = window->rect;
        MINMAXINFO info;
        if (!QueryMinMaxInfo(hwnd, info))
            return false;
        // WM_GETMINMAXINFO ran the window procedure, so the record is looked up again.
        // QueryMinMaxInfo returned true, which means the window is still in the table.
        window = Find(hwnd);
        window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        window->restoreMaximized = false;
        // A position set through SetWindowPlacement replaces the one from WM_GETMINMAXINFO as soon
        // as one coordinate differs from -1. The size comes from the message either way.
        POINT at = window->maxPosition.x != -1 || window->maxPosition.y != -1 ? window->maxPosition
                                                                              : info.ptMaxPosition;
        newRect = RECT{at.x, at.y, at.x + info.ptMaxSize.x, at.y + info.ptMaxSize.y};
        return true;
    }
    default: // SW_RESTORE
        if ((window->style & WS_MINIMIZE) && window->restoreMaximized) {
            // Back to maximised: the normal rectangle stays the one from before the minimise.
            const RECT normal = window->normalRect;
            // With WS_MINIMIZE cleared, the nested call sees a window in the normal state and
            // overwrites normalRect with the current rect, which is the icon's. That is why the
            // normal rectangle is set aside before the call and put back after it.
            window->style &= ~WS_MINIMIZE;
            if (!MinMaximize(hwnd, SW_MAXIMIZE, newRect))
                return false;
            if (WindowRecord* restored = Find(hwnd))
                restored->normalRect = normal;
            return true;
        }
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        newRect = window->normalRect;
        return true;
    }
}

// A hidden window ends the walk for its whole subtree. Each window has its own update region, so
// invalidating the parent alone would leave its children unpainted.
void InvalidateVisibleTree(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !(window->style & WS_VISIBLE))
        return;
    InvalidateWhole(*window, true);
    for (HWND child : window->children)
        InvalidateVisibleTree(child);
}

// The parent's children list runs from the top of the Z order to the bottom, so the front of the
// list is the topmost window. A window whose parent is not in the table is left as it is.
void Reorder(WindowRecord& window, HWND insertAfter)
{
    WindowRecord* parent = Find(window.parent);
    if (!parent)
        return;
    auto& siblings = parent->children;
    // Removing the window first prevents a duplicate entry and keeps the search below from working
    // on stale positions. In A, B, C, placing C after A gives A, B and then A, C, B.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.hwnd), siblings.end());
    // Both special handles change the style bit and then place the window at the front, just like
    // HWND_TOP.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (insertAfter == HWND_TOPMOST)
            window.exStyle |= WS_EX_TOPMOST;
        else
            window.exStyle &= ~WS_EX_TOPMOST;
        insertAfter = HWND_TOP;
    }
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    // HWND_BOTTOM and HWND_TOP are not entries of the list, so they are tested before the iterator
    // is used. A handle that is not a sibling also ends up at the front, which keeps after + 1
    // from running past the end.
    if (insertAfter == HWND_BOTTOM)
        siblings.push_back(window.hwnd);
    else if (insertAfter == HWND_TOP || after == siblings.end())
        siblings.insert(siblings.begin(), window.hwnd);
    else
        siblings.insert(after + 1, window.hwnd);
}

} // namespace

// ---- Shared with the rest of the table ----

RECT wintable::ClientAreaInWindow(const WindowRecord& window)
{
    // The result is relative to the window's upper left corner, not to the parent.
    LONG width = window.rect.right - window.rect.left;
    LONG height = window.rect.bottom - window.rect.top;
    if (!window.parent) // the desktop
        return RECT{0, 0, width, height};
    if (window.style & WS_MINIMIZE)
        return RECT{0, 0, 0, 0};
    // The menu bar takes one fixed height from the top if a menu is attached.
    RECT nc = NonClient(window.style, window.exStyle, HasMenuBar(window), true);
    RECT client{nc.left, nc.top, width - nc.right, height - nc.bottom};
    // A window smaller than its frame gets an empty client area instead of a negative one. With a
    // width of 6 and 4 on each side, left is 4 and right would be 2; right is raised to 4 and the
    // width becomes 0.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// Adds up position and frame inset from the window to the desktop, which has no parent and adds
// nothing. A child at x 10 without a frame, in a top-level window at x 100 with an inset of 4, has
// its client origin at 100 + 4 + 10 = 114.
POINT wintable::ClientOriginOnScreen(const WindowRecord& window)
{
    POINT origin{0, 0};
    for (const WindowRecord* w = &window; w && w->parent; w = Find(w->parent)) {
        RECT client = ClientAreaInWindow(*w);
        origin.x += w->rect.left + client.left;
        origin.y += w->rect.top + client.top;
    }
    return origin;
}

// Fills in the defaults, lets the window procedure change them through WM_GETMINMAXINFO, and
// returns false if the window is gone before or after the message. Callers must look up their
// WindowRecord again afterwards.
bool wintable::QueryMinMaxInfo(HWND hwnd, MINMAXINFO& info)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return false;
    const DisplayMetrics& display = GetDisplayMetrics();
    // The frame goes past the edges of the parent's client area, so only the caption and the
    // client area of a maximised window remain in view.
    DWORD style = window->style;
    // Without WS_BORDER the style no longer matches WS_CAPTION, so NonClient leaves out the
    // caption height. WS_DLGFRAME is still set, so the frame width stays the same.
    if ((style & WS_CAPTION) == WS_CAPTION)
        style &= ~WS_BORDER;
    RECT area{0, 0, display.screenWidth, display.screenHeight};
    // A window inside another window is maximised within that parent's client area; top-level
    // windows and direct children of the desktop use the whole screen.
    if (WindowRecord* parent = Find(window->parent); parent && !IsTopLevel(*window) && parent->parent) {
        RECT client = ClientAreaInWindow(*parent);
        area = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    }
    RECT nc = NonClient(style, window->exStyle, (style & WS_POPUP) && HasMenuBar(*window), false);
    info = MINMAXINFO{};
    info.ptReserved = POINT{window->rect.left, window->rect.top};
    // On a 1920 x 1080 screen with a frame of 4 on each side, the size becomes 1928 x 1088 and the
    // position (-4, -4).
    info.ptMaxSize =
        POINT{area.right - area.left + nc.left + nc.right, area.bottom - area.top + nc.top + nc.bottom};
    info.ptMaxPosition = POINT{area.left - nc.left, area.top - nc.top};
    if (window->style & (WS_DLGFRAME | WS_BORDER))
        info.ptMinTrackSize = POINT{112, 27};
    else
        info.ptMinTrackSize = POINT{nc.left + nc.right, nc.top + nc.bottom};
    int extra = 2 * (display.frameSize + display.edgeSize);
    info.ptMaxTrackSize = POINT{display.screenWidth + extra, display.screenHeight + extra};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return Find(hwnd) != nullptr;
}

// WM_SIZE goes out before WM_MOVE, and its handler may destroy the window, so the second message
// depends on a new lookup.
void wintable::SendSizeAndMove(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    RECT client = ClientInParent(*window);
    WPARAM kind = (window->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (window->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                  : SIZE_RESTORED;
    // Sizes and positions are packed as 16-bit words. A negative client position keeps its low 16
    // bits, so the receiver has to read it back as signed.
    SendMessage(hwnd, WM_SIZE, kind,
                MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
    if (Find(hwnd))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(client.left), WORD(client.top)));
}

// For a window created with WS_MINIMIZE or WS_MAXIMIZE already in its style; if both are set,
// minimising wins.
void wintable::ApplyInitialMinMax(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    int cmd = (window->style & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE;
    // MinMaximize must find the window in the normal state, or it would not save the creation
    // rectangle as normalRect and a later restore would have no size to return to. It sets the
    // right bit again itself.
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    RECT r;
    if (!MinMaximize(hwnd, cmd, r))
        return;
    // The state flag makes SetWindowPos report the change even if the rectangle happens to be the
    // same.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | kSwpStateChanged);
}

// ---- Showing and moving ----

BOOL ShowWindow(HWND hwnd, int cmd)
{
    WindowRecord* window = Find(hwnd);
    if (!window || hwnd == Desktop().hwnd)
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool child = (window->style & WS_CHILD) != 0;
    UINT swp = 0;
    RECT newRect = window->rect;
    bool stateChange = false;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        // An already minimised window is just shown where it is. Going through MinMaximize again
        // would clear restoreMaximized, because WS_MAXIMIZE is no longer set by then.
        if (window->style & WS_MINIMIZE)
            swp |= SWP_NOSIZE | SWP_NOMOVE;
        else
            stateChange = true;
        break;
    case SW_SHOWMAXIMIZED:
        swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        // A minimised window does not count as maximised here, so the command takes it through
        // MinMaximize.
        if ((window->style & WS_MAXIMIZE) && !(window->style & WS_MINIMIZE))
            swp |= SWP_NOSIZE | SWP_NOMOVE;
        else
            stateChange = true;
        break;
    case SW_SHOWNA:
        swp |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (child ? UINT(SWP_NOZORDER) : 0u);
        break;
    case SW_SHOW:
        // Returns before activation or Z order are touched, so SW_SHOW on a visible window has no
        // effect.
        if (wasVisible)
            return TRUE;
        swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (child ? UINT(SWP_NOACTIVATE | SWP_NOZORDER) : 0u);
        break;
    case SW_SHOWNOACTIVATE:
        swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        swp |= SWP_SHOWWINDOW;
        // Size and position change just when there is a state to leave; otherwise the command only
        // shows the window in place.
        if (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            swp |= SWP_FRAMECHANGED;
            stateChange = true;
        } else {
            swp |= SWP_NOSIZE | SWP_NOMOVE;
        }
        break;
    default:
        return wasVisible;
    }
    const bool show = cmd != SW_HIDE;
    // Sent while the style still has its old visibility. SW_SHOWNA sends it even to a window that
    // is already visible. The handler may destroy the window, hence the lookup that follows.
    if (show != wasVisible || cmd == SW_SHOWNA) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if (!Find(hwnd))
            return wasVisible;
    }
    if (stateChange) {
        // Reduces the show commands to the three operations MinMaximize knows.
        int how = (cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE || cmd == SW_MINIMIZE ||
                   cmd == SW_FORCEMINIMIZE)
                      ? SW_MINIMIZE
                  : cmd == SW_SHOWMAXIMIZED ? SW_MAXIMIZE
                                            : SW_RESTORE;
        // False means the window was destroyed during WM_GETMINMAXINFO, so nothing more may be
        // done with it.
        if (!MinMaximize(hwnd, how, newRect))
            return wasVisible;
        swp |= kSwpStateChanged;
    }
    // The messages above may have changed the table, so the old pointer is not reused. The window
    // itself exists here: each step that could have destroyed it has returned by now.
    window = Find(hwnd);
    WindowRecord* parent = Find(window->parent);
    // The shortcut applies when neither size nor position changes. A minimise, maximise or restore
    // still goes through SetWindowPos so that the new rectangle is stored.
    if (child && parent && !IsWindowVisible(window->parent) &&
        (swp & (SWP_NOSIZE | SWP_NOMOVE)) == (SWP_NOSIZE | SWP_NOMOVE)) {
        // Under a hidden parent only the style bit changes; nothing is on screen to move.
        if (show)
            window->style |= WS_VISIBLE;
        else
            window->style &= ~WS_VISIBLE;
        NotifyChanged(hwnd, kWindowVisibility);
    } else {
        SetWindowPos(hwnd, HWND_TOP, newRect.left, newRect.top, newRect.right - newRect.left,
                     newRect.bottom - newRect.top, swp);
    }
    if (!Find(hwnd))
        return wasVisible;
    // SetWindowPos calls FocusLeaving itself when it hides a window, but the branch for a hidden
    // parent does not go through it, so the call is needed here as well.
    if (cmd == SW_HIDE) {
        FocusLeaving(hwnd);
    } else if (Find(hwnd)->style & WS_MINIMIZE) {
        // A minimised window keeps no focus inside it; one minimised without activation passes
        // activation on.
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(nullptr);
        // SW_SHOWMINIMIZED is not in this list: that command leaves the window active.
        if ((cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE) &&
            GetActiveWindow() == hwnd)
            ActivateOtherWindow(hwnd);
    }
    return wasVisible;
}

// Works in a fixed order: normalise the request, let the window procedure edit it, store the new
// state, notify, invalidate, activate, and finally send WM_WINDOWPOSCHANGED. Coordinates are in
// the parent's client area. Messages may destroy the window, so it is looked up again after them.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowRecord* window = Find(hwnd);
    if (!window || hwnd == Desktop().hwnd)
        return FALSE;
    const bool child = (window->style & WS_CHILD) != 0;
    // The internal state flag is kept out of the structure the window procedure sees. The two
    // client flags describe a result, so a caller's values are dropped and they are worked out at
    // the end.
    WINDOWPOS pos{hwnd,
                  insertAfter,
                  x,
                  y,
                  std::max(0, cx),
                  std::max(0, cy),
                  flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | kSwpStateChanged)};
    const bool stateChanged = (flags & kSwpStateChanged) != 0;
    // Turns requests that would change nothing into the matching "no" flags, so later steps can
    // trust the flags alone. It runs twice because a WM_WINDOWPOSCHANGING handler may write new
    // values, including negative sizes, into pos.
    auto normalize = [&](WindowRecord& w) {
        if (pos.cx < 0)
            pos.cx = 0;
        if (pos.cy < 0)
            pos.cy = 0;
        if (w.rect.right - w.rect.left == pos.cx && w.rect.bottom - w.rect.top == pos.cy)
            pos.flags |= SWP_NOSIZE;
        if (w.rect.left == pos.x && w.rect.top == pos.y)
            pos.flags |= SWP_NOMOVE;
        if ((pos.flags & SWP_SHOWWINDOW) && (w.style & WS_VISIBLE))
            pos.flags &= ~SWP_SHOWWINDOW;
        if ((pos.flags & SWP_HIDEWINDOW) && !(w.style & WS_VISIBLE))
            pos.flags &= ~SWP_HIDEWINDOW;
        // A window cannot be placed behind itself; Reorder would not find it in the list and would
        // move it to the front.
        if (pos.hwndInsertAfter == hwnd)
            pos.flags |= SWP_NOZORDER;
    };
    normalize(*window);
    if (!(pos.flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        window = Find(hwnd);
        if (!window)
            return FALSE;
        normalize(*window);
    }

    // The old state is read after WM_WINDOWPOSCHANGING, since its handler may itself have moved or
    // shown the window.
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const RECT oldRect = window->rect;
    const RECT oldClient = ClientInParent(*window);
    RECT newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE))
        newRect = Offset(newRect, pos.x - newRect.left, pos.y - newRect.top);
    // Must follow the move, because right and bottom are measured from the new corner. From
    // 10..110, with x 50 and cx 200, the move gives 50..150 and the resize 50..250.
    if (!(pos.flags & SWP_NOSIZE)) {
        newRect.right = newRect.left + pos.cx;
        newRect.bottom = newRect.top + pos.cy;
    }
    UINT changes = 0;
    if (!(pos.flags & SWP_NOZORDER)) {
        Reorder(*window, pos.hwndInsertAfter);
        changes |= kWindowZOrder;
    }
    if (pos.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;
    if ((pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        changes |= kWindowVisibility;
    window->rect = newRect;
    // Keeps the restore rectangle in step with a normal window. In the other two states it must
    // stay untouched, or the icon's or the maximised rectangle would replace it.
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        window->normalRect = newRect;
    const RECT newClient = ClientInParent(*window);
    // Compares client sizes, not window sizes. MinMaximize has already set the style bits, so a
    // minimise compares two empty client areas and yields false; stateChanged covers that case
    // further down.
    const bool sized = newClient.right - newClient.left != oldClient.right - oldClient.left ||
                       newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
    if (!SameRect(oldRect, newRect) || (pos.flags & SWP_FRAMECHANGED))
        changes |= kWindowGeometry;
    if (pos.flags & SWP_FRAMECHANGED)
        changes |= kWindowStyle;
    if (changes)
        NotifyChanged(hwnd, changes);

    // What became visible needs painting; what a child uncovered, its parent repaints.
    if (!(pos.flags & SWP_NOREDRAW)) {
        if (pos.flags & SWP_SHOWWINDOW) {
            InvalidateVisibleTree(hwnd);
        } else if ((window->style & WS_VISIBLE) && sized) {
            UINT classStyle = window->windowClass->wc.style;
            LONG oldWidth = oldClient.right - oldClient.left, oldHeight = oldClient.bottom - oldClient.top;
            LONG newWidth = newClient.right - newClient.left, newHeight = newClient.bottom - newClient.top;
            // With CS_HREDRAW or CS_VREDRAW a change in that direction repaints the whole client
            // area. Otherwise just the gained strips are invalidated: growing from 100 x 50 to 120
            // x 50 adds the strip from x 100 to 120, and shrinking adds none.
            if (((classStyle & CS_HREDRAW) && newWidth != oldWidth) ||
                ((classStyle & CS_VREDRAW) && newHeight != oldHeight)) {
                InvalidateWhole(*window, true);
            } else {
                if (newWidth > oldWidth) {
                    RECT strip{oldWidth, 0, newWidth, newHeight};
                    InvalidateRect(hwnd, &strip, TRUE);
                }
                if (newHeight > oldHeight) {
                    RECT strip{0, oldHeight, newWidth, newHeight};
                    InvalidateRect(hwnd, &strip, TRUE);
                }
            }
        }
        // oldRect is already in the parent's client coordinates, so it can be passed on without
        // conversion.
        if (wasVisible && child && ((pos.flags & SWP_HIDEWINDOW) || !SameRect(oldRect, newRect)))
            InvalidateRect(window->parent, &oldRect, TRUE);
    }

    // A child gets WM_CHILDACTIVATE, as it cannot be the active window itself. If the window dies
    // in here the call still returns TRUE, because the change had been made.
    if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (window->style & WS_VISIBLE)) {
        if (child && !(window->style & WS_POPUP))
            SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
        else
            SetActiveWindow(hwnd);
        window = Find(hwnd);
        if (!window)
            return TRUE;
    }

    const UINT noChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
    // The message is left out when the request came to nothing, unless the caller reported a
    // change of state.
    if ((pos.flags & noChange) != noChange ||
        (pos.flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || stateChanged) {
        WINDOWPOS changed = pos;
        // Under SWP_NOMOVE or SWP_NOSIZE the values in pos are the caller's ignored arguments,
        // such as the zeros from BringWindowToTop, so the real rectangle is filled in.
        changed.x = newRect.left;
        changed.y = newRect.top;
        changed.cx = newRect.right - newRect.left;
        changed.cy = newRect.bottom - newRect.top;
        if (!sized && !stateChanged)
            changed.flags |= SWP_NOCLIENTSIZE;
        if (newClient.left == oldClient.left && newClient.top == oldClient.top)
            changed.flags |= SWP_NOCLIENTMOVE;
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    }
    if ((pos.flags & SWP_HIDEWINDOW) && Find(hwnd))
        FocusLeaving(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

// Without SWP_NOACTIVATE, a visible top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Needs WS_VISIBLE on the window and on every ancestor up to the desktop, so a window can have the
// bit set and still be reported as hidden.
BOOL IsWindowVisible(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    for (; window; window = Find(window->parent))
        if (!(window->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && (window->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && (window->style & WS_MAXIMIZE);
}

// ---- Rectangles and points ----

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !rect)
        return FALSE;
    POINT origin{0, 0};
    // The stored rectangle is relative to the parent's client area, so the parent's client origin
    // is added. The desktop has no parent and keeps its own rectangle.
    if (WindowRecord* parent = Find(window->parent))
        origin = ClientOriginOnScreen(*parent);
    *rect = Offset(window->rect, origin.x, origin.y);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !rect)
        return FALSE;
    RECT client = ClientAreaInWindow(*window);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !point)
        return FALSE;
    POINT origin = ClientOriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !point)
        return FALSE;
    POINT origin = ClientOriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

// A null handle stands for the screen, whose origin is (0, 0). An unknown handle returns 0, which
// is also the result for two windows with the same origin.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT fromOrigin{0, 0}, toOrigin{0, 0};
    if (from) {
        WindowRecord* window = Find(from);
        if (!window)
            return 0;
        fromOrigin = ClientOriginOnScreen(*window);
    }
    if (to) {
        WindowRecord* window = Find(to);
        if (!window)
            return 0;
        toOrigin = ClientOriginOnScreen(*window);
    }
    // From an origin of (100, 50) to one of (30, 20), each point moves by (+70, +30).
    LONG dx = fromOrigin.x - toOrigin.x, dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

// The reverse of ClientAreaInWindow, except that scroll bars are not counted and the caller says
// whether there is a menu. With a frame of 4 and a caption of 20, a 300 x 200 client at (0, 0)
// becomes (-4, -24, 304, 204).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // A minimised window has no client area to build a frame around, so the rectangle is left
    // unchanged.
    if (style & WS_MINIMIZE)
        return TRUE;
    RECT nc = NonClient(style, exStyle, menu, false);
    rect->left -= nc.left;
    rect->top -= nc.top;
    rect->right += nc.right;
    rect->bottom += nc.bottom;
    return TRUE;
}

// ---- Placement ----

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    // restoreMaximized has a meaning just while the window is minimised, so the flag is not
    // reported in other states.
    placement->flags = window->restoreMaximized && (window->style & WS_MINIMIZE) ? WPF_RESTORETOMAXIMIZED : 0;
    placement->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
    placement->ptMinPosition = window->minPosition;
    placement->ptMaxPosition = window->maxPosition;
    placement->rcNormalPosition =
        (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->normalRect : window->rect;
    return TRUE;
}

// Stores the positions first and then lets ShowWindow carry out the state change, which reads
// them.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !placement)
        return FALSE;
    if (placement->flags & WPF_SETMINPOSITION)
        window->minPosition = placement->ptMinPosition;
    window->maxPosition = placement->ptMaxPosition;
    window->normalRect = placement->rcNormalPosition;
    // A minimised or maximised window keeps its present rectangle; the new normal one takes effect
    // when it is restored.
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        const RECT& r = placement->rcNormalPosition;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!Find(hwnd))
        return FALSE;
    ShowWindow(hwnd, int(placement->showCmd));
    window = Find(hwnd);
    // Has to come after ShowWindow, because minimising overwrites restoreMaximized with the state
    // the window had just before.
    if (window && (window->style & WS_MINIMIZE) && (placement->flags & WPF_RESTORETOMAXIMIZED))
        window->restoreMaximized = true;
    return TRUE;
}

// ---- The menu handle ----

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window || (window->style & WS_CHILD))
        return nullptr;
    return reinterpret_cast<HMENU>(window->idOrMenu);
}

// A null menu removes the menu bar; a handle that is not a menu is refused before anything
// changes.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* window = Find(hwnd);
    if (!window || (window->style & WS_CHILD) || (menu && !IsMenu(menu)))
        return FALSE;
    window->idOrMenu = reinterpret_cast<UINT_PTR>(menu);
    NotifyChanged(hwnd, kWindowMenu);
    // The menu bar changes the client area.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// Draws nothing itself but reports kWindowMenu through NotifyChanged. A child window fails here,
// since GetMenu gives null for it.
BOOL DrawMenuBar(HWND hwnd)
{
    if (!Find(hwnd) || !GetMenu(hwnd))
        return FALSE;
    NotifyChanged(hwnd, kWindowMenu);
    return TRUE;
}
