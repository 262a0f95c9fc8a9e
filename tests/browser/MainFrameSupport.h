#pragma once
// The program's MDI main window as the window tests open and close it, and the enabled state a
// window gives one of its commands.
#include "platform/win/CCmdTarget.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CWinApp.h"
#include "res/resource.h"

// The MDI main window loaded from frameId, shown at width x height as the application's main
// window; null when its frame does not load. It deletes itself with its window.
inline CMDIFrameWnd* OpenMainFrame(CWinApp& app, int width, int height, UINT frameId = IDR_MAINFRAME)
{
    auto* main = new CMDIFrameWnd;
    if (!main->LoadFrame(frameId, WS_OVERLAPPEDWINDOW))
        return nullptr;
    app.m_pMainWnd = main;
    main->MoveWindow(0, 0, width, height);
    main->ShowWindow(SW_SHOW);
    return main;
}

inline void CloseMainFrame(CWinApp& app)
{
    if (app.m_pMainWnd)
        app.m_pMainWnd->SendMessage(WM_CLOSE);
    app.m_pMainWnd = nullptr;
}

// 1 when the target enables command id, 0 when it disables it, -1 when it leaves it alone.
inline int CommandEnabled(CCmdTarget* target, UINT id)
{
    class CEnableUI : public CCmdUI {
    public:
        int m_enabled = -1;
        void Enable(BOOL on) override
        {
            m_enabled = on ? 1 : 0;
            m_bEnableChanged = TRUE;
        }
    } state;
    state.m_nID = id;
    state.DoUpdate(target, FALSE);
    return state.m_enabled;
}
