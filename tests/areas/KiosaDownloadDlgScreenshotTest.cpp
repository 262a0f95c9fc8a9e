// Dialog 144 on screen, for a group forum, on the action that reads given numbers, grabbed to a PNG
// for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "areas/KiosaDownloadDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using KiosaDownloadDlgScreenshotTest = CDialogScreenshotFixture;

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
    SaveShot(shot, "quilvex-room-download.png");
}

} // namespace
