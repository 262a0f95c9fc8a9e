// The main frame on screen: menu bar, toolbar with its images, status bar, the walk bar of a run
// and an MDI child with an edit, driven by a toolbar click, an accelerator and an input method's
// Japanese text, and grabbed to a PNG for the eye. This file is UTF-8; the windows' texts are CP932.
#include "core/InternalNotification.h"
#include "app/MainFrame.h"
#include "app/QuilvexApp.h"
#include "app/UserInfoDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/CMenu.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::vector<UINT>& Commands()
{
    static std::vector<UINT> commands;
    return commands;
}

// An area window stand-in that answers two of the toolbar's commands.
class CShotChild : public CMDIChildWnd {
public:
    HWND m_hEdit = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CMDIChildWnd::OnCreate(lpcs) == -1)
            return -1;
        m_hEdit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                   300, 24, m_hWnd, reinterpret_cast<HMENU>(100), nullptr, nullptr);
        return 0;
    }
    afx_msg void OnSelector() { Commands().push_back(IDM_SELECTOR); }
    afx_msg void OnForum() { Commands().push_back(IDM_FORUM); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CShotChild, CMDIChildWnd)
    ON_WM_CREATE()
    ON_COMMAND(IDM_SELECTOR, OnSelector)
    ON_COMMAND(IDM_FORUM, OnForum)
END_MESSAGE_MAP()
// clang-format on

class MainFrameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Commands().clear();
        RegisterInternalNotification();
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_app->m_bListsLoaded = TRUE; // the frame saves its placement; the tick waits for a start-up
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_frame;
        m_frame->MoveWindow(20, 20, 900, 560);
        m_frame->ShowFrame(SW_SHOWNORMAL);
        m_child = new CShotChild;
        ASSERT_TRUE(m_child->Create(nullptr, Utf8ToCp932("フォーラム 会議室").c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 520, 260),
                                    m_frame));
        m_screen.PumpSettled();
    }

    void TearDown() override
    {
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        m_screen.PumpSettled();
        DiscardPendingMessages();
        m_app.reset();
    }

    CScreenHarness m_screen;
    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
    CMainFrame* m_frame = nullptr;
    CShotChild* m_child = nullptr;
};

