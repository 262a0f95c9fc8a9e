// The thread's message queue: sent and posted messages, the input queue, generated WM_PAINT and
// WM_TIMER, registered messages, the keyboard and mouse state, and waiting for work.
#include "platform/win/WindowTable.h"

#include "platform/os/Clock.h"
#include "platform/win/Readiness.h"
#include "platform/win/WindowBackend.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

using namespace wintable;

namespace {

// The upper bound keeps an interval within the positive range of a LONG, which the signed
// comparisons of due times rely on.
constexpr UINT kTimerMinimum = 10;
constexpr UINT kTimerMaximum = 0x7FFFFFFF;
constexpr UINT kDoubleClickTime = 500;
constexpr int kDoubleClickHalfWidth = 2; // the 4 by 4 pixels of SM_CXDOUBLECLK and SM_CYDOUBLECLK

// A timer is known by hwnd, id and system together, so a WM_TIMER and a WM_SYSTIMER of one window
// can share an id without touching each other.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    DWORD due;
    bool system; // WM_SYSTIMER
};

// The state before a click: message 0 equals no button-down message, so a default LastClick can't
// start a double click.
struct LastClick {
    UINT message = 0; // the button-down message
    HWND hwnd = nullptr;
    DWORD time = 0;
    POINT pt;
};

// Posted messages wait apart from input because Peek offers a matching posted message before it
// looks at quit, input, painting or timers.
std::deque<MSG> g_posted;
// Input is held as it was queued. Its final window is worked out when Peek looks at it, so a
// change of focus or capture in between still counts.
std::deque<MSG> g_input;
// Quit is a flag and not an entry in g_posted, so it can wait until the posted messages that pass
// the filter are gone.
bool g_quitPending = false;
int g_quitCode = 0;
std::vector<Timer> g_timers; // in the order they were set
UINT_PTR g_nextThreadTimer = 1;
LoopWaitHook g_waitHook;
BYTE g_keys[256] = {};      // as the messages taken so far made it: 0x80 down, 0x01 toggled
BYTE g_asyncKeys[256] = {}; // as the input made it
POINT g_cursor;
DWORD g_messageTime = 0;
POINT g_messagePos;
LastClick g_lastClick;

bool InRange(UINT message, UINT first, UINT last)
{
    if (last == 0)
        last = ~0u; // 0, 0 takes everything; a last of 0 sets no upper bound
    return message >= first && message <= last;
}

bool IsKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool Expired(const Timer& timer, DWORD now)
{
    // The signed difference gives the right order across the wrap: with due 5 and now 0xFFFFFFFB
    // it is -10, so the timer still has 10 ms to run.
    return LONG(now - timer.due) >= 0; // wraps with the tick at 2^32
}

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
// From 0x00, a press gives 0x81, a repeat 0x81, the release 0x01, the next press 0x80 and its
// release 0x00.
void SetKeyState(BYTE* keys, UINT vk, bool down)
{
    vk &= 0xFF;
    if (down) {
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= BYTE(~0x80);
    }
}

// The key (or button) and its new state that an input message stands for; false for none.
bool KeyOfMessage(const MSG& msg, UINT& vk, bool& down)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        vk = UINT(msg.wParam);
        down = true;
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        vk = UINT(msg.wParam);
        down = false;
        return true;
    // A double click counts as a press: ResolveInput puts it in place of the second button-down,
    // and without it the key state would miss that press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        vk = VK_LBUTTON;
        down = msg.message != WM_LBUTTONUP;
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        vk = VK_RBUTTON;
        down = msg.message != WM_RBUTTONUP;
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        vk = VK_MBUTTON;
        down = msg.message != WM_MBUTTONUP;
        return true;
    default:
        return false;
    }
}

