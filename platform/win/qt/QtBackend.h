#pragma once
// The window system on screen. Every window is a widget: a top-level window's widget shows its client
// area inside the desktop's own frame, a child's widget the whole child at its place in the parent.
// Each widget keeps an image of its window that the window's device contexts paint; the widget shows
// the image and draws the frame parts of a child (borders, scroll bars) around it, and the caret over
// it. Menus, message boxes, the common dialogs and the clipboard are Qt's while the backend is in force.
// Keyboard and mouse become the same input messages a headless test makes, and every message loop waits in
// Qt's loop.
#include "platform/base/MessageBox.h"
#include "platform/win/CommDlg.h"
#include "platform/win/Menu.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/qt/QtClipboard.h"

#include <QCursor>
#include <map>
#include <memory>

class QImage;
class QWidget;
class CQtWindowWidget;

class CQtBackend : public IWindowBackend {
public:
    CQtBackend();
    ~CQtBackend() override;

    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, UINT changes) override;
    void WindowInvalidated(HWND hwnd, const RECT& clientRect) override;
    HDC AcquireDC(HWND hwnd, DcKind kind, const RECT& clip) override;
    void ReleaseDC(HWND hwnd, HDC dc) override;
    void WindowScrolled(HWND hwnd, int dx, int dy, const RECT& scroll, const RECT& clip) override;
    void ProcessEvents() override;
    void WaitForEvents(DWORD timeoutMs) override;
    void Beep(UINT type) override;
    // The hourglass as Qt's override cursor over every widget of the program; any other cursor on
    // the widget of the window that had the last mouse move, as a window sets it while the mouse is
    // over it (the other widgets keep the arrow).
    void CursorChanged(HCURSOR cursor) override;
    // The window a mouse move is delivered to.
    void NoteMouseWindow(HWND hwnd) { m_hMouseWindow = hwnd; }

    // The widget that shows a window; nullptr when there is none.
    QWidget* WidgetOf(HWND hwnd) const;
    // What the window looks like now, its frame parts included.
    QImage Grab(HWND hwnd) const;

private:
    void Place(HWND hwnd);
    void UpdateVisibility(HWND hwnd);
    void Restack(HWND parent);
    void UpdateInputMethod(HWND hwnd);
    // Qt's cursor for a system or program cursor; a program cursor's image is made once.
    QCursor CursorOf(HCURSOR cursor);

    std::map<HWND, CQtWindowWidget*> m_widgets;
    bool m_bOverrideCursorShown = false;
    HWND m_hMouseWindow = nullptr;
    std::map<HCURSOR, QCursor> m_cursors;
    std::map<HDC, HWND> m_contexts;
    PopupMenuHandler m_previousMenuHandler;
    MessageBoxHandler m_previousMessageBoxHandler;
    CommonDialogHandler m_previousCommonDialogHandler;
    CQtClipboard m_clipboard;
    IClipboardBackend* m_previousClipboard = nullptr;
};
