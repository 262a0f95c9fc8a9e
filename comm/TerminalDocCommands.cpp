// The user's commands about the connection and the running work, and the connection panes of the
// main window's status bar. Every box shown here counts as a modal of the terminal, so a pending
// close of its window waits for it.
#include "comm/TerminalDoc.h"

#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/TextUpAP.h"
#include "comm/BPlus.h"
#include "comm/CommLine.h"
#include "comm/TelnetLine.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"

namespace {

// Main-menu commands and status panes of the terminal document.
enum : UINT {
    kCmdDisconnect = 32770,
    kCmdSendTextFile = 32794,
    kCmdSendBreak = 32810,
    kCmdAbortAutoPilot = 32811,
    kCmdAbortTransfer = 32812,
    kPaneTransfer1 = 10035,
    kPaneTransfer2 = 10036,
    kPaneTransfer3 = 10037,
    kPaneTransfer4 = 10092,
};

} // namespace

BEGIN_MESSAGE_MAP(CTerminalDoc, CDocument)
    ON_COMMAND(kCmdDisconnect, OnDisconnect)
    ON_COMMAND(kCmdSendTextFile, OnSendTextFile)
    ON_UPDATE_COMMAND_UI(kCmdSendTextFile, OnUpdateLineIdle)
    ON_COMMAND(kCmdSendBreak, OnSendBreak)
    ON_UPDATE_COMMAND_UI(kCmdSendBreak, OnUpdateLineIdle)
    ON_COMMAND(kCmdAbortAutoPilot, OnAbortAutoPilot)
    ON_UPDATE_COMMAND_UI(kCmdAbortAutoPilot, OnUpdateAbortAutoPilot)
    ON_COMMAND(kCmdAbortTransfer, OnAbortTransfer)
    ON_UPDATE_COMMAND_UI(kCmdAbortTransfer, OnUpdateBPlusRunning)
    ON_UPDATE_COMMAND_UI(kPaneTransfer1, OnUpdateBPlusRunning)
    ON_UPDATE_COMMAND_UI(kPaneTransfer2, OnUpdateBPlusRunning)
    ON_UPDATE_COMMAND_UI(kPaneTransfer3, OnUpdateBPlusRunning)
    ON_UPDATE_COMMAND_UI(kPaneTransfer4, OnUpdateBPlusRunning)
END_MESSAGE_MAP()

BOOL CTerminalDoc::SaveModified()
{
    // Closing is questioned only when there is a line that is busy or connected. With m_nBusy at 0
    // and no connection it goes ahead at once; returning FALSE further down keeps the document
    // open.
    if (!m_pLine || (!m_nBusy && !m_pLine->IsConnected()))
        return TRUE;
    if (ShowMessage(IDS_10017, MB_YESNO) == IDNO)
        return FALSE;
    if (!m_pLine->IsSettled()) {
        ShowMessage(IDS_10430, MB_OK);
        return FALSE;
    }
    // Logged while m_pAutoPilot still tells whether a run is being cut off; after StopAutoPilot
    // that test would come too late.
    if (m_pAutoPilot)
        ErrorLog(IDS_10245);
    StopAutoPilot();
    // Hung up only after the autopilot has been stopped, so the run does not meet the loss of its
    // line as an event.
    m_pLine->HangUp();
    return TRUE;
}

void CTerminalDoc::OnDisconnect()
{
    if (ShowMessage(IDS_10017, MB_YESNO) != IDYES)
        return;
    // The line is looked at after the box has closed, because a message box runs its own message
    // loop and the line can change or go away meanwhile. One that is not settled is left alone,
    // with its autopilot still running.
    if (m_pLine && !m_pLine->IsSettled()) {
        ShowMessage(IDS_10430, MB_OK);
        return;
    }
    if (m_pAutoPilot)
        ErrorLog(IDS_10245);
    StopAutoPilot();
    if (m_pLine)
        m_pLine->HangUp();
}

