/*
 * Runs the message loop for tests and feeds it keyboard and mouse input. The input functions only
 * queue messages, so a test queues input, pumps, and then looks at the result. PumpPending empties
 * the queue with idle work in between; RunSpan repeats that while moving a manual clock from timer
 * to timer, or waiting on the window backend when the clock is not manual. CLoopClockDriver does
 * the same for waits made inside other message loops, and throws when they would last too long.
 */
#include "platform/win/testing/WindowHarness.h"

#include "platform/os/Clock.h"
#include "platform/win/CWinThread.h"
#include "platform/win/Readiness.h"
#include "platform/win/WindowBackend.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Guards a test against a loop that never runs dry (a handler that posts itself a message forever).
constexpr int kMaxRoundsPerPump = 100000;

// Null when the current clock is of another kind; callers then wait through the backend instead of
// advancing time.
CManualClock* ManualClock()
{
    return dynamic_cast<CManualClock*>(&CurrentClock());
}

int g_drivers = 0; // clock drivers alive

// The span's own driver, unless the test installed one.
std::unique_ptr<CLoopClockDriver> DriverFor(DWORD ms)
{
    // A driver made by the test keeps its own budget; a second one on top would take over its
    // waits and count them against a fresh budget.
    if (g_drivers > 0)
        return nullptr;
    return std::make_unique<CLoopClockDriver>(ms);
}

// Runs the loop for up to ms of the clock; stops early when stop (if given) holds. FALSE on WM_QUIT.
BOOL RunSpan(DWORD ms, const std::function<bool()>* stop)
{
    // Lives for the whole span, so a modal loop entered from a handler is bounded too. The steps
    // taken below do not count against its budget.
    auto driver = DriverFor(ms);
    const DWORD start = GetTickCount();
    for (;;) {
        if (!PumpPending())
            return FALSE;
        // Checked after the queue is drained but before time moves, so a condition that already
        // holds costs no clock time.
        if (stop && (*stop)())
            return TRUE;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return TRUE;
        // Stops at the next timer or at the end of the span, whichever is nearer. With 100 ms
        // asked, 30 gone and a timer due in 50, the step is 50, and at most 20 after that.
        const DWORD step = std::min(TimeUntilNextTimer(), ms - elapsed);
        // A timer already due gives a step of 0, which would leave a manual clock standing still;
        // at least 1 ms remains here, so the minimum cannot overshoot the span.
        if (CManualClock* manual = ManualClock())
            manual->Advance(std::max<DWORD>(step, 1));
        else
            CurrentWindowBackend().WaitForEvents(step);
    }
}

// Packs the state bits of a key message. A first press gives 1, the same press with Alt held
// 0x20000001, and a release 0xC0000001, since a key being released was down before. The scan code
// bits stay zero.
LPARAM KeyLParam(bool down, bool wasDown, bool alt)
{
    DWORD value = 1; // repeat count
    if (alt)
        value |= 1u << 29;
    if (wasDown || !down)
        value |= 1u << 30;
    if (!down)
        value |= 1u << 31;
    return LPARAM(value);
}

void KeyEvent(UINT vk, bool down)
{
    const bool wasDown = GetAsyncKeyState(int(vk)) < 0;
    const bool alt = vk == VK_MENU ? down || wasDown : GetAsyncKeyState(VK_MENU) < 0;
    const bool control = GetAsyncKeyState(VK_CONTROL) < 0;
    // Alt without Ctrl makes system keys, and so does F10 alone.
    const bool system = vk == VK_MENU || vk == VK_F10 || (alt && !control);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    POINT cursor;
    GetCursorPos(&cursor);
    QueueInputMessage(
        MSG{nullptr, message, WPARAM(vk), KeyLParam(down, wasDown, alt && vk != VK_MENU), 0, cursor});
}

