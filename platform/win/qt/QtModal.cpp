/*
 * Pumps window messages while stillOpen holds, testing it anew before each message because a
 * handler may just have closed the menu or dialog, and sleeps between bursts until an event or
 * timer is due.
 */
#include "platform/win/qt/QtModal.h"

#include "platform/win/WindowBackend.h"

void RunQtModal(IWindowBackend& backend, const std::function<bool()>& stillOpen,
                const std::function<void()>& close)
{
    while (stillOpen()) {
        MSG msg;
        while (stillOpen() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));
                close();
                return;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // The last message may have closed it; waiting then would hold the caller until some
        // unrelated event.
        if (stillOpen())
            backend.WaitForEvents(TimeUntilNextTimer());
    }
}
