/*
 * Drives a CMainFrame through window messages, command routing and direct calls, and checks what
 * it shows, what it saves and what it answers. The fixture builds a CQuilvexApp over a test folder
 * and plugs in a recording host that answers for the application; a test then creates the frame
 * with Open and, where it needs them, children with OpenChild. The frame and the tests meet in
 * that host: it counts ticks and automatic accesses, keeps the help requests and holds the answers
 * the tests set. The frame has to be closed before the application goes, which TearDown sees to.
 */
#include "app/MainFrame.h"

#include "app/AppServices.h"
#include "app/MainFrameHost.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "core/InternalNotification.h"
#include "platform/win/CMenu.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/TestMainFrame.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Records what an update handler decides.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_enabled = bOn; }
    void SetCheck(int nCheck) override { m_check = nCheck; }
    // -1 means that the handler never called Enable or SetCheck, so an untouched item can be told
    // from one that was set to FALSE or 0.
    int m_enabled = -1;
    int m_check = -1;
};

// The application as the frame sees it, answered by the test; the indicators go to the application.
class CTestFrameHost : public IMainFrameHost {
public:
    void OnTimerTick() override { ++m_ticks; }
    void StartAutomaticAccess() override { ++m_autoAccesses; }
    BOOL IsBusy() override { return m_busy; }
    BOOL AreListsLoaded() override { return m_listsLoaded; }
    LONG CallHelp(const CHelpRequest& request) override
    {
        m_helpRequests.push_back(request);
        return m_helpAnswer;
    }
    void UpdateTerminalIndicator(CCmdUI* pCmdUI) override
    {
        GetQuilvexApp()->UpdateTerminalIndicator(pCmdUI);
    }

    int m_ticks = 0;
    int m_autoAccesses = 0;
    BOOL m_busy = FALSE;
    // The frame saves its placement and workspaces on destruction only when this is TRUE.
    BOOL m_listsLoaded = TRUE;
    // With 0 the frame reports the failed help call in the IDS_61703 box.
    LONG m_helpAnswer = 1;
    std::vector<CHelpRequest> m_helpRequests;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReceivedNotifications().clear();
        // Notify sends g_nInternalNotification, so the message has to be registered before a test
        // uses it.
        RegisterInternalNotification();
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_app->m_pWorkspaceList = std::make_unique<CWSList>();
        m_app->MaxWindows = 10;
        m_app->MaxWSItems = 30;
        m_app->MDIMaximized = FALSE;
        // AddDocTemplate hands the template to the application, as in MFC, so the fixture keeps a
        // plain pointer and never deletes it.
        m_template = new CMultiDocTemplate(29301, RUNTIME_CLASS(CTestDocument),
                                           RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
        // The fields follow MFC's order: no window title, "Area" as document name and as the name
        // for new files, no filter name, ".idx" as extension, and no registry names.
        m_template->SetDocStrings("\nArea\nArea\n\n.idx\n\n");
        m_app->AddDocTemplate(m_template);
        // Made after the application, so that the test's answers take the place of the
        // application's own.
        m_installedHost = std::make_unique<CPlugPointScope<IMainFrameHost>>(&m_host);
    }

    void TearDown() override
    {
        // A test may have put the address of a child frame here. It is cleared first, so that
        // closing the main window does not meet it.
        m_app->m_pTerminalFrame = nullptr;
        // Closing destroys the frame and sets m_pMainWnd to null, which the next check proves. A
        // test that closed its frame itself arrives here with null and skips this.
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        DiscardPendingMessages();
        // The application's own answers come back before it goes.
        m_installedHost.reset();
        m_app.reset();
    }

    // Creates the frame and makes it the main window, or returns null when LoadFrame fails. The
    // frame is never deleted here because an MFC frame deletes itself with its window. After a
    // WM_CLOSE m_frame therefore points to nothing valid, and tests look at m_app->m_pMainWnd
    // instead.
    CMainFrame* Open()
    {
        m_frame = new CMainFrame;
        if (!m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            m_frame = nullptr;
            return nullptr;
        }
        m_app->m_pMainWnd = m_frame;
        return m_frame;
    }

    CTestChildFrame* OpenChild(const char* name)
    {
        // The template creates the child frame from its runtime class and can pass it no
        // arguments, so the name travels in a static and has to be set before the document is
        // opened.
        CTestChildFrame::s_strNextName = name;
        CTestChildFrame::s_pNextRecord = nullptr;
        // A null path makes a new, empty document instead of reading a file.
        CDocument* doc = m_template->OpenDocumentFile(nullptr);
        if (!doc)
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<CTestChildFrame*>(doc->GetNextView(pos)->GetParentFrame());
    }

