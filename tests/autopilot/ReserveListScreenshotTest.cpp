// The reservation list and the walk-time reset on screen, grabbed to PNGs for the eye. This file is
// UTF-8; the dialogs' texts are CP932.
#include "autopilot/ReserveListDlg.h"
#include "autopilot/ResetWalkTimeDlg.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>

namespace {

using ReserveListScreenshotTest = CDialogScreenshotFixture;

TEST_F(ReserveListScreenshotTest, ReservationListWithAHeldSelection)
{
    CToDoList list;
    const char* rooms[] = {"ROOM01", "ROOM02", "ROOM03"};
    // The three rows differ on purpose: hold states 0, 1 and 2 appear side by side, and only the
    // first has a text file, so selecting it shows the text button enabled.
    for (int i = 0; i < 3; ++i) {
        auto* item = new CToDoItem;
        item->m_strArea = "FQUILVEX";
        item->m_strSubArea = rooms[i];
        item->m_nOpCode = i == 0 ? 0x390 : 0x3c0;
        item->m_strParam[0] = Utf8ToCp932("テスト").c_str();
        item->m_strParam[4] = i == 0 ? "UPLOAD\\A.STX" : "";
        item->m_nHoldState = i;
        list.AddTail(item);
    }
    CScreenShot shot;
    CDialogResponder dialogs;
    // LB_SETSEL changes the selection without notifying the parent, so LBN_SELCHANGE is sent by
    // hand. Without it the picture would show the buttons as they were before the selection.
    GrabThenClick(dialogs, CReserveListDlg::IDD, shot, IDCANCEL, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 237, LB_SETSEL, TRUE, 0);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(237, LBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, 237)));
    });
    CReserveListDlg dialog;
    dialog.m_pList = &list;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The list is local to this test, with no fixture to clear it, so the items created above are
    // removed here.
    list.DeleteAll();
    SaveShot(shot, "quilvex-reserve-list.png");
}

TEST_F(ReserveListScreenshotTest, WalkTimeResetWithoutASelection)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CResetWalkTimeDlg::IDD, shot, IDOK);
    CResetWalkTimeDlg dialog;
    // Set before DoModal so that the dialog opens in this state. OK is pressed without touching a
    // choice, which makes kFuture the preset one here.
    dialog.SetHasSelection(FALSE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nChoice, CResetWalkTimeDlg::kFuture);
    SaveShot(shot, "quilvex-reset-walk-time.png");
}

} // namespace