TEST_F(MainFrameScreenshotTest, FrameBarsAndChildOnScreen)
{
    // A toolbar button: the first one, the selector, answered by the active child.
    CToolBar& toolbar = m_frame->GetToolBar();
    EXPECT_EQ(toolbar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_NE(toolbar.GetButtonStyle(2) & TBBS_DISABLED, 0u) << "cut has no handler here";
    CRect button;
    toolbar.GetItemRect(0, &button);
    m_screen.ClickWidget(toolbar.m_hWnd, button.CenterPoint());
    m_screen.PumpSettled();
    // Its tip: the text after the line break of the command's string.
    EXPECT_EQ(m_screen.ToolTipAt(toolbar.m_hWnd, button.CenterPoint()), "セレクタ");
    // A menu command as the menu bar sends it, routed to the active child.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDM_FORUM, 0), 0);
    m_screen.PumpSettled();
    EXPECT_EQ(Commands(), (std::vector<UINT>{IDM_SELECTOR, IDM_FORUM}));

    const std::vector<std::string> menus = m_screen.MenuBarTitles(m_frame->m_hWnd);
    ASSERT_EQ(menus.size(), 8u);
    EXPECT_EQ(menus[0], "ﾌｧｲﾙ(&Fﾌ)");

    // Japanese text from an input method into the child's edit.
    ::SetFocus(m_child->m_hEdit);
    m_screen.CommitInputMethodText(m_frame->m_hWnd, "巡回ﾃｷｽﾄ");
    m_screen.PumpSettled();
    EXPECT_STREQ(WindowText(m_child->m_hEdit), Utf8ToCp932("巡回ﾃｷｽﾄ").c_str());

    // A run in progress shows the walk bar.
    m_frame->SendMessage(g_nInternalNotification, kNotifyWalkRun, 1);
    const std::string item = Utf8ToCp932("ＴＡＶＩＸ 会議室 １ を巡回中");
    CWalkProgress progress{12, item.c_str()};
    m_frame->SendMessage(g_nInternalNotification, kNotifyWalkProgress, reinterpret_cast<LPARAM>(&progress));
    m_frame->SendMessage(g_nInternalNotification, kNotifySetHangUp, 1);
    m_frame->SetMessageText(Utf8ToCp932("巡回を開始しました").c_str());
    m_screen.PumpSettled();
    EXPECT_TRUE(m_frame->GetWalkBar().GetStyle() & WS_VISIBLE);

    const CScreenShot shot = m_screen.Grab(m_frame->m_hWnd);
    const std::string path = ScreenshotPath("quilvex-main-frame.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());

    CRect toolbarRect, statusRect, walkRect;
    toolbar.GetWindowRect(&toolbarRect);
    m_frame->GetStatusBar().GetWindowRect(&statusRect);
    m_frame->GetWalkBar().GetWindowRect(&walkRect);
    m_frame->ScreenToClient(&toolbarRect);
    m_frame->ScreenToClient(&statusRect);
    m_frame->ScreenToClient(&walkRect);
    const int menuHeight = m_screen.MenuBarHeight(m_frame->m_hWnd);
    auto onShot = [menuHeight](const CRect& r) {
        return RECT{r.left + 2, r.top + menuHeight + 2, r.right - 2, r.bottom + menuHeight - 2};
    };
    EXPECT_TRUE(shot.PaintedSomething(onShot(toolbarRect))) << "the toolbar";
    EXPECT_TRUE(shot.PaintedSomething(onShot(statusRect))) << "the status bar";
    EXPECT_TRUE(shot.PaintedSomething(onShot(walkRect))) << "the walk bar";
    EXPECT_LT(walkRect.bottom, statusRect.top + 1) << "the walk bar sits above the status bar";
}

} // namespace

// A modal dialog over the main frame: the frame is disabled while the dialog's loop runs in Qt's.
TEST_F(MainFrameScreenshotTest, ModalDialogOverTheFrameIsAnsweredAndGrabbed)
{
    CUserInfoDlg dialog(m_frame);
    dialog.m_strTavixID = "QVX01234";
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CUserInfoDlg::IDD, [&](HWND hwnd) {
        EXPECT_FALSE(::IsWindowEnabled(m_frame->m_hWnd));
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        m_screen.ClickWidget(::GetDlgItem(hwnd, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWnd));
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(ScreenshotPath("quilvex-user-info-over-frame.png")));
}

// Ctrl+F from the keyboard, as Qt delivers it to the frame's widget: the keys arrive as the
// headless loop takes them (Ctrl held while F goes down, to the focus window), so the frame's
// accelerator table turns them into the forum command, which the active child answers.
TEST_F(MainFrameScreenshotTest, AcceleratorKeyOnTheFrameWidgetReachesTheCommand)
{
    ::SetFocus(m_child->m_hEdit);
    m_screen.PumpSettled();
    m_screen.PressKeyOnWidget(m_frame->m_hWnd, 'F', kControl);
    m_screen.PumpSettled();
    EXPECT_EQ(::GetKeyState(VK_CONTROL) < 0, false) << "Ctrl is up again";
    EXPECT_EQ(Commands(), (std::vector<UINT>{IDM_FORUM}));
    EXPECT_STREQ(WindowText(m_child->m_hEdit), "") << "the key became the command, not a character";
}

// The MDI children show their captions: the active one in the active caption colour, the others
// in the inactive one, each with its title, and the colours follow activation.
TEST_F(MainFrameScreenshotTest, ChildCaptionsShowActiveAndInactiveColours)
{
    auto* second = new CShotChild;
    ASSERT_TRUE(second->Create(nullptr, Utf8ToCp932("メール").c_str(),
                               WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(200, 120, 640, 360),
                               m_frame));
    m_frame->MDIActivate(second);
    m_screen.PumpSettled();
    auto captionColour = [this](CWnd* child) {
        const CScreenShot shot = m_screen.Grab(child->m_hWnd);
        return shot.Pixel(shot.Width() / 2, 5);
    };
    auto titlePainted = [this](CWnd* child) {
        return m_screen.Grab(child->m_hWnd).PaintedSomething(RECT{8, 6, 68, 18});
    };
    EXPECT_EQ(captionColour(second), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionColour(m_child), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_TRUE(titlePainted(second));
    EXPECT_TRUE(titlePainted(m_child));

    m_frame->MDIActivate(m_child);
    m_screen.PumpSettled();
    EXPECT_EQ(captionColour(m_child), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionColour(second), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD), m_child->m_hWnd) << "the active child on top";
    ASSERT_TRUE(m_screen.Grab(m_frame->m_hWnd).Save(ScreenshotPath("quilvex-mdi-captions.png")));
}
