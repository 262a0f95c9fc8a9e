// The access menu's commands in a started program with the real terminal window: what each dialog's
// answers lead to (nothing, a message, the line set-up, a call, the first call's two steps), the
// timed access armed and disarmed with its check mark, the update rules not busy and busy, and the
// reservation list staying true to its lines while a call moves reservations.
#include "autopilot/AccessAP.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/CallAP.h"
#include "autopilot/InitialCallAP.h"
#include "autopilot/ToDoList.h"
#include "comm/TerminalDoc.h"
#include "platform/os/DiskSpace.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/ToDoItems.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// These tests send the access menu's commands to the main window of a started program and check
// what the dialogs' answers set going. Run builds a fresh application with one enabled ID, starts
// it, hands it to the test's work and stops the autopilot before the program exits. Dialogs and
// message boxes are answered by rules set beforehand, because SendMessage returns after the modal
// dialog has closed. The result is then read from the terminal document's autopilot, the
// application's settings, the recorded notifications or the reservation list.
constexpr int kReserveLines = 237;
constexpr int kReserveDelete = 137;
constexpr int kInitialWalk2SelectAll = 386;
constexpr int kInitialWalk2Rooms = 382;
const char kId[] = "QVX00001";

class CAccessTestApp : public CStartupTestApp {
public:
    // The flag can force the busy state but not hide a real one: with m_bBusy FALSE the program's
    // own answer still counts.
    BOOL IsBusy() override { return m_bBusy || CStartupTestApp::IsBusy(); }
    BOOL m_bBusy = FALSE;

protected:
    // The program's own templates: the accesses open the real terminal window and run in its document.
    void RegisterDocTemplates() override { CQuilvexApp::RegisterDocTemplates(); }
};

// A menu item's update as the menu asks it.
class CUpdateRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        // The base call must stay. It notes that a rule has decided the state, and without that
        // DoUpdate would go on to enable the item for having a handler, overwriting a recorded 0.
        CCmdUI::Enable(bOn);
        m_nEnabled = bOn ? 1 : 0;
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        m_nChecked = nCheck;
    }
    // -1 means that the update never set the value, which keeps "not touched" apart from
    // "disabled" and "unchecked".
    int m_nEnabled = -1;
    int m_nChecked = -1;
};

CUpdateRecorder UpdateOf(CQuilvexApp& app, UINT id)
{
    CUpdateRecorder ui;
    ui.m_nID = id;
    // TRUE lets the routing decide for an item without an update rule: it is enabled when a
    // handler for the command is found and disabled when none is.
    ui.DoUpdate(app.m_pMainWnd, TRUE);
    return ui;
}

void ChooseComboIndex(HWND dialog, int id, int index)
{
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL changes the line without telling the dialog, so the notification that a
    // person's choice would bring is sent by hand.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
}

// A click on the list box's line, as a person selects one line.
void SelectLine(HWND dialog, int id, int line)
{
    HWND list = GetDlgItem(dialog, id);
    const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, POINT{5, line * height + height / 2});
    // The click is worked off here, so the selection stands before the caller goes on.
    PumpPending();
}

const char* RootClass(const CQuilvexApp& app)
{
    // The document exists only once a terminal window has been opened. An empty name therefore
    // stands for both "no window" and "no call running".
    CAutoPilot* root = app.m_pTerminalDoc ? app.m_pTerminalDoc->GetAutoPilot() : nullptr;
    return root ? root->GetRuntimeClass()->m_lpszClassName : "";
}

std::vector<std::string> Areas(CToDoList& list)
{
    std::vector<std::string> areas;
    // GetNext hands back the current item and moves pos on, so the areas come out in list order.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        areas.emplace_back(static_cast<CToDoItem*>(list.GetNext(pos))->m_strArea.GetString());
    return areas;
}

class AccessCommandsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings([](CQuilvexApp&) {});
        // 100 MB is above the limits used in these tests, so the question about low space comes up
        // only where a case lowers the figure.
        FreeMegabytes(100);
    }
    void TearDown() override
    {
        // An empty function takes the replacement away, so that later tests do not go on seeing
        // this fixture's disk.
        SetDiskSpaceSeam({});
        StartupFixture::TearDown();
    }
    void FreeMegabytes(ULONGLONG megabytes)
    {
        // The figure is captured by value because the function stays in force after this call has
        // returned. Callers may pass null for a result they do not want; 8 MB is reported as
        // 8388608 bytes.
        SetDiskSpaceSeam([megabytes](const char*, ULONGLONG* available, ULONGLONG* total, ULONGLONG* free) {
            for (ULONGLONG* out : {available, total, free})
                if (out)
                    *out = megabytes * 1048576;
            return TRUE;
        });
    }
    // The started program with one access-point group (none with groups FALSE) and one enabled ID;
    // the call that a case started is ended before the line would be dialled.
    void Run(const std::function<void(CAccessTestApp&)>& work, BOOL groups = TRUE)
    {
        // The previous application is destroyed before the next one is built, so that two never
        // exist at once when a test calls Run in a loop.
        m_app.reset();
        auto owned = std::make_unique<CAccessTestApp>();
        // m_app holds the base type, so this pointer keeps the way to m_bBusy open. It stays valid
        // as long as m_app is not reset.
        CAccessTestApp* app = owned.get();
        m_app = std::move(owned);
        m_app->m_strCmdLine = CString(m_data.c_str());
        ASSERT_TRUE(StartAndExit([&](CStartupTestApp&) {
            app->m_pAccessPoints = std::make_unique<CAPSet>();
            if (groups) {
                auto* group = new CAPGroup;
                group->m_strName = "NIGHT";
                app->m_pAccessPoints->m_groups.AddTail(group);
            }
            app->TavixID = kId;
            app->Enabled = TRUE;
            app->MimeIDs = kId; // offered already
            // Emptied so that an ID found here later was put in by the timer command and did not
            // come from the settings.
            app->TimerIDs.RemoveAll();
            // The notifications sent during start-up are dropped; a test then counts those that
            // its own command caused.
            ReceivedNotifications().clear();
            work(*app);
            if (app->m_pTerminalDoc)
                app->m_pTerminalDoc->StopAutoPilot();
        }));
    }
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
};

TEST_F(AccessCommandsTest, TheAccessCommandsPaths)
{
    // Each case gives the conditions, the click in the dialog and what must have changed. The
    // values in brackets are those set before the command, so an equal value afterwards means
    // "left alone".
    struct Case {
        const char* name;
        BOOL groups;
        ULONGLONG freeMegabytes;
        int viewModeSwitch;
        std::function<void(HWND)> answer150;
        UINT message; // the one message shown, 0 for none
        int messageAnswer;
        bool call;           // a call runs in the terminal window
        int browseMode;      // ViewMode[0] afterwards (2 before)
        double warningLimit; // DiskFreeLowWarning afterwards (5 before)
    } cases[] = {
        {"cancelled, the limit typed is taken", TRUE, 100, 1,
         [](HWND d) {
             // Cancel starts no call, yet the limit typed is kept: the setting goes from 5 to 12.
             SetDlgItemText(d, IDC_ACCESS_THRESHOLD, "12");
             ClickNow(d, IDCANCEL);
         },
         0, 0, false, 2, 12},
        {"no group", FALSE, 100, 1, [](HWND d) { ClickNow(d, IDOK); }, IDS_10022, IDOK, false, 2, 5},
        {"8 MB free below 10, answered No", TRUE, 8, 1,
         [](HWND d) {
             // 8 MB is above the stored limit of 5 and below the typed 10. The question comes
             // because the typed value is the one compared, and it is kept even though No stops
             // the call.
             SetDlgItemText(d, IDC_ACCESS_THRESHOLD, "10");
             ClickNow(d, IDOK);
         },
         IDS_10334, IDNO, false, 2, 10},
        {"8 MB free below 10, answered Yes", TRUE, 8, 1,
         [](HWND d) {
             // After Yes the call starts in spite of the low space, and ViewMode[0] goes from 2 to
             // the 1 given by ViewModeSwitch.
             SetDlgItemText(d, IDC_ACCESS_THRESHOLD, "10");
             ClickNow(d, IDOK);
         },
         IDS_10334, IDYES, true, 1, 10},
        {"ViewModeSwitch -1 keeps the mode", TRUE, 100, -1, [](HWND d) { ClickNow(d, IDOK); }, 0, 0, true, 2,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeMegabytes(c.freeMegabytes);
        CMessageBoxResponder boxes;
        // No rule is set for a case without a message, so an unexpected box is left unanswered and
        // fails the test.
        if (c.message)
            boxes.OnMessage(c.message, c.messageAnswer);
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_ACCESS, c.answer150);
        Run(
            [&](CAccessTestApp& app) {
                app.DiskFreeLowWarning = 5;
                app.ViewModeSwitch = c.viewModeSwitch;
                app.ViewMode[0] = 2;
                // 7 is a marker. A started call replaces it with MinimizeOnConnect, here 2; any
                // other way out leaves the 7 standing.
                app.m_nAccessMinimizeMode = 7;
                app.MinimizeOnConnect = 2;
                app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_ACCESS);
                EXPECT_EQ(std::string(RootClass(app)), c.call ? "CCallAP" : "");
                EXPECT_EQ(app.m_pTerminalFrame != nullptr, c.call)
                    << "the terminal window opens only for a call";
                EXPECT_EQ(app.m_nAccessMinimizeMode, c.call ? 2u : 7u);
                EXPECT_EQ(app.ViewMode[0], c.browseMode);
                EXPECT_DOUBLE_EQ(app.DiskFreeLowWarning, c.warningLimit);
                if (c.call) {
                    // The cast relies on the class name checked above, and it is made only in
                    // cases where a call was started.
                    EXPECT_EQ(static_cast<CCallAP*>(app.m_pTerminalDoc->GetAutoPilot())->GetLoginID(), kId);
                }
            },
            c.groups);
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), c.message ? 1u : 0u);
    }
}

