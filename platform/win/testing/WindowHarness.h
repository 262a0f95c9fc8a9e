#pragma once
// The tests' hands on the window system: running the program's message loop (until a condition,
// or for a span of the clock: a manual clock moves from timer to timer, so a wait of minutes costs
// nothing), and the keyboard and mouse input a person makes, through the same input queue.
#include "platform/base/CString.h"
#include "platform/win/WinUser.h"

#include <functional>

// ---- Running the loop ----

// Everything that is ready now (posted messages, input, painting, the timers that are due) and
// the idle processing, as CWinApp::Run does it, without moving the clock. FALSE when WM_QUIT was
// taken (the pump stops there).
BOOL PumpPending();
// The loop for ms of the clock. FALSE when WM_QUIT was taken.
BOOL PumpFor(DWORD ms);
// The loop until the predicate holds or maxMs of the clock have passed; it is asked each time the
// loop has run dry and after each step of the clock. Returns whether it holds.
bool PumpUntil(const std::function<bool()>& predicate, DWORD maxMs);
// Drops what waits (posted messages, input, a pending WM_QUIT, painting) without handling it.
void DiscardPendingMessages();

// While one lives, a loop that waits under a manual clock (a modal loop that a test started) moves
// the clock on to its next timer instead of failing. A wait with no timer running, or one that
// would take the clock more than budgetMs on in all, throws CLoopStalled. Under the real clock a
// wait just waits. PumpFor and PumpUntil put one in place for their span when none is.
class CLoopClockDriver {
public:
    explicit CLoopClockDriver(DWORD budgetMs);
    ~CLoopClockDriver();
    CLoopClockDriver(const CLoopClockDriver&) = delete;
    CLoopClockDriver& operator=(const CLoopClockDriver&) = delete;

    DWORD Used() const { return m_used; }

private:
    void Wait(DWORD timeoutMs);

    DWORD m_budget;
    DWORD m_used = 0;
    std::function<void(DWORD)> m_previous;
};

// ---- Input ----

enum : UINT {
    kShift = 0x01,
    kControl = 0x02,
    kAlt = 0x04,
};

// A key goes down or up, for the window with the focus (Alt makes it a system key).
void KeyDown(UINT vk);
void KeyUp(UINT vk);
// The key pressed and released with the modifiers held around it.
void PressKey(UINT vk, UINT modifiers = 0);
// ASCII text typed key by key (Shift where the character needs it): WM_KEYDOWN, then the WM_CHAR
// that TranslateMessage makes of it, then WM_KEYUP. "\n" and "\r" type Return. Throws
// std::invalid_argument for a character no key types.
void TypeKeys(const char* text);
// Text as an input method delivers it to a program of double-byte characters: one WM_CHAR a byte,
// the lead byte before the trail byte (CP932).
void TypeChars(const char* text);
// A person's click in the window's client area: the pointer moves there, the button goes down and
// up. Two clicks on a window with CS_DBLCLKS without the clock moving between make a double click.
void Click(HWND hwnd, POINT clientPoint);
void Click(HWND hwnd); // in the middle of the client area
void Click(HWND parent, int controlId);
void RightClick(HWND hwnd, POINT clientPoint);
// A drag by hand, step by step: the left button goes down at a point of a window, the pointer
// moves over points of (perhaps other) windows with the button held, and the button comes up.
// Modifiers held by KeyDown go with each message.
void ButtonDown(HWND hwnd, POINT clientPoint);
void MoveMouse(HWND hwnd, POINT clientPoint);
void ButtonUp(HWND hwnd, POINT clientPoint);

// The window's text, as GetWindowText reads it.
CString WindowText(HWND hwnd);
