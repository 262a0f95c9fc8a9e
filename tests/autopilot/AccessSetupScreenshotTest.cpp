// The access set-up dialogs on screen, grabbed to PNGs for the eye: the restriction patterns with
// both grids, the walk options and the walk list. This file is UTF-8; the dialogs' texts are CP932.
#include "app/AccessDlg.h"
#include "app/TimerDlg.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ErrorLogDlg.h"
#include "autopilot/RestrictionDialog.h"
#include "autopilot/WalkListDlg.h"
#include "autopilot/WalkOptionsDlg.h"
#include "autopilot/WalkList.h"
#include "store/BillList.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using AccessSetupScreenshotTest = CDialogScreenshotFixture;

TEST_F(AccessSetupScreenshotTest, APatternOfBothGridsWithItsInterval)
{
    CQuilvexApp* app = GetQuilvexApp();
    ASSERT_NE(app, nullptr);
    app->m_pRestrictionList = std::make_unique<CRestrictionList>();
    auto* pattern = new CRestrictionData;
    pattern->m_strName = Utf8ToCp932("夜間と週末").c_str();
    pattern->m_nMethod = kRestrictEither;
    pattern->m_nIntervalHours = 12;
    BYTE week[CWeekRestrictionData::kGridCells] = {};
    for (int day = 0; day < 7; ++day)
        for (int hour = 0; hour < 24; ++hour)
            week[day * 24 + hour] = day >= 5 || hour < 7 || hour >= 22;
    pattern->m_week.SetFromGrid(week, TRUE);
    pattern->m_date.m_dwMask = 0x40000001u | (1u << 14);
    app->m_pRestrictionList->AddTail(pattern);

    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CRestrictionDialog::IDD, shot, IDCANCEL);
    CRestrictionDialog dialog;
    dialog.m_strPatternName = pattern->m_strName;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    app->m_pRestrictionList.reset();
    SaveShot(shot, "quilvex-restriction.png");
}

TEST_F(AccessSetupScreenshotTest, WalkOptionsWithTwoIdsAndABillWalk)
{
    m_app.TavixID = "QVX00001";
    m_app.TavixID3 = "QVX00003";
    m_app.WalkOptimizedIDs.AddTail("QVX00001");
    m_app.m_pWalkList = std::make_unique<CWalkList>();
    m_app.m_pBillList = std::make_unique<CBillList>();
    m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
    CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom("BILL", "QVX00001");
    entry->m_wWalkMode = 2;
    entry->m_nInterval = 24;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CWalkOptionsDlg::IDD, shot, IDCANCEL);
    CWalkOptionsDlg dialog;
    dialog.m_nDateShift = 3;
    dialog.m_bBoard = TRUE;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SaveShot(shot, "quilvex-walk-options.png");
}

TEST_F(AccessSetupScreenshotTest, WalkListWithTwoRowsSelected)
{
    m_app.m_pWalkList = std::make_unique<CWalkList>();
    m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
    auto* night = new CRestrictionData;
    night->m_strName = Utf8ToCp932("夜間").c_str();
    m_app.m_pRestrictionList->AddTail(night);
    const char* rooms[] = {"ROOM01", "ROOM02", "ROOM03", "ANN", "L01", "BUL"};
    for (int i = 0; i < 6; ++i) {
        CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom("FQUILVEX", rooms[i]);
        entry->m_wWalkMode = WORD(i % 2 + 1);
        entry->m_nInterval = i * 12;
        entry->m_nHoldState = i % 4;
        if (i == 2)
            entry->m_strRestriction = night->m_strName;
        entry->m_LastWalkTime = CTime(2024, 3, 5, 7, 8, 9);
    }
    m_app.m_pWalkList->FindOrAddRoom("MAIL", "")->m_wWalkMode = 2;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CWalkListDlg::IDD, shot, IDCANCEL, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_SETSEL, TRUE, 3);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_WALKLIST_LIST, LBN_SELCHANGE),
                      LPARAM(::GetDlgItem(hwnd, IDC_WALKLIST_LIST)));
    });
    CWalkListDlg dialog;
    dialog.SetInitialSelection("FQUILVEX", "ROOM02");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-walk-list.png");
}

TEST_F(AccessSetupScreenshotTest, ErrorLogWithALongLogOpenAtItsEnd)
{
    CTestFolder folder;
    m_app.m_strDataFolder = folder.Root().c_str();
    std::string log;
    for (int i = 0; log.size() < 40000; ++i)
        log += Utf8ToCp932("2024/03/05 07:08:") + std::to_string(10 + i % 50) +
               Utf8ToCp932(" ログインできませんでした。パスワードが違います。 #") + std::to_string(i) + "\r\n";
    folder.Write("ERRORLOG.TXT", log);
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CErrorLogDlg::IDD, shot, IDCANCEL);
    CErrorLogDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-error-log.png");
}

TEST_F(AccessSetupScreenshotTest, TimerWithTwoTimesAndTwoIds)
{
    m_app.TavixID = "QVX00001";
    m_app.TavixID2 = "QVX00002";
    m_app.Enabled = TRUE;
    m_app.m_pAccessPoints = std::make_unique<CAPSet>();
    for (const char* name : {"東京", "大阪"}) {
        auto* group = new CAPGroup;
        group->m_strName = Utf8ToCp932(name).c_str();
        m_app.m_pAccessPoints->m_groups.AddTail(group);
    }
    CStringList ids;
    ids.AddTail("QVX00001");
    ids.AddTail("QVX00002");
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CTimerDlg::IDD, shot, IDCANCEL);
    CTimerDlg dialog;
    dialog.m_pIdList = &ids;
    dialog.m_strTimes = "7:30 19:00";
    dialog.m_bEveryDay = TRUE;
    dialog.m_bMail = TRUE;
    dialog.m_bWalk = TRUE;
    dialog.m_dFreeMinimum = 5;
    dialog.m_strGroupName = Utf8ToCp932("大阪").c_str();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-timer.png");
}

TEST_F(AccessSetupScreenshotTest, AccessWithThisMonthsCharges)
{
    m_app.TavixID = "QVX00001";
    m_app.Enabled = TRUE;
    m_app.TavixID2 = "QVX00002";
    m_app.m_pAccessPoints = std::make_unique<CAPSet>();
    auto* group = new CAPGroup;
    group->m_strName = Utf8ToCp932("東京").c_str();
    m_app.m_pAccessPoints->m_groups.AddTail(group);
    m_app.m_pBillList = std::make_unique<CBillList>();
    CBillData* bill = m_app.m_pBillList->FindOrAdd("QVX00001", TRUE);
    bill->m_nValid = 1;
    bill->m_DataTime = CTime::GetCurrentTime();
    bill->m_lCharge = 1234;
    bill->m_lCount = 12;
    bill->m_lMinutes = 345;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CAccessDlg::IDD, shot, IDCANCEL);
    CStringArray ids;
    CAccessDlg dialog;
    dialog.m_pUserIds = &ids;
    dialog.m_bWalk = dialog.m_bReservations = dialog.m_bMail = TRUE;
    dialog.m_dThreshold = 5;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-access.png");
}

} // namespace
