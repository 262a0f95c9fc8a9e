// The walk-time reset choice: the selected-entries radio only with a selection, the answer by radio.
#include "autopilot/ResetWalkTimeDlg.h"

#include "app/QuilvexApp.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include <gtest/gtest.h>

namespace {

// Shows the reset choice once for each row of a table, telling it beforehand whether entries are
// selected. The responder's lambda runs inside DoModal, where it reads the radios as they stand at
// the opening and then clicks. What it saw is carried out in locals and compared after the dialog
// has closed.
TEST(ResetWalkTimeDlgTest, ChoiceByRadio)
{
    CQuilvexApp app;
    CDialogResponder dialogs;
    struct Case {
        BOOL hasSelection;
        int pick; // the radio the user clicks, 0 for none
        int button;
        BOOL selectedEnabled;
        int checkedAtStart;
        int result, choice;
    } cases[] = {
        {FALSE, 0, IDOK, FALSE, 569, IDOK, CResetWalkTimeDlg::kFuture},
        {TRUE, 0, IDOK, TRUE, 1073, IDOK, CResetWalkTimeDlg::kSelected},
        {TRUE, 570, IDOK, TRUE, 1073, IDOK, CResetWalkTimeDlg::kAll},
        {FALSE, 570, IDOK, FALSE, 569, IDOK, CResetWalkTimeDlg::kAll},
        {TRUE, 569, IDOK, TRUE, 1073, IDOK, CResetWalkTimeDlg::kFuture},
        {TRUE, 570, IDCANCEL, TRUE, 1073, IDCANCEL, CResetWalkTimeDlg::kSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hasSelection << " " << c.pick);
        // Neither TRUE nor FALSE, so a row whose lambda did not run fails the comparison.
        BOOL selectedEnabled = -1;
        int checked = 0, checkedCount = 0;
        dialogs.OnHelpId(CResetWalkTimeDlg::IDD, [&](HWND dialog) {
            selectedEnabled = IsWindowEnabled(GetDlgItem(dialog, 1073));
            for (int id : {1073, 569, 570})
                if (IsDlgButtonChecked(dialog, id)) {
                    checked = id;
                    ++checkedCount;
                }
            // With 0 the opening radio stands, and the row checks the default: kSelected with a
            // selection, kFuture without.
            if (c.pick)
                Click(dialog, c.pick);
            Click(dialog, c.button);
        });
        CResetWalkTimeDlg dialog;
        dialog.SetHasSelection(c.hasSelection);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(selectedEnabled, c.selectedEnabled);
        EXPECT_EQ(checked, c.checkedAtStart);
        EXPECT_EQ(checkedCount, 1);
        // Cancel drops the click: in the last row 570 was picked, yet the choice is still
        // kSelected.
        EXPECT_EQ(dialog.m_nChoice, c.choice);
    }
}

} // namespace