    // SendMessage returns after the frame has handled the message, so the result is the handler's
    // own, and lParam may point to a local of the caller.
    LRESULT Notify(WPARAM code, LPARAM lParam = 0)
    {
        return m_frame->SendMessage(g_nInternalNotification, code, lParam);
    }

    // Reads the bar's own style bit. IsWindowVisible would also depend on the frame being shown,
    // and the first test asks before any ShowFrame.
    BOOL WalkBarVisible() { return (m_frame->GetWalkBar().GetStyle() & WS_VISIBLE) != 0; }

    CRecordingCmdUI Update(UINT id)
    {
        CRecordingCmdUI ui;
        ui.m_nID = id;
        // This runs the update handler alone. The greying of commands without a handler belongs to
        // CCmdUI's DoUpdate and does not happen here, so an id that nobody updates comes back with
        // -1 in both members.
        m_frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }

    // The clock is declared first and so goes last: the application and the frame live entirely
    // under the test's time.
    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CTestFolder m_folder;
    CMessageBoxResponder m_boxes; // no rules: an unexpected box fails the test
    std::unique_ptr<CQuilvexApp> m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMainFrame* m_frame = nullptr;
    CTestFrameHost m_host;
    std::unique_ptr<CPlugPointScope<IMainFrameHost>> m_installedHost;
    // These references are aliases into m_host, so they must stay declared after it.
    int& m_ticks = m_host.m_ticks;
    int& m_autoAccesses = m_host.m_autoAccesses;
    BOOL& m_busy = m_host.m_busy;
    BOOL& m_listsLoaded = m_host.m_listsLoaded;
    LONG& m_helpAnswer = m_host.m_helpAnswer;
    std::vector<CHelpRequest>& m_helpRequests = m_host.m_helpRequests;
};

TEST_F(MainFrameTest, CreatesItsMenuBarsPanesAndTimer)
{
    ASSERT_TRUE(Open());
    EXPECT_STREQ(m_frame->GetTitle(), "Quilvex");
    HMENU menu = ::GetMenu(m_frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(menu), 8);

    CToolBar& toolbar = m_frame->GetToolBar();
    EXPECT_EQ(toolbar.GetDlgCtrlID(), int(AFX_IDW_TOOLBAR));
    ASSERT_EQ(toolbar.GetCount(), CToolbarButtonList::kDefaultLayoutCount);
    struct Item {
        int index;
        UINT id;
        UINT style;
        int image;
    } items[] = {{0, 32841, TBBS_BUTTON, 0},
                 {1, 0, TBBS_SEPARATOR, 6},
                 {2, 57635, TBBS_BUTTON, 15},
                 {25, 57669, TBBS_BUTTON, 40}};
    for (const Item& item : items) {
        UINT id = 0, style = 0;
        int image = -1;
        toolbar.GetButtonInfo(item.index, id, style, image);
        EXPECT_EQ(id, item.id) << item.index;
        // MFC keeps the button style in the low word and states such as disabled in the high word,
        // which the mask drops.
        EXPECT_EQ(style & 0xFFFF, item.style) << item.index;
        // For a separator the image field holds its width, so the 6 in the table is no image
        // index.
        EXPECT_EQ(image, item.image) << item.index;
    }
    // Images count from 0: the button at index 25 uses image 40, the last of the 41.
    EXPECT_EQ(toolbar.GetImageCount(), 41);

    CStatusBar& status = m_frame->GetStatusBar();
    const UINT panes[] = {ID_SEPARATOR, 59143, 10016, 10014, ID_INDICATOR_KANA, ID_INDICATOR_CAPS};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(status.GetItemID(i), panes[i]) << i;
    EXPECT_STREQ(status.GetPaneText(2), "000'00\"");
    EXPECT_FALSE(WalkBarVisible());

    // Three seconds give three ticks: the frame's timer fires once a second and passes each tick
    // to the host.
    PumpFor(3000);
    EXPECT_EQ(m_ticks, 3);
}

TEST_F(MainFrameTest, FirstShowWithoutFrameDatKeepsTheDefaults)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_FALSE(m_frame->IsZoomed());
    EXPECT_TRUE(m_frame->GetToolBar().GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_frame->GetStatusBar().GetStyle() & WS_VISIBLE);
    // No run is on, so the walk bar stays hidden although its switch is on by default.
    EXPECT_FALSE(WalkBarVisible());
}

