// The options menu's settings commands in a started program: each answered by the application and
// enabled as its rule says, not busy and busy, and each opening its dialog.
#include "app/AppServices.h"
#include "app/MainFrame.h"
#include "platform/base/MessageBox.h"
#include "platform/win/Controls.h"
#include "platform/win/DrawingSurface.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/StartupFixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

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
    {IDM_USER_INFO, 123, false},     {IDM_ACCESS_POINTS_EASY, 362, false}, {IDM_ACCESS_METHOD, 350, false},
    {IDM_ACCESS_POINTS, 351, false}, {IDM_ENCRYPT_SCRIPT, 365, true},      {IDM_TERMINAL_SETTINGS, 205, true},
    {IDM_WALK_OPTIONS, 169, true},   {IDM_AUTO_DELETE, 340, true},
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

// ---- The bindings of every settings dialog that works on copies ----

using A = CQuilvexApp;

std::string AsText(const CString& value)
{
    return std::string(value.GetString());
}
std::string AsText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
template <class T> std::enable_if_t<std::is_integral_v<T>, std::string> AsText(T value)
{
    return std::to_string(value);
}

// How a person changes the control: a click on a check box or radio button, typing over an edit
// box, choosing a combo box line by its index.
enum class Change { Click, Type, Choose };

struct Binding {
    const char* name;
    UINT command;
    UINT dialog;
    int control;
    Change change;
    const char* input;              // the text typed, or the line chosen
    std::function<void(A&)> preset; // the setting before the command
    std::function<std::string(const A&)> setting;
    std::string before;   // the setting as preset
    std::string after;    // the setting once the change came back
    bool appliesOnCancel; // a dialog that only closes keeps its input
    int shownControl = 0; // the control that shows the preset (check state), 0: control
};

template <class T, class V> std::function<void(A&)> Set(T A::*member, V value)
{
    return [member, value](A& app) { app.*member = T(value); };
}
template <class T> std::function<std::string(const A&)> Get(T A::*member)
{
    return [member](const A& app) { return AsText(app.*member); };
}

// A check box preset off that the click turns on.
template <class T>
Binding Check(const char* name, UINT command, UINT dialog, int control, T A::*member,
              bool appliesOnCancel = false)
{
    return {name,           command,     dialog, control, Change::Click,  "",
            Set(member, 0), Get(member), "0",    "1",     appliesOnCancel};
}
template <class T, class V>
Binding Edit(const char* name, UINT command, UINT dialog, int control, T A::*member, V before,
             const char* typed, std::string after, bool appliesOnCancel = false)
{
    return {name,        command,           dialog, control,        Change::Type, typed, Set(member, before),
            Get(member), AsText(T(before)), after,  appliesOnCancel};
}

