// The version box on screen, as the help menu shows it. This file is UTF-8; the dialog's texts are
// CP932.
#include "app/AboutDlg.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using AboutDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(AboutDlgScreenshotTest, VersionBoxShowsTheVersionLine)
{
    CAboutDlg dialog;
    CScreenShot shot;
    CString version;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CAboutDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        CWnd::FromHandle(::GetDlgItem(hwnd, 755))->GetWindowText(version);
        HWND ok = ::GetDlgItem(hwnd, IDOK);
        ASSERT_TRUE(m_screen.HasWidget(ok));
        m_screen.ClickWidget(ok);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_STREQ(version.GetString(), "Version 2.191 for WIN32");
    SaveShot(shot, "quilvex-about.png");
}

} // namespace
