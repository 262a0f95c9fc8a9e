// Dialogs 176 and 124 on screen, grabbed to PNGs for the eye. This file is UTF-8; the dialogs'
// texts are CP932.
#include "autopilot/AddForumDlg.h"
#include "autopilot/InitialWalk2Dlg.h"
#include "store/ForumList.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using InitialWalkScreenshotTest = CDialogScreenshotFixture;

TEST_F(InitialWalkScreenshotTest, ForumChoiceWithTwoSelected)
{
    // In the choice dialog, forums already in this list are not offered, so an empty list lets all
    // five names appear.
    m_app.m_pForumList = std::make_unique<CForumList>();
    CStringList forums, chosen;
    for (const char* name : {"PCTALK", "FQVX", "FGAME", "FMUSIC", "FTRAVEL"})
        forums.AddTail(name);
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CInitialWalk2Dlg::IDD, shot, IDCANCEL, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 384, LB_SETSEL, TRUE, 0);
        ::SendDlgItemMessage(hwnd, 384, LB_SETSEL, TRUE, 2);
    });
    CInitialWalk2Dlg dialog;
    dialog.SetForums(&forums, &chosen);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-initial-walk2.png");
}

TEST_F(InitialWalkScreenshotTest, AddForumWithAName)
{
    m_app.TavixID = "QVX00001";
    m_app.TavixID2 = "QVX00002";
    CScreenShot shot;
    CDialogResponder dialogs;
    // The name is put straight into control 177, and the dialog is then cancelled, so the test
    // needs no forum list.
    GrabThenClick(dialogs, CAddForumDlg::IDD, shot, IDCANCEL, [&](HWND hwnd) {
        ::SetDlgItemText(hwnd, 177, "PCTALK");
    });
    CAddForumDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-add-forum.png");
}

} // namespace