// Finds the window an input message goes to and what it becomes there; false when it goes nowhere.
bool ResolveInput(MSG& msg)
{
    // Keyboard input that already names a window goes there as long as the window exists;
    // otherwise the focus is asked first, then the active window.
    if (!IsMouseMessage(msg.message)) {
        if (msg.hwnd)
            return Find(msg.hwnd) != nullptr;
        if (HWND focus = GetFocus()) {
            msg.hwnd = focus;
            return true;
        }
        // Without a focus the active window hears the keys as system keys.
        HWND active = GetActiveWindow();
        // WM_CHAR lies within the key range but has no system form here, so without a focus it is
        // dropped instead of going to the active window.
        if (!active || !IsKeyMessage(msg.message) || msg.message == WM_CHAR)
            return false;
        msg.hwnd = active;
        if (msg.message == WM_KEYDOWN)
            msg.message = WM_SYSKEYDOWN;
        else if (msg.message == WM_KEYUP)
            msg.message = WM_SYSKEYUP;
        return true;
    }
    // A captured mouse skips the search below: the capture window gets the message even when it is
    // hidden or disabled.
    HWND target = GetCapture();
    if (!target) {
        // A hidden or disabled window lets the click through to its parent.
        target = msg.hwnd;
        for (;;) {
            WindowRecord* window = Find(target);
            if (!window)
                return false;
            if (IsWindowVisible(target) && !(window->style & WS_DISABLED))
                break;
            // Only a child passes the click on. A hidden or disabled window without WS_CHILD ends
            // the walk, and the message is dropped.
            if (!(window->style & WS_CHILD))
                return false;
            target = window->parent;
        }
    }
    // lParam was relative to the old window, so it is computed again from the screen point. WORD
    // keeps the low 16 bits: a client x of -3 is stored as 0xFFFD. When the target is unchanged,
    // lParam stays as queued.
    if (target != msg.hwnd) {
        POINT client = msg.pt;
        ScreenToClient(target, &client);
        msg.hwnd = target;
        msg.lParam = MAKELPARAM(WORD(client.x), WORD(client.y));
    }
    // A second press becomes a double click when button and window match, at most 500 ms have
    // passed, the point moved at most 2 pixels on either axis, and the class asks for it with
    // CS_DBLCLKS. The added difference is 2 for the left button and fits the others too:
    // WM_RBUTTONDOWN 0x204 becomes WM_RBUTTONDBLCLK 0x206.
    if (IsButtonDown(msg.message) && g_lastClick.message == msg.message && g_lastClick.hwnd == msg.hwnd &&
        msg.time - g_lastClick.time <= kDoubleClickTime &&
        std::abs(msg.pt.x - g_lastClick.pt.x) <= kDoubleClickHalfWidth &&
        std::abs(msg.pt.y - g_lastClick.pt.y) <= kDoubleClickHalfWidth &&
        (Find(msg.hwnd)->windowClass->wc.style & CS_DBLCLKS))
        msg.message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    return true;
}

// What taking an input message from the queue does: the key state follows it, and a click
// activates the window it lands in unless that window says otherwise. false: the click is eaten.
bool TakeInput(const MSG& msg)
{
    // Peek calls this only when it removes a message, with the window already resolved. Looking
    // with PM_NOREMOVE therefore changes neither the key state nor the activation.
    UINT vk;
    bool down;
    if (KeyOfMessage(msg, vk, down))
        SetKeyState(g_keys, vk, down);
    if (!IsMouseMessage(msg.message))
        return true;
    if (IsButtonDown(msg.message)) {
        // The click is remembered when it is taken, not when it is peeked at; otherwise looking
        // twice at one press would turn it into a double click.
        g_lastClick = LastClick{msg.message, msg.hwnd, msg.time, msg.pt};
    } else if (msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
               msg.message == WM_MBUTTONDBLCLK) {
        g_lastClick = LastClick{}; // a third click starts again
    }
    // Double-click messages return here as well, since IsButtonDown knows just the plain presses.
    if (!IsButtonDown(msg.message) || msg.hwnd == GetActiveWindow())
        return true;
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    // The window procedure runs inside this call and may activate or destroy windows. That is why
    // the active window is compared again before ActivateByClick.
    LRESULT answer = SendMessage(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                 MAKELPARAM(HTCLIENT, WORD(msg.message)));
    bool eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && top != GetActiveWindow())
        ActivateByClick(top);
    // The click is also dropped when its window was destroyed while it was being activated.
    return !eat && Find(msg.hwnd);
}

// The pointer leads into g_timers and is good only until a timer is added or removed.
Timer* FindTimer(HWND hwnd, UINT_PTR id, bool system)
{
    for (Timer& timer : g_timers)
        if (timer.hwnd == hwnd && timer.id == id && timer.system == system)
            return &timer;
    return nullptr;
}

