// The TAPI dialler through the TAPI modem on a pseudo-terminal, with the simulated modem and service
// behind it, driven by the terminal document's pump on the real clock.
#include "autopilot/DialerTapi.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/CommLine.h"
#include "comm/TapiApi.h"
#include "comm/TerminalDoc.h"
#include "hostsim/DialUpHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostLink.h"
#include "hostsim/HostRecord.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

// Dials with CDialTapiAP through a modem that exists only as entries in a temporary profile, with
// the simulated service at the far end of a pseudo-terminal. The constructor writes the profile,
// points the application at the folder, opens a document and then initialises TAPI. Run() starts
// one dial and turns the message queue, the modem and the document in a loop until a result is
// written or the real time is up. The tests then look at the result, the line and the commands the
// modem received.
class DialTapiAPTest : public ::testing::Test {
protected:
    DialTapiAPTest()
    {
        m_fixture.users = {{"QVX00001", "secret", false, false, false, false, true, false}};
        m_link = std::make_unique<CPtyHost>(m_folder.Root());
        // One name ties the parts together: Modem1, the title of the modem's section and
        // m_strTapiLine must agree. Port=COM3 then leads through [Ports] to the pseudo-terminal.
        m_folder.Write("quilvex.ini",
                       "[Ports]\r\nCOM3=" + m_link->PortPath() +
                           "\r\n[Modems]\r\nModem1=Test Modem\r\n[Modem Test Modem]\r\nPort=COM3\r\n"
                           "Init=ATZ\r\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.m_pConnectionStats = &m_statistics;
        CTavixOptions options;
        options.lineEnd = "\n";
        m_host = std::make_unique<CDialUpHost>(m_fixture, options, 0, &m_record);
        m_link->SetHost(m_host.get());
        m_ap.m_strName = "東京";
        m_method.m_strName = "*tapi";
        m_method.m_nType = kMethodTapi;
        m_method.m_strTapiLine = "Test Modem";
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        EXPECT_TRUE(TapiInitialize(nullptr)); // as the program does at start-up
    }
    // The document goes first, while TAPI is still initialised. The output handler is put back
    // last, so that traces from closing the line and shutting TAPI down are still swallowed.
    ~DialTapiAPTest() override
    {
        m_doc.reset();
        TapiShutdown();
        SetDebugOutputHandler(std::move(m_previousOutput));
    }
    // An access that ended without writing a result would come back as kStillRunning after the
    // full ms, since the loop watches only the result.
    int Run(DWORD ms)
    {
        int result = kStillRunning;
        m_doc->StartAutoPilot(
            new CRunChildAP(new CDialTapiAP(&m_ap, &m_method, "03-1234-5678", "T0312345678"), result), FALSE);
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from
        // 0xFFFFFFF0 to 0x10 gives 32 ms.
        for (const DWORD start = GetTickCount(); result == kStillRunning && GetTickCount() - start < ms;) {
            PumpPending();
            m_link->Pump(1);
            m_doc->PollGuarded();
        }
        return result;
    }

    // TAPI's trace of every call state stays out of the test's output.
    DebugOutputHandler m_previousOutput = SetDebugOutputHandler([](const char*) {});
    // Must stay ahead of m_profile, whose initialiser takes its path from this folder.
    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CPtyHost> m_link;
    std::unique_ptr<CDialUpHost> m_host;
    CAPData m_ap;
    CAccessMethod m_method;
    std::unique_ptr<CTerminalDoc> m_doc;
};

TEST_F(DialTapiAPTest, DialsThroughToTheService)
{
    ASSERT_EQ(m_link->GetError(), "");
    EXPECT_EQ(Run(20000), AP_DONE);
    CCommLine* line = *m_doc->GetLineSlot();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsConnected());
    const std::vector<std::string>& commands = m_host->Modem().Commands();
    ASSERT_FALSE(commands.empty());
    // Only the ATD prefix and the digits are checked, so the test holds whether or not a tone or
    // pulse letter stands between them.
    EXPECT_EQ(commands.back().substr(0, 3), "ATD");
    EXPECT_NE(commands.back().find("0312345678"), std::string::npos);
}

TEST_F(DialTapiAPTest, ABusyLineFails)
{
    ASSERT_EQ(m_link->GetError(), "");
    // Set before the run, because the modem gives this answer while Run() is pumping it.
    m_host->Modem().SetDialResult("BUSY");
    EXPECT_EQ(Run(20000), AP_FAILED);
    ASSERT_NE(*m_doc->GetLineSlot(), nullptr);
    EXPECT_FALSE((*m_doc->GetLineSlot())->IsConnected());
}

TEST_F(DialTapiAPTest, AnUnknownModemFails)
{
    // Neither Modem1 nor any section of the profile carries this name, and the dial must fail by
    // itself instead of lasting the full 20 seconds.
    m_method.m_strTapiLine = "No Such Modem";
    EXPECT_EQ(Run(20000), AP_FAILED);
}

} // namespace
