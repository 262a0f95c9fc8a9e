// Dialog 144 on screen, for a group forum, on the action that reads given numbers, grabbed to a PNG
// for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "areas/KiosaDownloadDlg.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class KiosaDownloadDlgScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

TEST_F(KiosaDownloadDlgScreenshotTest, AGroupForumReadingGivenNumbers)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    bool numberShown = false;
    dialogs.OnHelpId(CKiosaDownloadDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        numberShown = IsWindowVisible(::GetDlgItem(hwnd, 244)) != FALSE;
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CKiosaDownloadDlg dialog;
    dialog.SetTarget("KIOSA", "GROUP7", "12,15-17");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_TRUE(numberShown);

    const std::string path = ScreenshotPath("quilvex-room-download.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

} // namespace
