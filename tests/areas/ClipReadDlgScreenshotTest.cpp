// Dialog 234 on screen for a holder, grabbed to a PNG for the eye. This file is UTF-8; the
// dialog's texts are CP932.
#include "areas/ClipReadDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using ClipReadDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(ClipReadDlgScreenshotTest, AHolderAndItsId)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CClipReadDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CClipReadDlg dialog;
    dialog.SetTarget("QVX00002", "\x8C\x6F\x8D\xCF\x83\x6A\x83\x85\x81\x5B\x83\x58", "CLIP0003"); // 経済ニュース
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-clip-read.png");
}

} // namespace
