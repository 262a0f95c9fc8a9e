#include "app/QuilvexApp.h"

#include "app/InternalNotification.h"
#include "app/WSData.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"

WORD g_wKeptRecordFlags = 0x1004;

CQuilvexApp::CQuilvexApp()
{
    SetDefaultSettings();
}

CQuilvexApp::~CQuilvexApp()
{
    DeleteNotifications();
}

BOOL CQuilvexApp::OnIdle(LONG lCount)
{
    if (m_bExiting)
        return FALSE;
    DeliverNotifications();
    return CWinApp::OnIdle(lCount);
}

void CQuilvexApp::PostNotification(int kind, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_Notifications.AddTail(new CNotificationRecord(kind, message, wParam, lParam));
}

void CQuilvexApp::DeliverNotifications()
{
    // A handler that runs a loop of its own may come back here; the outer pass delivers what it
    // queues, so no handler ever runs inside another one's delivery.
    if (m_bDelivering)
        return;
    m_bDelivering = TRUE;
    try {
        while (!m_Notifications.IsEmpty()) {
            std::unique_ptr<CNotificationRecord> record(
                static_cast<CNotificationRecord*>(m_Notifications.RemoveHead()));
            CWnd* main = m_pMainWnd;
            if (!main || !main->m_hWnd)
                continue;
            if (record->m_nKind == kNotifyAllChildren) {
                if (main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
                    SendToAllMDIChildren(static_cast<CMDIFrameWnd*>(main), record->m_nMessage,
                                         record->m_wParam, record->m_lParam);
            } else if (record->m_nKind == kNotifyMainFrame) {
                main->SendMessage(record->m_nMessage, record->m_wParam, record->m_lParam);
            }
        }
    } catch (...) {
        m_bDelivering = FALSE;
        throw;
    }
    m_bDelivering = FALSE;
}

void CQuilvexApp::DeleteNotifications()
{
    while (!m_Notifications.IsEmpty())
        delete static_cast<CNotificationRecord*>(m_Notifications.RemoveHead());
}

void CQuilvexApp::UpdateKeptRecordFlags()
{
    g_wKeptRecordFlags = PreserveCheckMark ? 0x1004 : 0x1000;
}

void CQuilvexApp::ShowDataFileProgress(BOOL store, const char* description)
{
    m_strStatusText = GetStatusPaneText();
    CString text;
    text.LoadString(store ? IDS_10129 : IDS_10128);
    text += "(";
    text += description;
    text += ")...";
    SetStatusPaneText(text);
}

void CQuilvexApp::ShowStatusText()
{
    SetStatusPaneText(m_strStatusText);
}

CString CQuilvexApp::GetStatusPaneText()
{
    return CString();
}

void CQuilvexApp::SetStatusPaneText(const char*) {}
