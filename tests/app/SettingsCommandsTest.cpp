// The options menu's settings commands in a started program: each answered by the application and
// enabled as its rule says, not busy and busy, and each opening its dialog.
#include "platform/base/MessageBox.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

namespace {

// A menu item's update as the menu asks it; an item without a handler is disabled.
class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_nEnabled = bOn ? 1 : 0;
    }
    int m_nEnabled = -1;
};

// The program with a line up: the busy state is what the update rules read.
class CBusyTestApp : public CStartupTestApp {
public:
    BOOL IsBusy() override { return m_bBusy; }
    BOOL m_bBusy = FALSE;
};

class SettingsCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings([](CQuilvexApp&) {});
    }
    static BOOL EnabledOf(CStartupTestApp& app, UINT id)
    {
        CEnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(app.m_pMainWnd, TRUE);
        return ui.m_nEnabled == 1;
    }
};

struct SettingsCommand {
    UINT command;
    UINT dialog;        // the template the command opens
    bool enabledIfBusy; // disabled while a line is connected or an autopilot runs otherwise
};

const SettingsCommand kSettingsCommands[] = {
    {IDM_USER_INFO, 123, false},
    {IDM_ACCESS_POINTS_EASY, 362, false},
    {IDM_ACCESS_METHOD, 350, false},
    {IDM_ACCESS_POINTS, 351, false},
    {IDM_ENCRYPT_SCRIPT, 365, true},
    {IDM_TERMINAL_SETTINGS, 205, true},
    {IDM_WALK_OPTIONS, 169, true},
    {IDM_AUTO_DELETE, 340, true},
};

TEST_F(SettingsCommandsTest, EachCommandIsEnabledByItsRuleAndOpensItsDialog)
{
    for (const SettingsCommand& c : kSettingsCommands) {
        SCOPED_TRACE(c.command);
        CDialogResponder dialogs;
        dialogs.OnHelpId(c.dialog, [](HWND dialog) { Click(dialog, IDCANCEL); });
        m_app.reset();
        auto owned = std::make_unique<CBusyTestApp>();
        CBusyTestApp* busyApp = owned.get();
        m_app = std::move(owned);
        m_app->m_strCmdLine = CString(m_data.c_str());
        ASSERT_TRUE(StartAndExit([&c, busyApp](CStartupTestApp& app) {
            EXPECT_TRUE(EnabledOf(app, c.command));
            app.m_pMainWnd->SendMessage(WM_COMMAND, c.command);
            busyApp->m_bBusy = TRUE;
            EXPECT_EQ(bool(EnabledOf(app, c.command)), c.enabledIfBusy);
            busyApp->m_bBusy = FALSE;
        }));
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
}

// The terminal and walk settings go into their dialogs and come back only on OK.
TEST_F(SettingsCommandsTest, TerminalAndWalkSettingsComeBackOnOkOnly)
{
    struct Case {
        const char* name;
        UINT command;
        UINT dialog;
        int control; // an edit box bound to the setting
        int button;
        UINT expected;
    } cases[] = {
        {"terminal OK", IDM_TERMINAL_SETTINGS, 205, 300, IDOK, 120},
        {"terminal Cancel", IDM_TERMINAL_SETTINGS, 205, 300, IDCANCEL, 45},
        // The walk options have only "閉じる", which keeps the input like OK.
        {"walk closed", IDM_WALK_OPTIONS, 169, 454, IDCANCEL, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        CDialogResponder dialogs;
        dialogs.OnHelpId(c.dialog, [&](HWND dialog) {
            shown = std::string(WindowText(GetDlgItem(dialog, c.control)));
            SetDlgItemText(dialog, c.control, c.command == IDM_TERMINAL_SETTINGS ? "120" : "12");
            Click(dialog, c.button);
        });
        NewApp();
        UINT value = 0;
        ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
            app.TimeOut = 45;
            app.DaysLibGap = 3;
            app.m_pMainWnd->SendMessage(WM_COMMAND, c.command);
            value = c.command == IDM_TERMINAL_SETTINGS ? app.TimeOut : app.DaysLibGap;
        }));
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(shown, c.command == IDM_TERMINAL_SETTINGS ? "45" : "3");
        EXPECT_EQ(value, c.expected);
    }
}

} // namespace
