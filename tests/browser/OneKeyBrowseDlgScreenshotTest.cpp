// Dialog 261 on screen with the default map and a key of two actions chosen, grabbed to a PNG for
// the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "browser/OneKeyBrowseDlg.h"
#include "browser/OneKeyData.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class OneKeyBrowseDlgScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

TEST_F(OneKeyBrowseDlgScreenshotTest, TheKeysTheirActionsAndEveryAction)
{
    COneKeyData map;
    map.SetDefaults();
    map.GetActions(' ')->Add(11);
    COneKeyBrowseDlg dialog(&map);
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(COneKeyBrowseDlg::IDD, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 845, LB_SETCURSEL, 1, 0);
        ::SendDlgItemMessage(hwnd, 846, LB_SETCURSEL, 11, 0);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(845, LBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, 845)));
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND close = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(close));
        m_screen.ClickWidget(close);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);

    const std::string path = ScreenshotPath("quilvex-onekey-browse.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

} // namespace