// A timer is filtered by the message it would produce, before that message exists.
bool TimerPassesFilter(const Timer& timer, HWND hwnd, UINT first, UINT last)
{
    return InRange(timer.system ? WM_SYSTIMER : WM_TIMER, first, last) &&
           PassesWindowFilter(timer.hwnd, hwnd);
}

// Returns the timer's id, or 0 when hwnd names no window. Setting a timer that already runs
// changes it in place and keeps its position in g_timers.
UINT_PTR AddTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool system)
{
    if (hwnd && !Find(hwnd))
        return 0;
    elapse = std::clamp(elapse, kTimerMinimum, kTimerMaximum);
    // For example, a thread timer asked for as 7 while no 7 runs gets the next free number, such
    // as 1, and the caller must use the returned one to stop it. The loop skips 0, which means
    // failure, and numbers still running after the counter wraps.
    if (!hwnd && !FindTimer(nullptr, id, system)) {
        // A thread timer gets a number of its own unless it names one that runs.
        do
            id = g_nextThreadTimer++;
        while (id == 0 || FindTimer(nullptr, id, system));
    }
    DWORD due = GetTickCount() + elapse;
    if (Timer* timer = FindTimer(hwnd, id, system)) {
        timer->interval = elapse;
        timer->proc = proc;
        timer->due = due; // setting a running timer again starts its period again
    } else {
        g_timers.push_back(Timer{hwnd, id, elapse, proc, due, system});
    }
    // A window timer may have the id 0, but returning 0 would look like failure, so the caller
    // gets 1. The timer itself keeps id 0, and KillTimer needs that 0.
    return hwnd && id == 0 ? 1 : id;
}

BOOL RemoveTimer(HWND hwnd, UINT_PTR id, bool system)
{
    auto found = std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& timer) {
        return timer.hwnd == hwnd && timer.id == id && timer.system == system;
    });
    if (found == g_timers.end())
        return FALSE;
    g_timers.erase(found);
    return TRUE;
}

// INFINITE when no timer passes the filter. As the largest DWORD it gives way to any real wait in
// std::min.
DWORD TimeUntilTimer(HWND hwnd, UINT first, UINT last)
{
    DWORD now = GetTickCount();
    DWORD wait = INFINITE;
    for (const Timer& timer : g_timers) {
        if (!TimerPassesFilter(timer, hwnd, first, last))
            continue;
        // A timer already late gives 0, not a huge unsigned wait: due 1000 at tick 1010 leaves
        // -10.
        LONG left = LONG(timer.due - now);
        wait = std::min(wait, left <= 0 ? 0 : DWORD(left));
    }
    return wait;
}

