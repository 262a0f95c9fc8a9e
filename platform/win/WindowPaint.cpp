// Update regions and painting: what needs WM_PAINT, and the device contexts the backend supplies.
// A window's update region is kept as its bounding rectangle, which is what BeginPaint reports.
#include "platform/win/WindowTable.h"

#include "platform/win/WindowBackend.h"

#include <algorithm>
#include <vector>

using namespace wintable;

namespace {

// Inverted rectangles count as empty too, so callers need not put the edges in order first.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Union(const RECT& a, const RECT& b)
{
    // An empty operand must be left out: joining {0, 0, 0, 0} with {50, 50, 60, 60} by minimum and
    // maximum would stretch the result to the origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not overlap or just touch give all zeros instead of inverted edges.
    return IsEmpty(r) ? RECT{} : r;
}

RECT ClientRect(const WindowRecord& window)
{
    RECT client = ClientAreaInWindow(window);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// Clips to the client area first, so a rectangle outside it, or a minimised window, causes no
// update. The backend is told about the new part, not the joined region.
void AddToUpdate(WindowRecord& window, const RECT& rect, bool erase)
{
    RECT r = Intersect(rect, ClientRect(window));
    if (IsEmpty(r))
        return;
    window.update = Union(window.update, r);
    // Once requested, erasing stays due until the update is painted or validated; a later call
    // without erase does not cancel it.
    window.erase = window.erase || erase;
    CurrentWindowBackend().WindowInvalidated(window.hwnd, r);
}

// Takes rect out of the update region where the bounding rectangle can say so exactly.
void Subtract(WindowRecord& window, const RECT& rect)
{
    RECT& u = window.update;
    RECT cut = Intersect(u, rect);
    if (IsEmpty(cut))
        return;
    // A cut across the full width or height from one edge leaves a rectangle. Taking (0, 0, 100,
    // 40) from (0, 0, 100, 100) sets top to 40. A cut through the middle or at a corner changes
    // nothing, so too much may be repainted but never too little.
    const bool fullWidth = cut.left == u.left && cut.right == u.right;
    const bool fullHeight = cut.top == u.top && cut.bottom == u.bottom;
    if (fullWidth && fullHeight)
        u = RECT{};
    else if (fullWidth && cut.top == u.top)
        u.top = cut.bottom;
    else if (fullWidth && cut.bottom == u.bottom)
        u.bottom = cut.top;
    else if (fullHeight && cut.left == u.left)
        u.left = cut.right;
    else if (fullHeight && cut.right == u.right)
        u.right = cut.left;
    if (IsEmpty(u)) {
        u = RECT{};
        window.erase = false;
    }
}

// Parents come before their children, and siblings in Z order from the top. A hidden window rules
// out its subtree, while one that fails the filter still has its children searched.
HWND FindToPaint(HWND hwnd, HWND filter)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !(window->style & WS_VISIBLE))
        return nullptr;
    // The desktop has no parent and is never returned for painting itself.
    if (window->parent && !IsEmpty(window->update) && PassesWindowFilter(hwnd, filter))
        return hwnd;
    for (HWND child : window->children)
        if (HWND found = FindToPaint(child, filter))
            return found;
    return nullptr;
}

void InvalidateTree(HWND hwnd, bool erase)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    if (window->parent)
        InvalidateWhole(*window, erase);
    for (HWND child : window->children)
        InvalidateTree(child, erase);
}

