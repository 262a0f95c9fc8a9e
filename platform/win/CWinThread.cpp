/*
 * Runs the thread's message loop as two alternating halves that share m_msgCur, m_bIdle and
 * m_lIdleCount. RunIdle calls OnIdle with a rising count while the queue is empty; PumpWaiting
 * then takes messages, offers them to PreTranslateMessage before dispatch, and restarts the count
 * when IsIdleMessage allows it. Pre-translation climbs the window tree, while a message without a
 * window goes to the thread's message map first. WM_QUIT ends the loop, and its wParam becomes the
 * exit code.
 */
#include "platform/win/CWinThread.h"

#include "platform/win/CDC.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // Relies on m_msgCur still holding the WM_QUIT that ended the loop, so nothing may fetch a
    // message in between.
    return int(m_msgCur.wParam);
}

void CWinThread::RunIdle()
{
    while (m_bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
        if (!OnIdle(m_lIdleCount++))
            m_bIdle = FALSE;
}

BOOL CWinThread::PumpWaiting(BOOL bWait)
{
    do {
        if (bWait) {
            if (!PumpMessage())
                return FALSE;
        } else {
            if (!::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_REMOVE))
                return TRUE;
            // PeekMessage hands out WM_QUIT like an ordinary message, unlike GetMessage, so it
            // needs its own test here.
            if (m_msgCur.message == WM_QUIT)
                return FALSE;
            if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
                ::TranslateMessage(&m_msgCur);
                ::DispatchMessage(&m_msgCur);
            }
        }
        if (IsIdleMessage(&m_msgCur)) {
            m_bIdle = TRUE;
            m_lIdleCount = 0;
        }
    } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    return TRUE;
}

int CWinThread::Run()
{
    for (;;) {
        RunIdle();
        if (!PumpWaiting())
            return ExitInstance();
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg))
        return TRUE;
    CWnd* mainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(mainWnd ? mainWnd->m_hWnd : nullptr, pMsg))
        return TRUE;
    // A modeless window of its own gets the main window's translation (its accelerators) last.
    if (mainWnd && pMsg->hwnd) {
        CWnd* wnd = CWnd::FromHandle(pMsg->hwnd);
        if (wnd && wnd->GetTopLevelParent() != mainWnd)
            return mainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* mainWnd = m_pMainWnd;
        if (mainWnd && mainWnd->m_hWnd && mainWnd->IsWindowVisible()) {
            AfxCallWndProc(mainWnd, mainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    // FALSE already at count 0, so RunIdle gets to the clean-up at count 1 only when an override
    // answers TRUE for count 0.
    return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A first move to (10, 20) is remembered and restarts idle work; the same message at (10,
        // 20) again returns FALSE.
        if (m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message comes back with a null hwnd, which PreTranslateMessage hands to
    // DispatchThreadMessageEx.
    return ::PostMessage(nullptr, message, wParam, lParam);
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message);
    if (!entry)
        return FALSE;
    AFX_MSGCALL call;
    call.message = pMsg->message;
    call.wParam = pMsg->wParam;
    call.lParam = pMsg->lParam;
    entry->pfn(this, call);
    return TRUE;
}

CWinThread* AfxGetThread()
{
    if (CWinApp* app = AfxGetApp())
        return app;
    static CWinThread fallback;
    return &fallback;
}

CWnd* AfxGetMainWnd()
{
    return AfxGetThread()->GetMainWnd();
}

void AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}
