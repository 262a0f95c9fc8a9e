// Dialogs 342 and 345 on screen with a default, a forum and a group forum of their own, grabbed to
// PNGs for the eye. This file is UTF-8; the dialogs' texts are CP932.
#include "editor/ResTitleChoiceDlg.h"
#include "editor/UpWizardSettingsDlg.h"
#include "mail/ResTitleFormatList.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using UpWizardSettingsScreenshotTest = CDialogScreenshotFixture;

// DoModal blocks until the settings dialog closes, so both rules are registered before it. The
// rules nest: the settings handler's click on 1211 brings up the format choice, whose own handler
// grabs and cancels it, and only then can the settings be cancelled.
TEST_F(UpWizardSettingsScreenshotTest, TheSettingsAndTheFormatChoice)
{
    m_app.m_pResTitleFormats = std::make_unique<CResTitleFormatList>();
    m_app.m_pResTitleFormats->AddTail(new CResTitleFormatData("", "", 1));
    m_app.m_pResTitleFormats->AddTail(new CResTitleFormatData("MAIL", "", 8));
    m_app.m_pResTitleFormats->AddTail(new CResTitleFormatData("FPCUSER", "", 4));
    m_app.IncludeDefaultNosel = 3;
    m_app.IncludeDefaultSel = 1;
    m_app.WrapIncludeLines = 1;
    // Filled inside the handlers by reference and saved after DoModal returns, when the windows
    // themselves are gone.
    CScreenShot settings, choice;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CUpWizardSettingsDlg::IDD, [&](HWND hwnd) {
        HWND list = ::GetDlgItem(hwnd, 1207);
        SendMessage(list, LB_SETSEL, TRUE, 0);
        // LB_SETSEL sends the parent no LBN_SELCHANGE, so the notification is sent by hand;
        // otherwise the dialog would not learn of the selection.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(1207, LBN_SELCHANGE), LPARAM(list));
        m_screen.PumpSettled();
        settings = m_screen.Grab(hwnd);
        m_screen.ClickWidget(::GetDlgItem(hwnd, 1211));
        m_screen.PumpSettled();
        m_screen.ClickWidget(::GetDlgItem(hwnd, IDCANCEL));
    });
    dialogs.OnHelpId(CResTitleChoiceDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        choice = m_screen.Grab(hwnd);
        m_screen.ClickWidget(::GetDlgItem(hwnd, IDCANCEL));
    });
    CUpWizardSettingsDlg dialog;
    dialog.DoModal();
    // A rule left unused means that its dialog did not open and its grab is still empty.
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(settings, "quilvex-upwizard-settings.png");
    SaveShot(choice, "quilvex-restitle-choice.png");
}

} // namespace