TEST_F(AccessCommandsTest, LoginOnlyDialsOnlyOrLogsInAndStaysOnLine)
{
    struct Case {
        const char* name;
        int idLine; // in dialog 182: the ID, or "(ﾀﾞｲﾔﾙのみ)" after it
        const char* root;
    } cases[] = {{"dial only", 1, "CAccessAP"}, {"with the ID", 0, "CCallAP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_DIAL, [&](HWND d) {
            ChooseComboIndex(d, IDC_DIAL_ID, c.idLine);
            ClickNow(d, IDOK);
        });
        Run([&](CAccessTestApp& app) {
            app.m_nAccessMinimizeMode = 7;
            app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_LOGIN_ONLY);
            EXPECT_EQ(std::string(RootClass(app)), c.root);
            // Login only sets the mode to 0 and does not take MinimizeOnConnect as the full access
            // does. The 7 set before shows that the value was really written.
            EXPECT_EQ(app.m_nAccessMinimizeMode, 0u);
            // The call sets the hang-up box unchecked: it stays on line after the login.
            std::vector<LPARAM> hangUpBox;
            // All matching notifications to the main window are collected, so the comparison below
            // also catches a second one. With the ID there must be exactly one, carrying 0;
            // dialling alone sends none.
            for (const ReceivedNotification& n : ReceivedNotifications())
                if (n.window == "main" && n.code == kNotifySetHangUp)
                    hangUpBox.push_back(n.lParam);
            EXPECT_EQ(hangUpBox, c.idLine == 0 ? std::vector<LPARAM>{0} : std::vector<LPARAM>{});
            if (c.idLine == 0) {
                EXPECT_EQ(static_cast<CCallAP*>(app.m_pTerminalDoc->GetAutoPilot())->GetLoginID(), kId);
            }
        });
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
}

