// The packet network's dialogue in each dialect, through the terminal document's pump, against the
// simulated network's PAD (and by hand where the PAD cannot misbehave as needed).
#include "autopilot/ParlosAccessAP.h"
#include "hostsim/PadEmulator.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <string>

namespace {

// The root of a test run: the dialogue under test as its one child, and how it ended.
class CRunChildAP : public CStepAutoPilot<CRunChildAP> {
public:
    CRunChildAP(CAutoPilot* child, int& result) : m_pNewChild(child), m_result(result) {}
    AutoPilotResult FirstStep() override { return RunChild(m_pNewChild, &CRunChildAP::Ended); }

private:
    AutoPilotResult Ended()
    {
        m_result = m_bChildOK ? AP_DONE : AP_FAILED;
        return AP_DONE;
    }
    CAutoPilot* m_pNewChild;
    int& m_result;
};

constexpr int kStillRunning = 99;

class ParlosAccessAPTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
    }
    void Start(int dialect)
    {
        m_result = kStillRunning;
        m_sent.clear();
        m_doc->StartAutoPilot(new CRunChildAP(new CParlosAccessAP(dialect), m_result), FALSE);
        Pump(); // the root takes its child; the child's first step runs at the next poll
    }
    // One poll, then the PAD takes what was sent; the service greets once the call is through.
    void Exchange(CPadEmulator& pad, DWORD advanceMs = 10)
    {
        Pump(advanceMs);
        if (*m_doc->GetLineSlot() != m_line) {
            m_line = nullptr; // hung up: the document let it go
            return;
        }
        const std::string written = m_line->TakeWritten();
        m_sent += written;
        const bool wasThrough = pad.IsThrough();
        m_line->Feed(pad.Take(written));
        if (pad.IsThrough() && !wasThrough)
            m_line->Feed(" Enter Connection-ID  --->");
    }
    // Polls every 100 ms until the run ends or the time is up.
    void RunFor(CPadEmulator& pad, DWORD ms)
    {
        for (DWORD t = 0; t < ms && m_doc->GetAutoPilot() && m_line; t += 100)
            Exchange(pad, 100);
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
            ++n;
        return n;
    }
    std::string Logged(UINT id) const { return std::string(LoadStringResource(id)); }

    CMemoryLine* m_line = nullptr;
    int m_result = kStillRunning;
    std::string m_sent;
};

TEST_F(ParlosAccessAPTest, EachDialectReachesTheService)
{
    struct Case {
        int dialect;
        int busy;
        const char* sent;
        DWORD atLeastMs; // the pauses the dialogue must have taken
    } cases[] = {
        {1, 0, ".00+", 4000},
        {1, 3, ".00+.00+.00+.00+", 16000},
        {2, 0, "@P\rC QVX\r", 4000},
        {2, 2, "@P\rC QVX\rC QVX\rC QVX\r", 4000},
        {3, 0, "\rC QVX\r", 5000}, // the PAD speaks only after the one CR
        {3, 1, "\rC QVX\rC QVX\r", 5000},
        {7, 0, "TAVIX\r\r", 0},
    };
    for (const Case& c : cases) {
        NewDoc(); // a fresh screen: no partial line of the case before
        m_line = AttachLine();
        CPadEmulator pad(c.dialect, "\r\n");
        pad.SetBusyCount(c.busy);
        Start(c.dialect);
        m_line->Feed(pad.Start());
        const DWORD start = GetTickCount();
        RunFor(pad, 40000);
        EXPECT_EQ(m_result, AP_DONE) << c.dialect << "/" << c.busy;
        EXPECT_EQ(m_sent, c.sent) << c.dialect << "/" << c.busy;
        EXPECT_GE(GetTickCount() - start, c.atLeastMs) << c.dialect << "/" << c.busy;
        EXPECT_TRUE(m_line->IsConnected());
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(ParlosAccessAPTest, ABusyPadIsGivenUpAfterAMinute)
{
    for (int dialect : {1, 2, 3}) {
        CPadEmulator pad(dialect, "\r\n");
        pad.SetBusyCount(1000);
        NewDoc();
        m_line = AttachLine();
        Start(dialect);
        m_line->Feed(pad.Start());
        RunFor(pad, 80000);
        EXPECT_EQ(m_result, AP_FAILED) << dialect;
        RunFor(pad, 1000);
        EXPECT_EQ(m_line, nullptr) << dialect << ": hung up";
        const std::string log = ErrorLogText();
        EXPECT_EQ(Count(log, Logged(IDS_10213)), size_t(dialect)) << dialect;
    }
}

TEST_F(ParlosAccessAPTest, Zond7GivesUpAfterItsFourthLogin)
{
    Start(7);
    Pump(); // the first child
    // Each prompt is waited for by a new child, which arms at the first poll and matches at the next.
    for (int login = 1; login <= 4; ++login) {
        m_line->Feed("Login: ");
        Pump();
        Pump();
        EXPECT_EQ(m_line->TakeWritten(), "TAVIX\r") << login;
        m_line->Feed("TAVIX\r\nPassword: ");
        Pump();
        Pump();
        EXPECT_EQ(m_line->TakeWritten(), "\r") << login;
        m_line->Feed("\r\nLogin incorrect\r\n");
        Pump();
        EXPECT_EQ(m_result, login < 4 ? kStillRunning : AP_FAILED) << login;
    }
    EXPECT_EQ(m_result, AP_FAILED);
    EXPECT_TRUE(m_line->IsConnected()) << "this network is not hung up";
    EXPECT_NE(ErrorLogText().find(Logged(IDS_10213)), std::string::npos);
}

TEST_F(ParlosAccessAPTest, AnUnknownDialectFailsAtOnce)
{
    Start(4);
    Pump();
    EXPECT_EQ(m_result, AP_FAILED);
    EXPECT_EQ(m_line->TakeWritten(), "");
    EXPECT_EQ(ErrorLogText(), "");
}

} // namespace
