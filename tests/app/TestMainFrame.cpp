/*
 * Gives window tests a main frame, child frames and a fixture that opens and closes them around an
 * application object. Both frame classes append the internal notifications they get to one static
 * list, in order of arrival, and SetUp empties it for each test. Open passes a name and a record
 * to the next child through static members, which the child picks up on its first activation.
 * TearDown closes the main window before it frees the application.
 */
#include "tests/app/TestMainFrame.h"

#include <cstring>

std::vector<ReceivedNotification>& ReceivedNotifications()
{
    static std::vector<ReceivedNotification> received;
    return received;
}

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

LRESULT CTestMainFrame::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    // Logged before it is handled, so notifications caused by closing surplus windows come later
    // in the list.
    ReceivedNotifications().push_back({"main", wParam, lParam});
    switch (wParam) {
    case kNotifyWindowLimit:
        if (CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get())
            list->CloseSurplusWindows();
        return 0;
    case kNotifyProbeRunning:
        // 0 stands for no answer, which lets a test play a main window that doesn't identify
        // itself.
        return m_bAnswerProbe ? kQuilvexIdentity : 0;
    default:
        return 0;
    }
}

IMPLEMENT_DYNCREATE(CTestDocument, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestChildFrame, CQuilvexChildWnd)

BEGIN_MESSAGE_MAP(CTestChildFrame, CQuilvexChildWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

void CTestChildFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation) {
        m_strName = s_strNextName;
        m_pWSData = s_pNextRecord;
        // Cleared once taken, so a later child can't claim the same record.
        s_pNextRecord = nullptr;
    }
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

LRESULT CTestChildFrame::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    if (m_onNotification)
        m_onNotification(wParam);
    // For kNotifyIndexDeleting lParam is the address of a path, which would differ from run to
    // run, so 0 is logged in its place.
    ReceivedNotifications().push_back({m_strName, wParam, wParam == kNotifyIndexDeleting ? 0 : lParam});
    if (wParam == kNotifyIndexDeleting) {
        // Compares the text, not the pointers: only the child showing the index being deleted
        // closes itself.
        if (std::strcmp(reinterpret_cast<const char*>(lParam), m_strPath.c_str()) == 0)
            SendMessage(WM_CLOSE);
        return 0;
    }
    // The first entry for a code wins; a code without an entry is answered with 0.
    for (const auto& [code, answer] : m_answers)
        if (code == wParam)
            return answer;
    return 0;
}

void AppWindowTest::SetUp()
{
    ReceivedNotifications().clear();
    RegisterInternalNotification();
    m_app = std::make_unique<CQuilvexApp>();
    m_app->m_pWorkspaceList = std::make_unique<CWSList>();
    m_app->MaxWindows = 5;
    m_app->MDIMaximized = FALSE;
    m_template = new CMultiDocTemplate(29301, RUNTIME_CLASS(CTestDocument), RUNTIME_CLASS(CTestChildFrame),
                                       RUNTIME_CLASS(CTestView));
    // Fields are separated by newlines: an empty window title, "Area" as document name and as name
    // for new files, an empty filter name, then the extension .idx.
    m_template->SetDocStrings("\nArea\nArea\n\n.idx\n\n");
    m_app->AddDocTemplate(m_template);
    m_main = new CTestMainFrame;
    ASSERT_TRUE(m_main->LoadFrame(29301, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    m_app->m_pMainWnd = m_main;
    m_main->MoveWindow(0, 0, 800, 600);
    m_main->ShowWindow(SW_SHOW);
}

void AppWindowTest::TearDown()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    // SendMessage returns after the close has been handled, so the pointer must already be null
    // here.
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    DiscardPendingMessages();
    m_app.reset();
}

CTestChildFrame* AppWindowTest::Open(const char* name, CWSData* record)
{
    // Set before OpenDocumentFile, because the child frame is created and first activated inside
    // that call.
    CTestChildFrame::s_strNextName = name;
    CTestChildFrame::s_pNextRecord = record;
    CDocument* doc = m_template->OpenDocumentFile(nullptr);
    if (!doc)
        return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // The cast relies on the template from SetUp, which names CTestChildFrame as its frame class.
    return static_cast<CTestChildFrame*>(doc->GetNextView(pos)->GetParentFrame());
}

CRect AppWindowTest::InClient(CWnd* child) const
{
    CRect rc;
    // Gives screen coordinates; they are then mapped to the MDI client window, with the rectangle
    // treated as two points.
    child->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, m_main->m_hWndMDIClient, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

CRect AppWindowTest::ClientArea() const
{
    CRect rc;
    ::GetClientRect(m_main->m_hWndMDIClient, &rc);
    return rc;
}
