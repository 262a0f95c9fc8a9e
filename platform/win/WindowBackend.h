#pragma once
// The seam between the window table and what shows it. The table tells the backend what changed and
// asks it for device contexts; every message loop, nested or not, gives the backend its turn through
// PeekMessage (ProcessEvents) and GetMessage (WaitForEvents). The backend feeds the user's keyboard
// and mouse back as messages through QueueInputMessage. The headless backend shows nothing.
#include "platform/win/WinUser.h"
#include <functional>
#include <stdexcept>

// What changed, for IWindowBackend::WindowChanged.
enum : UINT {
    kWindowGeometry = 0x0001,   // position or size
    kWindowVisibility = 0x0002, // shown or hidden
    kWindowText = 0x0004,
    kWindowStyle = 0x0008, // style bits, including enabled and disabled
    kWindowParent = 0x0010,
    kWindowZOrder = 0x0020,
    kWindowFocus = 0x0040,      // gained or lost the focus
    kWindowActivation = 0x0080, // became active or inactive
    kWindowContent = 0x0100,    // a control's visible state (check, selection, scroll position)
    kWindowMenu = 0x0200,
    kWindowInputMethod = 0x0400, // WINNLSEnableIME switched the input method, or its window moved
};

enum class DcKind {
    Paint,  // between BeginPaint and EndPaint, clipped to the update rectangle
    Client, // GetDC
    Window, // GetWindowDC
};

class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;
    // The window's record exists (class, styles, parent, rectangle) and no message has been sent
    // to it yet, so its WM_CREATE may already create children.
    virtual void WindowCreated(HWND hwnd) = 0;
    // Before the handle dies, children before their parent.
    virtual void WindowDestroyed(HWND hwnd) = 0;
    virtual void WindowChanged(HWND hwnd, UINT changes) = 0;
    // Part of the client area needs painting; the table will generate WM_PAINT by itself.
    virtual void WindowInvalidated(HWND hwnd, const RECT& clientRect) = 0;
    // A device context for the window; clip is in client coordinates (the whole window for
    // DcKind::Window).
    virtual HDC AcquireDC(HWND hwnd, DcKind kind, const RECT& clip) = 0;
    virtual void ReleaseDC(HWND hwnd, HDC dc) = 0;
    // Turns what the native side has ready into input, without waiting.
    virtual void ProcessEvents() = 0;
    // Waits until input or a watched descriptor is ready or timeoutMs (INFINITE: no limit) passed.
    virtual void WaitForEvents(DWORD timeoutMs) = 0;
    virtual void Beep(UINT type) = 0;
    // ScrollWindow moved what the window shows: the pixels inside scroll (client coordinates) go
    // by dx, dy and land only inside clip. The uncovered strip is invalidated separately.
    virtual void WindowScrolled(HWND, int /*dx*/, int /*dy*/, const RECT& /*scroll*/, const RECT& /*clip*/) {}
    // The program's cursor changed (LoadCursor's IDC_ARROW or IDC_WAIT).
    virtual void CursorChanged(HCURSOR) {}
};

// The backend in force: the headless one unless another was installed.
IWindowBackend& CurrentWindowBackend();
// Installs a backend (nullptr: the headless one again) and returns the one installed before
// (nullptr when that was the headless one). Install before the first window is created.
IWindowBackend* SetWindowBackend(IWindowBackend* backend);

// A loop would wait for something that can never come: the headless backend has no events, so a
// wait without a timer under a clock that nothing moves would hang the test instead.
class CLoopStalled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// While installed, replaces the backend's wait in every loop; it is given the time until the next
// timer (INFINITE when no timer runs). The test harness moves a manual clock through it.
using LoopWaitHook = std::function<void(DWORD timeoutMs)>;
LoopWaitHook SetLoopWaitHook(LoopWaitHook hook);
// Milliseconds until the next timer is due (0: one is due now), INFINITE when no timer runs.
DWORD TimeUntilNextTimer();

// Input as the user makes it: a key message (hwnd nullptr: for the window with the focus), a
// character of an input method, or a mouse message for the window under the pointer (lParam in its
// client coordinates, pt on the screen). The time is stamped when it is 0. Keys and buttons change
// GetAsyncKeyState now and GetKeyState when the message is taken from the queue.
void QueueInputMessage(const MSG& msg);
