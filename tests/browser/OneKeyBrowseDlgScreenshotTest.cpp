// Dialog 261 on screen with the default map and a key of two actions chosen, grabbed to a PNG for
// the eye. This file is UTF-8; the dialog's texts are CP932.
#include "browser/OneKeyBrowseDlg.h"
#include "browser/OneKeyData.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using OneKeyBrowseDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(OneKeyBrowseDlgScreenshotTest, TheKeysTheirActionsAndEveryAction)
{
    COneKeyData map;
    map.SetDefaults();
    map.GetActions(' ')->Add(11);
    COneKeyBrowseDlg dialog(&map);
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, COneKeyBrowseDlg::IDD, shot, [](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 845, LB_SETCURSEL, 1, 0);
        ::SendDlgItemMessage(hwnd, 846, LB_SETCURSEL, 11, 0);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(845, LBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, 845)));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-onekey-browse.png");
}

} // namespace