WPARAM MouseKeys()
{
    WPARAM keys = 0;
    if (GetAsyncKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    if (GetAsyncKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    return keys;
}

// The message at the client point, with the mouse keys as they are and the button down or up.
void QueueMouseMessage(HWND hwnd, POINT clientPoint, UINT message, WPARAM button, bool down)
{
    POINT screen = clientPoint;
    ClientToScreen(hwnd, &screen);
    // The WORD casts keep negative coordinates, as in a drag out of the window: -1 becomes 0xFFFF,
    // which reads back as -1 when taken as signed.
    const LPARAM where = MAKELPARAM(WORD(clientPoint.x), WORD(clientPoint.y));
    // The button's own flag is forced on for a press and off for a release, whatever the key state
    // says. A left click with Shift held carries both flags going down and only MK_SHIFT coming
    // up.
    const WPARAM keys = down ? MouseKeys() | button : MouseKeys() & ~button;
    QueueInputMessage(MSG{hwnd, message, keys, where, 0, screen});
}

void ButtonClick(HWND hwnd, POINT clientPoint, UINT down, UINT up, WPARAM button)
{
    if (!IsWindow(hwnd))
        throw std::invalid_argument("a click on a window that does not exist");
    POINT screen = clientPoint;
    ClientToScreen(hwnd, &screen);
    POINT cursor;
    GetCursorPos(&cursor);
    // A move comes first only if the cursor is elsewhere, so a second click on the same spot adds
    // no extra WM_MOUSEMOVE.
    if (cursor.x != screen.x || cursor.y != screen.y)
        QueueMouseMessage(hwnd, clientPoint, WM_MOUSEMOVE, 0, false);
    QueueMouseMessage(hwnd, clientPoint, down, button, true);
    QueueMouseMessage(hwnd, clientPoint, up, button, false);
}

POINT Middle(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return POINT{client.right / 2, client.bottom / 2};
}

} // namespace

// ---- Running the loop ----

BOOL PumpPending()
{
    CWinThread* thread = AfxGetThread();
    for (int round = 0; round < kMaxRoundsPerPump; ++round) {
        // Idle work runs before each look at the queue, so messages it posts are still handled
        // before the pump reports an empty queue.
        thread->RunIdle();
        MSG msg;
        // Only peeks, leaving the message for PumpWaiting to take and dispatch.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return TRUE;
        if (!thread->PumpWaiting(FALSE))
            return FALSE;
    }
    throw CLoopStalled("the message loop never runs dry");
}

BOOL PumpFor(DWORD ms)
{
    return RunSpan(ms, nullptr);
}

bool PumpUntil(const std::function<bool()>& predicate, DWORD maxMs)
{
    // The result is ignored because the predicate is asked once more below, which covers timeout
    // and WM_QUIT alike. It may run again after it held, so it should have no side effects.
    RunSpan(maxMs, &predicate);
    return predicate();
}

void DiscardPendingMessages()
{
    MSG msg;
    for (int round = 0; round < kMaxRoundsPerPump && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++round)
        if (msg.message == WM_PAINT)
            ValidateRect(msg.hwnd, nullptr);
}

// ---- The clock driver ----

CLoopClockDriver::CLoopClockDriver(DWORD budgetMs) : m_budget(budgetMs)
{
    m_previous = SetLoopWaitHook([this](DWORD timeoutMs) { Wait(timeoutMs); });
    ++g_drivers;
}

CLoopClockDriver::~CLoopClockDriver()
{
    // The count must drop with the driver, or later spans would run without one of their own.
    --g_drivers;
    SetLoopWaitHook(std::move(m_previous));
}

void CLoopClockDriver::Wait(DWORD timeoutMs)
{
    CManualClock* manual = ManualClock();
    if (!manual) {
        CurrentWindowBackend().WaitForEvents(timeoutMs);
        return;
    }
    // Input that is ready on a descriptor ends the wait at once, with no clock time spent.
    if (HasWatchedDescriptors() && PollDescriptors(0) > 0)
        return;
    // On a manual clock only this wait could move time on, and without a timer there is no moment
    // to move to.
    if (timeoutMs == INFINITE)
        throw CLoopStalled("a message loop waits with no timer running: nothing would ever come");
    // A wait of 0 still costs 1 ms, so a loop that keeps asking for no wait runs out of budget in
    // the end.
    DWORD step = std::max<DWORD>(timeoutMs, 1);
    // Compares with what is left, so the sum cannot overflow. With a budget of 100 and 70 used, a
    // step of 30 passes and one of 40 throws.
    if (step > m_budget - std::min(m_used, m_budget))
        throw CLoopStalled("a message loop waited longer than the test allows (" + std::to_string(m_budget) +
                           " ms)");
    m_used += step;
    manual->Advance(step);
}

// ---- Input ----

void KeyDown(UINT vk)
{
    KeyEvent(vk, true);
}

void KeyUp(UINT vk)
{
    KeyEvent(vk, false);
}

// Modifiers go down first because KeyEvent reads the state of Alt and Ctrl to choose between
// system and plain key messages; they come up in reverse order.
void PressKey(UINT vk, UINT modifiers)
{
    if (modifiers & kControl)
        KeyDown(VK_CONTROL);
    if (modifiers & kAlt)
        KeyDown(VK_MENU);
    if (modifiers & kShift)
        KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (modifiers & kShift)
        KeyUp(VK_SHIFT);
    if (modifiers & kAlt)
        KeyUp(VK_MENU);
    if (modifiers & kControl)
        KeyUp(VK_CONTROL);
}

void TypeKeys(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        // Each of the two characters presses Return, so "\r\n" gives two presses.
        if (*p == '\n' || *p == '\r') {
            PressKey(VK_RETURN);
            continue;
        }
        // Bytes from 0x80 up are refused, which includes the lead bytes of double-byte characters.
        // Characters before the refused one are already queued when this throws.
        SHORT scan = (BYTE(*p) < 0x80) ? VkKeyScan(*p) : SHORT(-1);
        if (scan == -1)
            throw std::invalid_argument(std::string("no key types the character ") +
                                        std::to_string(BYTE(*p)));
        // The high byte holds the shift state and the low byte the key: 'A' on a US layout gives
        // 0x0141, so Shift is held while key 0x41 is pressed.
        UINT shifts = HIBYTE(WORD(scan));
        UINT modifiers = 0;
        if (shifts & 1)
            modifiers |= kShift;
        if (shifts & 2)
            modifiers |= kControl;
        if (shifts & 4)
            modifiers |= kAlt;
        PressKey(LOBYTE(WORD(scan)), modifiers);
    }
}

