#pragma once
// The program on a desktop: when a display is there, the Qt application and the Qt backend take
// over the window system until the session object goes. Free of Qt's headers, so the program's
// own code (compiled for code page 932) can include it.
#include <memory>

class CQtSession {
public:
    virtual ~CQtSession() = default;
};

// TRUE when Qt can show windows: QT_QPA_PLATFORM is set, or an X11 or Wayland display is named.
bool HasQtDisplay();
// The Qt application (with LC_NUMERIC back to "C" at once, as the program's number formatting
// expects) and the Qt backend in force, when HasQtDisplay; nullptr leaves the headless backend.
// The end of the desktop session and SIGTERM reach the main window as WM_QUERYENDSESSION, then
// WM_ENDSESSION with TRUE.
std::unique_ptr<CQtSession> InstallQtBackendIfDisplay(int& argc, char** argv);
