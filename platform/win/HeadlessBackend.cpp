/*
 * Gives windows recording device contexts instead of a screen. Each window has a surface whose
 * recording lasts from one context to the next; AcquireDC counts a new context on it, and
 * ReleaseDC goes back from the context to its window and drops the surface once the window is gone
 * and the count is zero. Waiting polls the watched descriptors and throws where nothing could end
 * the wait. The functions at the end choose between an installed backend and one static headless
 * backend.
 */
#include "platform/win/HeadlessBackend.h"

#include "platform/os/Clock.h"
#include "platform/win/Readiness.h"

namespace {
IWindowBackend* g_backend = nullptr;
}

void CHeadlessBackend::WindowCreated(HWND) {}

void CHeadlessBackend::WindowDestroyed(HWND hwnd)
{
    auto found = m_surfaces.find(hwnd);
    if (found == m_surfaces.end())
        return;
    // A context still open draws on until it is released.
    if (found->second.openContexts > 0)
        found->second.windowGone = true;
    else
        m_surfaces.erase(found);
}

void CHeadlessBackend::WindowChanged(HWND, UINT) {}

void CHeadlessBackend::WindowInvalidated(HWND, const RECT&) {}

HDC CHeadlessBackend::AcquireDC(HWND hwnd, DcKind kind, const RECT& clip)
{
    Surface& surface = m_surfaces[hwnd];
    if (!surface.recording)
        surface.recording = std::make_unique<CRecordingDC>();
    // Outside painting the surface reaches from the origin to the clip's far corner, so a clip of
    // {10, 10, 50, 40} gives 50 by 40.
    RECT extent{0, 0, clip.right, clip.bottom};
    if (kind == DcKind::Paint) {
        RECT client;
        if (GetClientRect(hwnd, &client))
            extent = client;
    }
    HDC dc = CreateSurfaceDC(*surface.recording, extent.right - extent.left, extent.bottom - extent.top);
    if (!dc)
        return nullptr;
    if (kind == DcKind::Paint) {
        surface.recording->DropCoveredBy(clip);
        SetVisibleRect(dc, clip);
    }
    // Counted only once the context exists, so a failed creation leaves nothing to release.
    ++surface.openContexts;
    m_contexts[dc] = hwnd;
    return dc;
}

void CHeadlessBackend::ReleaseDC(HWND, HDC dc)
{
    auto context = m_contexts.find(dc);
    if (context == m_contexts.end())
        return;
    // Copied out before the erase invalidates the iterator; the window passed by the caller is not
    // used.
    HWND hwnd = context->second;
    m_contexts.erase(context);
    DeleteDC(dc);
    auto found = m_surfaces.find(hwnd);
    if (found != m_surfaces.end() && --found->second.openContexts == 0 && found->second.windowGone)
        m_surfaces.erase(found);
}

void CHeadlessBackend::WindowScrolled(HWND hwnd, int dx, int dy, const RECT& scroll, const RECT& clip)
{
    if (CRecordingDC* recording = Recording(hwnd))
        recording->Scroll(dx, dy, scroll, clip);
}

void CHeadlessBackend::ProcessEvents() {}

void CHeadlessBackend::WaitForEvents(DWORD timeoutMs)
{
    if (dynamic_cast<CManualClock*>(&CurrentClock())) {
        if (HasWatchedDescriptors() && PollDescriptors(0) > 0)
            return;
        throw CLoopStalled("a message loop waits under a manual clock that nothing moves (a modal nobody "
                           "answers, or a wait without a loop clock driver)");
    }
    if (timeoutMs == INFINITE && !HasWatchedDescriptors())
        throw CLoopStalled("a message loop waits for input, which a headless run never gives");
    PollDescriptors(timeoutMs);
}

void CHeadlessBackend::Beep(UINT type)
{
    m_beeps.push_back(type);
}

CRecordingDC* CHeadlessBackend::Recording(HWND hwnd)
{
    auto found = m_surfaces.find(hwnd);
    return found == m_surfaces.end() || found->second.windowGone ? nullptr : found->second.recording.get();
}

CHeadlessBackend& HeadlessBackend()
{
    static CHeadlessBackend backend;
    return backend;
}

IWindowBackend& CurrentWindowBackend()
{
    return g_backend ? *g_backend : HeadlessBackend();
}

IWindowBackend* SetWindowBackend(IWindowBackend* backend)
{
    IWindowBackend* previous = g_backend;
    // The headless backend is stored as null, so a null previous value can be passed back to
    // restore it.
    g_backend = backend == &HeadlessBackend() ? nullptr : backend;
    return previous;
}