TEST_F(MainFrameTest, FirstShowAppliesFrameDat)
{
    struct Case {
        const char* name;
        const char* file;
        int show;
        bool iconic, zoomed, restoreToMaximized, toolbar;
        LONG buttonSize;
    } cases[] = {
        {"normal", "LEFT=30\nTOP=40\nRIGHT=630\nBOTTOM=440\nMAXIMIZED=0\nTOOLBAR=0\n", SW_SHOWMAXIMIZED,
         false, false, false, false, 0},
        {"maximised", "LEFT=30\nTOP=40\nRIGHT=630\nBOTTOM=440\nMAXIMIZED=1\n", SW_SHOW, false, true, false,
         true, 0},
        {"maximised, started minimised", "LEFT=30\nTOP=40\nRIGHT=630\nBOTTOM=440\nMAXIMIZED=1\n",
         SW_SHOWMINNOACTIVE, true, false, true, true, 0},
        {"large buttons", "LEFT=30\nTOP=40\nRIGHT=630\nBOTTOM=440\nBUTTONSIZE=1\n", SW_SHOW, false, false,
         false, true, 1},
    };
    // The file outranks the show command: in "normal", MAXIMIZED=0 turns SW_SHOWMAXIMIZED into a
    // plain window. A minimised start outranks MAXIMIZED=1, which then survives as the
    // restore-to-maximised flag. A file without TOOLBAR leaves the toolbar shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("FRAME.DAT", c.file);
        ASSERT_TRUE(Open());
        m_frame->ShowFrame(c.show);
        EXPECT_EQ(bool(m_frame->IsIconic()), c.iconic);
        EXPECT_EQ(bool(m_frame->IsZoomed()), c.zoomed);
        WINDOWPLACEMENT wp;
        ASSERT_TRUE(m_frame->GetWindowPlacement(&wp));
        EXPECT_EQ((wp.flags & WPF_RESTORETOMAXIMIZED) != 0, c.restoreToMaximized);
        // The normal rectangle comes from the file even while the window is maximised or
        // minimised.
        EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(30, 40, 630, 440));
        EXPECT_EQ((m_frame->GetToolBar().GetStyle() & WS_VISIBLE) != 0, c.toolbar);
        EXPECT_EQ(m_frame->GetButtonList().m_nButtonSize, c.buttonSize);
        CRect button;
        m_frame->GetToolBar().GetItemRect(0, &button);
        EXPECT_EQ(button.Width(), c.buttonSize ? 32 : 24);
        // Only the first show reads the file.
        m_folder.Write("FRAME.DAT", "MAXIMIZED=1\n");
        m_frame->ShowFrame(SW_SHOWNORMAL);
        // Had the second show read the rewritten file, "normal" and "large buttons" would give 1
        // here instead of 0.
        EXPECT_EQ(m_frame->GetPlacement().m_nMaximized, c.zoomed || c.restoreToMaximized ? 1 : 0);
        // Closing saves FRAME.DAT again, so the next round has to write its own file before it
        // opens a frame.
        m_frame->SendMessage(WM_CLOSE);
        ASSERT_EQ(m_app->m_pMainWnd, nullptr);
    }
}

TEST_F(MainFrameTest, SavesItsPlacementWhenDestroyedOnceTheListsAreLoaded)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    // MoveWindow takes a size while the file stores edges: 10 + 650 gives RIGHT=660 and 20 + 500
    // gives BOTTOM=520.
    m_frame->MoveWindow(10, 20, 650, 500);
    m_frame->ShowControlBar(&m_frame->GetStatusBar(), FALSE, FALSE);
    m_frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(m_app->m_pMainWnd, nullptr);
    // WALKBAR=1 is the state of the switch, not of the bar, which is hidden without a run.
    EXPECT_EQ(m_folder.Read("FRAME.DAT"), "LEFT=10\r\nTOP=20\r\nRIGHT=660\r\nBOTTOM=520\r\nICONIC=0\r\n"
                                          "MAXIMIZED=0\r\nTOOLBAR=1\r\nSTATUSBAR=0\r\nWALKBAR=1\r\n");
    EXPECT_TRUE(m_folder.Exists("WORKSPC.DAT"));

    // The files of the first half have to go, or they would hide that the second half writes none.
    std::filesystem::remove(m_folder.Path("FRAME.DAT"));
    std::filesystem::remove(m_folder.Path("WORKSPC.DAT"));
    m_listsLoaded = FALSE;
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_folder.Exists("FRAME.DAT"));
    EXPECT_FALSE(m_folder.Exists("WORKSPC.DAT"));
}

