// Dialog 229 on screen with two chosen items, grabbed to a PNG for the eye. This file is UTF-8; the
// dialog's texts are CP932.
#include "platform/base/Collections.h"
#include "store/NewReadDlg.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using NewReadDlgScreenshotTest = CDialogScreenshotFixture;

TEST_F(NewReadDlgScreenshotTest, TwoChosenItems)
{
    CStringList titles, identifiers;
    titles.AddTail("年末年始のサービス休止について");
    titles.AddTail("新しいフォーラムのご案内");
    identifiers.AddTail("8004A19E");
    identifiers.AddTail("8004A19E");
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenCancel(dialogs, CNewReadDlg::IDD, shot);
    CNewReadDlg dialog;
    dialog.SetItems(&titles, &identifiers);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    SaveShot(shot, "quilvex-news-read.png");
}

} // namespace
