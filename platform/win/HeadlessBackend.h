#pragma once
// The backend of tests and of runs without a display: it shows nothing and makes no input. What a
// window paints goes into a recording that a test can read, and every beep is kept. Its wait runs
// the watched descriptors; under a manual clock it moves nothing by itself.
#include "platform/win/RecordingDC.h"
#include "platform/win/WindowBackend.h"

#include <map>
#include <memory>
#include <vector>

class CHeadlessBackend : public IWindowBackend {
public:
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd, UINT changes) override;
    void WindowInvalidated(HWND hwnd, const RECT& clientRect) override;
    HDC AcquireDC(HWND hwnd, DcKind kind, const RECT& clip) override;
    void ReleaseDC(HWND hwnd, HDC dc) override;
    void WindowScrolled(HWND hwnd, int dx, int dy, const RECT& scroll, const RECT& clip) override;
    void ProcessEvents() override;
    // Throws CLoopStalled where a wait could never end: under a manual clock (only the test moves
    // it) unless a descriptor is ready, and without timers and descriptors under the real clock.
    void WaitForEvents(DWORD timeoutMs) override;
    void Beep(UINT type) override;

    // All that the window has painted so far; nullptr for a window that never had a device context.
    CRecordingDC* Recording(HWND hwnd);
    const std::vector<UINT>& Beeps() const { return m_beeps; }
    void ClearBeeps() { m_beeps.clear(); }

private:
    struct Surface {
        std::unique_ptr<CRecordingDC> recording;
        int openContexts = 0;
        bool windowGone = false;
    };
    std::map<HWND, Surface> m_surfaces;
    std::map<HDC, HWND> m_contexts;
    std::vector<UINT> m_beeps;
};

// The headless backend that is in force unless another is installed.
CHeadlessBackend& HeadlessBackend();
