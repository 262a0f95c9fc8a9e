// The main frame's toolbar on screen at both button sizes, every button answered and then every
// button disabled, grabbed to PNGs for the eye: the default layout, and layouts of all 41 buttons.
#include "app/MainFrame.h"
#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Shows the main frame's toolbar in each layout of a case table, saves pictures of it and checks
// button styles and pixels. The fixture builds an application and frame, sets button size and
// layout, rebuilds the bar and adds a child window that answers command updates. The test then
// grabs the bar twice, first with the commands enabled, then disabled. A flag in the child travels
// through the toolbar's update into the button styles, and from there into the pixels counted, so
// it is set before each update.
bool IsToolbarCommand(UINT id)
{
    for (int i = 0; i < CToolbarButtonList::kButtonCount; ++i)
        if (CToolbarButtonList::GetCommandId(i) == id)
            return true;
    return false;
}

// The active window: it answers the update of every toolbar command, enabling or disabling all.
class CAnsweringChild : public CMDIChildWnd {
public:
    // Read only while an update is being answered, so a new value shows on the bar after the next
    // update, not at once.
    BOOL m_bEnable = TRUE;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // Plain commands and other ids take the normal route. pExtra is tested because the CCmdUI
        // is reached through it; returning TRUE marks the update as handled.
        if (nCode == CN_UPDATE_COMMAND_UI && IsToolbarCommand(nID) && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(m_bEnable);
            return TRUE;
        }
        return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// The default layout (first < 0), or the buttons first..last in table order: the large ones in two
// halves, for all 41 are wider than the screen.
struct ToolbarCase {
    LONG nButtonSize;
    // Both ends are inclusive table indexes: 21 to 40 is 20 buttons.
    int first;
    int last;
    const char* pszName;
};

const ToolbarCase kCases[] = {
    {0, -1, -1, "default-small"}, {1, -1, -1, "default-large"}, {0, 0, 40, "all-small"},
    {1, 0, 20, "first-large"},    {1, 21, 40, "second-large"},
};

class ToolbarScreenshotTest : public ::testing::TestWithParam<ToolbarCase> {
protected:
    void SetUp() override
    {
        RegisterInternalNotification();
        m_app = std::make_unique<CQuilvexApp>();
        // InitInstance is not run here, so the fixture sets the data folder and the lists flag
        // itself.
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_app->m_bListsLoaded = TRUE;
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_app->m_pMainWnd = m_frame;
        m_frame->MoveWindow(0, 0, 1020, 300);
        m_frame->ShowFrame(SW_SHOWNORMAL);
        CToolbarButtonList& buttons = m_frame->GetButtonList();
        buttons.m_nButtonSize = GetParam().nButtonSize;
        if (GetParam().first >= 0) {
            // Subtracting first packs the range at the front of the layout: for 21 to 40, entry 0
            // gets 21 and entry 19 gets 40.
            for (int i = GetParam().first; i <= GetParam().last; ++i)
                buttons.m_layout[i - GetParam().first] = i;
            buttons.m_nLayoutCount = GetParam().last - GetParam().first + 1;
        }
        m_frame->RebuildToolBar();
        m_child = new CAnsweringChild;
        ASSERT_TRUE(m_child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                    CRect(10, 10, 300, 120), m_frame));
        m_screen.PumpSettled();
    }

    void TearDown() override
    {
        // googletest runs TearDown even after a failed assertion in SetUp. If LoadFrame failed,
        // the frame was never made the main window and nothing is closed here.
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        m_screen.PumpSettled();
        DiscardPendingMessages();
        m_app.reset();
    }

    // The toolbar as it shows once the idle update has enabled or disabled every button.
    CScreenShot GrabToolBar(BOOL bEnable, const char* state)
    {
        m_child->m_bEnable = bEnable;
        // Asks for the states directly instead of waiting for idle time. FALSE means a button
        // without a handler is not disabled for that reason, so the disabled state has to come
        // from the child.
        m_frame->GetToolBar().OnUpdateCmdUI(m_frame, FALSE);
        m_frame->GetToolBar().Invalidate();
        m_screen.PumpSettled();
        CScreenShot shot = m_screen.Grab(m_frame->GetToolBar().m_hWnd);
        // For example, all-small with enabled gives quilvex-toolbar-all-small-enabled.png.
        const std::string path =
            ScreenshotPath(std::string("quilvex-toolbar-") + GetParam().pszName + "-" + state + ".png");
        EXPECT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        return shot;
    }

    CScreenHarness m_screen;
    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
    CMainFrame* m_frame = nullptr;
    CAnsweringChild* m_child = nullptr;
};

TEST_P(ToolbarScreenshotTest, EnabledInColourDisabledEmbossed)
{
    CToolBar& toolbar = m_frame->GetToolBar();
    const int count = int(m_frame->GetButtonList().m_nLayoutCount);
    CRect last;
    toolbar.GetItemRect(count - 1, &last);
    const SIZE button = m_frame->GetButtonList().GetButtonDimensions();
    EXPECT_EQ(last.Height(), button.cy);

    const CScreenShot enabled = GrabToolBar(TRUE, "enabled");
    ASSERT_FALSE(enabled.IsNull());
    for (int i = 0; i < count; ++i) {
        if (!(toolbar.GetButtonStyle(i) & TBBS_SEPARATOR)) {
            EXPECT_EQ(toolbar.GetButtonStyle(i) & TBBS_DISABLED, 0u) << "button " << i;
        }
    }
    const RECT buttons{0, 0, last.right, enabled.Height()};
    // The limit is an average over all layout entries, separators included: 41 entries need more
    // than 820 coloured pixels.
    EXPECT_GT(enabled.ColouredPixels(buttons), 20 * count);

    const CScreenShot disabled = GrabToolBar(FALSE, "disabled");
    ASSERT_FALSE(disabled.IsNull());
    for (int i = 0; i < count; ++i) {
        if (!(toolbar.GetButtonStyle(i) & TBBS_SEPARATOR)) {
            EXPECT_NE(toolbar.GetButtonStyle(i) & TBBS_DISABLED, 0u) << "button " << i;
        }
    }
    EXPECT_EQ(disabled.ColouredPixels(buttons), 0) << "disabled pictures are grey";
    // Each disabled button still shows its drawing: shadow and highlight pixels inside the button.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const SIZE image = m_frame->GetButtonList().GetImageDimensions();
    for (int i = 0; i < count; ++i) {
        if (toolbar.GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        CRect r;
        toolbar.GetItemRect(i, &r);
        // The picture is taken as centred in its button: 16 pixels wide in a 24-pixel button, it
        // starts 4 pixels in.
        const int left = r.left + (r.Width() - image.cx) / 2, top = r.top + (r.Height() - image.cy) / 2;
        int shadows = 0, highlights = 0;
        for (int y = top; y < top + image.cy; ++y)
            for (int x = left; x < left + image.cx; ++x) {
                shadows += disabled.Pixel(x, y) == shadow;
                highlights += disabled.Pixel(x, y) == highlight;
            }
        EXPECT_GT(shadows, 8) << "button " << i;
        EXPECT_GT(highlights, 4) << "button " << i;
        // At 16 by 15 the limit is 180 of 240 pixels, so a picture filled with shadow fails.
        EXPECT_LT(shadows, image.cx * image.cy * 3 / 4) << "button " << i << " is a grey block";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ToolbarScreenshotTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ToolbarCase>& info) {
                             return ShotTestName(info.param.pszName);
                         });

} // namespace
