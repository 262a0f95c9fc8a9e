// A modal dialog of the program on screen: its nested loop runs inside Qt's, a scripted user answers
// it, and it is grabbed to a PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/UserInfoDlg.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using DialogScreenshotTest = CDialogScreenshotFixture;

TEST_F(DialogScreenshotTest, UserInfoDialogAnsweredByAClickOnOK)
{
    CUserInfoDlg dialog;
    dialog.m_strTavixID = "QVX01234";
    dialog.m_strUserName = Utf8ToCp932("山田 太郎").c_str();
    dialog.m_strTavixPassword = "secret";
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CUserInfoDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        // The user's click, through the OK button's widget.
        HWND ok = ::GetDlgItem(hwnd, IDOK);
        ASSERT_TRUE(m_screen.HasWidget(ok));
        m_screen.ClickWidget(ok);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(dialog.m_strTavixID, "QVX01234");
    SaveShot(shot, "quilvex-user-info.png");
}

} // namespace