TEST_F(AccessCommandsTest, TheFirstCallsTwoStepsKeepTheirMembers)
{
    CDialogResponder dialogs;
    dialogs.OnHelpId(IDD_INITIAL_WALK1, [](HWND d) { ClickNow(d, IDOK); });
    std::vector<std::string> offered;
    dialogs.OnHelpId(IDD_INITIAL_WALK2, [&](HWND d) {
        // The lines are read before the buttons are clicked, so they show what the second step
        // offered and not what was made of it.
        offered = ListBoxLines(d, 384);
        ClickNow(d, kInitialWalk2SelectAll);
        ClickNow(d, kInitialWalk2Rooms);
        ClickNow(d, IDOK);
    });
    Run([&](CAccessTestApp& app) {
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_INITIAL_WALK);
        EXPECT_EQ(std::string(RootClass(app)), "CInitialCallAP");
        EXPECT_EQ(app.m_nInitialWalkGroup, 0);
        EXPECT_EQ(app.m_strInitialWalkID, kId);
        // The first call is ended before the second command, so that the autopilot found after it
        // is the one the second step started.
        app.m_pTerminalDoc->StopAutoPilot();
        // What the first call found, as its forum collection fills the list.
        app.m_InitialWalkForums.AddTail("PCTALK");
        app.m_InitialWalkForums.AddTail("FQVX");
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_INITIAL_WALK_CHOOSE);
        EXPECT_EQ(std::string(RootClass(app)), "CInitialCall2AP");
        EXPECT_EQ(app.m_InitialWalkChosen.GetCount(), 2);
        // The second step does not ask for the ID again; it goes on with the one that the first
        // step left in the application.
        EXPECT_EQ(app.m_strInitialWalkID, kId);
    });
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"PCTALK", "FQVX"}));
}

TEST_F(AccessCommandsTest, TheTimerIsArmedOnOkAndDisarmedOnCancel)
{
    struct Case {
        const char* name;
        // The dialog's callback checks the walk box in both cases. OK adds both the armed bit and
        // the walk bit to what was set; Cancel removes the armed bit and ignores the new check,
        // leaving mail alone.
        UINT timerBefore;
        int button;
        UINT timerAfter;
    } cases[] = {
        {"OK arms", CQuilvexApp::kTimerMail | CQuilvexApp::kTimerEveryDay, IDOK,
         CQuilvexApp::kTimerArmed | CQuilvexApp::kTimerMail | CQuilvexApp::kTimerEveryDay |
             CQuilvexApp::kTimerWalk},
        {"Cancel disarms, keeping the rest", CQuilvexApp::kTimerArmed | CQuilvexApp::kTimerMail, IDCANCEL,
         CQuilvexApp::kTimerMail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogResponder dialogs;
        std::string times, group;
        dialogs.OnHelpId(IDD_TIMER, [&](HWND d) {
            times = ControlText(d, IDC_TIMER_TIMES);
            group = ChosenComboLine(d, IDC_TIMER_GROUP);
            CheckDlgButton(d, IDC_TIMER_WALK, BST_CHECKED);
            SetDlgItemText(d, IDC_TIMER_FREEMIN, "3");
            ClickNow(d, c.button);
        });
        Run([&](CAccessTestApp& app) {
            app.Timer = c.timerBefore;
            app.TimerTimeList = "10:05";
            app.TimerAccessPoint = "NIGHT";
            app.DiskFreeLowThreshold = 1;
            // The check mark is expected to follow the lowest bit of Timer, both before the
            // command and after it.
            EXPECT_EQ(UpdateOf(app, IDM_TIMER_ACCESS).m_nChecked, (c.timerBefore & 1) ? 1 : 0);
            app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_TIMER_ACCESS);
            EXPECT_EQ(app.Timer, c.timerAfter);
            EXPECT_EQ(UpdateOf(app, IDM_TIMER_ACCESS).m_nChecked, (c.timerAfter & 1) ? 1 : 0);
            // Here Cancel does not take the typed limit: it stays at 1, and OK makes it 3. The
            // access dialog differs, as its Cancel keeps the limit.
            EXPECT_DOUBLE_EQ(app.DiskFreeLowThreshold, c.button == IDOK ? 3 : 1);
            // Run emptied this list, so the one entry was added by the command, on Cancel as well
            // as on OK.
            EXPECT_EQ(app.TimerIDs.GetCount(), 1);
        });
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(times, "10:05");
        EXPECT_EQ(group, "NIGHT");
    }
}

TEST_F(AccessCommandsTest, HangUpAsksOnlyWithATerminalWindow)
{
    Run([&](CAccessTestApp& app) {
        // Enabled while busy; without a terminal window nothing is asked (an unanswered box would
        // fail the test).
        app.m_bBusy = TRUE;
        // No rule for a box exists yet, which is what makes this first command prove that nothing
        // is asked.
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_DISCONNECT);
        app.OpenTerminalWindow(0);
        ASSERT_NE(app.m_pTerminalView, nullptr);
        // Answered No, so the command ends with the question and the terminal window's state is
        // not put to the test.
        m_boxes.OnMessage(IDS_10017, IDNO);
        app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_DISCONNECT);
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
        app.m_bBusy = FALSE;
    });
}