TEST_F(MainFrameTest, SavesMinimisedFromMaximisedAsBoth)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOWMAXIMIZED);
    m_frame->ShowWindow(SW_MINIMIZE);
    // The window is minimised now, so the maximised state has to come from what it would restore
    // to. Both facts must reach the file.
    m_frame->SaveFramePlacement();
    CFramePlacement read;
    ASSERT_TRUE(read.Load(m_folder.Path("FRAME.DAT").c_str()));
    EXPECT_EQ(read.m_nIconic, 1);
    EXPECT_EQ(read.m_nMaximized, 1);
}

TEST_F(MainFrameTest, WalkBarFollowsTheRunAndItsSwitch)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    // The check mark shows the switch, so it is 1 while the bar itself is still hidden.
    EXPECT_EQ(Update(IDM_WALKBAR).m_check, 1);

    // An lParam of 1 starts the run and 0 ends it.
    EXPECT_EQ(Notify(kNotifyWalkRun, 1), 0);
    EXPECT_TRUE(WalkBarVisible());
    EXPECT_STREQ(WindowText(m_frame->GetWalkBar().GetDlgItem(IDC_WALK_LEFT)->m_hWnd), "");
    CWalkProgress progress{5, "FORUM1 会議室"};
    // The progress goes by address; the local outlives the call because SendMessage waits for the
    // handler. The number 5 appears as "残5".
    EXPECT_EQ(Notify(kNotifyWalkProgress, reinterpret_cast<LPARAM>(&progress)), 0);
    EXPECT_STREQ(WindowText(m_frame->GetWalkBar().GetDlgItem(IDC_WALK_LEFT)->m_hWnd), "残5");
    EXPECT_STREQ(WindowText(m_frame->GetWalkBar().GetDlgItem(IDC_WALK_ITEM)->m_hWnd), "FORUM1 会議室");
    Notify(kNotifySetHangUp, 1);
    EXPECT_EQ(Notify(kNotifyGetHangUp), 1);
    Notify(kNotifySetHangUp, 0);
    EXPECT_EQ(Notify(kNotifyGetHangUp), 0);
    Notify(kNotifyWalkRun, 0);
    EXPECT_FALSE(WalkBarVisible());

    // Switched off, a run keeps the bar hidden; switched on during the run it shows at once.
    m_frame->SendMessage(WM_COMMAND, IDM_WALKBAR);
    EXPECT_EQ(Update(IDM_WALKBAR).m_check, 0);
    Notify(kNotifyWalkRun, 1);
    EXPECT_FALSE(WalkBarVisible());
    m_frame->SendMessage(WM_COMMAND, IDM_WALKBAR);
    EXPECT_TRUE(WalkBarVisible());
    // The hang-up box stays enabled: the frame has a handler for it.
    EXPECT_EQ(Update(IDC_WALK_HANGUP).m_enabled, -1);
    EXPECT_TRUE(m_frame->OnCmdMsg(IDC_WALK_HANGUP, CN_COMMAND, nullptr, nullptr));
}

TEST_F(MainFrameTest, AnswersTheNotificationsOfTheMainWindow)
{
    ASSERT_TRUE(Open());
    // The probe is answered with the program's identity; the other codes sent in this test answer
    // 0.
    EXPECT_EQ(Notify(kNotifyProbeRunning), kQuilvexIdentity);
    EXPECT_EQ(Notify(kNotifyStartAutoAccess), 0);
    EXPECT_EQ(m_autoAccesses, 1);
    EXPECT_EQ(Notify(kNotifyWindowLimit), 0);
    EXPECT_EQ(Notify(kNotifyHideEncodedText, 1), 0);
    EXPECT_EQ(Notify(1000, 1), 0);
}

TEST_F(MainFrameTest, ClosesAllWindowsButABusyTerminal)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    // Without a child window there is nothing to close, so the command is disabled.
    EXPECT_EQ(Update(IDM_CLOSE_ALL).m_enabled, FALSE);
    // A busy terminal survives the command while both areas close; an idle one closes with them.
    for (BOOL busy : {TRUE, FALSE}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        CTestChildFrame* terminal = OpenChild("terminal");
        OpenChild("area1");
        OpenChild("area2");
        ASSERT_NE(terminal, nullptr);
        HWND terminalHandle = terminal->m_hWnd;
        // The frame knows the terminal frame only by its address.
        m_app->m_pTerminalFrame = reinterpret_cast<CTerminalFrame*>(terminal);
        m_busy = busy;
        EXPECT_EQ(Update(IDM_CLOSE_ALL).m_enabled, TRUE);
        m_frame->SendMessage(WM_COMMAND, IDM_CLOSE_ALL);
        PumpPending();
        // Cleared before the surviving terminal is closed below, so that the application does not
        // keep the address of a destroyed window.
        m_app->m_pTerminalFrame = nullptr;
        // GW_CHILD gives the topmost child of the MDI client. When that is the terminal and
        // nothing follows it, it is the only one left.
        HWND left = ::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD);
        if (busy) {
            EXPECT_EQ(left, terminalHandle);
            EXPECT_EQ(::GetWindow(left, GW_HWNDNEXT), nullptr);
            ::SendMessage(terminalHandle, WM_CLOSE, 0, 0);
        } else {
            EXPECT_EQ(left, nullptr);
        }
    }
}

