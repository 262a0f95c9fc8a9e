// The SCROLLBAR class, and the scroll bars of any window (WS_HSCROLL, WS_VSCROLL) that share its
// state and arithmetic.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/win/CRect.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

#include <algorithm>
#include <map>

namespace controls::standard {

namespace {

// Scroll state by window and bar: SB_CTL for a scroll bar control, SB_HORZ or SB_VERT for the bars
// of a window itself.
std::map<std::pair<HWND, int>, SCROLLINFO> g_scrollBars;

// Finds the state of a bar, creating it on first use. The sweep runs before the lookup, so it
// cannot erase the entry being returned. Adding other entries leaves the reference valid, as
// std::map does not move its nodes.
SCROLLINFO& BarOf(HWND hwnd, int bar)
{
    if (g_scrollBars.size() > 256) // forget the bars of windows that are gone
        for (auto it = g_scrollBars.begin(); it != g_scrollBars.end();)
            it = IsWindow(it->first.first) ? std::next(it) : g_scrollBars.erase(it);
    auto [it, added] = g_scrollBars.try_emplace({hwnd, bar});
    // A window's own bars start with an upper end of 100; a control keeps the default of
    // SCROLLINFO.
    if (added && bar != SB_CTL)
        it->second.nMax = 100;
    return it->second;
}

// The highest position at which the last page still ends at nMax: 0..99 with a page of 10 gives
// 90. A page of 0 or 1 gives nMax itself, and the result does not drop below nMin.
int MaxPos(const SCROLLINFO& info)
{
    return std::max(info.nMin, info.nMax - std::max(int(info.nPage) - 1, 0));
}

// Applies the fields named in fMask and returns the resulting position. The order matters: the
// page is limited by the new range, and the position by both.
int ApplyScrollInfo(SCROLLINFO& info, const SCROLLINFO& change)
{
    if (change.fMask & SIF_RANGE) {
        info.nMin = change.nMin;
        info.nMax = change.nMax;
    }
    if (change.fMask & SIF_PAGE)
        info.nPage = std::min<UINT>(change.nPage, UINT(std::max(0, info.nMax - info.nMin + 1)));
    if (change.fMask & SIF_POS)
        info.nPos = change.nPos;
    // Runs even without SIF_POS, so a smaller range or larger page pulls the position along. With
    // 0..99 and a page of 10, position 95 becomes 90.
    info.nPos = std::max(info.nMin, std::min(info.nPos, MaxPos(info)));
    return info.nPos;
}

// Tells the parent, with the control's handle in lParam to identify the sender. The high word of
// wParam, where a position could go, stays 0.
void ScrollNotify(HWND hwnd, UINT code)
{
    const UINT message = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(GetParent(hwnd), message, MAKEWPARAM(WORD(code), 0), reinterpret_cast<LPARAM>(hwnd));
}

// Reports one complete action. The stored position does not change here; it moves only when
// someone sets it, normally the parent in answer to the notification.
void ScrollAction(HWND hwnd, UINT code)
{
    ScrollNotify(hwnd, code);
    ScrollNotify(hwnd, SB_ENDSCROLL);
}

} // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool vertical = StyleOf(hwnd) & SBS_VERT;
    switch (message) {
    case WM_NCDESTROY:
        // Only the control's entry is removed here. Entries for the bars of ordinary windows go in
        // BarOf's sweep.
        g_scrollBars.erase({hwnd, SB_CTL});
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to this control instead of moving the focus.
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        // Copied first, because info refers to the stored state that ApplyScrollInfo changes.
        const int previous = info.nPos;
        SCROLLINFO change;
        change.fMask = SIF_POS;
        change.nPos = int(wParam);
        ApplyScrollInfo(info, change);
        if (lParam)
            Redraw(hwnd);
        return previous;
    }
    case SBM_GETPOS:
        return BarOf(hwnd, SB_CTL).nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        const int previous = info.nPos;
        SCROLLINFO change;
        change.fMask = SIF_RANGE;
        change.nMin = int(wParam);
        change.nMax = int(lParam);
        ApplyScrollInfo(info, change);
        if (message == SBM_SETRANGEREDRAW)
            Redraw(hwnd);
        return previous;
    }
    case SBM_GETRANGE: {
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        // Both parameters carry int pointers here, and either may be null.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = info.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = info.nMax;
        return 0;
    }
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* change = reinterpret_cast<const SCROLLINFO*>(lParam);
        // The result is the position after limiting, which may differ from the one asked for.
        int pos = change ? ApplyScrollInfo(BarOf(hwnd, SB_CTL), *change) : 0;
        if (wParam)
            Redraw(hwnd);
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* out = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!out)
            return FALSE;
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        if (out->fMask & SIF_RANGE) {
            out->nMin = info.nMin;
            out->nMax = info.nMax;
        }
        if (out->fMask & SIF_PAGE)
            out->nPage = info.nPage;
        if (out->fMask & SIF_POS)
            out->nPos = info.nPos;
        // No separate drag position is kept, so the current position stands in for it.
        if (out->fMask & SIF_TRACKPOS)
            out->nTrackPos = info.nPos;
        return TRUE;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        // Keys of both directions work whichever way the bar lies.
        case VK_UP:
        case VK_LEFT:
            ScrollAction(hwnd, SB_LINEUP);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            ScrollAction(hwnd, SB_LINEDOWN);
            break;
        case VK_PRIOR:
            ScrollAction(hwnd, SB_PAGEUP);
            break;
        case VK_NEXT:
            ScrollAction(hwnd, SB_PAGEDOWN);
            break;
        case VK_HOME:
            ScrollAction(hwnd, SB_TOP);
            break;
        case VK_END:
            ScrollAction(hwnd, SB_BOTTOM);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(hwnd, &client);
        const int at = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const int length = vertical ? client.bottom : client.right;
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        // At least 1, so that a bar with nowhere to scroll does not divide by zero below.
        const int span = std::max(1, MaxPos(info) - info.nMin);
        // The thumb is as long as an arrow, so it travels over the length less three arrows. With
        // arrows of 16 and a length of 148 it has 100 pixels to travel, and halfway through the
        // range it starts at 66.
        const int thumb = kArrowSize + (length - 3 * kArrowSize) * (info.nPos - info.nMin) / span;
        // Arrows are tested before the track. A press on the thumb itself matches no branch and
        // sends nothing.
        if (at < kArrowSize)
            ScrollAction(hwnd, SB_LINEUP);
        else if (at >= length - kArrowSize)
            ScrollAction(hwnd, SB_LINEDOWN);
        else if (at < thumb)
            ScrollAction(hwnd, SB_PAGEUP);
        else if (at >= thumb + kArrowSize)
            ScrollAction(hwnd, SB_PAGEDOWN);
        return 0;
    }
    case WM_PAINT:
        Paint(hwnd, WM_CTLCOLORSCROLLBAR, [&](HDC dc, RECT client) {
            Frame(dc, client);
            const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
            const int length = vertical ? client.bottom : client.right;
            const int span = std::max(1, MaxPos(info) - info.nMin);
            // The same formula as in the mouse handling above; the two must change together or
            // clicks will miss the drawn thumb.
            const int thumb = kArrowSize + (length - 3 * kArrowSize) * (info.nPos - info.nMin) / span;
            RECT box = vertical ? RECT{client.left, thumb, client.right, thumb + kArrowSize}
                                : RECT{thumb, client.top, thumb + kArrowSize, client.bottom};
            Frame(dc, box);
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls::standard

using controls::StyleOf;
using namespace controls::standard;

// ---- The scroll bars of any window ----

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!IsWindow(hwnd) || !info)
        return 0;
    // For SB_CTL, hwnd is the control itself, which keeps its own state through its window
    // procedure.
    if (bar == SB_CTL)
        return int(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    // The window's style is not consulted, so a bar can be set up before it is shown.
    const int position = ApplyScrollInfo(BarOf(hwnd, bar), *info);
    if (redraw)
        wintable::NotifyChanged(hwnd, kWindowContent); // the bar lies outside the client area
    return position;
}

// Works out the rectangles of a window's own bar, relative to the window's top left corner rather
// than to the screen or client area. FALSE means the window has no such bar; TRUE with an empty
// thumb means the bar is there but cannot scroll.
BOOL GetScrollBarParts(HWND hwnd, int bar, ScrollBarParts* parts)
{
    const DWORD style = StyleOf(hwnd);
    if (!parts || (bar == SB_VERT && !(style & WS_VSCROLL)) || (bar == SB_HORZ && !(style & WS_HSCROLL)) ||
        (bar != SB_VERT && bar != SB_HORZ))
        return FALSE;
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The offset of the client area within the window, which places the bar directly beside or
    // below it.
    const int left = origin.x - window.left, top = origin.y - window.top;
    const int size = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    const bool vertical = bar == SB_VERT;
    parts->bar = vertical ? RECT{left + client.right, top, left + client.right + size, top + client.bottom}
                          : RECT{left, top + client.bottom, left + client.right, top + client.bottom + size};
    const RECT& b = parts->bar;
    const int length = vertical ? b.bottom - b.top : b.right - b.left;
    // On a bar too short for two full arrows each takes half, so they do not overlap: a length of
    // 20 with a size of 16 gives arrows of 10 and no track.
    const int arrow = std::min(size, length / 2);
    parts->lineUp = vertical ? RECT{b.left, b.top, b.right, b.top + arrow}
                             : RECT{b.left, b.top, b.left + arrow, b.bottom};
    parts->lineDown = vertical ? RECT{b.left, b.bottom - arrow, b.right, b.bottom}
                               : RECT{b.right - arrow, b.top, b.right, b.bottom};
    parts->track = vertical ? RECT{b.left, b.top + arrow, b.right, b.bottom - arrow}
                            : RECT{b.left + arrow, b.top, b.right - arrow, b.bottom};
    // Set before the early returns below, which leave the thumb empty.
    parts->thumb = RECT{0, 0, 0, 0};
    const SCROLLINFO& info = BarOf(hwnd, bar);
    const int range = info.nMax - info.nMin + 1;
    const int span =
        vertical ? parts->track.bottom - parts->track.top : parts->track.right - parts->track.left;
    if (range <= 1 || span <= 0)
        return TRUE;
    // An unset page counts as one unit.
    const int page = std::max<int>(1, int(info.nPage));
    if (page >= range)
        return TRUE; // everything is in view: no thumb
    // The thumb's share of the track is the page's share of the range: a track of 200 with a page
    // of 10 out of 100 gives 20. It is at least 8 pixels, or the whole of a shorter track, which
    // also keeps the lower bound within the upper one.
    const int thumb = std::clamp(int(static_cast<long long>(span) * page / range), std::min(8, span), span);
    // Above zero, since page is less than range here, so the division below is defined. In the
    // example above, position 45 of 90 puts the thumb at 180 * 45 / 90 = 90 pixels into the track.
    const int travel = range - page;
    const int at =
        int(static_cast<long long>(span - thumb) * std::clamp(info.nPos - info.nMin, 0, travel) / travel);
    const RECT& t = parts->track;
    parts->thumb = vertical ? RECT{t.left, t.top + at, t.right, t.top + at + thumb}
                            : RECT{t.left + at, t.top, t.left + at + thumb, t.bottom};
    return TRUE;
}

// Sorts a screen point into client area, scroll bar or border, testing them in that order. Right
// and bottom edges count as outside.
int HitTestWindow(HWND hwnd, POINT screen)
{
    RECT window;
    if (!GetWindowRect(hwnd, &window) || screen.x < window.left || screen.x >= window.right ||
        screen.y < window.top || screen.y >= window.bottom)
        return HTNOWHERE;
    POINT client = screen;
    ScreenToClient(hwnd, &client);
    RECT area;
    GetClientRect(hwnd, &area);
    if (client.x >= 0 && client.y >= 0 && client.x < area.right && client.y < area.bottom)
        return HTCLIENT;
    // Relative to the window, to match the rectangles from GetScrollBarParts.
    const POINT at{screen.x - window.left, screen.y - window.top};
    ScrollBarParts parts;
    for (int bar : {SB_VERT, SB_HORZ})
        if (GetScrollBarParts(hwnd, bar, &parts) && PtInRect(&parts.bar, at))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    return HTBORDER;
}

// Turns a press at a screen point into scroll messages for the window, with hit as HitTestWindow
// reports it. Other hit codes are ignored.
void ClickScrollBar(HWND hwnd, int hit, POINT screen)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ScrollBarParts parts;
    if ((hit != HTVSCROLL && hit != HTHSCROLL) || !GetScrollBarParts(hwnd, bar, &parts))
        return;
    RECT window;
    GetWindowRect(hwnd, &window);
    const POINT at{screen.x - window.left, screen.y - window.top};
    const bool vertical = bar == SB_VERT;
    // Stays -1 on the thumb itself, and on the track when there is no thumb; then nothing is sent.
    int code = -1;
    if (PtInRect(&parts.lineUp, at))
        code = SB_LINEUP;
    else if (PtInRect(&parts.lineDown, at))
        code = SB_LINEDOWN;
    else if (!IsRectEmpty(&parts.thumb) && (vertical ? at.y < parts.thumb.top : at.x < parts.thumb.left))
        code = SB_PAGEUP;
    else if (!IsRectEmpty(&parts.thumb) &&
             (vertical ? at.y >= parts.thumb.bottom : at.x >= parts.thumb.right))
        code = SB_PAGEDOWN;
    if (code < 0)
        return;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The window gets the message itself, with lParam 0. A scroll bar control puts its handle
    // there, so a handler can tell the two apart.
    SendMessage(hwnd, message, MAKEWPARAM(WORD(code), 0), 0);
    SendMessage(hwnd, message, MAKEWPARAM(WORD(SB_ENDSCROLL), 0), 0);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!IsWindow(hwnd) || !info)
        return FALSE;
    if (bar == SB_CTL)
        return BOOL(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return FALSE;
    const SCROLLINFO& stored = BarOf(hwnd, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = stored.nMin;
        info->nMax = stored.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = stored.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = stored.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = stored.nPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    // Fetches the old position for the result and also turns away bad windows and bars before
    // anything is set.
    if (!GetScrollInfo(hwnd, bar, &info))
        return 0;
    const int previous = info.nPos;
    info.nPos = pos;
    // The position is limited on the way in, so GetScrollPos may afterwards report another value
    // than pos.
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    // The comma discards the position SetScrollInfo returns, as 0 is a valid position and would
    // read as failure.
    return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &info, redraw), TRUE);
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // A control is a window of its own and is shown or hidden as one; the style bits below belong
    // to a window's own bars.
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    const DWORD bits = bar == SB_HORZ   ? WS_HSCROLL
                       : bar == SB_VERT ? WS_VSCROLL
                       : bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL)
                                        : 0;
    if (!bits)
        return FALSE;
    const DWORD style = StyleOf(hwnd);
    const DWORD next = show ? (style | bits) : (style & ~bits);
    // With no bit to change, the window gets neither a frame change nor WM_SIZE.
    if (next == style)
        return TRUE;
    RECT before;
    // Measured before the style changes, to compare with the size afterwards.
    GetClientRect(hwnd, &before);
    SetWindowLong(hwnd, GWL_STYLE, LONG(next));
    // The bars lie beside the client area, which changes with them; the window's rectangle does
    // not, so the new client size is told here.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT after;
    GetClientRect(hwnd, &after);
    // The window is checked again because handlers run by SetWindowPos may have destroyed it.
    // WM_SIZE goes out only if the client area really changed, and not while minimized.
    if (IsWindow(hwnd) && (after.right != before.right || after.bottom != before.bottom) &&
        !(next & WS_MINIMIZE))
        SendMessage(hwnd, WM_SIZE, (next & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(WORD(after.right), WORD(after.bottom)));
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    // On failure the caller's variables stay as they were; either pointer may be null.
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (minPos)
        *minPos = info.nMin;
    if (maxPos)
        *maxPos = info.nMax;
    return TRUE;
}
