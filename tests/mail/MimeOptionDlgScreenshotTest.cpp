// Dialog 371 on screen with two IDs offered, the second unchecked, grabbed to a PNG for the eye.
// This file is UTF-8; the dialog's texts are CP932.
#include "mail/MimeOptionDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using MimeOptionDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(MimeOptionDlgScreenshotTest, TwoIdsTheSecondUnchecked)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    bool thirdDisabled = false;
    dialogs.OnHelpId(CMimeOptionDlg::IDD, [&](HWND hwnd) {
        CheckDlgButton(hwnd, 1360, BST_UNCHECKED);
        m_screen.PumpSettled();
        thirdDisabled = IsWindowEnabled(::GetDlgItem(hwnd, 1361)) == FALSE;
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CStringArray ids;
    ids.Add("AAA00001");
    ids.Add("BBB00002");
    CMimeOptionDlg dialog(&ids);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_TRUE(thirdDisabled);
    SaveShot(shot, "quilvex-mime-option.png");
}

} // namespace
