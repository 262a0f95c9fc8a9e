// The main frame on screen: menu bar, toolbar with its images, status bar, the walk bar of a run
// and an MDI child with an edit, driven by a toolbar click, an accelerator and an input method's
// Japanese text, and grabbed to a PNG for the eye. This file is UTF-8; the windows' texts are CP932.
#include "core/InternalNotification.h"
#include "app/MainFrame.h"
#include "app/MainFrameSeams.h"
#include "app/QuilvexApp.h"
#include "app/UserInfoDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/CMenu.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/platform/win/qt/QtTestSupport.h"
#include "tests/support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QTest>
#include <QToolTip>
#include <QWidget>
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
        m_previous = SetWindowBackend(&m_backend);
        Commands().clear();
        RegisterInternalNotification();
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        MainFrameHooks() = CMainFrameHooks{};
        MainFrameHooks().areListsLoaded = [] { return TRUE; };
        MainFrameHooks().onTimerTick = [] {};
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_frame;
        m_frame->MoveWindow(20, 20, 900, 560);
        m_frame->ShowFrame(SW_SHOWNORMAL);
        m_child = new CShotChild;
        ASSERT_TRUE(m_child->Create(nullptr, Utf8ToCp932("フォーラム 会議室").c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 520, 260),
                                    m_frame));
        PumpSettled();
    }

    void TearDown() override
    {
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        PumpSettled();
        DiscardPendingMessages();
        MainFrameHooks() = CMainFrameHooks{};
        m_app.reset();
        SetWindowBackend(m_previous);
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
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
    QTest::mouseClick(m_backend.WidgetOf(toolbar.m_hWnd), Qt::LeftButton, Qt::NoModifier,
                      QPoint(button.CenterPoint().x, button.CenterPoint().y));
    PumpSettled();
    // Its tip: the text after the line break of the command's string.
    QWidget* toolbarWidget = m_backend.WidgetOf(toolbar.m_hWnd);
    const QPoint center(button.CenterPoint().x, button.CenterPoint().y);
    QHelpEvent help(QEvent::ToolTip, center, toolbarWidget->mapToGlobal(center));
    QCoreApplication::sendEvent(toolbarWidget, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("セレクタ"));
    QToolTip::hideText();
    // A menu command as the menu bar sends it, routed to the active child.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDM_FORUM, 0), 0);
    PumpSettled();
    EXPECT_EQ(Commands(), (std::vector<UINT>{IDM_SELECTOR, IDM_FORUM}));

    auto* menuBar = m_backend.WidgetOf(m_frame->m_hWnd)->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 8);
    EXPECT_EQ(menuBar->actions()[0]->text(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));

    // Japanese text from an input method into the child's edit.
    ::SetFocus(m_child->m_hEdit);
    QInputMethodEvent japanese;
    japanese.setCommitString(QString::fromUtf8("巡回ﾃｷｽﾄ"));
    QCoreApplication::sendEvent(m_backend.WidgetOf(m_frame->m_hWnd), &japanese);
    PumpSettled();
    EXPECT_STREQ(WindowText(m_child->m_hEdit), Utf8ToCp932("巡回ﾃｷｽﾄ").c_str());

    // A run in progress shows the walk bar.
    m_frame->SendMessage(g_nInternalNotification, kNotifyWalkRun, 1);
    const std::string item = Utf8ToCp932("ＴＡＶＩＸ 会議室 １ を巡回中");
    CWalkProgress progress{12, item.c_str()};
    m_frame->SendMessage(g_nInternalNotification, kNotifyWalkProgress, reinterpret_cast<LPARAM>(&progress));
    m_frame->SendMessage(g_nInternalNotification, kNotifySetHangUp, 1);
    m_frame->SetMessageText(Utf8ToCp932("巡回を開始しました").c_str());
    PumpSettled();
    EXPECT_TRUE(m_frame->GetWalkBar().GetStyle() & WS_VISIBLE);

    const QImage shot = m_backend.Grab(m_frame->m_hWnd);
    const QString path = QDir::temp().filePath("quilvex-main-frame.png");
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());

    CRect toolbarRect, statusRect, walkRect;
    toolbar.GetWindowRect(&toolbarRect);
    m_frame->GetStatusBar().GetWindowRect(&statusRect);
    m_frame->GetWalkBar().GetWindowRect(&walkRect);
    m_frame->ScreenToClient(&toolbarRect);
    m_frame->ScreenToClient(&statusRect);
    m_frame->ScreenToClient(&walkRect);
    const int menuHeight = menuBar->height();
    auto onShot = [menuHeight](const CRect& r) {
        return QRect(r.left + 2, r.top + menuHeight + 2, r.Width() - 4, r.Height() - 4);
    };
    EXPECT_TRUE(PaintedSomething(shot, onShot(toolbarRect))) << "the toolbar";
    EXPECT_TRUE(PaintedSomething(shot, onShot(statusRect))) << "the status bar";
    EXPECT_TRUE(PaintedSomething(shot, onShot(walkRect))) << "the walk bar";
    EXPECT_LT(walkRect.bottom, statusRect.top + 1) << "the walk bar sits above the status bar";
}

} // namespace

// A modal dialog over the main frame: the frame is disabled while the dialog's loop runs in Qt's.
TEST_F(MainFrameScreenshotTest, ModalDialogOverTheFrameIsAnsweredAndGrabbed)
{
    CUserInfoDlg dialog(m_frame);
    dialog.m_strTavixID = "QVX01234";
    QImage shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CUserInfoDlg::IDD, [&](HWND hwnd) {
        EXPECT_FALSE(::IsWindowEnabled(m_frame->m_hWnd));
        PumpSettled();
        shot = m_backend.Grab(hwnd);
        HWND ok = ::GetDlgItem(hwnd, IDOK);
        RECT rect;
        ::GetClientRect(ok, &rect);
        QTest::mouseClick(m_backend.WidgetOf(ok), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.right / 2, rect.bottom / 2));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWnd));
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(QDir::temp().filePath("quilvex-user-info-over-frame.png")));
}

// Ctrl+F from the keyboard, as Qt delivers it to the frame's widget: the keys arrive as the
// headless loop takes them (Ctrl held while F goes down, to the focus window), so the frame's
// accelerator table turns them into the forum command, which the active child answers.
TEST_F(MainFrameScreenshotTest, AcceleratorKeyOnTheFrameWidgetReachesTheCommand)
{
    ::SetFocus(m_child->m_hEdit);
    PumpSettled();
    QTest::keyClick(m_backend.WidgetOf(m_frame->m_hWnd), Qt::Key_F, Qt::ControlModifier);
    PumpSettled();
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
    PumpSettled();
    auto captionColour = [this](CWnd* child) {
        const QImage shot = m_backend.Grab(child->m_hWnd);
        const QRgb pixel = shot.pixel(shot.width() / 2, 5);
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    auto titlePainted = [this](CWnd* child) {
        const QImage shot = m_backend.Grab(child->m_hWnd);
        return PaintedSomething(shot, QRect(8, 6, 60, 12));
    };
    EXPECT_EQ(captionColour(second), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionColour(m_child), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_TRUE(titlePainted(second));
    EXPECT_TRUE(titlePainted(m_child));

    m_frame->MDIActivate(m_child);
    PumpSettled();
    EXPECT_EQ(captionColour(m_child), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionColour(second), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD), m_child->m_hWnd) << "the active child on top";
    ASSERT_TRUE(m_backend.Grab(m_frame->m_hWnd).save(QDir::temp().filePath("quilvex-mdi-captions.png")));
}
