// Dialogs 156, 287 and 288 on screen, grabbed to PNGs for the eye: the announcement download on the
// numbered read, the IDs and handles of a forum with two pairs, and the handle being typed. This
// file is UTF-8; the dialogs' texts are CP932.
#include "areas/AnnDownloadDlg.h"
#include "areas/HandleDlg.h"
#include "areas/IdHandlesDlg.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using ForumOptionsDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(ForumOptionsDlgScreenshotTest, AnnouncementsByNumber)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, CAnnDownloadDlg::IDD, shot, [](HWND hwnd) {
        ::SendMessage(::GetDlgItem(hwnd, 243), BM_CLICK, 0, 0);
        ::SetDlgItemText(hwnd, 244, "3-5,9");
    });
    CAnnDownloadDlg dialog;
    dialog.SetForum("FCOMPU");
    dialog.m_strDate = "260301";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-ann-download.png");
}

TEST_F(ForumOptionsDlgScreenshotTest, IdsAndHandlesOfAForum)
{
    m_app.TavixID = "QVX00001";
    m_app.TavixID2 = "QVX00002";
    CString id1 = "QVX00001", handle1 = Utf8ToCp932("デモ太郎").c_str(), id2 = "QVX00002",
            handle2 = Utf8ToCp932("花子").c_str(), id3, handle3;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, CIdHandlesDlg::IDD, shot);
    CIdHandlesDlg dialog;
    ASSERT_TRUE(dialog.Fill("FCOMPU", "", id1, handle1, id2, handle2, id3, handle3));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-id-handles.png");
}

TEST_F(ForumOptionsDlgScreenshotTest, AHandleBeingSet)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, CHandleDlg::IDD, shot);
    CHandleDlg dialog;
    dialog.m_strHandle = Utf8ToCp932("デモ太郎").c_str();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-handle.png");
}

} // namespace