TEST_F(MainFrameTest, AsksTheHelperWithTheHelpTopicsMoved)
{
    ASSERT_TRUE(Open());
    struct Case {
        DWORD data;
        UINT command;
        DWORD expected;
    } cases[] = {
        {0x1E145, 1, 0x1E144}, {0x1E144, 1, 0x1E143}, {0x1E143, 1, 0x1E143},
        {0x1E145, 3, 0x1E145}, {42, 1, 42},
    };
    // Only command 1 moves topics, and by a single step: 0x1E145 becomes 0x1E144, and 0x1E144
    // becomes 0x1E143. 0x1E143 itself and the unrelated 42 stay, as does 0x1E145 under command 3.
    for (const Case& c : cases) {
        m_helpRequests.clear();
        m_frame->WinHelp(c.data, c.command);
        ASSERT_EQ(m_helpRequests.size(), 1u);
        EXPECT_EQ(m_helpRequests[0].dwData, c.expected) << c.data;
        EXPECT_EQ(m_helpRequests[0].nCommand, c.command);
        EXPECT_EQ(m_helpRequests[0].hWnd, m_frame->m_hWnd);
        // The program's own help file, named as the program with ".HLP".
        const std::string file = m_helpRequests[0].strHelpFile.GetString();
        // Cuts off the folder. Without a slash rfind gives npos, and npos + 1 is 0, which keeps
        // the whole name.
        EXPECT_EQ(file.substr(file.rfind('/') + 1), "test_app.HLP");
    }
    m_helpAnswer = 0;
    m_boxes.OnMessage(IDS_61703, IDOK);
    m_frame->WinHelp(0x1E145, 1);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(MainFrameTest, StatusIndicatorsAreGreyWithoutATerminal)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    PumpPending();
    CStatusBar& status = m_frame->GetStatusBar();
    // Panes 1 to 3 are 59143, 10016 and 10014. They are checked in the status bar's own style and
    // then through their update handlers.
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_TRUE(status.GetPaneStyle(pane) & SBPS_DISABLED) << pane;
    for (UINT id : {59143u, 10014u, 10016u})
        EXPECT_EQ(Update(id).m_enabled, FALSE) << id;
}

TEST_F(MainFrameTest, AutomaticTitleAlsoWhileMinimised)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    m_frame->SetAutoTitle(TRUE);
    EXPECT_STREQ(WindowText(m_frame->m_hWnd), "Quilvex [自動]");
    m_frame->ShowWindow(SW_MINIMIZE);
    // Changing the title must neither restore nor hide the minimised window, which the last two
    // checks hold.
    m_frame->SetAutoTitle(FALSE);
    EXPECT_STREQ(WindowText(m_frame->m_hWnd), "Quilvex");
    EXPECT_TRUE(m_frame->IsIconic());
    EXPECT_TRUE(m_frame->IsWindowVisible());
}

TEST_F(MainFrameTest, EndOfSessionSavesTellsTheChildrenAndMinimises)
{
    ASSERT_TRUE(Open());
    m_frame->ShowFrame(SW_SHOW);
    OpenChild("area1");
    OpenChild("area2");
    // Drops whatever the children received while opening, so that only the end of the session is
    // compared.
    ReceivedNotifications().clear();
    EXPECT_TRUE(m_frame->SendMessage(WM_QUERYENDSESSION));
    // The child opened last is told first.
    std::vector<ReceivedNotification> expected = {{"area2", kNotifyEndSession, 0},
                                                  {"area1", kNotifyEndSession, 0}};
    EXPECT_EQ(ReceivedNotifications(), expected);
    EXPECT_TRUE(m_folder.Exists("FRAME.DAT"));
    EXPECT_TRUE(m_folder.Exists("WORKSPC.DAT"));
    EXPECT_TRUE(m_frame->IsIconic());
    // The query alone leaves the flag off; the frame goes with the WM_ENDSESSION that follows.
    EXPECT_FALSE(m_app->m_bWindowsEnding);

    m_frame->SendMessage(WM_ENDSESSION, TRUE);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

} // namespace
