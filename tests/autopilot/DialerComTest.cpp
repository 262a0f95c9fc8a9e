// The COM-port dialler against the simulated modem behind a pseudo-terminal, driven by the terminal
// document's pump on the manual clock: a dial through to the service, the modem's refusals, and a
// modem that never reports a result.
#include "autopilot/DialerCom.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "hostsim/DialUpHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostLink.h"
#include "hostsim/HostRecord.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/TerminalDocFixture.h"
#include "tests/support/ScopedEnv.h"
#include <memory>
#include <string>

namespace {

// Drives CDialComAP through whole dials against a simulated modem reached over a pseudo-terminal.
// The constructor writes a profile that maps COM3 to the pseudo-terminal's path and fills in the
// access method. A test adjusts the modem or the method, calls Start() and then Run(), which gives
// the modem and the document their turns on the manual clock. The outcome is read from m_result,
// the document's line, the modem's command list and the error log.
class DialComAPTest : public TerminalDocFixture {
protected:
    DialComAPTest()
    {
        m_fixture.users = {{"QVX00001", "secret", false, false, false, false, true, false}};
        m_link = std::make_unique<CPtyHost>(m_folder.Root());
        // m_profile has already named this file in the environment, since member initialisers run
        // before this body; the port's path is known only once m_link exists.
        m_folder.Write("quilvex.ini", "[Ports]\r\nCOM3=" + m_link->PortPath() + "\r\n");
        CTavixOptions options;
        options.lineEnd = "\n";
        m_host = std::make_unique<CDialUpHost>(m_fixture, options, 0, &m_record);
        m_link->SetHost(m_host.get());
        m_ap.m_strName = "東京";
        m_method.m_strName = "*modem";
        m_method.m_nType = kMethodComPort;
        m_method.m_strComPort = "COM3";
        m_method.m_dwRate = 9600;
        m_method.m_nLineType = 0;
        m_method.m_nStartupWait = 1;
        m_method.m_nResponseWait = 2;
        m_method.m_strInitCommand = "AT&F\r\n  \r\nATZ";
    }
    // Base-class members outlive those of this class, so without the reset the document would
    // still be there when m_link, m_host and the dialled m_method are destroyed.
    ~DialComAPTest() override
    {
        m_doc.reset(); // the port closes before the pseudo-terminal goes
    }
    // Runs for ms on the manual clock, 50 ms a poll; the modem answers while answering is on.
    int Run(DWORD ms, bool answering = true)
    {
        // Stops early once a result is written or the document has dropped its autopilot;
        // otherwise Run(20000) makes 400 polls of 50 ms.
        for (DWORD t = 0; t < ms && m_result == kStillRunning && m_doc->GetAutoPilot(); t += 50) {
            if (answering)
                m_link->Pump(2);
            Pump(50);
        }
        // No result and no autopilot means an abort; when the time merely runs out, the autopilot
        // is still there and kStillRunning is returned.
        if (m_result == kStillRunning && !m_doc->GetAutoPilot())
            m_result = kAborted; // a -2 passes the root by
        return m_result;
    }
    // Resets m_result first, so that one test can dial several times without Run() stopping at the
    // previous outcome.
    void Start()
    {
        m_result = kStillRunning;
        m_doc->StartAutoPilot(
            new CRunChildAP(new CDialComAP(&m_ap, &m_method, "03-1234-5678", "T0312345678"), m_result),
            FALSE);
    }
    std::string Logged(UINT id) const { return std::string(LoadStringResource(id)); }
    CCommLine* Line() const { return *m_doc->GetLineSlot(); }

    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CPtyHost> m_link;
    std::unique_ptr<CDialUpHost> m_host;
    CAPData m_ap;
    CAccessMethod m_method;
    int m_result = kStillRunning;
};

TEST_F(DialComAPTest, InitialisesDialsAndConnects)
{
    ASSERT_EQ(m_link->GetError(), "");
    Start();
    EXPECT_EQ(Run(20000), AP_DONE);
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->IsConnected());
    EXPECT_EQ(Line()->GetNumber(), CString("03-1234-5678"));
    EXPECT_EQ(m_host->Modem().Commands(), (std::vector<std::string>{"AT&F", "ATZ", "ATDP0312345678"}))
        << "the blank command is skipped; the location's T gives way to the pulse line";
    EXPECT_EQ(ErrorLogText().find(Logged(IDS_10210)), std::string::npos);
}

TEST_F(DialComAPTest, ANegativeResultCodeIsADialFailure)
{
    struct Case {
        const char* result;
        const char* status;
    } cases[] = {
        {"BUSY", "切断されました: 話し中"},
        {"NO CARRIER", "切断されました: ｷｬﾘｱなし"},
        {"NO DIALTONE", "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし"},
    };
    for (const Case& c : cases) {
        m_host->Modem().SetDialResult(c.result);
        // Ends what the previous round left before a new dialogue starts; in the first round
        // nothing is running yet.
        m_doc->StopAutoPilot();
        Start();
        EXPECT_EQ(Run(20000), AP_FAILED) << c.result;
        ASSERT_NE(Line(), nullptr);
        EXPECT_NE(Line()->GetDescription().Find(c.status), -1) << c.result;
        EXPECT_FALSE(Line()->IsConnected());
    }
    EXPECT_EQ(ErrorLogText().find(Logged(IDS_10210)), std::string::npos) << "the access decides";
}

TEST_F(DialComAPTest, AnUnusableModemOrPortAbortsTheAccess)
{
    struct Case {
        const char* what;
        const char* port;
        const char* init;
        bool answering;
    } cases[] = {
        {"a command the modem refuses", "COM3", "AT&F\r\nHELLO", true},
        {"a modem that does not answer", "COM3", "AT&F", false},
        {"a port that is not there", "COM9", "AT&F", true},
    };
    for (const Case& c : cases) {
        m_method.m_strComPort = c.port;
        m_method.m_strInitCommand = c.init;
        m_doc->StopAutoPilot();
        Start();
        // Unlike a refused dial, these cases end the whole access: the root writes no result and
        // Run() reports kAborted. COM9 fails because the profile maps only COM3.
        EXPECT_EQ(Run(20000, c.answering), kAborted) << c.what;
    }
    size_t entries = 0;
    const std::string log = ErrorLogText();
    // Searching on from pos + 1 counts each occurrence once; three aborted rounds with one entry
    // each give 3.
    for (size_t pos = log.find(Logged(IDS_10210)); pos != std::string::npos;
         pos = log.find(Logged(IDS_10210), pos + 1))
        ++entries;
    EXPECT_EQ(entries, 3u);
}

TEST_F(DialComAPTest, AModemWithoutAResultCodeFailsInTime)
{
    m_host->Modem().SetDialResult("RINGING"); // and then nothing
    Start();
    EXPECT_EQ(Run(5000), kStillRunning);
    // AT&F, ATZ and the dial command are out, so the wait for a result code has begun.
    ASSERT_EQ(m_host->Modem().Commands().size(), 3u);
    // The first two runs add up to kResultWaitMs - 1000, just short of the limit; the third passes
    // it by 4000 ms, which leaves room for the time the initialisation took before the dial.
    EXPECT_EQ(Run(CDialComAP::kResultWaitMs - 6000), kStillRunning);
    EXPECT_EQ(Run(5000), AP_FAILED);
    ASSERT_NE(Line(), nullptr);
    EXPECT_NE(Line()->GetDescription().Find("切断されました: 応答なし"), -1);
}

} // namespace
