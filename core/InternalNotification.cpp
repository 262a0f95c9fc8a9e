/*
 * Delivers one registered window message to the main window, its MDI children, its descendants or
 * a given window. RegisterInternalNotification must run first, because the senders read the number
 * from g_nInternalNotification, which is 0 until then. PostNotificationTo only queues the message;
 * the other senders wait until the receiver has handled it. The search for a top-level window
 * sends the same message and judges each window by its answer.
 */
#include "core/InternalNotification.h"

#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CWinApp.h"

#include <vector>

UINT g_nInternalNotification = 0;

UINT RegisterInternalNotification()
{
    // Windows gives the same number for the same string throughout a session, so another process
    // that registers it can be reached.
    g_nInternalNotification = ::RegisterWindowMessage("QUILVEXINTERNALNOTIFICATION");
    return g_nInternalNotification;
}

LRESULT SendNotificationToMainFrame(WPARAM code, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return 0;
    return main->SendMessage(g_nInternalNotification, code, lParam);
}

void SendToAllMDIChildren(CMDIFrameWnd* frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!frame || !frame->m_hWndMDIClient)
        return;
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (::IsWindow(child))
            ::SendMessage(child, message, wParam, lParam);
}

void SendNotificationToAllChildren(WPARAM code, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    // The class check is what makes the static_cast below valid.
    if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        SendToAllMDIChildren(static_cast<CMDIFrameWnd*>(main), g_nInternalNotification, code, lParam);
}

void SendNotificationToDescendants(WPARAM code, LPARAM lParam)
{
    CWnd* main = AfxGetMainWnd();
    // TRUE descends through all levels; FALSE also includes windows without a permanent CWnd
    // object.
    if (main && main->m_hWnd)
        main->SendMessageToDescendants(g_nInternalNotification, code, lParam, TRUE, FALSE);
}

LRESULT SendNotification(HWND hWnd, WPARAM code, LPARAM lParam)
{
    return ::SendMessage(hWnd, g_nInternalNotification, code, lParam);
}

BOOL PostNotificationTo(HWND hWnd, WPARAM code, LPARAM lParam)
{
    return ::PostMessage(hWnd, g_nInternalNotification, code, lParam);
}

namespace {

struct Probe {
    WPARAM code;
    LRESULT identity;
    HWND found;
};

BOOL AnswersProbe(HWND hWnd, LPARAM lParam)
{
    Probe& probe = *reinterpret_cast<Probe*>(lParam);
    // TRUE lets EnumWindows go on; FALSE below stops it at the first match.
    if (::SendMessage(hWnd, g_nInternalNotification, probe.code, 0) != probe.identity)
        return TRUE;
    probe.found = hWnd;
    return FALSE;
}

} // namespace

HWND FindTopLevelWindowAnswering(WPARAM code, LRESULT identity)
{
    Probe probe{code, identity, nullptr};
    ::EnumWindows(AnswersProbe, reinterpret_cast<LPARAM>(&probe));
    return probe.found;
}
