/*
 * Answers the main frame's questions to the application. Each App function, and AreListsLoaded,
 * looks in the shared hook table first and calls the entry if it is set. Otherwise it asks the
 * CQuilvexApp object, and without one it falls back to doing nothing, FALSE, 0 or a greyed
 * indicator.
 */
#include "app/MainFrameSeams.h"

#include "app/HelperLink.h"
#include "app/QuilvexApp.h"
#include "comm/TerminalDoc.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"

// One table for the whole program, made at the first call; a hook put in stays in force until it
// is cleared or replaced.
CMainFrameHooks& MainFrameHooks()
{
    static CMainFrameHooks hooks;
    return hooks;
}

void AppOnTimerTick()
{
    if (MainFrameHooks().onTimerTick)
        MainFrameHooks().onTimerTick();
    else if (CQuilvexApp* app = GetQuilvexApp())
        app->OnTimerTick();
}

void AppStartAutomaticAccess()
{
    if (MainFrameHooks().startAutomaticAccess)
        MainFrameHooks().startAutomaticAccess();
    else if (CQuilvexApp* app = GetQuilvexApp())
        app->StartAutomaticAccess();
}

BOOL AppIsBusy()
{
    if (MainFrameHooks().isBusy)
        return MainFrameHooks().isBusy();
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->IsBusy() : FALSE;
}

BOOL AreListsLoaded()
{
    if (MainFrameHooks().areListsLoaded)
        return MainFrameHooks().areListsLoaded();
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_bListsLoaded : FALSE;
}

LONG AppCallHelp(const CHelpRequest& request)
{
    if (MainFrameHooks().callHelp)
        return MainFrameHooks().callHelp(request);
    // Without a helper link the answer is 0, which reads as help not shown.
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pHelperLink)
        return 0;
    return LONG(app->m_pHelperLink->RequestWinHelp(request.hWnd, request.strHelpFile, request.nCommand,
                                                   request.dwData));
}

void AppUpdateTerminalIndicator(CCmdUI* pCmdUI)
{
    if (MainFrameHooks().updateTerminalIndicator) {
        MainFrameHooks().updateTerminalIndicator(pCmdUI);
        return;
    }
    CQuilvexApp* app = GetQuilvexApp();
    CTerminalDoc* doc = app ? app->m_pTerminalDoc : nullptr;
    if (!doc) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Each of the three panes has its own handler in the document; another id is greyed.
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_ONLINE:
        doc->OnUpdateOnline(pCmdUI);
        break;
    case ID_INDICATOR_AUTO:
        doc->OnUpdateAutoIndicator(pCmdUI);
        break;
    case ID_INDICATOR_CONNECT_TIME:
        doc->OnUpdateConnectTime(pCmdUI);
        break;
    default:
        pCmdUI->Enable(FALSE);
        break;
    }
}
