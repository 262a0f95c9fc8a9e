// The caret: one per thread, owned by a window, blinking on that window's system timer.
#include "platform/win/WinUser.h"

#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

namespace {

// Keeps the calling thread's caret state and turns changes to it into window-content
// notifications, without drawing anything itself. Creation leaves the caret hidden; showing it
// takes the hide count to zero, which starts a system timer, and CaretSystemTimer flips the phase
// at each tick. Live() has to run before other reads of the state, because it clears what a
// destroyed window left behind.
constexpr UINT_PTR kBlinkTimerId = 0xFFFF;
constexpr int kDefaultHeight = 16;

struct Caret {
    HWND hwnd = nullptr;
    POINT position{0, 0};
    SIZE size{0, 0};
    // Zero means shown, but an empty Caret also holds zero, so test Live() before reading it.
    int hideCount = 0;
    bool blinkOn = false;
};

thread_local Caret g_caret;
// Kept apart from g_caret so that the interval outlives the caret.
thread_local UINT g_blinkTime = 530;

// A caret whose window has gone is gone with it.
bool Live()
{
    if (g_caret.hwnd && !IsWindow(g_caret.hwnd))
        g_caret = Caret{};
    return g_caret.hwnd != nullptr;
}

bool Owns(HWND hwnd)
{
    return Live() && (hwnd == nullptr || hwnd == g_caret.hwnd);
}

// What shows the windows draws the caret over them: tell it when its look changed.
void Redrawn(HWND hwnd)
{
    if (hwnd && IsWindow(hwnd))
        wintable::NotifyChanged(hwnd, kWindowContent);
}

// A caret that moves or shows starts a new blink period in its drawn phase.
void RestartBlink()
{
    Redrawn(g_caret.hwnd);
    KillSystemTimer(g_caret.hwnd, kBlinkTimerId);
    g_caret.blinkOn = g_caret.hideCount == 0;
    if (g_caret.hideCount == 0)
        SetSystemTimer(g_caret.hwnd, kBlinkTimerId, g_blinkTime);
}

} // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // Runs after the window check, so a bad handle leaves the existing caret alone.
    DestroyCaret();
    g_caret.hwnd = hwnd;
    // Zero or negative sizes get defaults: 0 by 0 becomes 1 by 16.
    g_caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : kDefaultHeight};
    g_caret.hideCount = 1;
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!Live())
        return FALSE;
    KillSystemTimer(g_caret.hwnd, kBlinkTimerId);
    // Saved because the reset below wipes it, and the owner must still be told.
    const HWND owner = g_caret.hwnd;
    g_caret = Caret{};
    Redrawn(owner);
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    if (!Owns(hwnd) || g_caret.hideCount == 0)
        return FALSE;
    if (--g_caret.hideCount == 0)
        RestartBlink();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!Owns(hwnd))
        return FALSE;
    // Hides nest: two calls on a shown caret make the count 2, and it takes two ShowCaret calls to
    // bring it back. Only the step from 0 to 1 stops the timer.
    if (g_caret.hideCount++ == 0) {
        KillSystemTimer(g_caret.hwnd, kBlinkTimerId);
        g_caret.blinkOn = false;
        Redrawn(g_caret.hwnd);
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!Live())
        return FALSE;
    g_caret.position = POINT{x, y};
    if (g_caret.hideCount == 0)
        RestartBlink();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = Live() ? g_caret.position : POINT{0, 0};
    return Live() ? TRUE : FALSE;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds == 0)
        return FALSE;
    g_blinkTime = milliseconds;
    if (Live() && g_caret.hideCount == 0)
        RestartBlink();
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return g_blinkTime;
}

CaretState GetCaretState()
{
    CaretState state;
    if (!Live())
        return state;
    state.hwnd = g_caret.hwnd;
    state.position = g_caret.position;
    state.size = g_caret.size;
    state.hideCount = g_caret.hideCount;
    state.visible = g_caret.hideCount == 0;
    state.blinkOn = g_caret.blinkOn;
    return state;
}

void CaretSystemTimer(HWND hwnd, UINT_PTR idEvent)
{
    // Ticks for another window or a hidden caret are ignored, so blinkOn stays false while hidden.
    if (idEvent == kBlinkTimerId && Live() && hwnd == g_caret.hwnd && g_caret.hideCount == 0) {
        g_caret.blinkOn = !g_caret.blinkOn;
        Redrawn(hwnd);
    }
}
