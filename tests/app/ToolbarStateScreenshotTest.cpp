// The main frame's toolbar in a started program (its real start-up, main frame and templates on a
// data folder of the test's own) with the terminal window open, once not busy and once with a line
// up to the simulated host: each button enabled or disabled by the program's own idle update, grabbed
// to PNGs for the eye at both button sizes. Between the two only the buttons whose rule asks whether
// the program is busy change, and each of those changes its picture: in colour when enabled,
// embossed grey when disabled. This file is UTF-8; the windows' texts are CP932.
#include "app/MainFrame.h"
#include "app/QuilvexApp.h"
#include "app/ToolbarButtonList.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalView.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/HostLineUp.h"
#include "tests/support/EarlierRunSettings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestFolder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr const char kFirstId[] = "QVX00001";

// The buttons whose rule asks whether the program is busy, and whether each is enabled then: the
// access commands that start a call, hanging up, and the terminal's paste to the line.
const std::map<UINT, bool> kEnabledWhileBusy = {
    {IDM_LOGIN_ONLY, false},
    {IDM_ACCESS, false},
    {IDM_DISCONNECT, true},
    {IDM_EDIT_PASTE, true},
};

// The program as it starts, without its helper program.
class CStartedApp : public CQuilvexApp {
protected:
    void StartHelper() override {}
};

// The default layout at either size, or every button of the table at the standard size, where
// the access buttons outside the default layout show.
struct StateCase {
    LONG nButtonSize;
    bool bEveryButton;
    const char* pszName;
};

const StateCase kCases[] = {
    {0, false, "default-small"},
    {1, false, "default-large"},
    {0, true, "all-small"},
};

class ToolbarStateScreenshotTest : public ::testing::TestWithParam<StateCase> {
protected:
    void SetUp() override
    {
        // The start moves into the data folder; an earlier test may have left a folder since gone.
        std::error_code error;
        m_oldCwd = std::filesystem::current_path(error);
        ASSERT_TRUE(m_folder.MakeFolder("run"));
        ::chmod(m_folder.Path("run").c_str(), 0700);
        ASSERT_TRUE(m_folder.MakeFolder("data"));
        m_runtime = std::make_unique<CScopedEnv>("XDG_RUNTIME_DIR", m_folder.Path("run").c_str());
        m_profile = std::make_unique<CScopedEnv>("QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str());
        CQuilvexApp writer;
        SaveEarlierRun(writer, m_folder.Path("data"), [](CQuilvexApp& settings) {
            settings.TavixID = kFirstId;
            settings.MimeIDs = kFirstId; // offered the host's MIME option before
            settings.RestoreWS = FALSE;
        });
        m_app = std::make_unique<CStartedApp>();
        m_app->m_strCmdLine = m_folder.Path("data").c_str();
        ASSERT_TRUE(m_app->InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1020, 400);
        CToolbarButtonList& buttons = m_frame->GetButtonList();
        buttons.m_nButtonSize = GetParam().nButtonSize;
        if (GetParam().bEveryButton) {
            for (int i = 0; i < CToolbarButtonList::kButtonCount; ++i)
                buttons.m_layout[i] = i;
            buttons.m_nLayoutCount = CToolbarButtonList::kButtonCount;
        } else {
            buttons.SetDefaultLayout();
        }
        m_frame->RebuildToolBar();
        m_app->OpenTerminalWindow(-1);
        ASSERT_NE(m_app->m_pTerminalView, nullptr);
        m_screen.PumpSettled();
    }

    void TearDown() override
    {
        TakeLineDown();
        if (m_app) {
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
                m_app->m_pMainWnd->DestroyWindow();
            m_app->m_pMainWnd = nullptr;
            m_screen.PumpSettled();
            DiscardPendingMessages();
            m_app->ExitInstance();
            m_app.reset();
        }
        std::error_code error;
        if (!m_oldCwd.empty())
            std::filesystem::current_path(m_oldCwd, error);
    }

    CTerminalDoc* TerminalDoc() const { return m_app->m_pTerminalView->GetDocument(); }

    // A line up to the simulated host, connected by hand in the terminal window.
    void BringLineUp() { m_line.BringUp(*m_app, m_folder, kFirstId); }
    void TakeLineDown() { m_line.TakeDown(); }

    // The toolbar as the idle update leaves it, grabbed and saved.
    CScreenShot GrabToolBar(const char* state)
    {
        CToolBar& bar = m_frame->GetToolBar();
        // No repaint asked for: a button whose state changes repaints itself.
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        m_screen.PumpSettled();
        CScreenShot shot = m_screen.Grab(bar.m_hWnd);
        const std::string path = ScreenshotPath(std::string("quilvex-toolbar-started-") + GetParam().pszName +
                                                "-" + state + ".png");
        EXPECT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        return shot;
    }

    // Each button's enabled state, by its command.
    std::map<UINT, bool> ButtonStates()
    {
        std::map<UINT, bool> states;
        CToolBar& bar = m_frame->GetToolBar();
        for (int i = 0; i < int(m_frame->GetButtonList().m_nLayoutCount); ++i)
            if (!(bar.GetButtonStyle(i) & TBBS_SEPARATOR))
                states[bar.GetItemID(i)] = !(bar.GetButtonStyle(i) & TBBS_DISABLED);
        return states;
    }

    CScreenHarness m_screen;
    CTestFolder m_folder;
    std::filesystem::path m_oldCwd;
    std::unique_ptr<CScopedEnv> m_runtime, m_profile;
    std::unique_ptr<CStartedApp> m_app;
    CMainFrame* m_frame = nullptr;
    CHostLineUp m_line;
};

bool SamePixels(const CScreenShot& a, const CScreenShot& b, const RECT& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// A button's picture: its pixels in the shadow and highlight colours, and those in none of the button's own
// colours (the artwork's black and colours, which an embossed picture drops).
struct PictureCount {
    int shadows = 0;
    int highlights = 0;
    int artwork = 0;
};

PictureCount CountPicture(const CScreenShot& shot, const RECT& area)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    PictureCount count;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF pixel = shot.Pixel(x, y);
            count.shadows += pixel == shadow;
            count.highlights += pixel == highlight;
            count.artwork += pixel != shadow && pixel != face && pixel != highlight;
        }
    return count;
}

