/*
 * Keeps the input method state in each WindowRecord: the enable switch, the requested conversion
 * point and the font height. Setters write the record and call NotifyChanged only when a value
 * differs; getters read it back. SendIMEMessageEx unpacks a global block and passes its request to
 * one of two helpers.
 */
#include "platform/win/WinNls32.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

using namespace wintable;

namespace {
// Only the enable switch falls back to the focus window; the conversion functions call Find
// directly.
WindowRecord* Target(HWND hwnd)
{
    return Find(hwnd ? hwnd : GetFocus());
}
} // namespace

BOOL WINNLSEnableIME(HWND hwnd, BOOL enable)
{
    WindowRecord* window = Target(hwnd);
    if (!window)
        return FALSE;
    const bool previous = window->imeEnabled;
    window->imeEnabled = enable != FALSE;
    if (previous != window->imeEnabled)
        NotifyChanged(window->hwnd, kWindowInputMethod);
    return previous;
}

BOOL WINNLSGetEnableStatus(HWND hwnd)
{
    const WindowRecord* window = Target(hwnd);
    return window && window->imeEnabled;
}

namespace {

// The conversion window follows a change of where or how large the text is.
void SetConversionPoint(WindowRecord& window, const IMESTRUCT& ime)
{
    const bool had = window.imeHasPoint;
    const POINT before = window.imePoint;
    // A wParam without MCW_WINDOW withdraws the point, yet imePoint is still overwritten, so
    // readers check imeHasPoint first.
    window.imeHasPoint = ime.wParam & MCW_WINDOW;
    // The SHORT casts keep negative coordinates: a low word of 0xFFF6 gives x = -10, not 65526.
    window.imePoint = POINT{SHORT(LOWORD(ime.lParam1)), SHORT(HIWORD(ime.lParam1))};
    if (had != window.imeHasPoint || before.x != window.imePoint.x || before.y != window.imePoint.y)
        NotifyChanged(window.hwnd, kWindowInputMethod);
}

void SetConversionFont(WindowRecord& window, HGLOBAL block)
{
    // Stays 0 when the block is null, too small or cannot be locked.
    int height = 0;
    if (block && GlobalSize(block) >= sizeof(LOGFONT)) {
        const auto* font = static_cast<const LOGFONT*>(GlobalLock(block));
        // Drops the sign: lfHeight -16 and 16 both give 16.
        if (font)
            height = font->lfHeight < 0 ? -font->lfHeight : font->lfHeight;
        GlobalUnlock(block);
    }
    if (height != window.imeFontHeight) {
        window.imeFontHeight = height;
        NotifyChanged(window.hwnd, kWindowInputMethod);
    }
}

} // namespace

LRESULT SendIMEMessageEx(HWND hwnd, LPARAM lParam)
{
    WindowRecord* window = Find(hwnd);
    HGLOBAL block = reinterpret_cast<HGLOBAL>(lParam);
    if (!window || !block || GlobalSize(block) < sizeof(IMESTRUCT))
        return FALSE;
    const auto* locked = static_cast<const IMESTRUCT*>(GlobalLock(block));
    if (!locked)
        return FALSE;
    // Copied so the block can be unlocked before the switch returns.
    const IMESTRUCT ime = *locked;
    GlobalUnlock(block);
    switch (ime.fnc) {
    case IME_SETCONVERSIONWINDOW:
        SetConversionPoint(*window, ime);
        return TRUE;
    case IME_SETCONVERSIONFONTEX:
        SetConversionFont(*window, reinterpret_cast<HGLOBAL>(ime.lParam1));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL GetIMEConversionPoint(HWND hwnd, POINT* point, int* height)
{
    const WindowRecord* window = Find(hwnd);
    if (!window || !window->imeHasPoint)
        return FALSE;
    // Either output pointer may be null.
    if (point)
        *point = window->imePoint;
    if (height)
        *height = window->imeFontHeight;
    return TRUE;
}
