#pragma once
// The window table behind WinUser.h: the records of the live windows and of the registered classes,
// and what the parts of the window manager (table, geometry, focus, painting, queue) ask of each
// other. Only platform/win includes it.
#include "platform/win/WinUser.h"
#include <string>
#include <vector>

namespace wintable {

struct WindowClassRecord {
    std::string name;
    std::string menuName;
    WNDCLASS wc; // lpszClassName points at name, lpszMenuName at menuName or holds an integer id
    ATOM atom = 0;
    int liveWindows = 0;
};

enum class WindowStage {
    Creating, // before WM_CREATE returned
    Alive,
    Destroying, // DestroyWindow runs
};

struct WindowRecord {
    HWND hwnd = nullptr;
    WindowClassRecord* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the desktop for a top-level window; nullptr only for the desktop
    HWND owner = nullptr;
    std::vector<HWND> children; // in Z order, the top one first
    UINT_PTR idOrMenu = 0;      // the control id of a child, the menu of a top-level window
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::string text; // CP932 bytes
    std::vector<BYTE> extra;
    RECT rect;       // in the parent's client coordinates (the screen's for a top-level window)
    RECT normalRect; // where a minimised or maximised window goes back to
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};
    bool restoreMaximized = false; // minimised from the maximised state
    RECT update;                   // bounding rectangle of the update region, client coordinates
    bool erase = false;            // the update region needs WM_ERASEBKGND
    bool paintBegun = false;       // BeginPaint was called during the WM_PAINT being dispatched
    bool destroySent = false;      // WM_DESTROY was sent
    bool imeEnabled = true;        // WINNLSEnableIME: the input method may compose for it
    bool imeHasPoint = false;      // SendIMEMessageEx placed the conversion window
    POINT imePoint{0, 0};          // there, in client coordinates
    int imeFontHeight = 0;         // pixel height of the conversion font; 0 none given
    WindowStage stage = WindowStage::Creating;
};

// ---- The table (WindowTable.cpp) ----
// nullptr for nullptr, a stale handle or anything that never was a window.
WindowRecord* Find(HWND hwnd);
WindowRecord& Desktop();
bool IsTopLevel(const WindowRecord& window);
// The handles of the children now, so a walk survives windows that die on the way.
std::vector<HWND> ChildrenOf(HWND hwnd);
// The atom of a name, shared by window classes and registered messages, from 0xC000; 0 when full.
ATOM AddAtomNoCase(const char* name);
// Tells the backend; changes is a set of kWindow* flags.
void NotifyChanged(HWND hwnd, UINT changes);

// The class library attaches its window object to a new window through this hook, before the
// window's first message.
using CreateWindowHook = void (*)(HWND hwnd);
CreateWindowHook SetCreateWindowHook(CreateWindowHook hook);

// ---- Geometry (WindowGeometry.cpp) ----
// The client area in the window's own coordinates (0, 0 is the window's top left corner).
RECT ClientAreaInWindow(const WindowRecord& window);
// The top left of the client area on the screen.
POINT ClientOriginOnScreen(const WindowRecord& window);
// WM_SIZE and WM_MOVE as CreateWindowEx sends them.
void SendSizeAndMove(HWND hwnd);
// The minimised or maximised state a window is created with.
void ApplyInitialMinMax(HWND hwnd);
// The window's limits: the display's defaults, then what its WM_GETMINMAXINFO makes of them. FALSE
// when the window died meanwhile.
bool QueryMinMaxInfo(HWND hwnd, MINMAXINFO& info);

// ---- Focus and activation (WindowFocus.cpp) ----
// A window is about to be hidden or destroyed: the focus leaves it for its parent, activation
// moves to another top-level window.
void FocusLeaving(HWND hwnd);
void ActivateOtherWindow(HWND leaving);
// A click activates the window's top-level window (WA_CLICKACTIVE).
void ActivateByClick(HWND topLevel);
// Drops every reference to a window whose handle dies.
void ForgetFocus(HWND hwnd);

// ---- Painting (WindowPaint.cpp) ----
void InvalidateWhole(WindowRecord& window, bool erase);
// The first visible window, parents before children, that needs WM_PAINT and that the filter takes.
HWND NextWindowToPaint(HWND filter);

// ---- The queue (MessageQueue.cpp) ----
// Drops the posted messages, input and timers of a window whose handle dies.
void DiscardWindowMessages(HWND hwnd);
// Whether the window passes PeekMessage's window filter.
bool PassesWindowFilter(HWND hwnd, HWND filter);

} // namespace wintable