TEST_P(ToolbarStateScreenshotTest, OnlyTheBusyRulesButtonsChangeTheirPictures)
{
    const CScreenShot idle = GrabToolBar("not-busy");
    const std::map<UINT, bool> idleStates = ButtonStates();
    BringLineUp();
    const CScreenShot busy = GrabToolBar("busy");
    const std::map<UINT, bool> busyStates = ButtonStates();
    ASSERT_FALSE(idle.IsNull());
    ASSERT_FALSE(busy.IsNull());
    ASSERT_EQ(idle.Width(), busy.Width());
    ASSERT_EQ(idle.Height(), busy.Height());

    CToolBar& bar = m_frame->GetToolBar();
    const SIZE image = m_frame->GetButtonList().GetImageDimensions();
    int changed = 0;
    for (int i = 0; i < int(m_frame->GetButtonList().m_nLayoutCount); ++i) {
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        const UINT id = bar.GetItemID(i);
        SCOPED_TRACE(testing::Message() << "button " << i << " (" << id << ")");
        const auto rule = kEnabledWhileBusy.find(id);
        if (rule != kEnabledWhileBusy.end()) {
            EXPECT_EQ(busyStates.at(id), rule->second);
            EXPECT_EQ(idleStates.at(id), !rule->second);
        } else {
            EXPECT_EQ(busyStates.at(id), idleStates.at(id)) << "its rule does not ask whether busy";
        }
        CRect r;
        bar.GetItemRect(i, &r);
        const RECT button{r.left, r.top, r.right, r.bottom};
        const bool same = SamePixels(idle, busy, button);
        EXPECT_EQ(same, busyStates.at(id) == idleStates.at(id)) << "the picture shows the state";
        if (!same)
            ++changed;
        // Enabled in the artwork's own colours, disabled embossed: shadow over highlight only,
        // the drawing kept and not a block.
        const int left = r.left + (r.Width() - image.cx) / 2, top = r.top + (r.Height() - image.cy) / 2;
        const RECT picture{left, top, left + image.cx + 1, top + image.cy + 1}; // a checked one sits lower
        for (const CScreenShot* shot : {&idle, &busy}) {
            const bool enabled = (shot == &busy ? busyStates : idleStates).at(id);
            const PictureCount count = CountPicture(*shot, picture);
            if (enabled) {
                EXPECT_GT(count.artwork, 4) << (shot == &busy ? "busy" : "not busy");
            } else {
                EXPECT_EQ(count.artwork, 0) << (shot == &busy ? "busy" : "not busy");
                EXPECT_GT(count.shadows, 8) << "the disabled picture shows";
                EXPECT_GT(count.highlights, 4) << "embossed";
                EXPECT_LT(count.shadows, image.cx * image.cy * 3 / 4) << "a grey block";
            }
        }
    }
    int expectedChanges = 0;
    for (const auto& [id, enabled] : kEnabledWhileBusy)
        expectedChanges += idleStates.count(id) ? 1 : 0;
    EXPECT_EQ(changed, expectedChanges);
    EXPECT_GT(changed, 0);
    // Hanging up and logging in alone show only where every button is on the bar.
    EXPECT_EQ(busyStates.count(IDM_DISCONNECT) == 1, GetParam().bEveryButton);
    EXPECT_TRUE(busyStates.count(IDM_ACCESS));
    // The reservation list and the timer settings stay open to the user on line.
    EXPECT_TRUE(busyStates.at(IDM_RESERVATIONS));
    EXPECT_TRUE(busyStates.at(IDM_TIMER_ACCESS));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ToolbarStateScreenshotTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                             return ShotTestName(info.param.pszName);
                         });

} // namespace
