// The access over a telnet method against the simulated service on a real loopback connection: a
// group walked to a connection, the configuration it refuses, and a group whose dial count runs out.
#include "autopilot/AccessAP.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestFolder.h"
#include <cstdio>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives an access autopilot over a telnet connection on the loopback interface and checks how it
// ends and what it logs. The fixture fills the application object with empty method and point
// lists; each test adds a method, points naming that method, and groups naming the points. Run
// then starts the access as the child of a small parent autopilot, which passes the result back,
// and pumps window messages, the host and the document in turn. The log is read afterwards from
// the test folder, so the data folder must be set before a run.
class AccessAPTest : public ::testing::Test {
protected:
    AccessAPTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_folder.MakeFolder("fixture");
        m_folder.Write("fixture/users.txt", "QVX00001 secret\n");
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    // The document goes while the application object and the statistics it was set up with still
    // exist.
    ~AccessAPTest() override { m_doc.reset(); }

    void AddMethod(const char* name, unsigned short port)
    {
        auto* method = new CAccessMethod;
        method->m_strName = name;
        method->m_nType = kMethodTelnet;
        method->m_bFullAutoDialUp = FALSE;
        method->m_strTelnetHost = "127.0.0.1";
        method->m_strTelnetPort = std::to_string(port).c_str();
        m_app.m_pAccessMethods->AddTail(method);
    }
    void AddPoint(const char* id, const char* network, const char* method)
    {
        auto* ap = new CAPData;
        ap->m_strId = id;
        ap->m_strName = id;
        ap->m_strNetwork = network;
        ap->m_strMethod = method;
        m_app.m_pAccessPoints->m_userPoints.Add(ap);
    }
    void AddGroup(const std::vector<CString>& entries, LONG dialCount = 15)
    {
        auto* group = new CAPGroup;
        group->m_strName = "group";
        group->m_nDialCount = dialCount;
        for (const CString& entry : entries)
            group->Add(entry);
        m_app.m_pAccessPoints->m_groups.AddTail(group);
    }
    // Three ends are told apart: a result reported by the child, kAborted when the document
    // dropped its autopilot without one, and kStillRunning when the time ran out first.
    int Run(int group, CHostLink* link, DWORD ms = 20000)
    {
        int result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(new CAccessAP(group, "QVX00001", "secret"), result), FALSE);
        // The unsigned difference of tick counts stays right when the counter wraps.
        for (const DWORD start = GetTickCount();
             result == kStillRunning && m_doc->GetAutoPilot() && GetTickCount() - start < ms;) {
            PumpPending();
            // Tests in which no host answers pass a null link.
            if (link)
                link->Pump(1);
            m_doc->PollGuarded();
        }
        return result == kStillRunning && !m_doc->GetAutoPilot() ? kAborted : result;
    }
    // The messages of the log's entries, in order.
    std::vector<std::string> Logged() const
    {
        // Without a log file the text is empty, so a run that logged nothing compares equal to an
        // empty list.
        return ErrorLogMessages(m_folder.Exists("ERRORLOG.TXT") ? m_folder.Read("ERRORLOG.TXT") : "");
    }
    static std::string Message(UINT id) { return std::string(LoadStringResource(id)); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CTerminalDoc> m_doc;
};

TEST_F(AccessAPTest, WalksTheGroupToTheServicesLoginPrompt)
{
    CHostRecord record(m_folder.Path("record.txt"));
    CTavixHost host(m_fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    AddMethod("*telnet", telnet.Port());
    AddPoint("!*1", "telnet", "*telnet");
    AddGroup({CAPSet::MakeWaitId(1), "!*1"});

    EXPECT_EQ(Run(0, &telnet), AP_DONE);
    EXPECT_EQ(m_app.m_strCurrentNetwork, CString("telnet"));
    EXPECT_TRUE(m_app.m_bLineUp);
    EXPECT_TRUE(m_doc->IsAccessEstablished());
    // Stops the test here on a null line, which the next check would dereference.
    ASSERT_NE(*m_doc->GetLineSlot(), nullptr);
    EXPECT_TRUE((*m_doc->GetLineSlot())->IsConnected());
    EXPECT_EQ(Logged(), std::vector<std::string>{});
}

// The id is written out by hand to get a negative wait into the group. If the walk were still
// waiting after 5000 ms, Run would return kStillRunning and not AP_DONE.
TEST_F(AccessAPTest, AWaitThatIsNotPositiveWaitsNotAtAll)
{
    CHostRecord record(m_folder.Path("record.txt"));
    CTavixHost host(m_fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    AddMethod("*telnet", telnet.Port());
    AddPoint("!*1", "telnet", "*telnet");
    AddGroup({"!W-5", "!*1"});
    EXPECT_EQ(Run(0, &telnet, 5000), AP_DONE);
    EXPECT_TRUE(m_doc->IsAccessEstablished());
}

// The indexes -1 and 7 lie outside the two groups, and group 0 has no point to dial; these three
// log the same pair of messages. Group 1 names a point whose method is not in the list and differs
// in the first message only.
TEST_F(AccessAPTest, RefusesWhatCannotBeDialled)
{
    AddMethod("*telnet", 23);
    AddPoint("!*1", "telnet", "*telnet");
    AddPoint("!*2", "telnet", "*gone");
    AddGroup({CAPSet::MakeWaitId(5)}); // 0: waits only
    AddGroup({"!*2"});                 // 1: its method is gone
    struct Case {
        int group;
        std::vector<std::string> logged;
    } cases[] = {
        {-1, {Message(IDS_10209), Message(IDS_10210)}},
        {0, {Message(IDS_10209), Message(IDS_10210)}},
        {1, {Message(IDS_10211), Message(IDS_10210)}},
        {7, {Message(IDS_10209), Message(IDS_10210)}},
    };
    for (const Case& c : cases) {
        // Logged reads the whole file, so entries of the case before would otherwise be counted
        // again.
        std::remove(m_folder.Path("ERRORLOG.TXT").c_str());
        EXPECT_EQ(Run(c.group, nullptr), kAborted) << c.group;
        EXPECT_EQ(Logged(), c.logged) << c.group;
    }
}

TEST_F(AccessAPTest, TheDialCountEndsTheWalk)
{
    const CClosedPort closed;
    const unsigned short closedPort = closed.Port();
    AddMethod("*telnet", closedPort);
    AddPoint("!*1", "telnet", "*telnet");
    // With two entries and a count of 3 the walk passes the end of the group and starts over: !*1,
    // !*9, !*1. The unknown id uses up one of the three as well.
    AddGroup({"!*1", "!*9"}, 3);
    EXPECT_EQ(Run(0, nullptr), kAborted);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{Message(IDS_10418), Message(IDS_10246), Message(IDS_10210)}))
        << "!*1 refused, !*9 unknown, !*1 refused again: three attempts";
}

} // namespace
