// Accesses started from the access and dial dialogs as the access commands start them, against the
// simulated service over a telnet access point: the access dialog's choices building the call, the
// dial dialog's dial-only and log-in choices, and the error-log viewer after a refused password.
#include "app/AccessDlg.h"
#include "app/DialDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessAP.h"
#include "autopilot/CallAP.h"
#include "autopilot/ErrorLogDlg.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "mail/MailDB.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/autopilot/HangUpBoxFrame.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The host's record without its carriage returns, one "layer: line" a line.
std::string Unix(std::string text)
{
    // Has looks for a line followed directly by a newline, so a carriage return left in between
    // would make each search fail.
    std::erase(text, '\r');
    return text;
}

// Both ends of the entry are matched: "BYE" finds "host: BYE\n" but not a longer line that begins
// with BYE.
bool Has(const std::string& log, const std::string& line)
{
    return log.find("host: " + line + "\n") != std::string::npos;
}

// Holds what a call started from a dialog needs: two user IDs, the work lists, a main window, a
// simulated host and a document. A test calls NewHost before it opens a dialog, since that makes
// the access point the dialog's group leads to, then starts an autopilot on the document and calls
// RunToEnd. What the host received is read back through Record, and LineUp tells whether the
// connection outlived the run.
class AccessDialogCall : public ::testing::Test {
protected:
    AccessDialogCall()
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.TavixID = "QVX00001";
        m_app.TavixPassword = "secret";
        m_app.Enabled = TRUE;
        m_app.TavixID2 = "QVX00002";
        m_app.TavixPassword2 = "secret2";
        // The second ID has a valid password but is not enabled, so a call with the preset choices
        // logs in with the first ID only.
        m_app.Enabled2 = FALSE;
        // These three lists come from global functions and outlive the fixture, which is why the
        // destructor empties them.
        m_app.m_pReservationList = GetReservationList();
        m_app.m_pRunList = GetRunList();
        m_app.m_pReturnedList = GetSideList();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_frame = new CHangUpBoxFrame;
        EXPECT_TRUE(m_frame->Create(nullptr, "call"));
        m_app.m_pMainWnd = m_frame;
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("NEW");
        // Both lines match the IDs and passwords set above, so a log-in fails only where a test
        // changes a password.
        m_folder.Write("fixture/users.txt", "QVX00001 secret\nQVX00002 secret2\n");
        m_folder.Write("fixture/news.txt", "= 3 Spring rates\nrates line\n");
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        NewDocument();
    }
    // The autopilot is stopped first and the application's pointer cleared before the document
    // goes, so neither refers to a deleted document. The lists shared between tests are emptied
    // and queued messages dropped last, or the next test would start with them.
    ~AccessDialogCall() override
    {
        if (m_doc)
            m_doc->StopAutoPilot();
        m_app.m_pTerminalDoc = nullptr;
        m_doc.reset();
        m_app.m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        for (CToDoList* list : {GetReservationList(), GetRunList(), GetSideList()})
            list->DeleteAll();
        GetSplitForumList()->RemoveAll();
        DiscardPendingMessages();
    }
    // A new simulated host with an empty record, and the one access point to it.
    void NewHost()
    {
        // Taken down in reverse order of use: the telnet side holds a pointer to the host, and the
        // host one to the record. The record file is emptied only between the old record object
        // and the new one.
        m_telnet.reset();
        m_host.reset();
        m_record.reset();
        m_folder.Write("record.txt", "");
        m_record = std::make_unique<CHostRecord>(m_folder.Path("record.txt"));
        m_host = std::make_unique<CTavixHost>(m_fixture, CTavixOptions{}, m_record.get());
        m_telnet = std::make_unique<CTelnetHost>();
        m_telnet->SetHost(m_host.get());
        // Fresh lists drop the access point with the previous host's port, so the new one is again
        // the only point and its group has index 0.
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        AddTelnetAccess(m_app, m_telnet->Port(), 1);
    }
    void NewDocument()
    {
        // A run still going on the old document is stopped before that document is replaced.
        if (m_doc)
            m_doc->StopAutoPilot();
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        m_app.m_pTerminalDoc = m_doc.get();
    }
    void ReserveNews()
    {
        auto* news = new CToDoItem;
        news->m_strArea = "NEW";
        news->m_strSecondKey = "NEW";
        news->m_strSubArea = "NEW";
        news->m_nOpCode = kToDoNewsTitles;
        GetReservationList()->AddSorted(news);
    }
    // Pumps until the document has dropped its autopilot.
    bool RunToEnd(DWORD ms = 30000)
    {
        // Each round handles window messages, then lets the host answer, then polls the document.
        // The loop also ends after ms milliseconds, and the return value is then false because the
        // autopilot is still there.
        for (const DWORD start = GetTickCount(); m_doc->GetAutoPilot() && GetTickCount() - start < ms;) {
            PumpPending();
            m_telnet->Pump(1);
            m_doc->PollGuarded();
        }
        return m_doc->GetAutoPilot() == nullptr;
    }
    std::string Record() { return Unix(m_folder.Read("record.txt")); }
    bool LineUp()
    {
        // The slot may hold no line at all, which counts as not up.
        CCommLine* line = *m_doc->GetLineSlot();
        return line && line->IsConnected();
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // telnet side goes before the host it points to, and the host before its record.
    std::unique_ptr<CHostRecord> m_record;
    std::unique_ptr<CTavixHost> m_host;
    std::unique_ptr<CTelnetHost> m_telnet;
    std::unique_ptr<CTerminalDoc> m_doc;
    CHangUpBoxFrame* m_frame = nullptr;
};

