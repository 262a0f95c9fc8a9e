#pragma once
// The one registered message that the program's windows use to tell each other about changes:
// wParam a code, lParam a parameter of that code. The helper program registers the same name, so
// the two running-copy probes travel on it too.
#include "platform/base/Types.h"
#include "platform/win/WinUser.h"

class CWnd;
class CMDIFrameWnd;

// The message number, registered at start-up before any window exists.
extern UINT g_nInternalNotification;
UINT RegisterInternalNotification();

// The codes (wParam). Queued codes never carry addresses: an address in lParam lives only as long
// as a synchronous send.
constexpr WPARAM kNotifyDoneMarks = 0;        // done marks may have changed (queued, kind 0)
constexpr WPARAM kNotifyRepaintTitles = 1;    // repaint the article list (queued, kind 0)
constexpr WPARAM kNotifyShowFirstOrLast = 2;  // lParam 0 first, 1 last article of the browse mode
constexpr WPARAM kNotifyIndexDeleting = 3;    // lParam: the index path; its window closes
constexpr WPARAM kNotifyForumData = 4;        // the forum data changed (queued, kind 0)
constexpr WPARAM kNotifyEndSession = 5;       // Windows ends the session
constexpr WPARAM kNotifyForumDeleted = 6;     // lParam: the forum name; its windows close
constexpr WPARAM kNotifySendLine = 7;         // lParam: a text the terminal sends with "\r"
constexpr WPARAM kNotifyStartAutoAccess = 8;  // queued, kind 1
constexpr WPARAM kNotifyWalkRun = 9;          // lParam 1: a run starts, 0: it ended
constexpr WPARAM kNotifyWalkProgress = 10;    // lParam: a CWalkProgress
constexpr WPARAM kNotifySetHangUp = 11;       // lParam: the hang-up check box's new state
constexpr WPARAM kNotifyGetHangUp = 12;       // answers the hang-up check box's state
constexpr WPARAM kNotifyBrowserSettings = 13; // queued, kind 0
constexpr WPARAM kNotifyClipList = 14;        // queued, kind 0
constexpr WPARAM kNotifyIconArray = 15;       // queued, kind 0
constexpr WPARAM kNotifyDisplaySettings = 16; // to every descendant of the main frame
constexpr WPARAM kNotifyBrowseMode = 17;      // queued, kind 0
constexpr WPARAM kNotifyTitleHScroll = 18;    // lParam: the new TitleHScroll (queued, kind 0)
constexpr WPARAM kNotifyOneKey = 19;          // lParam: the key code
constexpr WPARAM kNotifyWindowLimit = 20;     // enforce MaxWindows (queued, kind 1)
constexpr WPARAM kNotifyAreaNames = 21;       // area display names changed
constexpr WPARAM kNotifyProbeRunning = 22;    // answered with kQuilvexIdentity by the main frame
constexpr WPARAM kNotifyProbeHelper = 23;     // answered with kQuilvexYIdentity by the helper window
constexpr WPARAM kNotifyHelperRequest = 24;   // the helper runs the request in the shared block
constexpr WPARAM kNotifyBBSList = 25;         // queued, kind 0
constexpr WPARAM kNotifyMailNames = 26;       // queued, kind 0
constexpr WPARAM kNotifyRedrawOverlay = 27;   // posted by a tab control to itself
constexpr WPARAM kNotifyHideEncodedText = 28; // queued, kind 0; answered with 1

// The answers that prove a window to be the main program's main frame (code 22) or the helper's
// window (code 23). Fixed for every build of both programs.
constexpr LRESULT kQuilvexIdentity = 0x5156584D;  // "QVXM"
constexpr LRESULT kQuilvexYIdentity = 0x51565859; // "QVXY"

// lParam of code 10.
struct CWalkProgress {
    LONG count;
    const char* text;
};

// The kinds of CQuilvexApp::PostNotification.
constexpr int kNotifyAllChildren = 0;
constexpr int kNotifyMainFrame = 1;

// ---- The ways of sending ----
// To the application's main window; 0 when there is none.
LRESULT SendNotificationToMainFrame(WPARAM code, LPARAM lParam = 0);
// To every MDI child frame of the frame: a snapshot of the MDI client's children is taken first,
// so a child that closes (or opens) on the way changes neither who is reached nor the walk.
void SendToAllMDIChildren(CMDIFrameWnd* frame, UINT message, WPARAM wParam, LPARAM lParam);
// To every MDI child of the application's main window.
void SendNotificationToAllChildren(WPARAM code, LPARAM lParam = 0);
// To every descendant of the application's main window, at any depth.
void SendNotificationToDescendants(WPARAM code, LPARAM lParam = 0);
// To one window, at once or through its queue.
LRESULT SendNotification(HWND hWnd, WPARAM code, LPARAM lParam = 0);
BOOL PostNotificationTo(HWND hWnd, WPARAM code, LPARAM lParam = 0);
// The first top-level window that answers code with identity; nullptr when none does. Windows of
// other programs may answer anything else: only the identity counts.
HWND FindTopLevelWindowAnswering(WPARAM code, LRESULT identity);
