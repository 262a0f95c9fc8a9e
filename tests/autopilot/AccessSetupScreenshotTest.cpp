// The access-restriction dialog on screen with both grids, grabbed to a PNG for the eye. This file
// is UTF-8; the dialog's texts are CP932.
#include "autopilot/RestrictionDialog.h"
#include "autopilot/WalkOptionsDlg.h"
#include "autopilot/WalkList.h"
#include "store/BillList.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "platform/base/CodePage.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using RestrictionDialogScreenshotTest = CDialogScreenshotFixture;

TEST_F(RestrictionDialogScreenshotTest, APatternOfBothGridsWithItsInterval)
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
    dialogs.OnHelpId(CRestrictionDialog::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        Click(hwnd, IDCANCEL);
    });
    CRestrictionDialog dialog;
    dialog.m_strPatternName = pattern->m_strName;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    app->m_pRestrictionList.reset();
    SaveShot(shot, "quilvex-restriction.png");
}

TEST_F(RestrictionDialogScreenshotTest, WalkOptionsWithTwoIdsAndABillWalk)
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
    dialogs.OnHelpId(CWalkOptionsDlg::IDD, [&](HWND hwnd) {
        m_screen.PumpSettled();
        shot = m_screen.Grab(hwnd);
        Click(hwnd, IDCANCEL);
    });
    CWalkOptionsDlg dialog;
    dialog.m_nDateShift = 3;
    dialog.m_bBoard = TRUE;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SaveShot(shot, "quilvex-walk-options.png");
}

} // namespace