// The access command's way: the due walk items made once and given to the dialog, the dialog's
// choices, then the call built from them and that same list.
TEST_F(AccessDialogCall, TheAccessDialogsChoicesMakeTheCall)
{
    // Each case names one change to the dialog and what must follow from it: the ID that logs in,
    // whether the news reservation is carried out, and whether the call says BYE.
    struct Case {
        const char* name;
        std::function<void(HWND)> choose;
        const char* loginId;
        bool news;
        bool bye;
    } cases[] = {
        {"as preset", [](HWND) {}, "QVX00001", true, true},
        {"hang-up off", [](HWND hwnd) { ClickNow(hwnd, IDC_ACCESS_HANGUP); }, "QVX00001", true, false},
        {"reservations off", [](HWND hwnd) { ClickNow(hwnd, IDC_ACCESS_RESERVATIONS); }, "QVX00001", false,
         true},
        {"only the second ID",
         [](HWND hwnd) {
             // The list allows several selections, so the first line has to be cleared as well as
             // the second one set; otherwise both IDs would be chosen.
             SendDlgItemMessage(hwnd, IDC_ACCESS_IDS, LB_SETSEL, FALSE, 0);
             SendDlgItemMessage(hwnd, IDC_ACCESS_IDS, LB_SETSEL, TRUE, 1);
         },
         "QVX00002", true, true},
    };
    for (const Case& c : cases) {
        NewHost();
        ReserveNews();
        CToDoList dueItems;
        CStringArray chosenIds;
        CAccessDlg dialog;
        // Everything starts switched on, so a single click on a box in the rule below switches
        // that choice off.
        dialog.m_bMail = dialog.m_bReservations = dialog.m_bWalk = dialog.m_bHangUp =
            dialog.m_bClearNewMarks = TRUE;
        dialog.m_pDueItems = &dueItems;
        dialog.m_pUserIds = &chosenIds;
        // The responder must exist before DoModal, which does not return until the rule has
        // clicked a closing button.
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_ACCESS, [&](HWND hwnd) {
            // Mail and the walk need areas this host does not play here.
            ClickNow(hwnd, IDC_ACCESS_MAIL);
            ClickNow(hwnd, IDC_ACCESS_WALK);
            c.choose(hwnd);
            ClickNow(hwnd, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.name;
        EXPECT_EQ(dialogs.UnusedRules(), 0) << c.name;
        ASSERT_EQ(dialog.m_nGroup, 0) << c.name;

        // The dialog fills an array but the call takes a list, so the IDs are copied over in the
        // same order.
        CStringList ids;
        for (int i = 0; i < chosenIds.GetSize(); ++i)
            ids.AddTail(chosenIds[i]);
        // The call gets pointers to the due items and the IDs, both locals of this round, and the
        // run is finished before they go out of scope.
        m_doc->StartAutoPilot(new CCallAP(dialog.m_nGroup, TRUE, dialog.m_bMail, dialog.m_bReservations,
                                          dialog.m_bWalk, dialog.m_bHangUp, &dueItems,
                                          dialog.m_bClearNewMarks, &ids, TRUE),
                              FALSE);
        ASSERT_TRUE(RunToEnd()) << c.name;

        const std::string log = Record();
        EXPECT_TRUE(Has(log, "ＳＶＣ")) << c.name << "\n" << log;
        EXPECT_TRUE(Has(log, c.loginId)) << c.name << "\n" << log;
        // The comparison is made through std::string so that it compares the characters and not
        // two pointers.
        const char* other = std::string(c.loginId) == "QVX00001" ? "QVX00002" : "QVX00001";
        EXPECT_FALSE(Has(log, other)) << c.name << "\n" << log;
        EXPECT_EQ(Has(log, "GO NEW"), c.news) << c.name << "\n" << log;
        EXPECT_EQ(Has(log, "BYE"), c.bye) << c.name << "\n" << log;
        // Without BYE the line must still be connected after the autopilot has ended; with BYE it
        // must be down.
        EXPECT_EQ(LineUp(), !c.bye) << c.name;
        // A reservation that was carried out leaves the list, so 0 remain; with reservations
        // switched off the one item stays.
        EXPECT_EQ(GetReservationList()->GetCount(), c.news ? 0 : 1)
            << c.name << ": the news kept when not done";

        // Prepares the next round: no reservation left over, an empty news file, and a new
        // document, since the case with hang-up off ends with its line still up.
        GetReservationList()->DeleteAll();
        m_folder.Write("NEW/NEW.NE$", "");
        NewDocument();
    }
}

// The login-only command's way: dial only brings the line up without a log-in; an ID logs in and
// stays on line.
TEST_F(AccessDialogCall, TheDialDialogDialsOnlyOrLogsIn)
{
    struct Case {
        const char* name;
        int idLine; // in the dialog's ID list: QVX00001, QVX00002, "(ﾀﾞｲﾔﾙのみ)"
        const char* loginId;
    } cases[] = {
        {"dial only", 2, ""},
        {"the second ID", 1, "QVX00002"},
    };
    for (const Case& c : cases) {
        NewHost();
        CDialDlg dialog;
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_DIAL, [&](HWND hwnd) {
            // Setting the selection by message does not send the change notification a user's
            // click would, so the dialog has to read the choice when OK is pressed.
            SendDlgItemMessage(hwnd, IDC_DIAL_ID, CB_SETCURSEL, WPARAM(c.idLine), 0);
            ClickNow(hwnd, IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.name;
        ASSERT_EQ(dialog.m_nGroup, 0) << c.name;
        EXPECT_EQ(std::string(dialog.m_strId), c.loginId) << c.name;
        // An empty ID means dial only. That run uses the access autopilot alone with null ID and
        // password, while an ID needs the whole call autopilot, here with mail, reservations, walk
        // and hang-up all off.
        if (dialog.m_strId.IsEmpty()) {
            m_doc->StartAutoPilot(new CAccessAP(dialog.m_nGroup, nullptr, nullptr), FALSE);
        } else {
            CToDoList none;
            CStringList ids;
            ids.AddTail(dialog.m_strId);
            m_doc->StartAutoPilot(
                new CCallAP(dialog.m_nGroup, FALSE, FALSE, FALSE, FALSE, FALSE, &none, FALSE, &ids, FALSE),
                FALSE);
        }
        ASSERT_TRUE(RunToEnd()) << c.name;

        const std::string log = Record();
        if (dialog.m_strId.IsEmpty()) {
            // The whole record is compared, so anything sent after the service name would fail the
            // case.
            EXPECT_EQ(log, "host: ＳＶＣ\n") << c.name << ": no user ID follows";
        } else {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a test for a prefix; more lines may follow the log-in. The password itself does
            // not appear in the record.
            EXPECT_EQ(log.rfind("host: ＳＶＣ\nhost: QVX00002\nhost: (password)\n", 0), 0u) << c.name << "\n"
                                                                                            << log;
            EXPECT_FALSE(Has(log, "BYE")) << c.name << "\n" << log;
        }
        EXPECT_TRUE(LineUp()) << c.name;
        NewDocument();
    }
}

// A refused password is logged; the run the user started ends by opening the error-log viewer, which
// shows those entries last, the caret after them.
TEST_F(AccessDialogCall, TheErrorLogShowsARefusedPasswordLast)
{
    NewHost();
    // The host still expects "secret" for this ID, so the connection succeeds and only the log-in
    // is refused.
    m_app.TavixPassword = "wrong";
    CStringList ids;
    ids.AddTail("QVX00001");
    CToDoList none;
    CDialogResponder dialogs;
    // The viewer opens while messages are pumped further down, so these checks run then, and the
    // rule has to close the dialog itself.
    dialogs.OnHelpId(IDD_ERROR_LOG, [](HWND hwnd) {
        const std::string text = ControlText(hwnd, IDC_ERRORLOG_TEXT);
        const std::string refused = "タヴィクスにログインできません。";
        const std::string stopped = "エラーのためオートパイロットを中断しました。\r\n";
        // The last refusal in the text is taken, and the ID and the hint are searched for from
        // there on, so older entries cannot satisfy the checks.
        const size_t at = text.rfind(refused);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find("QVX00001", at), std::string::npos) << text;
        EXPECT_NE(text.find("[ｵﾌﾟｼｮﾝ]-[ﾕｰｻﾞ情報]のIDまたはﾊﾟｽﾜｰﾄﾞが正しくありません。", at),
                  std::string::npos)
            << text;
        // Keeps the subtraction in the next check from going below zero on a short text.
        ASSERT_GE(text.size(), stopped.size());
        EXPECT_EQ(text.substr(text.size() - stopped.size()), stopped) << text;
        DWORD start = 0, end = 0;
        // Equal start and end mean that nothing is selected; both at the length of the text put
        // the caret behind the last entry.
        SendDlgItemMessage(hwnd, IDC_ERRORLOG_TEXT, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        EXPECT_EQ(start, text.size());
        EXPECT_EQ(end, text.size());
        ClickNow(hwnd, IDCANCEL);
    });
    // Hang-up is switched on here, yet no BYE is expected below, because the log-in never
    // succeeded.
    m_doc->StartAutoPilot(new CCallAP(0, TRUE, FALSE, FALSE, FALSE, TRUE, &none, FALSE, &ids, TRUE), FALSE);
    ASSERT_TRUE(RunToEnd());
    // The idle time after the next message delivers what the run's end queued.
    m_frame->PostMessage(WM_NULL);
    PumpPending();
    EXPECT_FALSE(Has(Record(), "BYE"));
    // The checks on the text sit inside the rule, so a viewer that never opened would go unnoticed
    // without this line.
    EXPECT_EQ(dialogs.UnusedRules(), 0);
}

} // namespace
