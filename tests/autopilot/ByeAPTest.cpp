// The logoff on every kind of access network, through the terminal document's pump: on an
// in-memory line for each row of the network table, and against the simulated service over a real
// loopback telnet connection.
#include "autopilot/ByeAP.h"
#include "comm/TelnetLine.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TerminalDocFixture.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The document deletes its line once it is down: what the logoff did to it is kept outside.
class CSpyLine : public CMemoryLine {
public:
    // Keeps a reference, so the string has to outlive the line; the fixture's m_record does, even
    // when the document deletes the line in the middle of a test.
    explicit CSpyLine(std::string& record) : m_record(record) {}
    int WriteRaw(const BYTE* buf, int n) override
    {
        m_record.append(reinterpret_cast<const char*>(buf), size_t(n));
        return CMemoryLine::WriteRaw(buf, n);
    }
    void HangUp() override
    {
        // The marker goes in before the base class acts. A <hang-up> expected alone in its turn
        // therefore also says that no virtual SetConnected(FALSE) ran in that turn.
        m_record += "<hang-up>";
        CMemoryLine::HangUp();
    }
    void SetConnected(BOOL on) override
    {
        // A drop leaves a mark and a connect leaves none, so bringing a line up does not disturb
        // the expected records.
        if (!on)
            m_record += "<disconnected>";
        CMemoryLine::SetConnected(on);
    }

private:
    std::string& m_record;
};

class ByeAPTest : public TerminalDocFixture {
protected:
    // Reads the slot afresh on each call, because the document may have deleted the line and a
    // pointer kept from before the pump would dangle.
    CCommLine* Line() const { return *m_doc->GetLineSlot(); }
    // Empties the record as it returns it, so that the next comparison sees what happened since
    // this one and nothing older.
    std::string TakeRecord() { return std::exchange(m_record, std::string()); }

    std::string m_record;
};

// One turn of a session: what the host sends, how long passes before the poll, what the logoff
// does then and whether it still runs.
struct Turn {
    const char* received;
    DWORD advanceMs;
    // Everything recorded since the previous turn, compared as a whole: an empty string asserts
    // that the logoff kept still.
    const char* done;
    bool running;
};

