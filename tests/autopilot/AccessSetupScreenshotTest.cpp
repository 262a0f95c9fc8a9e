// The access set-up dialogs on screen, grabbed to PNGs for the eye: the restriction patterns with
// both grids, the walk options and the walk list. This file is UTF-8; the dialogs' texts are CP932.
#include "app/APGroupDlg.h"
#include "app/APSimpleDlg.h"
#include "app/AccessDlg.h"
#include "app/AccessMethodDlg.h"
#include "app/AccessPointDlg.h"
#include "app/TimerDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ErrorLogDlg.h"
#include "autopilot/RestrictionDialog.h"
#include "autopilot/ScriptCryptDlg.h"
#include "autopilot/WalkListDlg.h"
#include "autopilot/WalkOptionsDlg.h"
#include "autopilot/WalkList.h"
#include "store/BillList.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "platform/base/CodePage.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/DialogScreenshotFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using AccessSetupScreenshotTest = CDialogScreenshotFixture;

// Puts the application's lists in place, lets a real modal dialog open on them and saves what it
// shows. The tests share one order: data first, then GrabThenClick with the dialog's id and a
// button, then DoModal, then SaveShot. The grab is arranged beforehand because DoModal does not
// return until the dialog has closed. The checks cover the modal result; how the dialog looks is
// left to whoever opens the PNG.
TEST_F(AccessSetupScreenshotTest, APatternOfBothGridsWithItsInterval)
{
    CQuilvexApp* app = GetQuilvexApp();
    ASSERT_NE(app, nullptr);
    app->m_pRestrictionList = std::make_unique<CRestrictionList>();
    // Nothing here deletes the pattern, so the test counts on the list to own it once it is added.
    auto* pattern = new CRestrictionData;
    pattern->m_strName = Utf8ToCp932("夜間と週末").c_str();
    pattern->m_nMethod = kRestrictEither;
    pattern->m_nIntervalHours = 12;
    // One byte per hour of the week, a day's 24 hours together: day 5, hour 0 is cell 120. Days 0
    // to 4 get hours 0 to 6 and 22 to 23, nine cells each; days 5 and 6 are set throughout, which
    // makes 93 cells in all.
    BYTE week[CWeekRestrictionData::kGridCells] = {};
    for (int day = 0; day < 7; ++day)
        for (int hour = 0; hour < 24; ++hour)
            week[day * 24 + hour] = day >= 5 || hour < 7 || hour >= 22;
    pattern->m_week.SetFromGrid(week, TRUE);
    // Sets bits 0, 14 and 30, so the second grid shows marks at both ends and in between.
    pattern->m_date.m_dwMask = 0x40000001u | (1u << 14);
    app->m_pRestrictionList->AddTail(pattern);

    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CRestrictionDialog::IDD, shot, IDCANCEL);
    CRestrictionDialog dialog;
    // The dialog is told which pattern to show by name, so this has to equal the name of the entry
    // in the list.
    dialog.m_strPatternName = pattern->m_strName;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Ends the life of the list, so the pattern pointer must not be used below this line.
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
    // The walk entry carries the same id as TavixID and the optimized list, so the three settings
    // speak of one user.
    CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom("BILL", "QVX00001");
    entry->m_wWalkMode = 2;
    entry->m_nInterval = 24;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CWalkOptionsDlg::IDD, shot, IDCANCEL);
    CWalkOptionsDlg dialog;
    // Set between construction and DoModal, so that the values are there when the window is
    // created.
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
    // The remainders mix the rows: modes run 1, 2, 1, 2, 1, 2, intervals 0 to 60 in steps of 12,
    // and hold states 0, 1, 2, 3, 0, 1. Only i == 2, ROOM03, names the restriction pattern.
    for (int i = 0; i < 6; ++i) {
        CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom("FQUILVEX", rooms[i]);
        entry->m_wWalkMode = WORD(i % 2 + 1);
        entry->m_nInterval = i * 12;
        entry->m_nHoldState = i % 4;
        if (i == 2)
            entry->m_strRestriction = night->m_strName;
        // A fixed time with one-digit month, day, hour, minute and second shows how the list pads
        // them, and keeps this column the same from run to run.
        entry->m_LastWalkTime = CTime(2024, 3, 5, 7, 8, 9);
    }
    m_app.m_pWalkList->FindOrAddRoom("MAIL", "")->m_wWalkMode = 2;
    CScreenShot shot;
    CDialogResponder dialogs;
    // LB_SETSEL counts rows from 0, so 3 is the fourth row, added to the one SetInitialSelection
    // asks for. A list box sends no LBN_SELCHANGE for a selection made by message, so the callback
    // sends it by hand; otherwise the dialog would not hear of the second row.
    GrabThenClick(dialogs, CWalkListDlg::IDD, shot, IDCANCEL, [&](HWND hwnd) {
        ::SendDlgItemMessage(hwnd, IDC_WALKLIST_LIST, LB_SETSEL, TRUE, 3);
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_WALKLIST_LIST, LBN_SELCHANGE),
                      LPARAM(::GetDlgItem(hwnd, IDC_WALKLIST_LIST)));
    });
    CWalkListDlg dialog;
    // Must come before DoModal, and names a room the loop above has added.
    dialog.SetInitialSelection("FQUILVEX", "ROOM02");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-walk-list.png");
}

