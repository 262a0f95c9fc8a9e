// The telnet diallers: a dial and the line test against the simulated service over a real loopback
// connection, a refused connection, and the line test's answers on an in-memory line.
#include "autopilot/DialerTelnet.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/TelnetLine.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/TerminalDocFixture.h"
#include "tests/support/LoopbackServer.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// The root of a test run: the dialogues under test as its children, one after the other, until
// one fails; the result is the last child's.
class CRunChildrenAP : public CStepAutoPilot<CRunChildrenAP> {
public:
    // Takes ownership of the raw pointers, so callers can pass new objects directly. The result is
    // held by reference and must outlive the run.
    CRunChildrenAP(std::vector<CAutoPilot*> children, int& result) : m_result(result)
    {
        for (CAutoPilot* child : children)
            m_children.emplace_back(child);
    }
    AutoPilotResult FirstStep() override { return Next(); }

private:
    // Hands the next child to RunChild, with release() giving up the vector's ownership. With two
    // children, FirstStep starts index 0, the first Ended starts index 1, and the second finds
    // m_next == 2 and writes AP_DONE. An empty list is done at once.
    AutoPilotResult Next()
    {
        if (m_next == m_children.size()) {
            m_result = AP_DONE;
            return AP_DONE;
        }
        return RunChild(m_children[m_next++].release(), &CRunChildrenAP::Ended);
    }
    // Returns AP_DONE even after a failure, because the root itself has finished; the failure
    // travels in m_result. Children not yet started stay in the vector and are deleted with it.
    AutoPilotResult Ended()
    {
        if (m_bChildOK)
            return Next();
        m_result = AP_FAILED;
        return AP_DONE;
    }
    std::vector<std::unique_ptr<CAutoPilot>> m_children;
    size_t m_next = 0;
    int& m_result;
};

// Marks a run that has written no result, which the tests must tell apart from AP_DONE and
// AP_FAILED.
constexpr int kStillRunning = 99;

// Prepares the application and a telnet method for the loopback address. The port is left to each
// test, which learns it only at run time, and each test also calls OnNewDocument() itself before
// Run().
struct TelnetDialTest : ::testing::Test {
    TelnetDialTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.SocketConnectTimeout = 0;
        m_ap.m_strName = "ループバック";
        m_method.m_strName = "*telnet";
        m_method.m_nType = kMethodTelnet;
        m_method.m_bFullAutoDialUp = FALSE;
        m_method.m_strTelnetHost = "127.0.0.1";
    }
    // Runs the document, the host and the window system until the run ends.
    int Run(std::vector<CAutoPilot*> children, CHostLink* link)
    {
        int result = kStillRunning;
        m_doc.StartAutoPilot(new CRunChildrenAP(std::move(children), result), FALSE);
        for (const DWORD start = GetTickCount(); m_doc.GetAutoPilot() && GetTickCount() - start < 10000;) {
            PumpPending();
            if (link)
                link->Pump(1);
            m_doc.PollGuarded();
        }
        return result;
    }

    // The run opened its section; no entry follows the header.
    bool LogHasNoEntries() const
    {
        const std::string log = m_folder.Exists("ERRORLOG.TXT") ? m_folder.Read("ERRORLOG.TXT") : "";
        // Accepts a header whose first line feed ends the log, give or take two trailing bytes.
        // For a 7-byte "--- x\r\n" the line feed is at 6, and 7 >= 5 holds; a whole entry after it
        // fails the test. The prefix check comes first and guarantees at least four bytes, so
        // size() - 2 cannot wrap.
        return log.empty() || (log.rfind("--- ", 0) == 0 && log.find('\n') + 1 >= log.size() - 2);
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    // Declared after the application and the statistics it works with, so it is destroyed before
    // them.
    CTerminalDoc m_doc;
    CAPData m_ap;
    CAccessMethod m_method;
};

TEST_F(TelnetDialTest, DialAndTestAgainstTheService)
{
    m_folder.MakeFolder("fixture");
    m_folder.Write("fixture/users.txt", "QVX00001 secret\n");
    CHostFixture fixture;
    std::string error;
    ASSERT_TRUE(fixture.Load(m_folder.Path("fixture"), error)) << error;
    CHostRecord record(m_folder.Path("record.txt"));
    CTavixHost host(fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);
    m_method.m_strTelnetPort = std::to_string(telnet.Port()).c_str();
    ASSERT_TRUE(m_doc.OnNewDocument());

    // The dial leaves its connected line in the document, and the line test that follows works on
    // that same line. Swapping the two would test a line that does not exist yet.
    EXPECT_EQ(Run({new CDialTelnetAP(&m_ap, &m_method, "", ""), new CTestTelnetAP}, &telnet), AP_DONE);
    CCommLine* line = *m_doc.GetLineSlot();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsConnected());
    EXPECT_EQ(line->GetNumber(), CString("127.0.0.1"));
    EXPECT_EQ(host.LoggedInId(), "") << "the test stops at the user-ID prompt";
    EXPECT_TRUE(LogHasNoEntries()) << m_folder.Read("ERRORLOG.TXT");
}

