/*
 * Builds and tears down the application object, queues window messages for later delivery and
 * shows data-file progress in the status bar. The constructor publishes the object through plug
 * points and the destructor withdraws it. PostNotification only queues a record;
 * DeliverNotifications later sends it to the main frame or its MDI children. ShowDataFileProgress
 * and ShowStatusText work as a pair around a file operation, sharing m_strStatusText.
 */
#include "app/QuilvexApp.h"

#include "app/AppAreaNames.h"
#include "app/AppStoreLists.h"
#include "app/AppUploadFileNamer.h"
#include "app/AppWalkSources.h"
#include "app/HelperLink.h"
#include "app/MainFrame.h"
#include "app/base/WSData.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/BrowserStoreDialogs.h"
#include "browser/IconArray.h"
#include "browser/OneKeyData.h"
#include "comm/CommLine.h"
#include "core/InternalNotification.h"
#include "editor/ExternalEditorPlug.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/RichEditLibrary.h"
#include "editor/VobiKeyCustomizeList.h"
#include "mail/MailDB.h"
#include "mail/MailStartupPlug.h"
#include "mail/ResTitleFormatList.h"
#include "mail/WhosWhoList.h"
#include "platform/os/KernelHandle.h"
#include "platform/win/CDC.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/BBSList.h"
#include "store/BillList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"

WORD g_wKeptRecordFlags = 0x1004;

CQuilvexApp::CQuilvexApp()
    : m_LastTimerTick(1987, 1, 1, 0, 0, 0), m_richEditLibrary(std::make_unique<CRichEditLibrary>())
{
    // Settings such as MesEditTab have no initialiser, so they get their defaults before the plug
    // points make this object reachable.
    SetDefaultSettings();
    CPlugPoint<IDataServiceHost>::Set(this);
    CPlugPoint<IMainFrameHost>::Set(this);
    CPlugPoint<IRichEditLibrary>::Set(m_richEditLibrary.get());
}

CQuilvexApp::~CQuilvexApp()
{
    // The plug points were given plain pointers, so they are released while this object and the
    // library still exist; members are destroyed only after this body.
    CPlugPoint<IDataServiceHost>::Release(this);
    CPlugPoint<IMainFrameHost>::Release(this);
    CPlugPoint<IRichEditLibrary>::Release(m_richEditLibrary.get());
    DeleteNotifications();
    ReleasePlugPoints();
    // A start that stopped before the exit ran: the helper is stopped and the block released here.
    m_pHelperLink.reset();
    if (m_hRunningMutex)
        CloseHandle(m_hRunningMutex);
    // m_dialogFont deletes its font after this body, so the plain pointer is cleared first, but
    // only if it points to that font.
    if (m_dialogFont && m_pDialogFont == m_dialogFont.get())
        m_pDialogFont = nullptr;
}

void CQuilvexApp::PostNotification(int kind, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list owns the record until delivery or DeleteNotifications frees it.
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
        // The queue is tested again after each record: with A and B waiting, a C posted by A's
        // handler goes out after B in this same pass.
        while (!m_Notifications.IsEmpty()) {
            // Taken off the list before it is sent, the record is freed even when its handler
            // throws.
            std::unique_ptr<CNotificationRecord> record(
                static_cast<CNotificationRecord*>(m_Notifications.RemoveHead()));
            CWnd* main = m_pMainWnd;
            // Without a main window the record is dropped, not kept for later. The window is
            // looked up for each record because a handler may have closed it.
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
        // Left set, the flag would make every later call return at once. Records still queued wait
        // for the next call.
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
    // Each call overwrites the saved text, so a second one before ShowStatusText would save the
    // first one's progress message instead of the original text.
    m_strStatusText = GetStatusPaneText();
    CString text;
    text.LoadString(store ? IDS_10129 : IDS_10128);
    text += "(";
    text += description;
    text += ")...";
    SetStatusPaneText(text);
}

void CQuilvexApp::GetQuoteSettings(int& mesEditTab, BOOL& wrapLines) const
{
    mesEditTab = MesEditTab;
    // Any nonzero setting becomes exactly TRUE.
    wrapLines = WrapIncludeLines != 0;
}

void CQuilvexApp::ShowStatusText()
{
    SetStatusPaneText(m_strStatusText);
}

CString CQuilvexApp::GetStatusPaneText()
{
    // The cast gives null both for no main window and for a frame of another class, so either case
    // reads as empty text.
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->GetStatusBar().GetSafeHwnd())
        return CString();
    return frame->GetStatusBar().GetPaneText(0);
}

void CQuilvexApp::SetStatusPaneText(const char* text)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->GetStatusBar().GetSafeHwnd())
        return;
    // Repainted at once: the program is busy reading or writing until it goes back to its loop.
    frame->GetStatusBar().SetPaneText(0, text, TRUE);
    frame->GetStatusBar().UpdateWindow();
}