// The order of the sources is the priority: posted messages, quit, input, painting, timers. The
// later ones are reached only when nothing before them passes the filter, so a steady stream of
// posts holds back painting and timers.
bool Peek(MSG& out, HWND hwnd, UINT first, UINT last, UINT flags, bool quitWhateverFilter)
{
    // The backend has its turn before the queues are searched, so input it queues here can be
    // returned by this same call.
    CurrentWindowBackend().ProcessEvents();
    if (HasWatchedDescriptors())
        PollDescriptors(0);
    const bool remove = (flags & PM_REMOVE) != 0;
    // The clock is read only for a message that carries the time: a loop that peeks once a record
    // of a long search would otherwise read it every time.
    DWORD nowTick = 0;
    bool nowRead = false;
    const auto now = [&] {
        if (!nowRead) {
            nowTick = GetTickCount();
            nowRead = true;
        }
        return nowTick;
    };

    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!InRange(it->message, first, last) || !PassesWindowFilter(it->hwnd, hwnd))
            continue;
        out = *it;
        if (remove)
            g_posted.erase(it);
        return true;
    }

    // GetMessage sets quitWhateverFilter, so a loop filtered to one window still ends. PeekMessage
    // reports quit only without a window filter or with -1, and when the range includes WM_QUIT.
    // Without PM_REMOVE the quit stays pending.
    if (g_quitPending && (quitWhateverFilter ||
                          ((!hwnd || hwnd == reinterpret_cast<HWND>(-1)) && InRange(WM_QUIT, first, last)))) {
        out = MSG{nullptr, WM_QUIT, WPARAM(g_quitCode), 0, now(), g_cursor};
        if (remove)
            g_quitPending = false;
        return true;
    }

    // ResolveInput works on a copy, so a message that fails the filter stays in the queue with its
    // first target and is resolved afresh next time. One that goes nowhere is erased even under
    // PM_NOREMOVE.
    for (auto it = g_input.begin(); it != g_input.end();) {
        MSG msg = *it;
        if (!ResolveInput(msg)) {
            it = g_input.erase(it);
            continue;
        }
        if (!InRange(msg.message, first, last) || !PassesWindowFilter(msg.hwnd, hwnd)) {
            ++it;
            continue;
        }
        if (!remove) {
            out = msg;
            return true;
        }
        it = g_input.erase(it);
        if (!TakeInput(msg))
            continue;
        out = msg;
        return true;
    }

    // There is no queue entry to remove: PM_REMOVE makes no difference, and the window can be
    // reported again until its area is validated. DispatchMessage sees to that for procedures that
    // don't paint.
    if (InRange(WM_PAINT, first, last)) {
        if (HWND paint = NextWindowToPaint(hwnd)) {
            out = MSG{paint, WM_PAINT, 0, 0, now(), g_cursor};
            return true;
        }
    }

    // The timer that has been due longest wins. With dues of 990 and 980 at tick 1000, the one due
    // at 980 is chosen; on a tie the strict comparison keeps the one set first.
    Timer* next = nullptr;
    for (Timer& timer : g_timers)
        if (Expired(timer, now()) && TimerPassesFilter(timer, hwnd, first, last) &&
            (!next || LONG(timer.due - next->due) < 0))
            next = &timer;
    // Several missed periods give one message: an interval of 100 due at 1000 but taken at 1350 is
    // next due at 1450.
    if (next) {
        out = MSG{next->hwnd, next->system ? UINT(WM_SYSTIMER) : UINT(WM_TIMER),
                  next->id,   reinterpret_cast<LPARAM>(next->proc),
                  now(),      g_cursor};
        if (remove)
            next->due = now() + next->interval; // the period starts again: a late timer does not catch up
        return true;
    }
    return false;
}

// Called only for messages that were removed, so GetMessageTime and GetMessagePos don't change
// when a loop merely looks.
void Taken(const MSG& msg)
{
    g_messageTime = msg.time;
    g_messagePos = msg.pt;
}

// Returning does not promise a message, so GetMessage peeks again after each wait. The timeout
// covers just the timers that pass the filter, and a hook replaces the backend's wait altogether.
void WaitForWork(HWND hwnd, UINT first, UINT last)
{
    DWORD timeout = TimeUntilTimer(hwnd, first, last);
    if (g_waitHook) {
        LoopWaitHook hook = g_waitHook; // the hook may remove itself
        hook(timeout);
        return;
    }
    CurrentWindowBackend().WaitForEvents(timeout);
}

// The character a key types on the keyboard layout the harness speaks (US), given the shift state;
// 0 for none.
char CharOfKey(UINT vk, bool shift, bool control, bool capsLock)
{
    // Control turns a letter into its place in the alphabet, so Ctrl+C gives 3. Shift and Caps
    // Lock cancel each other out: with both on the letter is small.
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return char(vk - 'A' + 1);
        return (shift != capsLock) ? char(vk) : char(vk - 'A' + 'a');
    }
    // With Control down, keys outside this list type nothing, digits included.
    if (control) {
        switch (vk) {
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 0x7F;
        case VK_OEM_4:
            return 0x1B;
        case VK_OEM_5:
            return 0x1C;
        case VK_OEM_6:
            return 0x1D;
        case VK_SPACE:
            return ' ';
        default:
            return 0;
        }
    }
    // Indexed by the digit: Shift+2 takes element 2, '@'.
    static const char shiftedDigits[] = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9')
        return shift ? shiftedDigits[vk - '0'] : char(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return char('0' + vk - VK_NUMPAD0);
    struct Pair {
        UINT vk;
        char plain, shifted;
    };
    static const Pair pairs[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},
        {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 0x1B, 0x1B},  {VK_OEM_1, ';', ':'},
        {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
        {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
    };
    for (const Pair& pair : pairs)
        if (pair.vk == vk)
            return shift ? pair.shifted : pair.plain;
    return 0;
}

} // namespace