// Queues bare WM_CHAR messages with no key press around them, so it also takes bytes that TypeKeys
// refuses. A double-byte character goes in as two messages.
void TypeChars(const char* text)
{
    POINT cursor;
    GetCursorPos(&cursor);
    for (const char* p = text; p && *p; ++p)
        QueueInputMessage(MSG{nullptr, WM_CHAR, WPARAM(BYTE(*p)), 1, 0, cursor});
}

void Click(HWND hwnd, POINT clientPoint)
{
    ButtonClick(hwnd, clientPoint, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}

void Click(HWND hwnd)
{
    Click(hwnd, Middle(hwnd));
}

void Click(HWND parent, int controlId)
{
    HWND control = GetDlgItem(parent, controlId);
    if (!control)
        throw std::invalid_argument("a click on control " + std::to_string(controlId) +
                                    ", which does not exist");
    Click(control);
}

void RightClick(HWND hwnd, POINT clientPoint)
{
    ButtonClick(hwnd, clientPoint, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
}

namespace {

// Checks the window before anything is queued, so ButtonDown, MoveMouse and ButtonUp can be strung
// together into a drag that fails at the step where the window is gone.
void MouseMessage(HWND hwnd, POINT clientPoint, UINT message, WPARAM button, bool down)
{
    if (!IsWindow(hwnd))
        throw std::invalid_argument("mouse input to a window that does not exist");
    QueueMouseMessage(hwnd, clientPoint, message, button, down);
}

} // namespace

void ButtonDown(HWND hwnd, POINT clientPoint)
{
    MouseMessage(hwnd, clientPoint, WM_MOUSEMOVE, 0, false);
    MouseMessage(hwnd, clientPoint, WM_LBUTTONDOWN, MK_LBUTTON, true);
}

void MoveMouse(HWND hwnd, POINT clientPoint)
{
    MouseMessage(hwnd, clientPoint, WM_MOUSEMOVE, 0, false);
}

void ButtonUp(HWND hwnd, POINT clientPoint)
{
    MouseMessage(hwnd, clientPoint, WM_MOUSEMOVE, 0, false);
    MouseMessage(hwnd, clientPoint, WM_LBUTTONUP, MK_LBUTTON, false);
}

CString WindowText(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    // Leaves room for the terminator and still gives a one-byte buffer when the length is 0.
    std::string buffer(size_t(std::max(length, 0)) + 1, '\0');
    int copied = GetWindowText(hwnd, buffer.data(), int(buffer.size()));
    return CString(buffer.data(), copied);
}