TEST_F(AccessCommandsTest, TheUpdateRulesNotBusyAndBusy)
{
    // The commands that would start a call are off while the line is busy, and hanging up is the
    // reverse. The lists, the timer and the error log have no rule and stay on in both states.
    struct Case {
        UINT command;
        int notBusy, busy;
    } cases[] = {
        {IDM_RESERVATIONS, -1, -1}, {IDM_WALK_LIST, -1, -1},  {IDM_LOGIN_ONLY, 1, 0},
        {IDM_ACCESS, 1, 0},         {IDM_INITIAL_WALK, 1, 0}, {IDM_TIMER_ACCESS, -1, -1},
        {IDM_DISCONNECT, 0, 1},     {IDM_ERROR_LOG, -1, -1},
    };
    Run([&](CAccessTestApp& app) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            // -1: no update rule, the routing enables the item for its handler.
            app.m_bBusy = FALSE;
            const CUpdateRecorder idle = UpdateOf(app, c.command);
            app.m_bBusy = TRUE;
            const CUpdateRecorder busy = UpdateOf(app, c.command);
            // -1 in the table is turned into 1 here: without a rule the item still has to come out
            // enabled, because its handler exists.
            EXPECT_EQ(idle.m_nEnabled, c.notBusy == -1 ? 1 : c.notBusy);
            EXPECT_EQ(busy.m_nEnabled, c.busy == -1 ? 1 : c.busy);
        }
        app.m_bBusy = FALSE;
    });
}

TEST_F(AccessCommandsTest, TheListsAndTheErrorLogOpenTheirDialogs)
{
    for (UINT command : {IDM_RESERVATIONS, IDM_WALK_LIST, IDM_ERROR_LOG}) {
        SCOPED_TRACE(command);
        CDialogResponder dialogs;
        // Each command is paired with the dialog it must open. A wrong dialog would leave this
        // rule unused.
        const UINT dialog = command == IDM_RESERVATIONS ? IDD_RESERVE_LIST
                            : command == IDM_WALK_LIST  ? IDD_WALK_LIST
                                                        : IDD_ERROR_LOG;
        dialogs.OnHelpId(dialog, [](HWND d) { ClickNow(d, IDCANCEL); });
        Run([&](CAccessTestApp& app) { app.m_pMainWnd->SendMessage(WM_COMMAND, command); });
        EXPECT_EQ(dialogs.UnusedRules(), 0);
    }
}

