// A modal dialog of the program on screen: its nested loop runs inside Qt's, a scripted user answers
// it, and it is grabbed to a PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "app/UserInfoDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class DialogScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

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

    const std::string path = ScreenshotPath("quilvex-user-info.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
}

} // namespace
