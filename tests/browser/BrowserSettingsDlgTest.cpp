// Dialog 225 and dialog 309: the settings as the dialogs show them and store them back, the two
// scroll boxes that depend on each other, the input-method setting that applies on OK, the way to
// the one-key dialog, and Cancel.
#include "browser/BrowserSettingsDlg.h"

#include "browser/ConfirmOptionsDlg.h"
#include "browser/OneKeyData.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"

namespace {

// Drives two settings dialogs through their real controls: a test registers a handler for a
// dialog's resource id, then opens the dialog modally. The handler clicks controls and closes the
// dialog while the modal call is still running, so expectations on stored values come after that
// call. Settings start and end in m_app, which the base fixture supplies and which lives through a
// whole test, so loops over cases set the fields they depend on before each opening.
bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// IsWindowEnabled promises only some nonzero value for an enabled window, so the result is
// compared with FALSE and not with TRUE.
bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// A click toggles a check box, so it is sent only when the state differs from the wanted one.
// Going through a click also runs the dialog's own click handling, which CheckDlgButton would
// bypass.
void SetCheck(HWND dialog, int id, bool checked)
{
    if (Checked(dialog, id) != checked)
        ClickNow(dialog, id);
}

class BrowserSettingsDlgTest : public AppDialogTest {
protected:
    CDialogResponder m_dialogs;
};

TEST_F(BrowserSettingsDlgTest, SettingsShowAsTheirControlsAndGoBackOnOK)
{
    // Values before the dialog opens, then what it must show and store. Switch 1 shows radio 791,
    // 0 shows 792 and -1 shows 793; an unknown 5 also shows 793 and is stored as -1, so pressing
    // OK without a change can still alter the setting.
    struct Case {
        const char* name;
        int libOrder, mailName, viewModeSwitch;
        int shownRadio;   // of 791..793
        int storedSwitch; // after OK
        int storedMailName;
    } cases[] = {
        {"new-articles mode", 0, 1, 1, 791, 1, 1},
        {"unread mode, reverse order", 1, 0, 0, 792, 0, 0},
        {"no switch", 0, 1, -1, 793, -1, 1},
        {"an unknown switch is shown and stored as none", 0, 1, 5, 793, -1, 1},
        {"only bit 0 of MailName counts", 0, 2, 1, 791, 1, 0},
        {"MailName 3 is stored as 1", 0, 3, 1, 791, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.LibOrder = c.libOrder;
        m_app.MailName = c.mailName;
        m_app.ViewModeSwitch = c.viewModeSwitch;
        m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [&](HWND dialog) {
            EXPECT_TRUE(Checked(dialog, c.shownRadio));
            EXPECT_TRUE(Checked(dialog, c.libOrder ? 622 : 623));
            // The box has two states and follows bit 0 only: MailName 2 has the bit clear, shows
            // unchecked and is stored as 0, while 3 has it set, shows checked and is stored as 1.
            EXPECT_EQ(Checked(dialog, 1234), (c.mailName & 1) != 0);
            ClickNow(dialog, IDOK);
        });
        EXPECT_EQ(CBrowserSettingsDlg::EditSettings(m_app), IDOK);
        EXPECT_EQ(m_app.ViewModeSwitch, c.storedSwitch);
        EXPECT_EQ(m_app.MailName, c.storedMailName);
        EXPECT_EQ(m_app.LibOrder, c.libOrder);
    }
}

TEST_F(BrowserSettingsDlgTest, EveryControlStoresItsSetting)
{
    struct Case {
        int control;
        // A pointer to member lets one loop body preset and read back whichever int setting the
        // case names.
        int CQuilvexApp::*setting;
        int stored; // after the control was clicked once from the value 0/1 given below
        int before;
    } cases[] = {
        {622, &CQuilvexApp::LibOrder, 1, 0},           {623, &CQuilvexApp::LibOrder, 0, 1},
        {792, &CQuilvexApp::ViewModeSwitch, 0, 1},     {793, &CQuilvexApp::ViewModeSwitch, -1, 0},
        {791, &CQuilvexApp::ViewModeSwitch, 1, -1},    {1234, &CQuilvexApp::MailName, 0, 1},
        {774, &CQuilvexApp::TitleHScroll, 0, 1},       {775, &CQuilvexApp::TitleAutoHScroll, 0, 1},
        {1097, &CQuilvexApp::PreserveCheckMark, 0, 1}, {1096, &CQuilvexApp::IMEControl, 1, 0},
        {1352, &CQuilvexApp::HideEncodedText, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Box 775 is disabled while the scroll bar setting is off, and a click on it would then do
        // nothing. This line comes before the preset below so that a case about TitleHScroll
        // itself still gets its own starting value.
        m_app.TitleHScroll = 1;
        m_app.*c.setting = c.before;
        m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [&](HWND dialog) {
            // On a check box the click flips the preset, so 1096 goes from 0 to 1; on a radio
            // button it picks that choice, so 793 turns a switch of 0 into -1.
            ClickNow(dialog, c.control);
            ClickNow(dialog, IDOK);
        });
        CBrowserSettingsDlg::EditSettings(m_app);
        EXPECT_EQ(m_app.*c.setting, c.stored);
    }
}

TEST_F(BrowserSettingsDlgTest, AutomaticScrollingFollowsTheScrollBar)
{
    // The start is a contradictory pair, automatic scrolling on without a scroll bar; the
    // dependent box must open disabled all the same.
    m_app.TitleHScroll = 0;
    m_app.TitleAutoHScroll = 1;
    m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, 775));
        SetCheck(dialog, 774, true);
        EXPECT_TRUE(Enabled(dialog, 775));
        SetCheck(dialog, 775, true);
        // Unchecking the bar both clears and disables the dependent box, so the check made one
        // step earlier is lost for good.
        SetCheck(dialog, 774, false);
        EXPECT_FALSE(Checked(dialog, 775));
        EXPECT_FALSE(Enabled(dialog, 775));
        SetCheck(dialog, 774, true);
        EXPECT_TRUE(Enabled(dialog, 775));
        EXPECT_FALSE(Checked(dialog, 775)) << "checking the bar again leaves the box as it was";
        ClickNow(dialog, IDOK);
    });
    CBrowserSettingsDlg::EditSettings(m_app);
    EXPECT_EQ(m_app.TitleHScroll, 1);
    // The 1 set at the start has become 0, because the cleared box is what OK stores.
    EXPECT_EQ(m_app.TitleAutoHScroll, 0);
}

