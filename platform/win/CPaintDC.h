#pragma once
// The device contexts of a window: CPaintDC between BeginPaint and EndPaint (a view's WM_PAINT),
// CClientDC for the client area (GetDC) and CWindowDC for the whole window (GetWindowDC). The
// window core defines their members, where CWnd lives: each attaches the context it obtains and
// gives it back (EndPaint, ReleaseDC) and detaches it when it goes.
#include "platform/win/CDC.h"
#include "platform/win/WinUser.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd); // nullptr: the screen
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd); // nullptr: the screen
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
