#pragma once
// A menu or dialog of Qt's that stays open while the window system's loop goes on: posted messages,
// timers and sockets keep running, as in any modal loop of the window system.
#include <functional>

class IWindowBackend;

// Dispatches and waits until stillOpen() is false. A WM_QUIT is put back for the outer loop and
// ends the wait; close then closes what was open.
void RunQtModal(IWindowBackend& backend, const std::function<bool()>& stillOpen,
                const std::function<void()>& close);
