// Accesses set up only through the dialogs, as a person does it. A telnet access: in the group
// dialog a new access point, its new method made in the method dialog (telnet to 127.0.0.1 and the
// simulated host's port, no dial-up), the point added to the group behind a wait of one second; the
// lists saved, loaded from ACCESSST.DAT and ACCESSM2.DAT again, and the group walked to the service's
// login prompt over a real loopback connection, or called through to the end. A TAPI access: the
// simple set-up on the profile's modem, dialled through to the service behind the ZOND7 network.
#include "app/APGroupDlg.h"
#include "app/APSimpleDlg.h"
#include "app/AccessMethodDlg.h"
#include "app/AccessPointDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessAP.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/CallAP.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/CommLine.h"
#include "comm/TapiApi.h"
#include "comm/TerminalDoc.h"
#include "hostsim/DialUpHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostLink.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "mail/MailDB.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/autopilot/HangUpBoxFrame.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

// Drives the real dialogs with prepared answers and then lets the autopilot use the access they
// made against a simulated host. The first fixture covers telnet: MakeTheAccessInTheDialogs fills
// the lists, saves them and reads them back, after which Run tests the access alone and RunToEnd a
// whole call, for which PrepareCall must come first. The second fixture takes the TAPI way over a
// simulated modem. In both, messages, the host link and the document are served in turn by one
// loop in the test itself.
class AccessSetupEndToEnd : public ::testing::Test {
protected:
    AccessSetupEndToEnd()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        m_folder.MakeFolder("fixture");
        m_folder.Write("fixture/users.txt", "QVX00001 secret\n");
        m_folder.Write("fixture/news.txt", "= 3 Spring rates\nrates line\n");
        m_folder.MakeFolder("NEW");
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    ~AccessSetupEndToEnd() override
    {
        // The document goes first, while the application, the statistics and the folder it may use
        // still exist.
        m_doc.reset();
        if (m_frame) {
            // The application must let go of the window before it is destroyed. Without
            // PrepareCall there is no frame and this step is skipped.
            m_app.m_pMainWnd = nullptr;
            m_frame->DestroyWindow();
        }
        // These lists are reached through global functions and outlive the fixture, so entries
        // left in them would show up in the next test.
        for (CToDoList* list : {GetReservationList(), GetRunList(), GetSideList()})
            list->DeleteAll();
        GetSplitForumList()->RemoveAll();
        DiscardPendingMessages();
    }
    // What a call needs beyond the access: the user, the lists and the hang-up box.
    void PrepareCall()
    {
        RegisterInternalNotification();
        m_app.TavixID = "QVX00001";
        m_app.TavixPassword = "secret";
        m_app.Enabled = TRUE;
        // The application only points at these three shared lists, while the lists below are made
        // new for it.
        m_app.m_pReservationList = GetReservationList();
        m_app.m_pRunList = GetRunList();
        m_app.m_pReturnedList = GetSideList();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pTerminalDoc = m_doc.get();
        m_frame = new CHangUpBoxFrame;
        EXPECT_TRUE(m_frame->Create(nullptr, "call"));
        // Set only after Create, so that the application does not get a main window without a
        // handle.
        m_app.m_pMainWnd = m_frame;
    }
    // Pumps until the document has dropped its autopilot.
    bool RunToEnd(CHostLink& link, DWORD ms = 30000)
    {
        // The unsigned difference stays right even when the tick count wraps round to 0 during the
        // run.
        for (const DWORD start = GetTickCount(); m_doc->GetAutoPilot() && GetTickCount() - start < ms;) {
            // The order is window messages, then the host's side of the link, then the document,
            // so what the host has just sent can be taken up in the same round.
            PumpPending();
            link.Pump(1);
            m_doc->PollGuarded();
        }
        return m_doc->GetAutoPilot() == nullptr;
    }
    int Run(CHostLink& link, DWORD ms = 20000)
    {
        // The autopilot wrapper writes the outcome into this variable through a reference. If time
        // runs out or the autopilot goes away without a report, the start value is returned and
        // the caller's comparison with AP_DONE fails.
        int result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(new CAccessAP(0, "QVX00001", "secret"), result), FALSE);
        for (const DWORD start = GetTickCount();
             result == kStillRunning && m_doc->GetAutoPilot() && GetTickCount() - start < ms;) {
            PumpPending();
            link.Pump(1);
            m_doc->PollGuarded();
        }
        return result;
    }
    static void Choose(HWND hwnd, int id, const char* text)
    {
        // The search covers the whole list and takes the first entry that begins with the text.
        // Selecting by message does not send the dialog a CBN_SELCHANGE, so the next line sends it
        // by hand; otherwise the dialog would not react to the choice.
        SendDlgItemMessage(hwnd, id, CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(hwnd, id)));
        PumpPending();
    }

    // The access made in the group, access-point and method dialogs, saved and loaded again.
    void MakeTheAccessInTheDialogs(const std::string& port)
    {
        // Shared by two of the handlers: the name dialog sets it, and the method dialog's loop
        // stops on it.
        bool named = false;
        CDialogResponder dialogs;
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10429, IDYES); // the new point into the group too
        // The rules only register what to do; nothing runs until DoModal. The dialogs then nest:
        // the group dialog opens the point dialog, that one the method dialog, and that one the
        // box for the name. Each handler ends with OK, which takes the flow back to the dialog
        // before.
        dialogs.OnHelpId(IDD_AP_GROUP, [](HWND hwnd) {
            ClickNow(hwnd, IDC_APG_NEW_POINT);
            // A wait before the point.
            Click(GetDlgItem(hwnd, IDC_APG_ENTRIES), POINT{20, 20 + 8});
            // The click has to take effect first, because the wait goes in ahead of the selected
            // entry; the check of entry 0 below depends on it.
            PumpPending();
            ClickNow(hwnd, IDC_APG_INSERT_WAIT);
            ClickNow(hwnd, IDOK);
        });
        dialogs.OnHelpId(IDD_ACCESS_POINT, [](HWND hwnd) {
            TypeInto(hwnd, IDC_AP_NAME, "LAN");
            Choose(hwnd, IDC_AP_NETWORK, "telnet");
            // Opens the method dialog. The method made there becomes the point's method, which the
            // check for *loopback after loading confirms.
            ClickNow(hwnd, IDC_AP_METHOD_SETUP);
            ClickNow(hwnd, IDOK);
        });
        dialogs.OnHelpId(IDD_ACCESS_METHOD, [&](HWND hwnd) {
            SetFocus(GetDlgItem(hwnd, IDC_AM_TABS));
            // On to the new-method tab, which asks for the name.
            for (int step = 0; step < 20 && !named; ++step) {
                // The number of tabs is not assumed. Control and Tab are pressed until the name
                // box has been answered, at most 20 times, so a missing box cannot loop for ever.
                PressKey(VK_TAB, kControl);
                PumpPending();
            }
            // A failed assertion in a handler leaves only that handler. The test itself stops
            // because the callers wrap the whole helper in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(named);
            ClickNow(hwnd, IDC_AM_TELNET);
            ClickNow(hwnd, IDC_AM_DIALUP); // off: telnet straight to the host
            SetDlgItemText(hwnd, IDC_AM_HOST, "127.0.0.1");
            SetDlgItemText(hwnd, IDC_AM_PROTOCOL_PORT, port.c_str());
            ClickNow(hwnd, IDOK);
        });
        dialogs.OnHelpId(354, [&](HWND hwnd) {
            named = true;
            // Typed without an asterisk; the stored name is *loopback, since the names of user
            // methods carry one.
            SetDlgItemText(hwnd, 264, "loopback");
            ClickNow(hwnd, IDOK);
        });
        dialogs.OnHelpId(IDD_WAIT_TIME, [](HWND hwnd) {
            SetDlgItemText(hwnd, IDC_WAIT_SECONDS, "1");
            ClickNow(hwnd, IDOK);
        });
        CAPGroupDlg groups;
        ASSERT_EQ(groups.DoModal(), IDOK);
        // Every rule must have been used, which proves that each of the five dialogs and the
        // message box really appeared.
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        EXPECT_EQ(boxes.UnusedRules(), 0);

        ASSERT_TRUE(m_app.m_pAccessPoints->Save());
        ASSERT_TRUE(m_app.m_pAccessMethods->Save());
        // New, empty lists take the place of the edited ones, so the checks below and the call
        // afterwards rest on what the files hold and not on what the dialogs left in memory. The
        // default methods are not added again before loading.
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessPoints->Load();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->Load();

        const CAPGroup* group = m_app.m_pAccessPoints->GetGroup(0);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_strName, "グループ1");
        ASSERT_EQ(group->GetSize(), 2);
        // The wait stands ahead of the point, as an id of the form !W and the seconds.
        EXPECT_EQ(group->GetAt(0), "!W1");
        const CAPData* point = m_app.m_pAccessPoints->FindAccessPoint(group->GetAt(1));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->m_strName, "LAN");
        EXPECT_EQ(point->m_strNetwork, "telnet");
        EXPECT_EQ(point->m_strMethod, "*loopback");
        const CAccessMethod* method = m_app.m_pAccessMethods->Find("*loopback");
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->m_nType, kMethodTelnet);
        EXPECT_FALSE(method->m_bFullAutoDialUp);
        EXPECT_EQ(method->m_strTelnetHost, "127.0.0.1");
        EXPECT_EQ(std::string(method->m_strTelnetPort), port);
    }

    // Declared first and so destroyed last: the folder remains until the members that work with
    // files in it are gone.
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CTerminalDoc> m_doc;
    // Null until PrepareCall; the destructor relies on that.
    CHangUpBoxFrame* m_frame = nullptr;
};