RECT Offset(const RECT& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// area without kept, as up to four bands: above, below, left and right of it.
std::vector<RECT> Uncovered(const RECT& area, const RECT& kept)
{
    const RECT inside = Intersect(kept, area);
    // If nothing of the area is kept, the whole area is uncovered.
    if (IsEmpty(inside))
        return {area};
    std::vector<RECT> bands;
    // The upper and lower bands take the full width and the side bands just the height between
    // them, so they do not overlap.
    for (const RECT& band : {RECT{area.left, area.top, area.right, inside.top},
                             RECT{area.left, inside.bottom, area.right, area.bottom},
                             RECT{area.left, inside.top, inside.left, inside.bottom},
                             RECT{inside.right, inside.top, area.right, inside.bottom}})
        if (!IsEmpty(band))
            bands.push_back(band);
    return bands;
}

// A pending update inside the scrolled area belongs to the pixels that moved, so it moves too.
void MoveUpdate(WindowRecord& window, const RECT& area, const RECT& visible, int dx, int dy)
{
    RECT& u = window.update;
    const RECT inside = Intersect(u, area);
    if (IsEmpty(u) || inside.left != u.left || inside.top != u.top || inside.right != u.right ||
        inside.bottom != u.bottom)
        return;
    u = Intersect(Offset(u, dx, dy), visible);
    // An update that was scrolled out of view is gone, and its request to erase goes with it.
    if (IsEmpty(u))
        window.erase = false;
}

// SWP_NOREDRAW keeps SetWindowPos from invalidating each child's old place in the parent. Moving a
// child sends messages, so each one is looked up when its turn comes.
void MoveChildren(HWND hwnd, int dx, int dy)
{
    for (HWND child : ChildrenOf(hwnd)) {
        const WindowRecord* record = Find(child);
        if (record)
            SetWindowPos(child, nullptr, record->rect.left + dx, record->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

} // namespace

void wintable::InvalidateWhole(WindowRecord& window, bool erase)
{
    AddToUpdate(window, ClientRect(window), erase);
}

HWND wintable::NextWindowToPaint(HWND filter)
{
    return FindToPaint(Desktop().hwnd, filter);
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    // A null window means the whole table: each window below the desktop is invalidated in full.
    if (!hwnd) {
        InvalidateTree(Desktop().hwnd, erase);
        return TRUE;
    }
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    AddToUpdate(*window, rect ? *rect : ClientRect(*window), erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    if (rect) {
        Subtract(*window, *rect);
    } else {
        window->update = RECT{};
        window->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    const bool pending = !IsEmpty(window->update);
    if (rect)
        *rect = pending ? window->update : RECT{};
    // Erasing stays due if the handler returns 0. The handler may also destroy the window, so the
    // flag is cleared through a new lookup.
    if (pending && erase && window->erase) {
        HDC dc = GetDC(hwnd);
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        if (erased && (window = Find(hwnd)))
            window->erase = false;
    }
    return pending;
}

// Sends WM_PAINT directly instead of waiting for the message loop, first to the window and then to
// its children.
BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    if (IsWindowVisible(hwnd) && !IsEmpty(window->update)) {
        // BeginPaint sets this flag, so after the message it shows whether the procedure took over
        // the update region.
        window->paintBegun = false;
        SendMessage(hwnd, WM_PAINT, 0, 0);
        // A window procedure that never calls BeginPaint would be asked again and again.
        if ((window = Find(hwnd)) && !window->paintBegun)
            ValidateRect(hwnd, nullptr);
    }
    for (HWND child : ChildrenOf(hwnd))
        UpdateWindow(child);
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    const RECT client = ClientRect(*window);
    const RECT area = Intersect(scroll ? *scroll : client, client);
    const RECT visible = Intersect(clip ? *clip : client, client);
    // Scrolling a 100 x 100 client by dy -20 lands the content on (0, 0, 100, 80), and the band
    // from y 80 to 100 is left to repaint.
    const RECT landed = Intersect(Offset(area, dx, dy), visible);
    // Must run before the uncovered strips are added, or they would be shifted along with the old
    // update.
    MoveUpdate(*window, area, visible, dx, dy);
    if (!IsEmpty(area) && (dx || dy))
        CurrentWindowBackend().WindowScrolled(hwnd, dx, dy, area, visible);
    for (const RECT& strip : Uncovered(Intersect(area, visible), landed))
        AddToUpdate(*window, strip, true);
    // Child windows move along just when the whole client area is scrolled, that is, when no
    // scroll rectangle is given.
    if (!scroll)
        MoveChildren(hwnd, dx, dy);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    WindowRecord* window = Find(hwnd);
    if (!window || !paint)
        return nullptr;
    window->paintBegun = true;
    const RECT area = window->update;
    const bool erase = window->erase && !IsEmpty(area);
    // The region is cleared before WM_ERASEBKGND and the painting, so whatever is invalidated
    // meanwhile is kept for the next WM_PAINT.
    window->update = RECT{};
    window->erase = false;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = area;
    paint->hdc = CurrentWindowBackend().AcquireDC(hwnd, DcKind::Paint, area);
    // fErase is set when the handler returns 0, which leaves the background to the painting code.
    if (erase)
        paint->fErase = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    return paint->hdc;
}

// Gives back the device context and nothing more; the update region was already cleared in
// BeginPaint.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    if (paint->hdc)
        CurrentWindowBackend().ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!hwnd)
        hwnd = Desktop().hwnd;
    WindowRecord* window = Find(hwnd);
    if (!window)
        return nullptr;
    return CurrentWindowBackend().AcquireDC(hwnd, DcKind::Client, ClientRect(*window));
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        hwnd = Desktop().hwnd;
    WindowRecord* window = Find(hwnd);
    if (!window)
        return nullptr;
    // The area covers the frame too and starts at the window's own corner, not at its client
    // origin.
    const RECT& r = window->rect;
    return CurrentWindowBackend().AcquireDC(hwnd, DcKind::Window,
                                            RECT{0, 0, r.right - r.left, r.bottom - r.top});
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    if (!dc)
        return 0;
    // A null window stands for the desktop, matching GetDC and GetWindowDC.
    CurrentWindowBackend().ReleaseDC(hwnd ? hwnd : Desktop().hwnd, dc);
    return 1;
}
