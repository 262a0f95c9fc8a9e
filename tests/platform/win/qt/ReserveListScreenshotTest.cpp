// The reservation list and the walk-time reset on screen, grabbed to PNGs for the eye. This file is
// UTF-8; the dialogs' texts are CP932.
#include "app/QuilvexApp.h"
#include "autopilot/ReserveListDlg.h"
#include "autopilot/ResetWalkTimeDlg.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CodePage.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/platform/win/qt/QtTestSupport.h"

#include <QDir>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Opens two modal dialogs on the Qt backend and answers them from a script. Each test registers a
// callback under the dialog's help id before DoModal; the callback pumps until the dialog is
// painted, grabs it into a local image and clicks the button that ends DoModal. Save then writes
// the image to the temp directory and fails if it is one flat colour.
class ReserveListScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetWindowBackend(&m_backend); }
    void TearDown() override
    {
        PumpSettled();
        // Whatever is still queued is dropped, so that it cannot reach the next test's windows.
        DiscardPendingMessages();
        SetWindowBackend(m_previous);
    }

    void Save(const QImage& shot, const char* name)
    {
        const QString path = QDir::temp().filePath(name);
        // The image stays null if the dialog's callback never ran, so this comes before saving and
        // reading pixels.
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(path));
        std::printf("screenshot: %s\n", path.toUtf8().constData());
        EXPECT_TRUE(PaintedSomething(shot, QRect(0, 0, shot.width(), shot.height())));
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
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
        // The rows take hold states 0, 1 and 2, so one shot shows all three.
        item->m_nHoldState = i;
        list.AddTail(item);
    }
    QImage shot;
    CDialogResponder dialogs;
    // LB_SETSEL does not notify the parent, so the callback sends LBN_SELCHANGE itself, as a click
    // would.
    dialogs.OnHelpId(CReserveListDlg::IDD, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, 237, LB_SETSEL, TRUE, 0);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(237, LBN_SELCHANGE), LPARAM(::GetDlgItem(hwnd, 237)));
        PumpSettled();
        shot = m_backend.Grab(hwnd);
        Click(hwnd, IDCANCEL);
    });
    CReserveListDlg dialog;
    dialog.m_pList = &list;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The dialog works on this list through m_pList, so the items have to last until DoModal has
    // returned.
    list.DeleteAll();
    Save(shot, "quilvex-reserve-list.png");
}

TEST_F(ReserveListScreenshotTest, WalkTimeResetWithoutASelection)
{
    QImage shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CResetWalkTimeDlg::IDD, [&](HWND hwnd) {
        PumpSettled();
        shot = m_backend.Grab(hwnd);
        Click(hwnd, IDOK);
    });
    CResetWalkTimeDlg dialog;
    dialog.SetHasSelection(FALSE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The callback only presses OK, so this is the choice the dialog makes by itself without a
    // selection.
    EXPECT_EQ(dialog.m_nChoice, CResetWalkTimeDlg::kFuture);
    Save(shot, "quilvex-reset-walk-time.png");
}

} // namespace
