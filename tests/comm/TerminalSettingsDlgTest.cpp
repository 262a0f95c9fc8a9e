/*
 * Drives the terminal settings dialog and the text conversion dialog through their real controls.
 * DoModal blocks until the dialog closes, so each test registers a responder first; it runs while
 * the dialog is open, sets texts and clicks buttons, and the test then reads the result from the
 * dialog's members. Control ids are written as plain numbers and have to match the dialog
 * resources.
 */
#include "comm/TerminalSettingsDlg.h"
#include "app/QuilvexApp.h"
#include "comm/TextConvertDlg.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace {

class TerminalSettingsDlgTest : public ::testing::Test {
protected:
    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
};

void SetText(HWND dialog, int id, const char* text)
{
    ::SetWindowText(GetDlgItem(dialog, id), text);
}

} // namespace

TEST_F(TerminalSettingsDlgTest, ValuesOutsideTheirRangeKeepTheDialogOpen)
{
    struct Case {
        int control;
        const char* refused;
        const char* accepted;
    } cases[] = {
        {300, "29", "600"}, {406, "5001", "500"}, {1070, "299", "60000"},
        {1248, "11", "0"},  {1244, "2", "300"},   {1245, "21", "20"},
    };
    // Every case opens a fresh dialog and changes one control, so the other fields keep values
    // that pass and the refusal belongs to that control.
    for (const Case& c : cases) {
        CMessageBoxResponder boxes;
        boxes.OnHelpId(AFX_IDP_PARSE_INT_RANGE, IDOK);
        CDialogResponder responder;
        int refusals = 0;
        responder.OnHelpId(CTerminalSettingsDlg::IDD, [&](HWND dialog) {
            SetText(dialog, c.control, c.refused);
            Click(dialog, IDOK);
            PumpPending();
            // Counted between the two clicks on OK, so it covers the refused value alone. For
            // control 300, "29" must raise one box and leave the dialog open for "600".
            refusals = int(boxes.Shown().size());
            SetText(dialog, c.control, c.accepted);
            Click(dialog, IDOK);
        });
        CTerminalSettingsDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.control;
        EXPECT_EQ(refusals, 1) << c.control;
    }
}

TEST_F(TerminalSettingsDlgTest, OkHandsBackWhatThePersonChose)
{
    CDialogResponder responder;
    responder.OnHelpId(CTerminalSettingsDlg::IDD, [&](HWND dialog) {
        Click(dialog, 348);  // keep the raw log
        Click(dialog, 990);  // minimise the main window on connect
        Click(dialog, 1015); // the two-machine journal
        SetText(dialog, 300, "120");
        Click(dialog, IDOK);
    });
    CTerminalSettingsDlg dialog;
    // Preset to TRUE so that one click must end in FALSE; a dialog that ignored the preset would
    // hand back TRUE.
    dialog.m_bWhatsNew = TRUE;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_bKeepRawLog);
    EXPECT_EQ(dialog.m_nMinimizeOnConnect, 2);
    EXPECT_FALSE(dialog.m_bWhatsNew);
    EXPECT_EQ(dialog.m_nTimeOut, 120u);
}

TEST_F(TerminalSettingsDlgTest, TheConversionDialogShowsThePreselectedCodeAndReturnsTheChoice)
{
    struct Case {
        int preset;
        int click; // 0: take the preset
        int expected;
    } cases[] = {{2, 0, 2}, {0, 1366, 1}, {1, 1365, 0}};
    for (const Case& c : cases) {
        CDialogResponder responder;
        int checked = -1;
        responder.OnHelpId(CTextConvertDlg::IDD, [&](HWND dialog) {
            // The choices have consecutive ids from 1365 in the order of m_nMode: preset 2 is
            // button 1367, and a click on 1366 returns 1.
            checked = int(::IsDlgButtonChecked(dialog, 1365 + c.preset));
            if (c.click)
                Click(dialog, c.click);
            Click(dialog, IDOK);
        });
        CTextConvertDlg dialog;
        dialog.m_nMode = c.preset;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(checked, BST_CHECKED) << c.preset;
        EXPECT_EQ(dialog.m_nMode, c.expected);
    }
}
