#pragma once
// The program's windows on screen for its screenshot tests, which may not include Qt: while a
// CScreenHarness lives the Qt backend is the window system's, and it settles, grabs, clicks and
// types as a person at the screen would. Texts that cross it (an input method's, a tip's, a menu
// title's) are UTF-8, as Qt has them; the windows' own texts stay CP932.
#include "platform/win/WinUser.h"

#include <memory>
#include <string>
#include <vector>

class CQtBackend;
class IWindowBackend;

// A window as it looked when it was grabbed; areas are in the image's pixels (the window's own
// coordinates, its frame parts included), right and bottom exclusive.
class CScreenShot {
public:
    CScreenShot();
    ~CScreenShot();
    CScreenShot(const CScreenShot&);
    CScreenShot& operator=(const CScreenShot&);

    bool IsNull() const;
    int Width() const;
    int Height() const;
    RECT Bounds() const { return RECT{0, 0, Width(), Height()}; }
    COLORREF Pixel(int x, int y) const;
    // Whether anything in the area differs from its top-left pixel.
    bool PaintedSomething(const RECT& area) const;
    // The pixels of the area whose colour is saturated beyond minSaturation (0-255): artwork rather
    // than the greys and white of the controls.
    int ColouredPixels(const RECT& area, int minSaturation = 80) const;
    // Written as a PNG to path (a Linux path); FALSE when it cannot be.
    BOOL Save(const std::string& path) const;

private:
    friend class CScreenHarness;
    struct Image;
    std::unique_ptr<Image> m_image;
};

class CScreenHarness {
public:
    // A Qt application must exist (the screen tests' main makes one, offscreen).
    CScreenHarness();
    ~CScreenHarness();
    CScreenHarness(const CScreenHarness&) = delete;
    CScreenHarness& operator=(const CScreenHarness&) = delete;

    // Lets Qt and the window system finish what is pending: painting, queued input.
    void PumpSettled();
    // What the window looks like now; a null shot when it has no widget.
    CScreenShot Grab(HWND hwnd) const;
    // Whether the window is shown by a widget of its own.
    bool HasWidget(HWND hwnd) const;
    // A left click on the window's widget as Qt delivers it, at a point of the window's client area
    // (its middle without one).
    void ClickWidget(HWND hwnd, POINT clientPoint);
    void ClickWidget(HWND hwnd);
    // A key (its virtual-key code: a letter, a digit, an arrow, Return...) pressed and released on
    // the window's widget with the modifiers (kShift, kControl, kAlt of the window harness) held.
    void PressKeyOnWidget(HWND hwnd, UINT vk, UINT modifiers = 0);
    // A person's choice in the frame's menu bar: a title, then an item of its pop-up, through the
    // submenus on the way, each named by its text up to its "(" or tab with the "&" marks left out
    // (UTF-8). False, with the menu closed again, when an item is missing or disabled.
    bool ChooseMenuItem(HWND frame, const std::vector<std::string>& path);
    // Text an input method commits to the top-level window's widget; it reaches the focus window.
    void CommitInputMethodText(HWND topLevel, const char* utf8);
    // Where the top-level window's widget tells the input method to put its conversion window, in
    // the widget's coordinates (the menu bar above the client area); empty when it asks for none.
    RECT InputMethodCursorRectangle(HWND topLevel) const;
    // The tip Qt shows for a point of the window's client area; empty when none.
    std::string ToolTipAt(HWND hwnd, POINT clientPoint);
    // The titles of the frame's menu bar in order, and the bar's height in pixels (0 without one).
    std::vector<std::string> MenuBarTitles(HWND frame) const;
    int MenuBarHeight(HWND frame) const;

private:
    std::unique_ptr<CQtBackend> m_backend;
    IWindowBackend* m_previous = nullptr;
};
