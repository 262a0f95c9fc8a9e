#pragma once
// What every control class of the layer shares: its state object lives behind the first window
// extra slot from WM_NCCREATE to WM_NCDESTROY.
#include "platform/win/WinUser.h"

namespace controls {

inline DWORD StyleOf(HWND hwnd)
{
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

template <class T> T* StateOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
}

// Creates the state on WM_NCCREATE and frees it on WM_NCDESTROY; false when there is none.
template <class T> bool Lifetime(HWND hwnd, UINT message)
{
    if (message == WM_NCCREATE) {
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new T));
    } else if (message == WM_NCDESTROY) {
        delete StateOf<T>(hwnd);
        SetWindowLongPtr(hwnd, 0, 0);
    }
    return StateOf<T>(hwnd) != nullptr;
}

} // namespace controls