TEST_F(ByeAPTest, EachNetworkIsTakenDownItsOwnWay)
{
    // ZOND7 hangs up on this text at once or waits for NO CARRIER, depending on the option; telnet
    // and Torvanzia let about two seconds pass after it and then hang up.
    const char* farewell = "　ご利用誠にありがとうございました。\r\n";
    struct Case {
        const char* network;
        // Goes into m_app.ZOND7Bye. The two ZOND7 rows differ in nothing else up to the farewell:
        // FALSE still waits after 5000 ms, TRUE hangs up in the same turn.
        BOOL hangUpAfterBye;
        // The constructor argument of CByeAP. With FALSE, as in the ZOND5 row, the first turn
        // sends nothing, and the logoff still goes on to OFF.
        BOOL sendBye;
        // Turn lengths bracket the waits. In the ZOND3 row, 490 ms after the poll that saw "*"
        // nothing is sent, and 20 ms later OFF goes out; after NO CARRIER it still runs at 1990 ms
        // and has ended at 2010 ms.
        std::vector<Turn> turns;
    } cases[] = {
        {"ZOND3",
         FALSE,
         TRUE,
         {{"", 10, "BYE\r", true},
          {"HOST NAME?\r\n", 10, "", true},
          {"*", 10, "", true},
          {"", 490, "", true},
          {"", 20, "OFF\r", true},
          {"OFF\r\nNO CARRIER\r\n", 10, "<disconnected>", true},
          {"", 1990, "", true},
          {"", 20, "<disconnected>", false}}},
        {"ZOND2",
         TRUE,
         TRUE,
         {{"", 10, "BYE\r", true}, {"*", 10, "<hang-up>", true}, {"", 2001, "<disconnected>", false}}},
        {"ZOND5",
         FALSE,
         FALSE,
         {{"", 10, "", true},
          {"*", 10, "", true},
          {"", 501, "OFF\r", true},
          {"OFF\r\nOK\r\n", 10, "<disconnected>", true},
          {"", 2001, "<disconnected>", false}}},
        {"ZOND1",
         FALSE,
         TRUE,
         {{"", 10, "BYE\r", true}, {"01+", 10, "<hang-up>", true}, {"", 2001, "<disconnected>", false}}},
        {"ZOND7",
         FALSE,
         TRUE,
         {{"", 10, "BYE\r", true},
          {farewell, 10, "", true},
          {"", 5000, "", true},
          {"NO CARRIER\r\n", 10, "<disconnected>", true},
          {"", 2001, "<disconnected>", false}}},
        {"ZOND7",
         TRUE,
         TRUE,
         {{"", 10, "BYE\r", true}, {farewell, 10, "<hang-up>", true}, {"", 2001, "<disconnected>", false}}},
        {"telnet",
         FALSE,
         TRUE,
         {{"", 10, "BYE\r", true},
          {farewell, 10, "", true},
          {"", 1990, "", true},
          {"", 20, "<hang-up>", false}}},
        {"Torvanzia",
         FALSE,
         TRUE,
         {{"", 10, "BYE\r", true},
          {"BYE\r\n", 10, "", true},
          {farewell, 10, "", true},
          {"", 2001, "<hang-up>", false}}},
    };
    for (const Case& c : cases) {
        m_app.m_strCurrentNetwork = c.network;
        m_app.ZOND7Bye = c.hangUpAfterBye;
        auto* line = new CSpyLine(m_record);
        *m_doc->GetLineSlot() = line;
        // Set before the logoff starts, so that the check in the turns below proves the logoff
        // cleared it; left at TRUE, the coming drop would count as unwanted.
        m_doc->SetAccessEstablished(TRUE);
        m_doc->StartAutoPilot(new CByeAP(c.sendBye), FALSE);
        for (size_t i = 0; i < c.turns.size(); ++i) {
            const Turn& t = c.turns[i];
            // The document may have let the line go in an earlier turn; the pump and the
            // comparisons still run then, since the record lives outside the line.
            if (Line())
                static_cast<CMemoryLine*>(Line())->Feed(t.received);
            Pump(t.advanceMs);
            const std::string where = std::string(c.network) + " turn " + std::to_string(i);
            EXPECT_EQ(TakeRecord(), t.done) << where;
            EXPECT_EQ(m_doc->GetAutoPilot() != nullptr, t.running) << where;
            EXPECT_FALSE(m_doc->IsAccessEstablished()) << where << ": the drop that follows is wanted";
        }
        // The autopilot goes before its line, so that a row that failed halfway cannot leave a
        // logoff running into the next one. Deleting an empty slot's null pointer is harmless, and
        // the record is emptied last to drop what the clean-up itself may have written.
        m_doc->StopAutoPilot();
        delete Line();
        *m_doc->GetLineSlot() = nullptr;
        TakeRecord();
    }
    EXPECT_EQ(ErrorLogText(), "") << "the logoff never logs";
}

TEST_F(ByeAPTest, ALineAlreadyGoneEndsTheLogoff)
{
    for (const char* network : {"ZOND3", "ZOND7", "telnet"}) {
        m_app.m_strCurrentNetwork = network;
        auto* line = new CSpyLine(m_record);
        *m_doc->GetLineSlot() = line;
        // With FALSE no BYE is sent, so the record has to stay empty to the end.
        m_doc->StartAutoPilot(new CByeAP(FALSE), FALSE);
        Pump();
        // The qualified call goes round the spy's override, so the test's own drop leaves no
        // <disconnected> in the record. Both this and the Feed come before the next pump, which
        // may delete the line.
        line->CMemoryLine::SetConnected(FALSE);
        line->Feed("something\r\n");
        Pump();
        EXPECT_EQ(m_doc->GetAutoPilot(), nullptr) << network;
        EXPECT_EQ(TakeRecord(), "") << network;
        m_doc->StopAutoPilot();
        delete Line();
        *m_doc->GetLineSlot() = nullptr;
    }
}

