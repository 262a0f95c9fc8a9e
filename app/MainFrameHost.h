#pragma once
// What the main frame asks of the application: its timer tick, automatic access, busy state, the
// loaded lists, the helper's help and the terminal document's status indicators. The application
// fills the slot while it lives; a test puts in its own. With the slot empty there is no
// application behind the frame: the tick and the access do nothing, nothing is busy, no list is
// loaded (so nothing the frame saves is written), no help is shown and the indicators are grey.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/win/WinUser.h"

class CCmdUI;

// The helper block's fields of a help request (command 0).
struct CHelpRequest {
    HWND hWnd;
    UINT nCommand;
    DWORD dwData;
    CString strHelpFile;
};

class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;
    // The frame's one-second timer.
    virtual void OnTimerTick() = 0;
    virtual void StartAutomaticAccess() = 0;
    virtual BOOL IsBusy() = 0;
    // Before the lists are loaded nothing the frame saves may be written.
    virtual BOOL AreListsLoaded() = 0;
    // The helper's answer: non-zero when the help was shown.
    virtual LONG CallHelp(const CHelpRequest& request) = 0;
    // One of the three indicators (online, automatic, connected time) while a terminal document
    // exists.
    virtual void UpdateTerminalIndicator(CCmdUI* pCmdUI) = 0;
};
