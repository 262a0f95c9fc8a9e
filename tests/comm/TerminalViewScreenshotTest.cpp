// The terminal view on screen: received rows with kana and kanji, a wrapped line, a tab and a
// selection, grabbed to a PNG for the eye. This file is UTF-8; the terminal's texts are CP932.
#include "comm/TerminalView.h"

#include "app/QuilvexApp.h"
#include "comm/TerminalFrame.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "tests/support/TestFolder.h"

#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TerminalDocFixture.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Puts the view into a plain frame window without template or main window, so the picture shows
// the view alone.
class TerminalViewScreenshotTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: AttachLine and the create context below both need its
        // document.
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        // The fixture holds the document in a smart pointer. With auto-delete on, closing the last
        // view would delete it as well, and it would be freed twice.
        m_doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTerminalView);
        context.m_pCurrentDoc = m_doc.get();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 760, 360), nullptr, nullptr, 0, &context));
        // Makes the new view the active one and sends its initial update; GetActiveView on the
        // next line depends on this.
        m_frame->InitialUpdateFrame(m_doc.get(), TRUE);
        m_view = static_cast<CTerminalView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        m_screen.PumpSettled();
    }
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_screen.PumpSettled();
    }

    CScreenHarness m_screen;
    CMemoryLine* m_line = nullptr;
    CFrameWnd* m_frame = nullptr;
    CTerminalView* m_view = nullptr;
};