TEST_F(TelnetDialTest, ARefusedConnectionFails)
{
    const CClosedPort closed;
    const unsigned short closedPort = closed.Port();
    m_method.m_strTelnetPort = std::to_string(closedPort).c_str();
    ASSERT_TRUE(m_doc.OnNewDocument());
    // No host takes part, hence the null link. The refusal must arrive within Run()'s 10 seconds
    // and leaves no entry in the error log.
    EXPECT_EQ(Run({new CDialTelnetAP(&m_ap, &m_method, "", "")}, nullptr), AP_FAILED);
    EXPECT_TRUE(LogHasNoEntries()) << m_folder.Read("ERRORLOG.TXT");
}

// The connection name appears only with m_bFullAutoDialUp on. The separator after the method
// changes with it: two ASCII spaces when the host follows directly, one full-width space when the
// connection name does.
TEST(TelnetSettingsTextTest, NamesWhatWasConfigured)
{
    CAPData ap;
    ap.m_strName = "東京";
    CAccessMethod method;
    method.m_strName = "*net";
    method.m_strTelnetHost = "host.example";
    method.m_strTelnetPort = "telnet";
    method.m_bFullAutoDialUp = FALSE;
    EXPECT_EQ(TelnetSettingsText(ap, method), CString("ｱｸｾｽﾎﾟｲﾝﾄ\"東京\"用に指定されたｱｸｾｽ方法\"*net\"  "
                                                      "指定されたﾎｽﾄ名\"host.example\"  ﾎﾟｰﾄ\"telnet\""));
    method.m_bFullAutoDialUp = TRUE;
    method.m_strDialUpConnection = "ISP";
    EXPECT_EQ(
        TelnetSettingsText(ap, method),
        CString("ｱｸｾｽﾎﾟｲﾝﾄ\"東京\"用に指定されたｱｸｾｽ方法\"*net\"　指定された接続名\"ISP\"  指定されたﾎｽﾄ名"
                "\"host.example\"  ﾎﾟｰﾄ\"telnet\""));
}

// The line test on an in-memory line, on the manual clock.
class TestTelnetAPTest : public TerminalDocFixture {};

TEST_F(TestTelnetAPTest, AnswersTheGatewayAndWaitsForTheService)
{
    // One exchange: received is fed to the line, the clock advances by advanceMs, and exactly sent
    // must have been written by then.
    struct Step {
        const char* received;
        DWORD advanceMs;
        const char* sent;
    };
    // In the gateway case the prompt is in at 10 ms, nothing is sent up to 500 ms, and the reply
    // is out by 520 ms, so the answer waits for about half a second. Text after the prompt, the
    // "x" of the third case, holds the reply back altogether. After the reply, the user-ID prompt
    // counts only on a new line, since the first line to arrive is taken for the echo.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int result;
    } cases[] = {
        {"user prompt at once", {{" Enter User-ID  --->", 10, ""}}, AP_DONE},
        {"gateway first",
         {{"\r\nPlease Enter Connection-ID  --->", 10, ""},
          {"", 490, ""},
          {"", 20, "ＳＶＣ\r"},
          {" Enter User-ID  --->", 10, ""}, // not yet: the echo line comes first
          {"\r\n Enter User-ID  --->", 10, ""}},
         AP_DONE},
        {"prompt followed by more", {{"Enter Connection-ID  ---> x", 10, ""}, {"", 600, ""}}, kStillRunning},
        {"no answer in time", {{"welcome", 10, ""}, {"", 10001, ""}}, AP_FAILED},
    };
    // Counted in seconds: the last case advances 10 ms and then 10001 ms, just past the limit.
    m_app.TelnetReconnectTimeout = 10;
    for (const Case& c : cases) {
        // A fresh document and line for each case, so that no received text or running dialogue
        // carries over.
        NewDoc();
        CMemoryLine* line = AttachLine(TRUE);
        int result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildrenAP({new CTestTelnetAP}, result), FALSE);
        Pump(); // the root takes its child
        Pump(); // the child starts; the test counts from here
        for (const Step& s : c.steps) {
            line->Feed(s.received);
            Pump(s.advanceMs);
            // Taking the text must also empty it, or the steps after the reply, which expect "",
            // would see the reply again.
            EXPECT_EQ(line->TakeWritten(), s.sent) << c.what << " / " << s.received;
        }
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(TestTelnetAPTest, ALostLineFails)
{
    CMemoryLine* line = AttachLine(TRUE);
    int result = kStillRunning;
    m_doc->StartAutoPilot(new CRunChildrenAP({new CTestTelnetAP}, result), FALSE);
    Pump();
    Pump();
    // Dropped only after two pumps have brought the child to work; the failure must show at the
    // very next pump, not after a timeout.
    line->SetConnected(FALSE);
    Pump();
    EXPECT_EQ(result, AP_FAILED);
}

} // namespace
