// The application as the main frame's host (app/MainFrameHost.h).
#include "app/HelperLink.h"
#include "app/QuilvexApp.h"
#include "comm/TerminalDoc.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"

// Answers the main frame's questions to the application: whether the lists are loaded, what a help
// request returned, and how the status bar's indicators look. Help calls go through the helper
// link and give 0 without one.
BOOL CQuilvexApp::AreListsLoaded()
{
    return m_bListsLoaded;
}

LONG CQuilvexApp::CallHelp(const CHelpRequest& request)
{
    if (!m_pHelperLink)
        return 0;
    return LONG(
        m_pHelperLink->RequestWinHelp(request.hWnd, request.strHelpFile, request.nCommand, request.dwData));
}

void CQuilvexApp::UpdateTerminalIndicator(CCmdUI* pCmdUI)
{
    // Without a terminal document every indicator is disabled; otherwise the document sets the
    // three known ones.
    CTerminalDoc* doc = m_pTerminalDoc;
    if (!doc) {
        pCmdUI->Enable(FALSE);
        return;
    }
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_ONLINE:
        doc->OnUpdateOnline(pCmdUI);
        break;
    case ID_INDICATOR_AUTO:
        doc->OnUpdateAutoIndicator(pCmdUI);
        break;
    case ID_INDICATOR_CONNECT_TIME:
        doc->OnUpdateConnectTime(pCmdUI);
        break;
    default:
        pCmdUI->Enable(FALSE);
        break;
    }
}