TEST_F(TerminalViewScreenshotTest, RowsSelectionAndWrappedLinesOnScreen)
{
    std::string text = Utf8ToCp932("ＴＡＶＩＸへようこそ ｶﾀｶﾅ ABC\r\n");
    text += "ID:\tQVX01234\r\n";
    // The 79 dashes leave no room for all nine double-width characters that follow, so this one
    // line takes two rows.
    text += std::string(79, '-') + Utf8ToCp932("漢字の行が折り返す") + "\r\n";
    text += Utf8ToCp932("ab\b\bcd 消えた文字はない\r\n");
    text += Utf8ToCp932("コマンド? ");
    m_line->Feed(text);
    Pump();
    m_screen.PumpSettled();

    // A selection from the middle of the first row into the second.
    const int cell = 8;
    // Mouse positions are client pixels: pressed at (24, 4), released at (64, 20). No move is sent
    // in between, so the release alone has to set the end of the selection. Nothing below asserts
    // the selection; it is there to be seen in the picture.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell * 3, 4));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell * 8, 20));
    m_screen.PumpSettled();

    const CScreenShot shot = m_screen.Grab(m_frame->m_hWnd);
    const std::string path = ScreenshotPath("quilvex-terminal-view.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    // Five lines are fed, the last without a line end, and the dashed one wraps once: 5 + 1 = 6
    // rows.
    EXPECT_EQ(m_doc->GetRowCount(), 6);
    EXPECT_TRUE(shot.PaintedSomething(RECT{10, 2, 210, 14})) << "the first row";
}

// The whole terminal window as the program opens it in the main window: the view over the one-line
// send bar, the latest-line bar while the view is scrolled back, and the status line.
class TerminalFrameScreenshotTest : public ::testing::Test {
protected:
    static constexpr UINT kTemplateId = 29102;

    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_previousHandler = SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        auto* docTemplate =
            new CMultiDocTemplate(kTemplateId, RUNTIME_CLASS(CTerminalDoc), RUNTIME_CLASS(CTerminalFrame),
                                  RUNTIME_CLASS(CTerminalView));
        m_app.AddDocTemplate(docTemplate);
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->LoadFrame(kTemplateId, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 820, 600);
        m_main->ShowWindow(SW_SHOW);
        m_doc = static_cast<CTerminalDoc*>(docTemplate->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        m_frame = m_app.m_pTerminalFrame;
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(10, 10, 760, 460);
        m_line = new CMemoryLine;
        *m_doc->GetLineSlot() = m_line;
        m_screen.PumpSettled();
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_screen.PumpSettled();
        DiscardPendingMessages();
        SetMessageBoxHandler(m_previousHandler);
    }

    // Declared first, so the screen harness is ready before the app and its windows exist and is
    // destroyed after them.
    CScreenHarness m_screen;
    CTestFolder m_folder;
    CManualClock m_clock{100000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    MessageBoxHandler m_previousHandler;
    CMDIFrameWnd* m_main = nullptr;
    CTerminalDoc* m_doc = nullptr;
    CTerminalFrame* m_frame = nullptr;
    CMemoryLine* m_line = nullptr;
};

TEST_F(TerminalFrameScreenshotTest, SendBarLatestLineBarAndStatusLineOnScreen)
{
    std::string text;
    // Thirty lines and the prompt give the view enough rows to be scrolled back later in the test.
    for (int i = 1; i <= 30; ++i)
        text += Utf8ToCp932("会議室 ") + std::to_string(i) + Utf8ToCp932(" の発言です ｶﾅ\r\n");
    text += Utf8ToCp932("コマンド? ");
    m_line->Feed(text);
    // The test polls the document itself after moving the manual clock, so the fed text arrives
    // without waiting for the view's timer.
    m_clock.Advance(10);
    m_doc->PollGuarded();
    m_frame->SetStatusLine("COM1 9600bps");
    // The flag is set directly, so the frame has to be told: UpdateDialogBar shows or hides the
    // bars according to the current mode.
    m_app.OneLineMode = TRUE;
    m_frame->UpdateDialogBar();
    m_screen.PumpSettled();
    // A line typed into the send bar through an input method.
    HWND input = ::GetDlgItem(m_frame->GetSendBar().m_hWnd, CTerminalDialogBar::kInputEditId);
    ASSERT_NE(input, nullptr);
    ::SetFocus(input);
    // The literal is UTF-8 as in this file, while the edit hands its text back in CP932; the
    // comparison below therefore converts the expected text.
    m_screen.CommitInputMethodText(m_main->m_hWnd, "ＴＡＶＩＸ へ送る行");
    m_screen.PumpSettled();
    EXPECT_STREQ(WindowText(input), Utf8ToCp932("ＴＡＶＩＸ へ送る行").c_str());

    // Each bar painted where it lies in the frame.
    auto barsPainted = [this](const char* name, std::initializer_list<CWnd*> bars) {
        const CScreenShot shot = m_screen.Grab(m_frame->m_hWnd);
        const std::string path = ScreenshotPath(name);
        // An assertion in a lambda leaves only the lambda, so the test goes on after a picture
        // that could not be saved.
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        CRect frameRect;
        m_frame->GetWindowRect(&frameRect);
        for (CWnd* bar : bars) {
            EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
            CRect rect;
            bar->GetWindowRect(&rect);
            // Both rectangles are in screen coordinates, while the picture begins at the frame's
            // corner. With the frame at left 50 and a bar at left 60, the bar starts at x = 10 in
            // the picture.
            rect.OffsetRect(-frameRect.left, -frameRect.top);
            // Two pixels are taken off each side so that a border alone does not count as a
            // painted bar.
            EXPECT_TRUE(
                shot.PaintedSomething(RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}))
                << bar->GetDlgCtrlID();
        }
    };
    barsPainted("quilvex-terminal-frame.png", {&m_frame->GetSendBar(), &m_frame->GetStatusLine()});
    EXPECT_FALSE(m_frame->GetLatestLineBar().IsWindowVisible());

    // Scrolled back: the latest-line bar in place of the send bar.
    CTerminalView* view = m_frame->GetTerminalView();
    ASSERT_NE(view, nullptr);
    // Follow mode has to be left before UpdateDialogBar runs, because the frame picks between send
    // bar and latest-line bar by it. One-line mode stays on, so the swap is due to the scrolling
    // alone.
    view->LeaveFollowMode();
    m_frame->UpdateDialogBar();
    m_screen.PumpSettled();
    barsPainted("quilvex-terminal-frame-scrolled.png",
                {&m_frame->GetLatestLineBar(), &m_frame->GetStatusLine()});
    EXPECT_FALSE(m_frame->GetSendBar().IsWindowVisible());
}

} // namespace
