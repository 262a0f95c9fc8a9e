// The reservation confirmation: the preset state is checked, Esc cannot end it, OK gives the choice.
#include "autopilot/ReservationDlg.h"

#include "app/QuilvexApp.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include <gtest/gtest.h>

namespace {

TEST(ToDoReserveConfirmDlgTest, EndsOnlyWithAChoice)
{
    CQuilvexApp app;
    CDialogResponder dialogs;
    struct Case {
        int preset;
        int checked; // the radio shown checked
        int pick;    // the radio the user checks, 0 for none
        int result;
    } cases[] = {{2, 544, 0, 2}, {0, 545, 543, 1}, {3, 566, 545, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        int checked = 0;
        bool openAfterEsc = false;
        dialogs.OnHelpId(CReserveConfirmDlg::IDD, [&](HWND dialog) {
            for (int id : {545, 543, 544, 566})
                if (IsDlgButtonChecked(dialog, id))
                    checked = id;
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            openAfterEsc = IsWindow(dialog) && IsWindowVisible(dialog);
            if (c.pick)
                CheckRadioButton(dialog, 543, 566, c.pick);
            Click(dialog, IDOK);
        });
        CReserveConfirmDlg dialog;
        dialog.m_nChoice = c.preset;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(checked, c.checked);
        EXPECT_TRUE(openAfterEsc);
        EXPECT_EQ(dialog.m_nChoice, c.result);
    }
}

} // namespace
