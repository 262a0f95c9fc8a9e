// The keyboard focus, the active window, the mouse capture and enabled state: which window gets
// the user's input, and the messages that tell windows when that changes.
#include "platform/win/WindowTable.h"

#include "platform/win/WindowBackend.h"

#include <algorithm>

using namespace wintable;

namespace {

// A handle stored here can outlive its window, so readers pass it through Live, which turns a dead
// one into nullptr. ForgetFocus clears them by plain comparison.
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

HWND Live(HWND hwnd)
{
    return Find(hwnd) ? hwnd : nullptr;
}

// The ancestor itself counts as inside; a null hwnd never does, so "no focus" or "no capture"
// gives false.
bool Within(HWND ancestor, HWND hwnd)
{
    return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd));
}

// A window with WS_CHILD but not WS_POPUP is refused; one with neither bit or with both counts as
// top-level. A null or dead handle gives false.
bool CanActivate(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && window->stage != WindowStage::Destroying && (window->style & WS_VISIBLE) &&
           !(window->style & WS_DISABLED) && (window->style & (WS_POPUP | WS_CHILD)) != WS_CHILD;
}

// The front of the parent's children is the top of the Z order: raising C in [A, B, C] gives [C,
// A, B]. A window already in front causes no notification.
void BringToTop(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    WindowRecord* parent = window ? Find(window->parent) : nullptr;
    if (!parent || parent->children.empty() || parent->children.front() == hwnd)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    siblings.insert(siblings.begin(), hwnd);
    NotifyChanged(hwnd, kWindowZOrder);
}

// Returns the window that was active before. Each SendMessage runs window code that may destroy
// either window or activate another, so handles are looked up again after every send.
HWND Activate(HWND hwnd, UINT how)
{
    if (hwnd) {
        WindowRecord* window = Find(hwnd);
        if (!window)
            return nullptr;
        if ((window->style & (WS_POPUP | WS_CHILD)) == WS_CHILD)
            return Live(g_active); // only top-level windows are active
    }
    HWND previous = Live(g_active);
    if (hwnd == previous)
        return previous;
    // The old window hears of its deactivation while g_active still names it; g_active changes
    // only afterwards.
    if (previous) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        if (Find(previous))
            SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, WORD(IsIconic(previous))),
                        reinterpret_cast<LPARAM>(hwnd));
        NotifyChanged(previous, kWindowActivation);
    }
    if (hwnd && !Find(hwnd))
        return previous;
    g_active = hwnd;
    if (!hwnd) {
        // With no active window there is no focus either. SetFocus(nullptr) never calls back into
        // Activate, so this cannot recurse.
        if (Live(g_focus))
            SetFocus(nullptr);
        return previous;
    }
    BringToTop(hwnd);
    NotifyChanged(hwnd, kWindowActivation);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (Find(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WORD(how), WORD(IsIconic(hwnd))),
                    reinterpret_cast<LPARAM>(previous));
    // Whatever WM_ACTIVATE did, the focus ends up inside the active window.
    if (Find(hwnd) && g_active == hwnd && !Within(hwnd, Live(g_focus)))
        SetFocus(hwnd);
    return previous;
}

} // namespace

// ---- Shared with the rest of the table ----

void wintable::FocusLeaving(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    // Activation moves first and takes the focus along, as Win32 hides a top-level window.
    if (Live(g_active) == hwnd)
        ActivateOtherWindow(hwnd);
    // The record is looked up again because the activation messages above may have destroyed the
    // window. Within also catches a focused descendant: when a panel goes, the focus in its edit
    // field moves to the panel's parent. A top-level window has only the desktop above it, so
    // there the focus is cleared.
    if (Within(hwnd, Live(g_focus)) && (window = Find(hwnd))) {
        HWND parent = (window->style & WS_CHILD) ? Live(window->parent) : nullptr;
        SetFocus(parent != Desktop().hwnd ? parent : nullptr);
    }
    if (Within(hwnd, Live(g_capture)))
        ReleaseCapture();
}

void wintable::ActivateOtherWindow(HWND leaving)
{
    // A popup hands activation back to its owner if that can take it. If no candidate is found,
    // next stays null and Activate clears both the active window and the focus.
    HWND next = nullptr;
    WindowRecord* window = Find(leaving);
    if (window && (window->style & WS_POPUP) && CanActivate(window->owner))
        next = window->owner;
    if (!next) {
        // The next window below in Z order, then from the top.
        const std::vector<HWND> order = Desktop().children;
        // With order [A, B, C, D] and C leaving, D is tried first, then A and B. If leaving is not
        // in the list, the first loop does nothing and the second scans the whole list.
        auto at = std::find(order.begin(), order.end(), leaving);
        for (auto it = at == order.end() ? order.end() : at + 1; it != order.end() && !next; ++it)
            if (CanActivate(*it))
                next = *it;
        for (auto it = order.begin(); it != at && it != order.end() && !next; ++it)
            if (CanActivate(*it))
                next = *it;
    }
    Activate(next, WA_ACTIVE);
}

