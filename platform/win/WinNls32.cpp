#include "platform/win/WinNls32.h"

#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

using namespace wintable;

namespace {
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
