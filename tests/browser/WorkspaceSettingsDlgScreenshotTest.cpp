// Dialog 242 on screen with a font of each size form and coloured items, grabbed to a PNG for the
// eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "browser/WorkspaceSettingsDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class WorkspaceSettingsDlgScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

TEST_F(WorkspaceSettingsDlgScreenshotTest, EveryWindowKindWithItsItems)
{
    m_app.TitleFont = CFontSetting(Utf8ToCp932("0,90,0,0,ＭＳ ゴシック").c_str());
    m_app.TextFont = CFontSetting(Utf8ToCp932("0,105,0,0,ＭＳ 明朝").c_str());
    m_app.TextSpacing = 0.25;
    m_app.TitleColor[1] = RGB(255, 255, 204);
    m_app.TextColor[0] = RGB(0, 0, 128);
    m_app.GrayDialog = 1;
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CWorkspaceSettingsDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND close = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(close));
        m_screen.ClickWidget(close);
    });
    EXPECT_EQ(CWorkspaceSettingsDlg::EditSettings(m_app), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(m_app.GrayDialog, 1);

    const std::string path = ScreenshotPath("quilvex-workspace-settings.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

} // namespace