// ---- Shared with the rest of the table ----

void wintable::DiscardWindowMessages(HWND hwnd)
{
    // The window's pending messages, input and timers go together, and the last click is forgotten
    // too, so a new window that got the same handle value could not complete a double click begun
    // in this one.
    std::erase_if(g_posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(g_input, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(g_timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
    if (g_lastClick.hwnd == hwnd)
        g_lastClick = LastClick{};
}

// A null filter lets everything through, thread messages included; -1 lets through only what has
// no window; otherwise the window itself and its descendants pass.
bool wintable::PassesWindowFilter(HWND hwnd, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return hwnd == nullptr;
    return hwnd == filter || IsChild(filter, hwnd);
}

// ---- Sending and posting ----

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each top-level window gets the message through its own SendMessage, so one that has gone by
    // its turn is skipped. The answers are discarded.
    if (hwnd == HWND_BROADCAST) {
        for (HWND topLevel : ChildrenOf(Desktop().hwnd))
            SendMessage(topLevel, message, wParam, lParam);
        return 0;
    }
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0; // the window is gone: the message is dropped
    // The procedure is called directly, ahead of anything queued, and has finished when
    // SendMessage returns.
    WNDPROC proc = window->proc ? window->proc : DefWindowProc;
    return proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND topLevel : ChildrenOf(Desktop().hwnd))
            PostMessage(topLevel, message, wParam, lParam);
        return TRUE;
    }
    // A null hwnd is allowed and posts a thread message, which DispatchMessage hands to no window
    // procedure.
    if (hwnd && !Find(hwnd))
        return FALSE;
    // Time and cursor position are those of the posting, not of the moment the message is taken.
    g_posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), g_cursor});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // A second call before the quit is taken replaces the exit code; the loop still sees one
    // WM_QUIT.
    g_quitPending = true;
    g_quitCode = exitCode;
}

// ---- Taking messages ----

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    if (!Peek(*msg, hwnd, filterMin, filterMax, removeFlags, false))
        return FALSE;
    if (removeFlags & PM_REMOVE)
        Taken(*msg);
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    const bool windowFilter = hwnd && hwnd != reinterpret_cast<HWND>(-1);
    for (;;) {
        // Checked again on every round, because the window may be destroyed during the wait, and
        // the loop would then wait for messages that can't come.
        if (!msg || (windowFilter && !Find(hwnd)))
            return -1;
        if (Peek(*msg, hwnd, filterMin, filterMax, PM_REMOVE, true)) {
            Taken(*msg);
            // The result has three values: 0 for WM_QUIT, 1 for another message, -1 for an error.
            // A loop that tests only for nonzero takes -1 for a message.
            return msg->message != WM_QUIT;
        }
        WaitForWork(hwnd, filterMin, filterMax);
    }
}

BOOL WaitMessage()
{
    MSG msg;
    if (!Peek(msg, nullptr, 0, 0, PM_NOREMOVE, false))
        WaitForWork(nullptr, 0, 0);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if ((msg->message == WM_TIMER || msg->message == WM_SYSTIMER) && msg->lParam) {
        // Only the procedure of a timer that still runs is called: lParam is not to be trusted.
        Timer* timer = FindTimer(msg->hwnd, msg->wParam, msg->message == WM_SYSTIMER);
        if (!timer || reinterpret_cast<LPARAM>(timer->proc) != msg->lParam)
            return 0;
        // The timer pointer is not used after the call: the procedure may set or kill timers,
        // which moves the entries of g_timers.
        TIMERPROC proc = timer->proc;
        proc(msg->hwnd, msg->message, msg->wParam, GetTickCount());
        return 0;
    }
    WindowRecord* window = Find(msg->hwnd);
    if (!window)
        return 0;
    WNDPROC proc = window->proc ? window->proc : DefWindowProc;
    if (msg->message != WM_PAINT)
        return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // Cleared first so that the flag speaks of this paint alone. The record is looked up again
    // after the call because the procedure may have destroyed the window.
    window->paintBegun = false;
    LRESULT result = proc(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // A window procedure that never calls BeginPaint would be asked again and again.
    if ((window = Find(msg->hwnd)) && !window->paintBegun)
        ValidateRect(msg->hwnd, nullptr);
    return result;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        return TRUE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    // GetKeyState follows the messages taken so far, so the modifiers are those that held when
    // this key was pressed, even if Shift has since been released in input still queued.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (control && alt)
        return TRUE;
    char ch = CharOfKey(UINT(msg->wParam), shift, control, capsLock);
    // Because it is posted, the character comes before input still waiting, which keeps typed
    // characters in order with later keys. BYTE stops a char above 0x7F from being sign-extended
    // in wParam.
    if (ch)
        PostMessage(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, WPARAM(BYTE(ch)),
                    msg->lParam);
    return TRUE;
}

DWORD GetMessageTime()
{
    return g_messageTime;
}

DWORD GetMessagePos()
{
    // x is in the low word and y in the high word: the point (100, 50) gives 0x00320064.
    return DWORD(MAKELONG(WORD(g_messagePos.x), WORD(g_messagePos.y)));
}

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    return AddAtomNoCase(name);
}

