// The help menu's commands that the application object answers: the report of the last connection,
// the version box and the class library's context help.
#include "app/AboutDlg.h"
#include "app/QuilvexApp.h"
#include "comm/CommLine.h"
#include "comm/CommReportDlg.h"
#include "comm/TerminalDoc.h"
#include "platform/win/CFrameWnd.h"

void CQuilvexApp::OnCommReport()
{
    // A line still up has not copied its figures yet: the report shows this connection's.
    if (m_pTerminalView && m_pTerminalDoc)
        if (CCommLine* line = m_pTerminalDoc->GetCommLine())
            line->ReportStatistics();
    CCommReportDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuilvexApp::OnContextHelp()
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->EnterHelpMode();
}
