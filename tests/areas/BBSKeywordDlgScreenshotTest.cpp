// Dialog 337 on screen with a saved key chosen, grabbed to a PNG for the eye. This file is UTF-8;
// the dialog's texts are CP932.
#include "areas/BBSKeywordDlg.h"
#include "autopilot/ToDoItem.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using BBSKeywordDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(BBSKeywordDlgScreenshotTest, ATypedKey)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CBBSKeywordDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        ASSERT_TRUE(m_screen.HasWidget(cancel));
        m_screen.ClickWidget(cancel);
    });
    CToDoItem item;
    item.m_strArea = "FCOMPU";
    item.m_strSubArea = "BUL";
    item.m_strParam[1] = "\x94\x84\x82\xE8\x82\xDC\x82\xB7"; // 売ります
    CBBSKeywordDlg dialog;
    dialog.SetKey(&item);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-board-keyword.png");
}

} // namespace