TEST_F(ByeAPTest, OtherNetworksRunTheirScriptFromLogout)
{
    // The script has a part for each end of a call. Its "in" is missing from the expected records,
    // which shows that the logoff starts at :logout and not at the top.
    m_folder.Write("MYNET.LSC",
                   ":login\r\nsend \"in\\r\"\r\n:logout\r\nsend \"bye now\\r\"\r\ndisconnect\r\nend\r\n");
    struct Case {
        const char* network;
        // The record of the whole run, not of one turn. The script's disconnect shows up as
        // <hang-up>; where no script runs, BYE is the whole record and the line is not hung up.
        const char* sent;
    } cases[] = {
        {"*MYNET", "BYE\rbye now\r<hang-up>"},
        {"MYNET", "BYE\rbye now\r<hang-up>"},
        {"*../MYNET", "BYE\r"}, // outside the data folder: no script runs
        {"", "BYE\r"},
    };
    for (const Case& c : cases) {
        m_app.m_strCurrentNetwork = c.network;
        *m_doc->GetLineSlot() = new CSpyLine(m_record);
        m_doc->StartAutoPilot(new CByeAP(TRUE), FALSE);
        Pump();
        Pump();
        EXPECT_NE(m_doc->GetAutoPilot(), nullptr) << c.network << ": the pause after the script";
        Pump(2001);
        EXPECT_EQ(m_doc->GetAutoPilot(), nullptr) << c.network;
        EXPECT_EQ(TakeRecord(), c.sent) << c.network;
        delete Line();
        *m_doc->GetLineSlot() = nullptr;
    }
}

// The service closes the connection after its farewell; the logoff ends without hanging up.
TEST(ByeAPEndToEnd, TheServiceClosesATelnetConnection)
{
    CTestFolder folder;
    folder.MakeFolder("fixture");
    // The ID and password have to match the answers typed below, or the log-in does not succeed.
    folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
    CQuilvexApp app;
    app.m_strDataFolder = folder.Root().c_str();
    app.KeepRawLog = FALSE;
    app.m_strCurrentNetwork = "telnet";
    CHostFixture fixture;
    std::string error;
    ASSERT_TRUE(fixture.Load(folder.Path("fixture"), error)) << error;
    CHostRecord record(folder.Path("record.txt"));
    CTavixHost host(fixture, CTavixOptions{}, &record);
    CTelnetHost telnet;
    telnet.SetHost(&host);

    CTerminalDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CCommStatistics statistics;
    auto* line = new CTelnetLine(&statistics);
    *doc.GetLineSlot() = line;
    // Client and host take turns in this one loop: window messages first, then the host, then the
    // document's poll. Leaving one out would stall the conversation until the time limit.
    const auto turn = [&] {
        PumpPending();
        telnet.Pump(1);
        doc.PollGuarded();
    };
    // Runs on real time, up to 10000 ms. The unsigned subtraction stays right when the tick count
    // wraps, and the condition is asked once more at the end so that success in the last turn
    // counts.
    const auto until = [&](const std::function<bool()>& done) {
        const DWORD start = GetTickCount();
        while (!done() && GetTickCount() - start < 10000)
            turn();
        return done();
    };
    CString message;
    ASSERT_EQ(ConnectByHand(line, telnet, message), 1) << message.GetString();
    doc.SetAccessEstablished(TRUE);

    // The log-in by hand, so that the service stands at its main prompt; it takes the lines in turn.
    // The line holds what is typed until the host has spoken: the answers go once its prompt is in.
    EXPECT_TRUE(until([&] { return doc.GetPendingLine().Find("Connection-ID") >= 0; }));
    const char answers[] = "ＳＶＣ\rQVX00001\rsecret\r";
    // sizeof counts bytes, which suits the multi-byte service name; the minus one leaves out the
    // terminating null.
    line->Write(reinterpret_cast<const BYTE*>(answers), int(sizeof answers - 1));
    ASSERT_TRUE(until([&] { return host.LoggedInId() == "QVX00001"; })) << folder.Read("record.txt");

    doc.StartAutoPilot(new CByeAP(TRUE), FALSE);
    ASSERT_TRUE(until([&] { return doc.GetAutoPilot() == nullptr; }));
    // Tells who ended the connection: had the logoff hung up by itself, the autopilot would be
    // gone just the same.
    EXPECT_TRUE(telnet.IsClosedByHost());
    EXPECT_NE(folder.Read("record.txt").find("host: BYE\n"), std::string::npos) << folder.Read("record.txt");
    EXPECT_EQ(*doc.GetLineSlot(), nullptr) << "the document let the closed line go";
    EXPECT_FALSE(folder.Exists("ERRORLOG.TXT"));
}

} // namespace