TEST_F(AccessSetupEndToEnd, ATelnetAccessMadeInTheDialogsIsSavedLoadedAndDialled)
{
    CHostRecord record(m_folder.Path("record.txt"));
    // The telnet host keeps a pointer to this host. It is declared later and therefore destroyed
    // earlier, so the pointer stays good for its whole life.
    CTavixHost host(m_fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    // The port is known only once the telnet host exists, so it is asked for here and typed into
    // the method dialog as text.
    const std::string port = std::to_string(telnet.Port());

    // An ASSERT in the helper returns from the helper only. This wrapper ends the test as well,
    // instead of dialling with half an access.
    ASSERT_NO_FATAL_FAILURE(MakeTheAccessInTheDialogs(port));

    const DWORD start = GetTickCount();
    EXPECT_EQ(Run(telnet), AP_DONE);
    // The entry !W1 asks for one second, so a run of less than 1000 ms would mean that the wait
    // was skipped.
    EXPECT_GE(GetTickCount() - start, 1000u) << "the wait came first";
    EXPECT_EQ(m_app.m_strCurrentNetwork, CString("telnet"));
    EXPECT_TRUE(m_doc->IsAccessEstablished());
    // The slot holds a pointer that may be null, so it is tested before the line is used.
    ASSERT_NE(*m_doc->GetLineSlot(), nullptr);
    EXPECT_TRUE((*m_doc->GetLineSlot())->IsConnected());
}

TEST_F(AccessSetupEndToEnd, ACallOverTheAccessMadeInTheDialogsLogsInAndHangsUp)
{
    CHostRecord record(m_folder.Path("record.txt"));
    CTavixHost host(m_fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    ASSERT_NO_FATAL_FAILURE(MakeTheAccessInTheDialogs(std::to_string(telnet.Port())));
    PrepareCall();

    // The autopilot gets only the addresses of this list and of the empty one below, so both must
    // last until RunToEnd has returned.
    CStringList ids;
    ids.AddTail("QVX00001");
    CToDoList none;
    m_doc->StartAutoPilot(new CCallAP(0, TRUE, FALSE, FALSE, FALSE, TRUE, &none, FALSE, &ids, TRUE), FALSE);
    ASSERT_TRUE(RunToEnd(telnet)) << m_folder.Read("record.txt");

    std::string log = m_folder.Read("record.txt");
    // Carriage returns are removed so that the searches below can match whole lines ending in a
    // plain line feed.
    std::erase(log, '\r');
    const size_t service = log.find("host: ＳＶＣ\n");
    const size_t id = log.find("host: QVX00001\n");
    const size_t bye = log.find("host: BYE\n");
    ASSERT_NE(service, std::string::npos) << log;
    ASSERT_NE(id, std::string::npos) << log;
    ASSERT_NE(bye, std::string::npos) << log;
    // Finding the three lines is not enough: the service name, the user id and the farewell must
    // come in this order for the log to show a login followed by a sign-off.
    EXPECT_LT(service, id) << log;
    EXPECT_LT(id, bye) << log;
    EXPECT_FALSE(m_app.m_bCallRunning);
    CCommLine* line = *m_doc->GetLineSlot();
    // No line at all and a line that is not connected both count as hung up.
    EXPECT_FALSE(line && line->IsConnected());
}

// The simple set-up on the profile's TAPI modem, the modem on a pseudo-terminal with the simulated
// modem, the ZOND7 network and the service behind it.
class AccessSetupTapiEndToEnd : public ::testing::Test {
protected:
    AccessSetupTapiEndToEnd()
    {
        m_fixture.users = {{"QVX00001", "secret", false, false, false, false, true, false}};
        // The link must exist before the profile is written, because its port path goes into the
        // text. There COM3 stands for the pseudo-terminal, and the modem named Test Modem uses
        // COM3 and starts with ATZ.
        m_link = std::make_unique<CPtyHost>(m_folder.Root());
        m_folder.Write("quilvex.ini",
                       "[Ports]\r\nCOM3=" + m_link->PortPath() +
                           "\r\n[Modems]\r\nModem1=Test Modem\r\n[Modem Test Modem]\r\nPort=COM3\r\n"
                           "Init=ATZ\r\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        CTavixOptions options;
        options.lineEnd = "\n";
        m_host = std::make_unique<CDialUpHost>(m_fixture, options, 7, &m_record);
        m_link->SetHost(m_host.get());
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        // Comes after the profile is in place, as the modem of this test is described only there.
        EXPECT_TRUE(TapiInitialize(nullptr)); // as the program does at start-up
    }
    ~AccessSetupTapiEndToEnd() override
    {
        // The document, and with it any open line, goes before TAPI is shut down. The former
        // output handler returns last, so the trace of the shutdown stays quiet too.
        m_doc.reset();
        TapiShutdown();
        SetDebugOutputHandler(std::move(m_previousOutput));
        DiscardPendingMessages();
    }

    // TAPI's trace of every call state stays out of the test's output.
    DebugOutputHandler m_previousOutput = SetDebugOutputHandler([](const char*) {});
    CTestFolder m_folder;
    // Needs m_folder, which is declared above it and so already exists. The variable is set before
    // the constructor body runs; the file it names is written there.
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CPtyHost> m_link;
    std::unique_ptr<CDialUpHost> m_host;
    std::unique_ptr<CTerminalDoc> m_doc;
};

TEST_F(AccessSetupTapiEndToEnd, TheSimpleSetUpOnATapiModemReachesTheServiceThroughTheNetwork)
{
    // Without a working pseudo-terminal the rest could only run into the time limit, so the test
    // stops here with the reason.
    ASSERT_EQ(m_link->GetError(), "");
    CDialogResponder dialogs;
    dialogs.OnHelpId(IDD_AP_SIMPLE, [](HWND hwnd) {
        SendDlgItemMessage(hwnd, IDC_APS_MODEM, CB_SELECTSTRING, WPARAM(-1), LPARAM("Test Modem"));
        // The selection message does not tell the dialog about the change, so the notification is
        // sent by hand before the other fields are filled.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_APS_MODEM, CBN_SELCHANGE),
                    LPARAM(GetDlgItem(hwnd, IDC_APS_MODEM)));
        PumpPending();
        TypeInto(hwnd, IDC_APS_NUMBER, "0312345678");
        TypeInto(hwnd, IDC_APS_DIAL_COUNT, "1");
        ClickNow(hwnd, IDOK);
    });
    // The dialog gets the addresses of the owning pointers, so the group is fetched through m_app
    // after DoModal and not held from before.
    CAPSimpleDlg simple(&m_app.m_pAccessPoints, &m_app.m_pAccessMethods);
    ASSERT_EQ(simple.DoModal(), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    const CAPGroup* group = m_app.m_pAccessPoints->GetGroup(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strName, "簡易設定");
    ASSERT_EQ(group->GetSize(), 1);
    const CAPData* point = m_app.m_pAccessPoints->FindAccessPoint(group->GetAt(0));
    ASSERT_NE(point, nullptr);
    // Nobody picked a network in the dialog; the simple set-up enters ZOND7 by itself.
    EXPECT_EQ(point->m_strNetwork, "ZOND7");

    int result = kStillRunning;
    m_doc->StartAutoPilot(new CRunChildAP(new CAccessAP(0, "QVX00001", "secret"), result), FALSE);
    // Ends when the autopilot reports a result or after 30 seconds, in which case the check for
    // AP_DONE below fails.
    for (const DWORD start = GetTickCount(); result == kStillRunning && GetTickCount() - start < 30000;) {
        PumpPending();
        m_link->Pump(1);
        m_doc->PollGuarded();
    }
    EXPECT_EQ(result, AP_DONE);
    EXPECT_EQ(m_app.m_strCurrentNetwork, CString("ZOND7"));
    EXPECT_TRUE(m_doc->IsAccessEstablished());
    ASSERT_NE(*m_doc->GetLineSlot(), nullptr);
    EXPECT_TRUE((*m_doc->GetLineSlot())->IsConnected());
    const std::vector<std::string>& commands = m_host->Modem().Commands();
    ASSERT_FALSE(commands.empty());
    // The dial command must be the last one the modem got, with the number from the dialog in it.
    EXPECT_EQ(commands.back().substr(0, 3), "ATD");
    EXPECT_NE(commands.back().find("0312345678"), std::string::npos);
    ASSERT_NE(m_host->Pad(), nullptr);
    EXPECT_TRUE(m_host->Pad()->IsThrough()) << "the network put the call through to the service";
    // The record is compared whole, so an extra or repeated command fails as well. ATZ comes from
    // the profile, the number from the dialog, and the two pad lines are the answers given to the
    // network, with the password entered only as a mark.
    EXPECT_EQ(m_record.Text(), "modem: ATZ\nmodem: ATDT0312345678\npad: TAVIX\npad: (password)\n");
}

} // namespace