TEST_F(AccessSetupScreenshotTest, ErrorLogWithALongLogOpenAtItsEnd)
{
    // Declared before the dialog, so the folder is still there for as long as the dialog may read
    // from it.
    CTestFolder folder;
    m_app.m_strDataFolder = folder.Root().c_str();
    std::string log;
    // The size is counted in CP932 bytes, and the loop stops with the first line that reaches
    // 40000. Seconds run from 10 to 59 and start over at i = 50, so they stay two digits wide; the
    // number after # keeps rising and tells in the picture how far down the log is shown.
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
    // The dialog gets only the address of this list, so the list has to outlive it.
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
    // Names the second group, so the picture can tell a choice made by name from a plain default
    // to the first entry.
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
    // The bill is filed under the id that TavixID holds, which ties the charges to the current
    // user.
    CBillData* bill = m_app.m_pBillList->FindOrAdd("QVX00001", TRUE);
    bill->m_nValid = 1;
    // The current time keeps the bill in this month whenever the test runs; a fixed date would
    // soon belong to a past one.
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

// The method list and the set of the set-up screenshots: the built-in methods, a user's telnet
// method with dial-up, two groups (one with a wait) and three points of JAPAN.PHN.
void FillAccessSetup(CQuilvexApp& app)
{
    app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
    app.m_pAccessMethods->AddDefaultMethods();
    auto* telnet = new CAccessMethod;
    telnet->m_strName = "*LAN";
    telnet->m_nType = kMethodTelnet;
    telnet->m_strTelnetHost = "127.0.0.1";
    telnet->m_strTelnetPort = "2323";
    telnet->m_strDialUpLogin = "someone";
    telnet->m_strDialUpPassword = "not shown";
    app.m_pAccessMethods->AddSorted(telnet);
    // Has to follow AddDefaultMethods, as the result of Find is used unchecked. Changing the type
    // gives the list a COM port method, the third kind that AccessMethodsOfThreeKinds shows.
    app.m_pAccessMethods->Find("ZOND3 INS-C")->m_nType = kMethodComPort;
    app.m_pAccessPoints = std::make_unique<CAPSet>();
    CAPSet& set = *app.m_pAccessPoints;
    // The method column refers to entries of the method list by name, so its spelling must match
    // theirs once converted to CP932.
    const struct {
        const char* id;
        const char* name;
        const char* area;
        const char* number;
        const char* network;
        const char* method;
    } points[] = {
        {"!*1", "自宅LAN", "", "", "telnet", "*LAN"},
        {"!*2", "東京(ZOND7)", "03", "55551234", "ZOND7", "電話/高速(ZOND4～7)"},
        {"TOKYO4", "東京", "03", "12345678", "ZOND4", "電話/高速(ZOND4～7)"},
        {"OSAKA4", "大阪", "06", "23456789", "ZOND4", "電話/高速(ZOND4～7)"},
        {"NAGOYA7", "名古屋", "052", "3456789", "ZOND7", "ZOND7 PIAFS"},
    };
    for (const auto& p : points) {
        auto* point = new CAPData;
        point->m_strId = p.id;
        point->m_strName = Utf8ToCp932(p.name).c_str();
        point->m_strAreaCode = p.area;
        point->m_strNumber = p.number;
        point->m_strNetwork = p.network;
        point->m_strMethod = Utf8ToCp932(p.method).c_str();
        (CAPSet::IsUserId(p.id) ? set.m_userPoints : set.m_listPoints).Add(point);
        // Read after Add, so the size already counts the point itself: TOKYO4 gets 1, OSAKA4 2 and
        // NAGOYA7 3, while user points get -1.
        point->m_nFileOrder = CAPSet::IsUserId(p.id) ? -1 : LONG(set.m_listPoints.GetSize());
    }
    auto* home = new CAPGroup;
    home->m_strName = Utf8ToCp932("自宅").c_str();
    // Besides three points from the table, the group holds a wait, !W30, and GONE9, an id no point
    // has, so the dialog must also cope with a member it cannot look up.
    for (const char* id : {"!*1", "!W30", "!*2", "TOKYO4", "GONE9"})
        home->Add(id);
    set.m_groups.AddTail(home);
    auto* away = new CAPGroup;
    // Windows takes a single ampersand in many control texts as a mnemonic mark, so this name
    // shows whether the dialog draws it as written.
    away->m_strName = Utf8ToCp932("出張先 & 実家").c_str();
    away->Add("OSAKA4");
    set.m_groups.AddTail(away);
}

TEST_F(AccessSetupScreenshotTest, AccessMethodsOfThreeKinds)
{
    FillAccessSetup(m_app);
    const struct {
        const char* method;
        const char* file;
    } cases[] = {
        {"電話/高速(ZOND4～7)", "quilvex-access-method-tapi.png"},
        {"ZOND3 INS-C", "quilvex-access-method-com.png"},
        {"*LAN", "quilvex-access-method-telnet.png"},
    };
    for (const auto& c : cases) {
        // Shot and responder are made anew in each round, so a picture cannot carry over from the
        // method before.
        CScreenShot shot;
        CDialogResponder dialogs;
        GrabThenClick(dialogs, CAccessMethodDlg::IDD, shot, IDCANCEL);
        CAccessMethodDlg dialog(&m_app.m_pAccessMethods, Utf8ToCp932(c.method).c_str(), m_app.m_pAccessPoints.get());
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        SaveShot(shot, c.file);
    }
}

TEST_F(AccessSetupScreenshotTest, AnAccessPointWithItsNumber)
{
    FillAccessSetup(m_app);
    // The id is one that IsUserId accepts, so FillAccessSetup has put the point among the user
    // points and not the list points.
    CAPData* point = m_app.m_pAccessPoints->m_userPoints.Find("!*2");
    point->m_bUseLocation = FALSE;
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CAccessPointDlg::IDD, shot, IDCANCEL);
    CAccessPointDlg dialog(m_app.m_pAccessPoints.get(), &m_app.m_pAccessMethods, point, FALSE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-access-point.png");
}

TEST_F(AccessSetupScreenshotTest, TwoGroupsAWaitAndTheJapanPhnTab)
{
    FillAccessSetup(m_app);
    CScreenShot shot;
    CDialogResponder dialogs;
    // Ctrl+Tab goes to the window with the focus, hence SetFocus first. PumpPending then lets the
    // messages this leaves behind be handled, so the tab has changed when the callback returns.
    GrabThenClick(dialogs, CAPGroupDlg::IDD, shot, IDCANCEL, [](HWND hwnd) {
        SetFocus(GetDlgItem(hwnd, IDC_APG_POINTS));
        PressKey(VK_TAB, kControl);
        PumpPending();
    });
    CAPGroupDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-ap-groups.png");
}

TEST_F(AccessSetupScreenshotTest, TheSimpleSetUpOfOneAccessPoint)
{
    FillAccessSetup(m_app);
    CScreenShot shot;
    CDialogResponder dialogs;
    // The area code and number are those of the point !*2, typed into the controls once the window
    // exists.
    GrabThenClick(dialogs, CAPSimpleDlg::IDD, shot, IDCANCEL, [](HWND hwnd) {
        SetDlgItemText(hwnd, IDC_APS_AREA, "03");
        SetDlgItemText(hwnd, IDC_APS_NUMBER, "55551234");
        SetDlgItemText(hwnd, IDC_APS_WAIT, "30");
    });
    // Both owners are passed by address, so the dialog can reach the unique_ptr objects themselves
    // and not just what they hold.
    CAPSimpleDlg dialog(&m_app.m_pAccessPoints, &m_app.m_pAccessMethods);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SaveShot(shot, "quilvex-ap-simple.png");
}

TEST_F(AccessSetupScreenshotTest, TheScriptCipherWithAStoredKey)
{
    m_app.ScriptKey = "stored key";
    CScreenShot shot;
    CDialogResponder dialogs;
    GrabThenClick(dialogs, CScriptCryptDlg::IDD, shot, IDCANCEL);
    CScriptCryptDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Emptied as soon as the dialog has closed, so the key does not stay in the application
    // object.
    m_app.ScriptKey.Empty();
    SaveShot(shot, "quilvex-script-cipher.png");
}

} // namespace
