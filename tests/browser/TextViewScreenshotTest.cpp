// The article text pane on screen: a Japanese article with lines wrapped at 80 columns, a selection
// over two lines, then the caret (hidden while a selection exists), grabbed to PNGs for the eye.
// This file is UTF-8; the view's texts are CP932.
#include "browser/TextView.h"

#include "app/QuilvexApp.h"
#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The application's font and spacing are set before the frame creates the view, so the view starts
// out with them. Tests then drive the view with text and mouse messages and take pictures through
// Shoot.
class TextViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LOGFONT logFont{};
        m_app.TextFont.GetLogFont(&logFont);
        m_app.m_pTextFont = std::make_unique<CFont>();
        ASSERT_TRUE(m_app.m_pTextFont->CreateFontIndirect(&logFont));
        m_app.TextSpacing = 0.2;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTextView);
        // The frame deletes itself once its window is destroyed, so nothing here deletes it.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 780, 330), nullptr, nullptr, 0, &context));
        m_view = static_cast<CTextView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        ASSERT_NE(m_view, nullptr);
        m_view->SetFocus();
        m_screen.PumpSettled();
    }
    void TearDown() override
    {
        // TearDown runs even after a failed assertion in SetUp, so the frame may be null or have
        // no window.
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }
    void Shoot(const char* name)
    {
        m_screen.PumpSettled();
        const CScreenShot shot = m_screen.Grab(m_frame->m_hWnd);
        const std::string path = ScreenshotPath(name);
        // A failed save leaves only this helper; the calling test goes on.
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        EXPECT_TRUE(shot.PaintedSomething(RECT{10, 2, 300, 14})) << "the first line";
    }
    // The client point of (column, line) in the view's cells.
    LPARAM At(int column, int line) const
    {
        TEXTMETRIC metrics{};
        CClientDC dc(m_view);
        CFont* old = dc.SelectObject(m_app.m_pTextFont.get());
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(old);
        // One cell is the left margin, and the extra 1 and 2 pixels put the point just inside the
        // cell. With 8-pixel cells, column 20 gives x = 8 + 160 + 1 = 169.
        const int cell = metrics.tmAveCharWidth;
        return MAKELPARAM(cell + column * cell + 1, line * m_view->GetLineHeight() + 2);
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
    CFrameWnd* m_frame = nullptr;
    CTextView* m_view = nullptr;
};

TEST_F(TextViewScreenshotTest, AWrappedJapaneseArticleWithASelectionAndTheCaret)
{
    std::string article = Utf8ToCp932("#0123/0456  山田 太郎  ＴＡＶＩＸ会議室  98/04/01 12:34\n");
    article += Utf8ToCp932("題名：オフライン閲覧の使い心地について\n\n");
    article += Utf8ToCp932("こんにちは。最近この会議室を読むのにオフラインの閲覧ソフトを使い始めました。長い"
                           "行は八十桁で折り返され、"
                           "漢字が行の境目で割れることはありません。ｶﾀｶﾅも混ぜてみます。\n");
    article += "\tTAB\tstops\tevery\teight\tcolumns\n";
    article += Utf8ToCp932("以上、よろしくお願いします。\n");
    m_view->SetText(article.c_str());
    ASSERT_EQ(m_view->GetLineCount(), 8);

    // From the middle of the wrapped line into the next one.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 3));
    m_view->SendMessage(WM_LBUTTONUP, 0, At(30, 4));
    CString selected;
    ASSERT_TRUE(m_view->GetSelectedText(selected));
    Shoot("quilvex-text-view-selection.png");

    // Pressing and releasing on one point drops the selection, which brings the caret back. Column
    // 12 lies between two full-width characters of the closing line.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(12, 7));
    m_view->SendMessage(WM_LBUTTONUP, 0, At(12, 7));
    EXPECT_EQ(m_view->GetCaretPosition(), CPoint(12, 7));
    Shoot("quilvex-text-view-caret.png");
}

} // namespace
