// The terminal view on screen: received rows with kana and kanji, a wrapped line, a tab and a
// selection, grabbed to a PNG for the eye. This file is UTF-8; the terminal's texts are CP932.
#include "comm/TerminalView.h"

#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/comm/support/TerminalDocFixture.h"
#include "tests/platform/win/qt/QtTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Feeds CP932 text through a memory line into a terminal document, shows it in a real frame window
// and saves a grab of that frame. SetUp depends on its order: the backend first, then the base
// fixture, then the frame, whose create context names the view class and the document to attach.
// TearDown destroys the frame and lets the queue settle before the previous backend returns.
class TerminalViewScreenshotTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        m_previous = SetWindowBackend(&m_backend);
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        // The fixture holds the document through m_doc, so the document must not delete itself
        // when its last view closes.
        m_doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTerminalView);
        context.m_pCurrentDoc = m_doc.get();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 760, 360), nullptr, nullptr, 0, &context));
        m_frame->InitialUpdateFrame(m_doc.get(), TRUE);
        m_view = static_cast<CTerminalView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        PumpSettled();
    }
    void TearDown() override
    {
        // A CFrameWnd made with new deletes itself once its window is destroyed, so no delete
        // follows.
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        PumpSettled();
        SetWindowBackend(m_previous);
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    CMemoryLine* m_line = nullptr;
    CFrameWnd* m_frame = nullptr;
    CTerminalView* m_view = nullptr;
};

TEST_F(TerminalViewScreenshotTest, RowsSelectionAndWrappedLinesOnScreen)
{
    std::string text = Utf8ToCp932("ＴＡＶＩＸへようこそ ｶﾀｶﾅ ABC\r\n");
    text += "ID:\tQVX01234\r\n";
    text += std::string(79, '-') + Utf8ToCp932("漢字の行が折り返す") + "\r\n";
    text += Utf8ToCp932("ab\b\bcd 消えた文字はない\r\n");
    text += Utf8ToCp932("コマンド? ");
    m_line->Feed(text);
    Pump();
    PumpSettled();

    // A selection from the middle of the first row into the second.
    const int cell = 8;
    // With 8 pixels to a cell, the press falls on column 3 (x 24) and the release on column 8 (x
    // 64). No mouse move is sent between them, so the end of the selection comes from the release
    // alone.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell * 3, 4));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell * 8, 20));
    PumpSettled();

    const QImage shot = m_backend.Grab(m_frame->m_hWnd);
    const QString path = QDir::temp().filePath("quilvex-terminal-view.png");
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());
    // Five lines were fed and the third, 79 dashes and the kanji text, wraps onto a second row: 1
    // + 1 + 2 + 1 + 1 = 6. The prompt counts although no line end follows it.
    EXPECT_EQ(m_doc->GetRowCount(), 6);
    EXPECT_TRUE(PaintedSomething(shot, QRect(10, 2, 200, 12))) << "the first row";
}

} // namespace