std::vector<Binding> AllBindings()
{
    const UINT T = IDM_TERMINAL_SETTINGS, W = IDM_WALK_OPTIONS, F = IDM_FILE_OPTIONS,
               B = IDM_BROWSER_SETTINGS, E = IDM_EDITOR_SETTINGS, X = IDM_EXTERNAL_TOOLS, S = IDM_SOUNDS,
               K = IDM_WINDOWS_FONTS, C = IDM_CONFIRMATIONS;
    return {
        Check("raw log", T, 205, 348, &A::KeepRawLog),
        Edit("time-out", T, 205, 300, &A::TimeOut, 45u, "120", "120"),
        Edit("break", T, 205, 406, &A::BreakDuration, 500u, "900", "900"),
        Edit("B Plus time-out", T, 205, 1070, &A::BPlusTimeOut, 600u, "900", "900"),
        Edit("flying text", T, 205, 1248, &A::FlyingTextUp, 0u, "4", "4"),
        {"minimise on connect", T, 205, 990, Change::Click, "", Set(&A::MinimizeOnConnect, 0u),
         Get(&A::MinimizeOnConnect), "0", "2", false, 988},
        Edit("reconnect time-out", T, 205, 1244, &A::TelnetReconnectTimeout, 30u, "60", "60"),
        Edit("reconnect count", T, 205, 1245, &A::TelnetReconnectRetryCount, 5u, "7", "7"),
        Check("ZOND7 bye", T, 205, 1238, &A::ZOND7Bye),
        Check("close terminal", T, 205, 444, &A::CloseTerminalWindow),
        Check("force update", T, 205, 450, &A::ForceUpdate),
        Check("journal", T, 205, 1015, &A::WhatsNew),
        // The walk options close only by keeping what they show.
        Edit("date shift", W, 169, 454, &A::DaysLibGap, 3u, "12", "12", true),
        {"titles by SEArch", W, 169, 455, Change::Click, "", Set(&A::LibUseSca, 1), Get(&A::LibUseSca), "1",
         "0", true, 456},
        Check("comments", W, 169, 1079, &A::DoReadInParentLinkMode, true),
        Check("board", W, 169, 1176, &A::BulReadAfterCom, true),
        Check("renewal", W, 169, 1229, &A::CheckLastMesNumber, true),
        Check("auto free", F, 184, 408, &A::AutoFree),
        Edit("auto free threshold", F, 184, 409, &A::AutoFreeThreshold, 16u, "32", "32"),
        Check("save on update", F, 184, 542, &A::SaveOnUpdate),
        Check("save on disconnect", F, 184, 1090, &A::SaveAllSettingsOnDisconnect),
        Check("delete STX", F, 184, 1221, &A::DeleteStxFile),
        Check("text file warning", F, 184, 1222, &A::AddTextFileWarning),
        Edit("disk warning", F, 184, 1093, &A::DiskFreeLowWarning, 10.0, "12.5", "12.5"),
        Edit("disk threshold", F, 184, 1092, &A::DiskFreeLowThreshold, 5.0, "2.5", "2.5"),
        {"reverse library order", B, 225, 622, Change::Click, "", Set(&A::LibOrder, 0), Get(&A::LibOrder),
         "0", "1", false, 623},
        Check("auto horizontal scroll", B, 225, 775, &A::TitleAutoHScroll),
        Check("horizontal scroll bar", B, 225, 774, &A::TitleHScroll),
        {"no mode switch", B, 225, 793, Change::Click, "", Set(&A::ViewModeSwitch, 1),
         Get(&A::ViewModeSwitch), "1", "-1", false, 791},
        {"unread mode switch", B, 225, 792, Change::Click, "", Set(&A::ViewModeSwitch, -1),
         Get(&A::ViewModeSwitch), "-1", "0", false, 793},
        Check("input method", B, 225, 1096, &A::IMEControl),
        Check("keep check mark", B, 225, 1097, &A::PreserveCheckMark),
        // Only bit 0 reaches the dialog; it comes back as 0 or 1.
        {"extracted names", B, 225, 1234, Change::Click, "", Set(&A::MailName, 3), Get(&A::MailName), "3",
         "0", false},
        Check("hide encoded text", B, 225, 1352, &A::HideEncodedText),
        // The editor settings apply whatever the dialog's end.
        Edit("line width", E, 133, 596, &A::MesEditColumns, 72, "70", "70", true),
        Edit("hanging margin", E, 133, 597, &A::MesEditExtraColumns, 2, "4", "4", true),
        {"tab", E, 133, 1219, Change::Choose, "0", Set(&A::MesEditTab, 2), Get(&A::MesEditTab), "2", "0",
         true},
        Edit("not at line start", E, 133, 603, &A::MesEditBadForBegin, "、", "。", "。", true),
        Edit("not at line end", E, 133, 604, &A::MesEditBadForEnd, "（", "「", "「", true),
        Check("line ends", E, 133, 1218, &A::MesEditShowNewline, true),
        Check("half-width kana", E, 133, 1217, &A::MesEditCheckHankakuKana, true),
        Check("status bar", E, 133, 1220, &A::MesEditShowStatusBar, true),
        Check("external editor", X, 200, 482, &A::UseExternalEditor),
        Edit("editor command", X, 200, 483, &A::EditorCommandLine, "vi", "emacs", "emacs"),
        Check("beep at end", S, 228, 610, &A::BeepOnAPEnd),
        Edit("sound at end", S, 228, 611, &A::WaveFileAPEnd, "a.wav", "b.wav", "b.wav"),
        Check("beep on switch", S, 228, 613, &A::BeepOnWindowSwitch),
        Edit("sound on switch", S, 228, 614, &A::WaveFileWindowSwitch, "c.wav", "d.wav", "d.wav"),
        Check("beep at no article", S, 228, 616, &A::BeepOnNoMoreArticle),
        Edit("sound at no article", S, 228, 617, &A::WaveFileNoMoreArticle, "e.wav", "f.wav", "f.wav"),
        // The workspace dialog's close button ends it like OK.
        Check("restore windows", K, 242, 711, &A::RestoreWS, true),
        Edit("window limit", K, 242, 710, &A::MaxWindows, 8, "12", "12", true),
        Edit("workspace records", K, 242, 851, &A::MaxWSItems, 300, "500", "500", true),
        {"gray dialogs", K, 242, 1231, Change::Click, "", Set(&A::GrayDialog, 0), Get(&A::GrayDialog), "0",
         "1", true, 1230},
        Check("confirm deletion", C, 309, 1019, &A::ConfirmBeforeDelete),
        Check("no more articles", C, 309, 1018, &A::NoArticleMessage),
        Check("reservation done", C, 309, 1017, &A::ReservationMessage),
    };
}