void CTerminalDoc::OnSendBreak()
{
    // The same condition as OnUpdateLineIdle, tested again here so that a break never cuts into
    // running work.
    if (m_pLine && m_nBusy == 0)
        m_pLine->SendBreak(GetQuilvexApp()->BreakDuration);
}

void CTerminalDoc::OnAbortAutoPilot()
{
    if (!m_pAutoPilot || ShowMessage(IDS_10080, MB_YESNO) != IDYES)
        return;
    if (m_pLine && !m_pLine->IsSettled()) {
        ShowMessage(IDS_10430, MB_OK);
        return;
    }
    StopAutoPilot();
}

// Only a request: the transfer ends through the engine, which tells the host.
void CTerminalDoc::OnAbortTransfer()
{
    if (!m_bBPlusRunning || ShowMessage(IDS_10081, MB_YESNO) != IDYES)
        return;
    // Tested a second time because the transfer can finish while the question is on the screen;
    // the request must not stay set on an engine that no longer runs.
    if (m_pLine && m_bBPlusRunning)
        m_pBPlus->m_bAbortRequested = TRUE;
}

void CTerminalDoc::OnSendTextFile()
{
    const CString title = LoadStringResource(IDS_10073);
    // The current folder stays the data folder.
    CFileDialog dialog(TRUE, nullptr, "*.TXT", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||");
    // m_ofn keeps only a pointer to the text, so title has to be a local that outlives DoModal.
    dialog.m_ofn.lpstrTitle = title;
    BeginModal();
    const INT_PTR answer = dialog.DoModal();
    EndModal();
    if (answer != IDOK)
        return;
    // Tested after the dialog, which can stay open for long: a file may be picked when there is no
    // line to send it on.
    if (!m_pLine) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    StartAutoPilot(new CTextUpAP(dialog.GetPathName(), 0, 0, 0, 0), FALSE);
}

void CTerminalDoc::SendClipboardText(HGLOBAL text)
{
    // Each way out settles who owns the block: a refusal or a missing line frees it here,
    // otherwise CMemoryUpAP takes it and it must not be touched again.
    if (ShowMessage(IDS_10202, MB_YESNO) != IDYES) {
        GlobalFree(text);
        return;
    }
    if (!m_pLine) {
        MessageBeep(MB_ICONASTERISK);
        GlobalFree(text);
        return;
    }
    StartAutoPilot(new CMemoryUpAP(text), FALSE);
}

void CTerminalDoc::OnRasDialEvent(WPARAM wParam, LPARAM lParam)
{
    // The telnet line is the only line that answers IsTelnet.
    if (m_pLine && m_pLine->IsTelnet())
        static_cast<CTelnetLine*>(m_pLine)->OnRasDialEvent(WM_RASDIALEVENT, UINT(wParam), DWORD(lParam), 0);
}

void CTerminalDoc::OnUpdateLineIdle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pLine && m_nBusy == 0);
}

void CTerminalDoc::OnUpdateAbortAutoPilot(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pAutoPilot != nullptr);
}

void CTerminalDoc::OnUpdateBPlusRunning(CCmdUI* pCmdUI)
{
    // Serves the abort command and the four transfer panes alike: a disabled menu item is greyed,
    // and a disabled status bar pane does not draw its text.
    pCmdUI->Enable(m_bBPlusRunning);
}

void CTerminalDoc::OnUpdateOnline(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pLine && m_pLine->IsConnected());
}

void CTerminalDoc::OnUpdateAutoIndicator(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nBusy != 0);
}

void CTerminalDoc::OnUpdateConnectTime(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // Without a line the pane shows 000'00".
    DWORD ms = 0;
    if (m_pLine) {
        ms = m_pLine->GetConnectedTime();
        m_dwConnectTimeTick = GetTickCount();
    }
    CString text;
    // Whole minutes and the seconds left over: 3725000 ms gives 62 and 3725 % 60 = 5, shown as
    // 062'05". There is no hour part, so from 1000 minutes on the text grows wider.
    text.Format("%03ld'%02ld\"", LONG(ms / 60000), LONG((ms / 1000) % 60));
    pCmdUI->SetText(text);
}