TEST_F(BrowserSettingsDlgTest, OKPutsTheInputMethodSettingInPlaceAndCancelNothing)
{
    m_app.IMEControl = 1;
    m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 1096);
        ClickNow(dialog, IDOK);
    });
    // The dialog is run directly here and not through EditSettings, so the change of
    // m_app.IMEControl from 1 to 0 must come from the dialog's own OK handling. The member is
    // preset to TRUE so that the single click unchecks the box.
    CBrowserSettingsDlg dialog;
    dialog.m_bIMEControl = TRUE;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_app.IMEControl, 0);

    // A snapshot of six settings to compare after Cancel; IMEControl is checked separately at the
    // end.
    const int before[] = {m_app.LibOrder,          m_app.MailName,       m_app.TitleHScroll,
                          m_app.PreserveCheckMark, m_app.ViewModeSwitch, m_app.HideEncodedText};
    m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [](HWND dialog) {
        // The clicks reach all six settings of the snapshot and the input-method box. IMEControl
        // is 0 at this point, so a box that took effect on the click instead of on OK would leave
        // 1 behind.
        for (int id : {622, 1234, 774, 1097, 793, 1352, 1096})
            ClickNow(dialog, id);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CBrowserSettingsDlg::EditSettings(m_app), IDCANCEL);
    const int after[] = {m_app.LibOrder,          m_app.MailName,       m_app.TitleHScroll,
                         m_app.PreserveCheckMark, m_app.ViewModeSwitch, m_app.HideEncodedText};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    EXPECT_EQ(m_app.IMEControl, 0);
}

TEST_F(BrowserSettingsDlgTest, TheOneKeyButtonOpensTheAssignment)
{
    m_app.m_pOneKeyData = std::make_unique<COneKeyData>();
    // The second dialog opens from within the first one's handler, so both rules must be
    // registered before EditSettings starts.
    m_dialogs.OnHelpId(IDD_ONEKEYBROWSE, [](HWND oneKey) { ClickNow(oneKey, IDCANCEL); });
    m_dialogs.OnHelpId(CBrowserSettingsDlg::IDD, [](HWND dialog) {
        ClickNow(dialog, 810);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(CBrowserSettingsDlg::EditSettings(m_app), IDCANCEL);
    // Without this check a button that opens nothing would pass, as the outer dialog is cancelled
    // either way.
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(BrowserSettingsDlgTest, ConfirmationsAreStoredOnlyOnOK)
{
    struct Case {
        int control;
        BOOL CQuilvexApp::*setting;
    } cases[] = {{1019, &CQuilvexApp::ConfirmBeforeDelete},
                 {1017, &CQuilvexApp::ReservationMessage},
                 {1018, &CQuilvexApp::NoArticleMessage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        m_app.ConfirmBeforeDelete = m_app.ReservationMessage = m_app.NoArticleMessage = TRUE;
        // Cancel has to come first: the second opening again expects all three boxes checked,
        // which holds only if Cancel stored nothing. In the other order the cancel round would
        // start from a setting already cleared.
        for (int button : {IDCANCEL, IDOK}) {
            m_dialogs.OnHelpId(CConfirmOptionsDlg::IDD, [&](HWND dialog) {
                for (int id : {1017, 1018, 1019})
                    EXPECT_TRUE(Checked(dialog, id)) << id;
                ClickNow(dialog, c.control);
                ClickNow(dialog, button);
            });
            EXPECT_EQ(CConfirmOptionsDlg::EditSettings(m_app), button);
            // After Cancel the setting is still TRUE and the comparison gives true; after OK the
            // click has made it FALSE and the comparison gives false.
            EXPECT_EQ(m_app.*c.setting, button == IDCANCEL) << button;
        }
        // The two settings whose boxes were not clicked must still be TRUE after the OK round,
        // which catches a control wired to the wrong field.
        for (const Case& other : cases) {
            if (other.control != c.control) {
                EXPECT_TRUE(m_app.*other.setting) << other.control;
            }
        }
    }
}

} // namespace
