// The reservation list and the walk-time reset on screen, grabbed to PNGs for the eye. This file is
// UTF-8; the dialogs' texts are CP932.
#include "app/QuilvexApp.h"
#include "autopilot/ReserveListDlg.h"
#include "autopilot/ResetWalkTimeDlg.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CodePage.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScreenshotFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class ReserveListScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_screen.PumpSettled();
        DiscardPendingMessages();
    }

    void Save(const CScreenShot& shot, const char* name)
    {
        const std::string path = ScreenshotPath(name);
        ASSERT_FALSE(shot.IsNull());
        ASSERT_TRUE(shot.Save(path));
        std::printf("screenshot: %s\n", path.c_str());
        EXPECT_TRUE(shot.PaintedSomething(shot.Bounds()));
    }

    CScreenHarness m_screen;
    CQuilvexApp m_app;
};

TEST_F(ReserveListScreenshotTest, ReservationListWithAHeldSelection)
{
    CToDoList list;
    const char* rooms[] = {"ROOM01", "ROOM02", "ROOM03"};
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
    dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 237, LB_SETSEL, TRUE, 0);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(237, LBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, 237)));
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        Click(hwnd, IDCANCEL);
    });
    CReserveListDlg dialog;
    dialog.m_pList = &list;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    list.DeleteAll();
    Save(shot, "quilvex-reserve-list.png");
}

TEST_F(ReserveListScreenshotTest, WalkTimeResetWithoutASelection)
{
    CScreenShot shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CResetWalkTimeDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        Click(hwnd, IDOK);
    });
    CResetWalkTimeDlg dialog;
    dialog.SetHasSelection(FALSE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nChoice, CResetWalkTimeDlg::kFuture);
    Save(shot, "quilvex-reset-walk-time.png");
}

} // namespace