// ---- Timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC timerProc)
{
    return AddTimer(hwnd, idEvent, elapse, timerProc, false);
}

BOOL KillTimer(HWND hwnd, UINT_PTR idEvent)
{
    return RemoveTimer(hwnd, idEvent, false);
}

UINT_PTR SetSystemTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse)
{
    return AddTimer(hwnd, idEvent, elapse, nullptr, true);
}

BOOL KillSystemTimer(HWND hwnd, UINT_PTR idEvent)
{
    return RemoveTimer(hwnd, idEvent, true);
}

// ---- Loop drivers ----

DWORD TimeUntilNextTimer()
{
    // Counts the system timers too; INFINITE when no timer is set.
    return TimeUntilTimer(nullptr, 0, 0);
}

// The previous hook is returned so that the caller can put it back. An empty hook restores waiting
// in the backend.
LoopWaitHook SetLoopWaitHook(LoopWaitHook hook)
{
    LoopWaitHook previous = std::move(g_waitHook);
    g_waitHook = std::move(hook);
    return previous;
}

// ---- Input ----

void QueueInputMessage(const MSG& msg)
{
    MSG queued = msg;
    if (!queued.time)
        queued.time = GetTickCount();
    UINT vk;
    bool down;
    // The asynchronous state changes now, while g_keys waits until TakeInput sees the message.
    // Between the two, GetAsyncKeyState can report a key down that GetKeyState still reports up.
    if (KeyOfMessage(queued, vk, down))
        SetKeyState(g_asyncKeys, vk, down);
    if (IsMouseMessage(queued.message))
        g_cursor = queued.pt;
    g_input.push_back(queued);
}

SHORT GetKeyState(int virtualKey)
{
    BYTE state = g_keys[virtualKey & 0xFF];
    // A key that is down gives a negative SHORT, which the "< 0" tests in TranslateMessage rely
    // on; bit 0 is the toggle. Down and toggled gives 0xFF81.
    return SHORT(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return (g_asyncKeys[virtualKey & 0xFF] & 0x80) ? SHORT(0x8000) : SHORT(0);
}

SHORT VkKeyScan(char ch)
{
    // Searches CharOfKey backwards, so the two can't disagree about the layout. The low byte is
    // the key and 0x100 means Shift: 'a' gives 0x41, 'A' 0x141. Skipping the number pad makes '*'
    // Shift+8, 0x138.
    for (UINT vk = 1; vk < 0xFF; ++vk) {
        if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE)
            continue; // the main keyboard's keys come first
        for (int shift = 0; shift < 2; ++shift)
            if (CharOfKey(vk, shift != 0, false, false) == ch)
                return SHORT(vk | (shift ? 0x100 : 0));
    }
    // Control characters that have a key of their own, such as Tab, were already found above. The
    // others become Control (0x200) plus a letter: 3 gives 0x243, Ctrl+C.
    if (ch >= 1 && ch <= 26)
        return SHORT(('A' + ch - 1) | 0x200);
    return -1;
}

BOOL GetCursorPos(LPPOINT point)
{
    // The position follows the newest mouse message queued, which may be ahead of the one the loop
    // has taken; GetMessagePos gives the latter.
    if (!point)
        return FALSE;
    *point = g_cursor;
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return kDoubleClickTime;
}

BOOL MessageBeep(UINT type)
{
    CurrentWindowBackend().Beep(type);
    return TRUE;
}
