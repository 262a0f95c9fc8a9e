// A telnet access set up only through the dialogs, as a person does it: in the group dialog a new
// access point, its new method made in the method dialog (telnet to 127.0.0.1 and the simulated
// host's port, no dial-up), the point added to the group behind a wait of one second; the lists
// saved, loaded from ACCESSST.DAT and ACCESSM2.DAT again, and the group walked to the service's
// login prompt over a real loopback connection.
#include "app/APGroupDlg.h"
#include "app/AccessMethodDlg.h"
#include "app/AccessPointDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessAP.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/os/Clock.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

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
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    ~AccessSetupEndToEnd() override
    {
        m_doc.reset();
        DiscardPendingMessages();
    }
    int Run(CHostLink& link, DWORD ms = 20000)
    {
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
        SendDlgItemMessage(hwnd, id, CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(hwnd, id)));
        PumpPending();
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CTerminalDoc> m_doc;
};

TEST_F(AccessSetupEndToEnd, ATelnetAccessMadeInTheDialogsIsSavedLoadedAndDialled)
{
    CHostRecord record(m_folder.Path("record.txt"));
    CTavixHost host(m_fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    const std::string port = std::to_string(telnet.Port());

    bool named = false;
    CDialogResponder dialogs;
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10429, IDYES); // the new point into the group too
    dialogs.OnHelpId(IDD_AP_GROUP, [](HWND hwnd) {
        ClickNow(hwnd, IDC_APG_NEW_POINT);
        // A wait before the point.
        Click(GetDlgItem(hwnd, IDC_APG_ENTRIES), POINT{20, 20 + 8});
        PumpPending();
        ClickNow(hwnd, IDC_APG_INSERT_WAIT);
        ClickNow(hwnd, IDOK);
    });
    dialogs.OnHelpId(IDD_ACCESS_POINT, [](HWND hwnd) {
        TypeInto(hwnd, IDC_AP_NAME, "LAN");
        Choose(hwnd, IDC_AP_NETWORK, "telnet");
        ClickNow(hwnd, IDC_AP_METHOD_SETUP);
        ClickNow(hwnd, IDOK);
    });
    dialogs.OnHelpId(IDD_ACCESS_METHOD, [&](HWND hwnd) {
        SetFocus(GetDlgItem(hwnd, IDC_AM_TABS));
        // On to the new-method tab, which asks for the name.
        for (int step = 0; step < 20 && !named; ++step) {
            PressKey(VK_TAB, kControl);
            PumpPending();
        }
        ASSERT_TRUE(named);
        ClickNow(hwnd, IDC_AM_TELNET);
        ClickNow(hwnd, IDC_AM_DIALUP); // off: telnet straight to the host
        SetDlgItemText(hwnd, IDC_AM_HOST, "127.0.0.1");
        SetDlgItemText(hwnd, IDC_AM_PROTOCOL_PORT, port.c_str());
        ClickNow(hwnd, IDOK);
    });
    dialogs.OnHelpId(354, [&](HWND hwnd) {
        named = true;
        SetDlgItemText(hwnd, 264, "loopback");
        ClickNow(hwnd, IDOK);
    });
    dialogs.OnHelpId(IDD_WAIT_TIME, [](HWND hwnd) {
        SetDlgItemText(hwnd, IDC_WAIT_SECONDS, "1");
        ClickNow(hwnd, IDOK);
    });
    CAPGroupDlg groups;
    ASSERT_EQ(groups.DoModal(), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(boxes.UnusedRules(), 0);

    ASSERT_TRUE(m_app.m_pAccessPoints->Save());
    ASSERT_TRUE(m_app.m_pAccessMethods->Save());
    m_app.m_pAccessPoints = std::make_unique<CAPSet>();
    m_app.m_pAccessPoints->Load();
    m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
    m_app.m_pAccessMethods->Load();

    const CAPGroup* group = m_app.m_pAccessPoints->GetGroup(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strName, "グループ1");
    ASSERT_EQ(group->GetSize(), 2);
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

    const DWORD start = GetTickCount();
    EXPECT_EQ(Run(telnet), AP_DONE);
    EXPECT_GE(GetTickCount() - start, 1000u) << "the wait came first";
    EXPECT_EQ(m_app.m_strCurrentNetwork, CString("telnet"));
    EXPECT_TRUE(m_doc->IsAccessEstablished());
    ASSERT_NE(*m_doc->GetLineSlot(), nullptr);
    EXPECT_TRUE((*m_doc->GetLineSlot())->IsConnected());
}

} // namespace
