#pragma once
// The class library's thread object, the base of the application: the message loop with its idle
// processing, message pre-translation and the thread's own messages.
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinUser.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    MSG m_msgCur; // the message being handled by the loop

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int ExitInstance(); // the exit code: WM_QUIT's wParam
    // The loop: idle processing while nothing waits, then every message that waits, until WM_QUIT.
    virtual int Run();
    // Gives the message to the thread's map when it has no window, otherwise to the objects from
    // its window up to the main window (the main window also for messages of other top-level windows).
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Waits for a message and dispatches it; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Count 0: WM_IDLEUPDATECMDUI to a visible main window and all its descendants that have an
    // object; count 1 and on: the temporary objects go. TRUE while more idle work waits.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for the messages after which idle processing does not start again: WM_PAINT, the caret's
    // WM_SYSTIMER, and a mouse move that did not move.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    // Run's two halves, which the test harness also drives: idle processing while nothing waits
    // and OnIdle asks for more; then the messages, each as PumpMessage handles it, until none waits
    // (FALSE on WM_QUIT). bWait FALSE takes only what is there and never waits. The idle count
    // carries on between calls as Run's own does.
    void RunIdle();
    BOOL PumpWaiting(BOOL bWait = TRUE);

protected:
    POINT m_ptCursorLast{};
    UINT m_nMsgLast = 0;
    BOOL m_bIdle = TRUE;
    LONG m_lIdleCount = 0;
};

// The application; without one, a thread object of the layer's own, so loops still run.
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
void AfxPostQuitMessage(int nExitCode);
