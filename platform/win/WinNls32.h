#pragma once
// The input method switch of a window: a window that acts on single keystrokes switches it off,
// so that its keys are not swallowed into a composition.
#include "platform/win/WinUser.h"

// Enables or disables the input method for the window (nullptr: the window with the focus);
// returns whether it was enabled before. A window starts with it enabled. FALSE, and nothing
// changes, for a stale handle.
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable);
// Whether the input method is enabled for the window (nullptr: the window with the focus).
BOOL WINNLSGetEnableStatus(HWND hwnd);
