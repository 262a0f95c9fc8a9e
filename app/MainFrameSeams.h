#pragma once
// What the main frame asks of the application: its timer tick, automatic access, busy state, the
// loaded lists, the helper link, and the terminal document's status indicators. Each goes to the
// application object unless a test has put its own answer into the table.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/win/WinUser.h"

#include <functional>

class CCmdUI;

// The helper block's fields of a help request (command 0).
struct CHelpRequest {
    HWND hWnd;
    UINT nCommand;
    DWORD dwData;
    CString strHelpFile;
};

struct CMainFrameHooks {
    std::function<void()> onTimerTick;
    std::function<void()> startAutomaticAccess;
    std::function<BOOL()> isBusy;
    std::function<BOOL()> areListsLoaded;
    std::function<LONG(const CHelpRequest&)> callHelp;
    std::function<void(CCmdUI*)> updateTerminalIndicator;
};

CMainFrameHooks& MainFrameHooks();

void AppOnTimerTick();
void AppStartAutomaticAccess();
BOOL AppIsBusy();
// The application's lists are loaded: before that, nothing the frame saves may be written.
BOOL AreListsLoaded();
// The helper's answer: non-zero when the help was shown.
LONG AppCallHelp(const CHelpRequest& request);
// One of the three indicators (online, automatic, connected time) while a terminal document exists.
void AppUpdateTerminalIndicator(CCmdUI* pCmdUI);