// What a control shows: the check state of a button, the chosen line of a combo box, the text of
// an edit box.
std::string Shown(HWND dialog, int id, Change change)
{
    switch (change) {
    case Change::Click:
        return std::to_string(IsDlgButtonChecked(dialog, id));
    case Change::Choose:
        return std::to_string(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
    case Change::Type:
        break;
    }
    return std::string(WindowText(GetDlgItem(dialog, id)));
}

void ChangeControl(HWND dialog, const Binding& b)
{
    switch (b.change) {
    case Change::Click:
        Click(dialog, b.control);
        break;
    case Change::Type:
        SetDlgItemText(dialog, b.control, b.input);
        break;
    case Change::Choose:
        SendDlgItemMessage(dialog, b.control, CB_SETCURSEL, WPARAM(std::stoi(b.input)), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(b.control, CBN_SELCHANGE),
                    LPARAM(GetDlgItem(dialog, b.control)));
        break;
    }
}

TEST_F(SettingsCommandsTest, EveryBoundControlComesBackOnOkAndOnlyThen)
{
    NewApp();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) {
        for (const Binding& b : AllBindings()) {
            for (const int button : {IDOK, IDCANCEL}) {
                SCOPED_TRACE(std::string(b.name) + (button == IDOK ? " OK" : " Cancel"));
                b.preset(app);
                ASSERT_EQ(b.setting(app), b.before);
                std::string shown;
                CDialogResponder dialogs;
                dialogs.OnHelpId(b.dialog, [&](HWND dialog) {
                    const int shownId = b.shownControl ? b.shownControl : b.control;
                    shown = Shown(dialog, shownId, b.change);
                    ChangeControl(dialog, b);
                    // A dialog with only a close button has no OK.
                    Click(dialog, GetDlgItem(dialog, button) ? button : IDCANCEL);
                });
                // A change of the dialog colours is told once; it takes effect at the next start.
                CMessageBoxResponder boxes;
                boxes.OnMessage(IDS_10319, IDOK, CMessageBoxResponder::Repeat::Always);
                app.m_pMainWnd->SendMessage(WM_COMMAND, b.command);
                EXPECT_EQ(dialogs.UnusedRules(), 0);
                const std::string expectedShown = b.change == Change::Type     ? b.before
                                                  : b.change == Change::Choose ? b.before
                                                  : b.shownControl             ? "1"
                                                                   : (b.before == "0" ? "0" : "1");
                EXPECT_EQ(shown, expectedShown);
                const bool applied = button == IDOK || b.appliesOnCancel;
                EXPECT_EQ(b.setting(app), applied ? b.after : b.before);
            }
        }
    }));
}

// ---- The fonts after the windows, colours and fonts dialog ----

// The program with its own main frame and document templates.
class CWindowsTestApp : public CStartupTestApp {
protected:
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
    CFrameWnd* CreateMainFrame() override { return CQuilvexApp::CreateMainFrame(); }
};

// Every window of the main frame painted now.
void PaintAll(CWnd* main)
{
    ::InvalidateRect(main->GetSafeHwnd(), nullptr, TRUE);
    for (HWND child = ::GetWindow(main->GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        ::InvalidateRect(child, nullptr, TRUE);
    std::function<void(HWND)> invalidate = [&](HWND parent) {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::InvalidateRect(child, nullptr, TRUE);
            invalidate(child);
        }
    };
    invalidate(main->GetSafeHwnd());
    ::UpdateWindow(main->GetSafeHwnd());
}

// The windows take the new fonts before the old ones go: none paints with a freed one.
TEST_F(SettingsCommandsTest, AfterTheFontsDialogNoWindowPaintsWithAFreedFont)
{
    m_app.reset();
    m_app = std::make_unique<CWindowsTestApp>();
    m_app->m_strCmdLine = m_data.c_str();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) {
        // The area windows that draw with the application's fonts: titles and text, the editor,
        // the icon command window (the selectors' font) and the terminal.
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_SELECTOR);
        ASSERT_NE(OpenAreaIndex("NEW", "NEW"), nullptr);
        ASSERT_TRUE(OpenMessageEditor("本文\r\n", nullptr, FALSE));
        app.OpenTerminalWindow(-1);
        PumpPending();
        ASSERT_NE(app.m_pTerminalView, nullptr);
        const CFont* oldTitleFont = app.m_pTitleFont.get();
        PaintAll(app.m_pMainWnd);
        const int before = GetDeadGdiHandleUseCount();
        CDialogResponder dialogs;
        // Its close button ends it like OK.
        dialogs.OnHelpId(242, [](HWND dialog) { Click(dialog, IDCANCEL); });
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_WINDOWS_FONTS);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_NE(app.m_pTitleFont.get(), oldTitleFont) << "the fonts are made anew";
        PaintAll(app.m_pMainWnd);
        EXPECT_EQ(GetDeadGdiHandleUseCount(), before) << "a window painted with a font already freed";
        // The check sees it when a window does: the title and text fonts freed under the open
        // windows, their handles left with them.
        ::DeleteObject(app.m_pTitleFont->GetSafeHandle());
        ::DeleteObject(app.m_pTextFont->GetSafeHandle());
        PaintAll(app.m_pMainWnd);
        EXPECT_GT(GetDeadGdiHandleUseCount(), before);
    }));
}

} // namespace