// The reservation list open while a call starts or ends: 削除 deletes the item the selected line
// shows, an item the call took meanwhile is left alone, and the lines follow the list.
TEST_F(AccessCommandsTest, TheReservationListActsOnTheItemsItsLinesShowWhileACallMovesThem)
{
    struct Case {
        const char* name;
        bool callRunsAtOpen; // else the call starts while the list is open
        bool idleTurn;       // the modal loop goes idle before the click
        int line;
        std::vector<std::string> shownAtOpen, shownBeforeDelete, leftAfterCall;
    } cases[] = {
        {"a call ends, the click at once",
         true,
         false,
         0,
         {"BFORUM", "CFORUM"},
         {"BFORUM", "CFORUM"},
         {"AFORUM", "CFORUM"}},
        {"a call ends, the lines made again",
         true,
         true,
         0,
         {"BFORUM", "CFORUM"},
         {"AFORUM", "BFORUM", "CFORUM"},
         {"BFORUM", "CFORUM"}},
        {"a call takes the shown item",
         false,
         false,
         0,
         {"AFORUM", "BFORUM", "CFORUM"},
         {"AFORUM", "BFORUM", "CFORUM"},
         {"AFORUM", "BFORUM", "CFORUM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogResponder dialogs;
        CMessageBoxResponder boxes;
        // The question is answered Yes however often it comes, and the answers are not counted.
        // What the test judges is which item is gone.
        boxes.OnMessage(IDS_10107, IDYES, CMessageBoxResponder::Repeat::Always);
        std::vector<std::string> shownAtOpen, shownBeforeDelete;
        int depth = 0;
        Run([&](CAccessTestApp& app) {
            CToDoList& reservations = *app.m_pReservationList;
            reservations.DeleteAll();
            // AFORUM is the one reservation not held, so it is the one a call takes. The two held
            // ones stay in the list throughout.
            reservations.AddSorted(NewToDoItem("", "AFORUM", "R1", kToDoPost));
            for (const char* area : {"BFORUM", "CFORUM"}) {
                CToDoItem* held = NewToDoItem("", area, "R1", kToDoPost);
                held->m_nHoldState = kHoldUntilReleased;
                reservations.AddSorted(held);
            }
            // The cases depend on this order, since they pick the item by its line. If the sorting
            // differed, the test would stop here and not fail later for an unclear reason.
            ASSERT_EQ(Areas(reservations), (std::vector<std::string>{"AFORUM", "BFORUM", "CFORUM"}));
            CStringList ids;
            ids.AddTail(kId);
            // Building the call takes the reservation out of the list and destroying it puts the
            // reservation back. The tests can thus start and end a call at a chosen moment without
            // a terminal window.
            auto newCall = [&] {
                return std::make_unique<CCallAP>(0, TRUE, FALSE, TRUE, FALSE, TRUE, nullptr, FALSE, &ids,
                                                 TRUE);
            };
            std::unique_ptr<CCallAP> call = c.callRunsAtOpen ? newCall() : nullptr;
            dialogs.OnHelpId(IDD_RESERVE_LIST, [&](HWND d) {
                // Read while the dialog is open: 1 shows that the timed access is held off
                // meanwhile, and it must be back at 0 after the dialog.
                depth = app.m_nTimerDepth;
                shownAtOpen = ListBoxLines(d, kReserveLines);
                SelectLine(d, kReserveLines, c.line);
                if (call)
                    call.reset(); // the call ends: its reservation goes back in front
                else
                    call = newCall(); // the call takes the unheld reservation
                // The modal loop's idle message is sent by hand, so the lines are made again at a
                // known point and not whenever the queue happens to run empty.
                if (c.idleTurn)
                    SendMessage(d, WM_KICKIDLE, MSGF_DIALOGBOX, 0);
                shownBeforeDelete = ListBoxLines(d, kReserveLines);
                if (c.idleTurn)
                    SelectLine(d, kReserveLines, 0);
                // In the third case the selected line still shows AFORUM, but the call has taken
                // it. The delete must then leave the item to the call.
                ClickNow(d, kReserveDelete);
                ClickNow(d, IDCANCEL);
            });
            app.m_pMainWnd->SendMessage(WM_COMMAND, IDM_RESERVATIONS);
            EXPECT_EQ(app.m_nTimerDepth, 0);
            // The list was saved after the dialog, with one item deleted or away in the call.
            CToDoList saved;
            saved.Load();
            // Two items are saved in each case: AFORUM and CFORUM in the first, BFORUM and CFORUM
            // in the others. In the third nothing was deleted; AFORUM is away in the call.
            EXPECT_EQ(Areas(saved).size(), 2u);
            // In the third case this ends the call and brings AFORUM back, so three remain. In the
            // other two the call has already ended, and the reset does nothing.
            call.reset();
            EXPECT_EQ(Areas(reservations), c.leftAfterCall);
        });
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(depth, 1);
        // The sizes are checked with ASSERT because the loop below uses the same index in both
        // lists.
        ASSERT_EQ(shownAtOpen.size(), c.shownAtOpen.size());
        for (size_t i = 0; i < shownAtOpen.size(); ++i)
            EXPECT_NE(shownAtOpen[i].find(c.shownAtOpen[i]), std::string::npos) << shownAtOpen[i];
        ASSERT_EQ(shownBeforeDelete.size(), c.shownBeforeDelete.size());
        for (size_t i = 0; i < shownBeforeDelete.size(); ++i)
            EXPECT_NE(shownBeforeDelete[i].find(c.shownBeforeDelete[i]), std::string::npos)
                << shownBeforeDelete[i];
    }
}

} // namespace
