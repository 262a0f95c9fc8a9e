// The icon command window on screen after a first start (the built-in icons, no ICONARRY.DAT) with
// document icons added from the selectors: a clipping holder's caption on three lines, a BBS
// theme and a mail area; grabbed to a PNG for the eye. This file is UTF-8; the texts are CP932.
#include "browser/IconCommandView.h"

#include "app/QuilvexApp.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "platform/base/CodePage.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(IconCommandWindowScreenshotTest, TheBuiltInIconsAndThreeDocumentIcons)
{
    CScreenHarness screen;
    CQuilvexApp app;
    LOGFONT logFont{};
    app.SelectorFont.GetLogFont(&logFont);
    app.m_pSelectorFont = std::make_unique<CFont>();
    ASSERT_TRUE(app.m_pSelectorFont->CreateFontIndirect(&logFont));
    app.SelectorColor[0] = ::GetSysColor(COLOR_WINDOWTEXT);
    app.SelectorColor[1] = ::GetSysColor(COLOR_WINDOW);
    app.SelectorColor[2] = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    app.SelectorColor[3] = ::GetSysColor(COLOR_HIGHLIGHT);
    app.m_pIconArray = std::make_unique<CIconArray>();
    app.m_pIconArray->MergeDefaults(); // what a start without ICONARRY.DAT leaves
    ASSERT_EQ(app.m_pIconArray->GetSize(), 9);
    app.m_pIconArray->Add(new CDocumentIconData(10146, "CLIP", Utf8ToCp932("ABC12345_経済ニュース").c_str()));
    app.m_pIconArray->Add(new CDocumentIconData(10368, "BBS", "BBS0001"));
    app.m_pIconArray->Add(new CDocumentIconData(10029, "MAIL", "ABC12345"));

    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CIconCommandView);
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, Utf8ToCp932("セレクタ").c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(40, 40, 700, 520), nullptr, nullptr, 0, &context));
    auto* view = static_cast<CIconCommandView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(view, nullptr);
    view->OnUpdate(nullptr, 0, nullptr);
    view->Select(6, FALSE); // the clipping service's fixed icon, shown selected
    view->SetFocus();
    screen.PumpSettled();

    const CScreenShot shot = screen.Grab(frame->m_hWnd);
    const std::string path = ScreenshotPath("icon_command_window.png");
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    // A cell of the grid in the image's pixels.
    CRect window;
    frame->GetWindowRect(&window);
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    const CSize cell = view->GetCellSize();
    auto cellArea = [&](int index) {
        const int left = origin.x - window.left + index % view->GetColumns() * cell.cx;
        const int top = origin.y - window.top + index / view->GetColumns() * cell.cy;
        return RECT{left, top, left + cell.cx, top + cell.cy};
    };
    auto highlighted = [&](const RECT& area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += shot.Pixel(x, y) == app.SelectorColor[3];
        return count;
    };
    EXPECT_GT(shot.ColouredPixels(cellArea(0)), 100) << "the weekly news has its own icon";
    EXPECT_GT(shot.ColouredPixels(cellArea(11)), 100) << "the mail area's icon";
    EXPECT_GT(highlighted(cellArea(6)), 0) << "the selected caption";
    EXPECT_EQ(highlighted(cellArea(0)), 0) << "the caption selected before keeps no mark";

    frame->DestroyWindow();
    screen.PumpSettled();
    DiscardPendingMessages();
}

} // namespace
