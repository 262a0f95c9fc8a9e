// The editor view on screen: Japanese text with a wrapped paragraph, a selection, newline marks
// after the hard breaks, a circled digit and a TAB in the check colours, and a line past column
// 80, grabbed to a PNG for the eye. This file is UTF-8; the view's texts are CP932.
#include "editor/QvxEditView.h"

#include "app/QuilvexApp.h"
#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(EditViewScreenshotTest, JapaneseTextWithMarksASelectionAndAWrappedParagraph)
{
    CScreenHarness screen;
    CQuilvexApp app;
    LOGFONT logFont{};
    app.MesEditFont.GetLogFont(&logFont);
    app.m_pMesEditFont = std::make_unique<CFont>();
    ASSERT_TRUE(app.m_pMesEditFont->CreateFontIndirect(&logFont));
    app.MesEditColumns = 40;
    app.MesEditFormMode = 1;
    app.MesEditShowNewline = 1;
    app.MesEditSpacing = 0.1;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CQvxEditView);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 900, 360),
                              nullptr, nullptr, 0, &context));
    auto* view = static_cast<CQvxEditView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(view, nullptr);
    view->SetFocus();

    view->SetText(Utf8ToCp932("SUB:オフライン編集の試し書き\n\n").c_str());
    view->MoveCaret(2, 0, FALSE, CQvxEditView::kScrollAsNeeded);
    view->InsertText(Utf8ToCp932("内蔵エディタで書いています。長い段落は四十桁で折り返され、"
                                 "句読点は行の頭に来ません。ｶﾀｶﾅも混ぜます。\n"
                                 "①は機種依存文字、\tはTABです。\n")
                         .c_str(),
                     FALSE);
    view->m_bAutoFormat = FALSE;
    view->InsertText((Utf8ToCp932("八十桁を越える行：") + std::string(70, '-') + "END\n").c_str(), FALSE);
    view->InsertText(Utf8ToCp932("以上です。").c_str(), FALSE);
    // The second and third lines of the paragraph selected.
    view->MoveCaret(3, 4, FALSE, CQvxEditView::kScrollAsNeeded);
    view->MoveCaret(4, 10, TRUE, CQvxEditView::kScrollAsNeeded);

    screen.PumpSettled();
    const CScreenShot shot = screen.Grab(frame->m_hWnd);
    const std::string path = ScreenshotPath("editor_view.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(RECT{10, 2, 300, 14})) << "the first line";
    frame->DestroyWindow();
    screen.PumpSettled();
    DiscardPendingMessages();
}

// A Japanese input method's commit is one insertion and one undo step, and the input method is told
// to put its conversion window at the caret.
TEST(EditViewScreenshotTest, AnInputMethodCommitIsOneStepAndItsWindowFollowsTheCaret)
{
    CScreenHarness screen;
    CQuilvexApp app;
    LOGFONT logFont{};
    app.MesEditFont.GetLogFont(&logFont);
    app.m_pMesEditFont = std::make_unique<CFont>();
    ASSERT_TRUE(app.m_pMesEditFont->CreateFontIndirect(&logFont));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CQvxEditView);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 300),
                              nullptr, nullptr, 0, &context));
    auto* view = static_cast<CQvxEditView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(view, nullptr);
    view->SetText(Utf8ToCp932("前の行\n").c_str());
    view->MoveCaret(1, 0, FALSE, CQvxEditView::kScrollAsNeeded);
    view->SetFocus();
    screen.PumpSettled();

    screen.CommitInputMethodText(frame->m_hWnd, "日本語の入力");
    screen.PumpSettled();
    ASSERT_EQ(view->GetLines().GetSize(), 2);
    EXPECT_EQ(std::string(view->GetLines().GetLineText(1)), Utf8ToCp932("日本語の入力"));
    EXPECT_EQ(view->m_nCaretColumn, int(Utf8ToCp932("日本語の入力").size()));

    CPoint caret = CWnd::GetCaretPos();
    view->ClientToScreen(&caret);
    frame->ScreenToClient(&caret);
    const RECT rect = screen.InputMethodCursorRectangle(frame->m_hWnd);
    EXPECT_EQ(rect.left, caret.x);
    EXPECT_EQ(rect.top, caret.y + screen.MenuBarHeight(frame->m_hWnd));
    EXPECT_GT(rect.bottom, rect.top);

    view->RunCommand(CQvxEditView::kCmdUndo, FALSE);
    screen.PumpSettled();
    EXPECT_EQ(view->GetLines().GetSize(), 1) << "one undo takes the whole commit";
    frame->DestroyWindow();
    screen.PumpSettled();
}

} // namespace
