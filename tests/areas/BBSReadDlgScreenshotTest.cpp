// Dialog 308 on screen for a forum's board with two selected titles, grabbed to a PNG for the eye.
// This file is UTF-8; the dialog's texts are CP932.
#include "areas/BBSReadDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using BBSReadDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(BBSReadDlgScreenshotTest, TwoSelectedTitles)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CBBSReadDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CStringList lines;
    lines.AddTail("QVX00011 12/24 first title                             1");
    lines.AddTail("QVX00012 12/25 second title                            2");
    CBBSReadDlg dialog;
    dialog.SetTarget("FCOMPU", "BUL", &lines);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-board-read.png");
}

} // namespace
