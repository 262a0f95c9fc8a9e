#pragma once
// The input method switch of a window: a window that acts on single keystrokes switches it off,
// so that its keys are not swallowed into a composition. A window that draws its own caret tells
// the input method where to put its conversion window and which font to compose in.
#include "platform/win/WinUser.h"

// Enables or disables the input method for the window (nullptr: the window with the focus);
// returns whether it was enabled before. A window starts with it enabled. FALSE, and nothing
// changes, for a stale handle.
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable);
// Whether the input method is enabled for the window (nullptr: the window with the focus).
BOOL WINNLSGetEnableStatus(HWND hwnd);

// ---- SendIMEMessageEx ----
struct IMESTRUCT {
    UINT fnc;
    WPARAM wParam;
    UINT wCount;
    UINT dchSource;
    UINT dchDest;
    LPARAM lParam1;
    LPARAM lParam2;
    LPARAM lParam3;
};
enum : UINT {
    IME_SETCONVERSIONWINDOW = 0x08,
    IME_SETCONVERSIONFONTEX = 0x19,
};
// wParam of IME_SETCONVERSIONWINDOW.
enum : WPARAM {
    MCW_DEFAULT = 0x00,
    MCW_RECT = 0x01,
    MCW_WINDOW = 0x02,
    MCW_SCREEN = 0x04,
    MCW_VERTICAL = 0x08,
    MCW_HIDDEN = 0x10,
};

// lParam: a global block holding an IMESTRUCT. IME_SETCONVERSIONWINDOW with MCW_WINDOW puts the
// conversion window at the client point in lParam1 (x low word, y high word); MCW_DEFAULT lets
// the input method choose again. IME_SETCONVERSIONFONTEX takes the LOGFONT in the global block
// lParam1 (nullptr: the default font). TRUE when the function was done; FALSE for a stale window,
// a block that holds no IMESTRUCT, or another function.
LRESULT SendIMEMessageEx(HWND hwnd, LPARAM lParam);
// Where the window asked for the conversion window (client coordinates) and, in height, the
// conversion font's pixel height (0 when none was given); FALSE when it did not ask.
BOOL GetIMEConversionPoint(HWND hwnd, POINT* point, int* height);
