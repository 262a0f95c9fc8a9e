// Dialog 242 on screen with a font of each size form and coloured items, grabbed to a PNG for the
// eye. This file is UTF-8; the dialog's texts are CP932.
#include "browser/WorkspaceSettingsDlg.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using WorkspaceSettingsDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(WorkspaceSettingsDlgScreenshotTest, EveryWindowKindWithItsItems)
{
    m_app.TitleFont = CFontSetting(Utf8ToCp932("0,90,0,0,ＭＳ ゴシック").c_str());
    m_app.TextFont = CFontSetting(Utf8ToCp932("0,105,0,0,ＭＳ 明朝").c_str());
    m_app.TextSpacing = 0.25;
    m_app.TitleColor[1] = RGB(255, 255, 204);
    m_app.TextColor[0] = RGB(0, 0, 128);
    m_app.GrayDialog = 1;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, CWorkspaceSettingsDlg::IDD, shot);
    EXPECT_EQ(CWorkspaceSettingsDlg::EditSettings(m_app), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(m_app.GrayDialog, 1);
    SaveShot(shot, "quilvex-workspace-settings.png");
}

} // namespace