void wintable::ActivateByClick(HWND topLevel)
{
    Activate(topLevel, WA_CLICKACTIVE);
}

// Sends no messages and needs no window record, since it only compares handles.
void wintable::ForgetFocus(HWND hwnd)
{
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_active == hwnd)
        g_active = nullptr;
    if (g_capture == hwnd)
        g_capture = nullptr;
}

// ---- Focus ----

HWND SetFocus(HWND hwnd)
{
    HWND previous = Live(g_focus);
    if (hwnd) {
        if (!Find(hwnd))
            return nullptr;
        if (hwnd == previous)
            return previous;
        // No window under a minimised or disabled one takes the focus.
        HWND top = hwnd;
        // Climbs from hwnd to its top-level window, testing every level including hwnd itself, so
        // an edit field in a disabled dialog is refused. Find(top) cannot be null here: a parent
        // is only climbed to after its own lookup succeeded.
        for (;;) {
            WindowRecord* window = Find(top);
            if (window->style & (WS_MINIMIZE | WS_DISABLED))
                return nullptr;
            if (!(window->style & WS_CHILD) || !Find(window->parent) || window->parent == Desktop().hwnd)
                break;
            top = window->parent;
        }
        // Activate may itself put the focus on the top-level window, through a nested SetFocus
        // that finds it already active and skips this block. So previous is read again: focusing
        // an edit field in an inactive dialog can make the dialog the window that gets
        // WM_KILLFOCUS.
        if (top != Live(g_active)) {
            Activate(top, WA_ACTIVE);
            if (!Find(hwnd) || top != Live(g_active))
                return nullptr;
            previous = Live(g_focus);
            if (hwnd == previous)
                return previous;
        }
    } else if (!previous) {
        return nullptr;
    }
    // The new focus is in force while the old window hears WM_KILLFOCUS.
    g_focus = hwnd;
    if (previous) {
        NotifyChanged(previous, kWindowFocus);
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        // A nested SetFocus has already sent its own messages, so a WM_SETFOCUS from here would
        // reach a window that no longer has the focus.
        if (g_focus != hwnd)
            return previous; // the old window moved the focus elsewhere
    }
    if (hwnd && Find(hwnd)) {
        NotifyChanged(hwnd, kWindowFocus);
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus()
{
    return Live(g_focus);
}

// ---- Activation ----

HWND SetActiveWindow(HWND hwnd)
{
    // A child window leaves the activation as it is and nullptr deactivates the current window,
    // both decided in Activate.
    return Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow()
{
    return Live(g_active);
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!Find(hwnd))
        return FALSE;
    // A child handle activates the top-level window that contains it.
    Activate(GetAncestor(hwnd, GA_ROOT), WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return Live(g_active);
}

// ---- Enabled state ----

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    // The result is the earlier state, not success: nonzero means the window was disabled before
    // the call. Asking for the state it already has sends nothing.
    WindowRecord* window = Find(hwnd);
    if (!window)
        return FALSE;
    const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        NotifyChanged(hwnd, kWindowStyle);
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // WM_CANCELMODE goes out before the disabled bit is set, and its handler may destroy the
        // window, hence the new lookup before the record is written.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        window = Find(hwnd);
        if (!window)
            return wasDisabled;
        window->style |= WS_DISABLED;
        NotifyChanged(hwnd, kWindowStyle);
        if (Live(g_focus) == hwnd)
            SetFocus(nullptr); // a disabled window cannot keep the focus
        if (Within(hwnd, Live(g_capture)))
            ReleaseCapture();
        if (Find(hwnd))
            SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window && !(window->style & WS_DISABLED);
}

// ---- Capture ----

HWND SetCapture(HWND hwnd)
{
    // A dead handle leaves the capture alone, while nullptr clears it. The new value is stored
    // before WM_CAPTURECHANGED, so the losing window already sees the new owner through
    // GetCapture. Capturing again with the same window sends no message.
    HWND previous = Live(g_capture);
    if (hwnd && !Find(hwnd))
        return previous;
    g_capture = hwnd;
    if (previous && previous != hwnd)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture()
{
    // Cleared before the message is sent, so a handler that calls ReleaseCapture again finds no
    // capture and the calls end there.
    HWND previous = Live(g_capture);
    g_capture = nullptr;
    if (previous)
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Live(g_capture);
}
