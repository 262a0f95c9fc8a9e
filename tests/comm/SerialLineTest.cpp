// The COM-port line against a modem: the profile maps COM3 to the terminal end of a pseudo-terminal
// pair and a modem emulator on its master end answers the AT commands and then plays a host. The
// modem-line requests, which a pseudo-terminal cannot carry out, are checked through a recording
// control, and the line's waits run on a manual clock.
#include "comm/SerialLine.h"

#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/serial/SerialControl.h"
#include "tests/support/ModemEmulator.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Records the modem-line requests and plays the device's error totals.
class CRecordingControl : public ISerialControl {
public:
    // The descriptor argument is left unnamed because the tests judge a request by its kind and
    // its lines, not by the port it went to.
    int SetModemLines(int, int lines) override { return Record("set", lines); }
    int ClearModemLines(int, int lines) override { return Record("clear", lines); }
    int SetBreak(int) override { return Record("break", 0); }
    int ClearBreak(int) override { return Record("unbreak", 0); }
    // Hands out running totals, not new errors: a test raises a field of m_counts to play an
    // error, and leaving it alone plays a quiet line.
    int GetErrorCounts(int, SerialErrorCounts& counts) override
    {
        counts = m_counts;
        return 0;
    }
    // Empties the list as it returns it, so the next call shows just what was requested in
    // between.
    std::vector<std::string> TakeRequests() { return std::exchange(m_requests, {}); }

    SerialErrorCounts m_counts;

private:
    // Turns a request into text that the tests can compare as a list. Setting DTR gives "set DTR",
    // a request for both lines at once would give "set DTR RTS", and the break calls pass 0 and so
    // leave the bare word. The 0 returned tells the caller that the request succeeded.
    int Record(const char* what, int lines)
    {
        std::string request = what;
        if (lines & kModemLineDtr)
            request += " DTR";
        if (lines & kModemLineRts)
            request += " RTS";
        m_requests.push_back(request);
        return 0;
    }
    std::vector<std::string> m_requests;
};

// Keeps the pseudo-terminal's diagnostics (no modem lines) off the test output while it lives.
class CQuietDebugOutput {
public:
    // Installing the silent handler hands back the one in force, so saving and replacing are a
    // single step.
    CQuietDebugOutput() : m_previous(SetDebugOutputHandler([](const char*) {})) {}
    ~CQuietDebugOutput() { SetDebugOutputHandler(std::move(m_previous)); }
    // A copy would put the saved handler back a second time, perhaps over a newer one, so copying
    // is ruled out.
    CQuietDebugOutput(const CQuietDebugOutput&) = delete;
    CQuietDebugOutput& operator=(const CQuietDebugOutput&) = delete;

private:
    DebugOutputHandler m_previous;
};

// Lines are locals of the tests and so are destroyed before the fixture's clock, control and
// modem, which they may still use while closing.
class SerialLineTest : public ::testing::Test {
protected:
    SerialLineTest()
    {
        // COM3 leads to the name "a" in the test folder, where the emulator places its terminal
        // end, and COM9 to a name that is not created, for the port that cannot be opened.
        m_folder.Write("quilvex.ini", "[Ports]\r\nCOM3=" + m_folder.Path("a") +
                                          "\r\nCOM9=" + m_folder.Path("none") + "\r\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // The plain case, in which the line's own requests concern DTR alone;
        // ModemLinesFollowTheRtsSetting changes it for each of its cases.
        m_app.RTSExplicitControl = FALSE;
    }

    // Starts the modem with the host's script; the test fails when they cannot start.
    CModemEmulator& StartModem(std::vector<CModemEmulator::HostStep> script = {})
    {
        m_modem = std::make_unique<CModemEmulator>(m_folder.Root(), std::move(script));
        // An EXPECT, since the ASSERT macros return without a value and would not compile in a
        // function that returns a reference. The test therefore runs on after a failed start.
        EXPECT_EQ(m_modem->StartError(), "");
        return *m_modem;
    }

    // Reads until the text has arrived (or gives up); returns everything read.
    static std::string ReadUntil(CSerialLine& line, const std::string& text)
    {
        std::string got;
        // The result of the wait is dropped on purpose: when time runs out the caller compares the
        // partial text and its failure message shows what did arrive. A read of an idle port gives
        // 0, which appends nothing and polls again. Bytes that come in the same read after the
        // wanted text are returned too, so an exact comparison also shows that nothing extra came
        // with it.
        CModemEmulator::WaitUntil([&] {
            BYTE buffer[256];
            const int n = line.Read(buffer, sizeof buffer);
            got.append(reinterpret_cast<const char*>(buffer), size_t(n));
            return got.find(text) != std::string::npos;
        });
        return got;
    }
    static void WriteText(CSerialLine& line, const std::string& text)
    {
        // The write has to take the whole text in one call; a partial count fails the test here
        // instead of later as a missing answer.
        EXPECT_EQ(line.WriteRaw(reinterpret_cast<const BYTE*>(text.data()), int(text.size())),
                  int(text.size()));
    }

    // The order of the members matters. The folder comes first because the profile variable is
    // built from its path, and the clock and the control come before the scoped objects that
    // install them. Destruction runs backwards, so the modem goes first and the folder last.
    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    // Fixes local time at nine hours ahead of UTC, whatever the machine's zone, because the access
    // log writes local time: midnight UTC appears there as 09:00.
    CScopedEnv m_zone{"TZ", "JST-9"};
    CManualClock m_clock{1000};
    CScopedClock m_useClock{m_clock};
    CRecordingControl m_control;
    CScopedSerialControl m_useControl{m_control};
    CQuietDebugOutput m_quiet;
    CQuilvexApp m_app;
    CCommStatistics m_record;
    std::unique_ptr<CModemEmulator> m_modem;
};

TEST_F(SerialLineTest, DialsTalksToTheHostAndHangsUp)
{
    // Each step pairs the text the host waits for with its answer. The answers are 3, 9 and 9
    // bytes long, which makes the 21 received bytes expected in the log and the record.
    CModemEmulator& modem = StartModem({
        {"\r", "ID:"},
        {"QVX00001\r", "PASSWORD:"},
        {"secret\r", "WELCOME\r\n"},
    });
    // A marker that the report made before the connection must leave alone. The final 3500 also
    // shows that a report replaces the value, as adding would give 4277.
    m_record.m_dwConnectedTime = 777;
    // On the heap so that the test can destroy the line before it reads the final record.
    auto line = std::make_unique<CSerialLine>(&m_record);
    ASSERT_TRUE(line->Open("COM3", 9600));
    EXPECT_TRUE(line->IsOpen());
    EXPECT_FALSE(line->IsConnected());

    WriteText(*line, "ATZ\r");
    EXPECT_EQ(ReadUntil(*line, "OK\r\n"), "\r\nOK\r\n");
    WriteText(*line, "ATDT0570-01\r");
    EXPECT_EQ(ReadUntil(*line, "CONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATZ", "ATDT0570-01"}));
    line->ReportStatistics(); // the dialogue with the modem is no connection's data
    EXPECT_EQ(m_record.m_dwConnectedTime, 777u);

    line->SetNumber("0570-01");
    // The test itself declares the connection, as a dialler would after reading CONNECT. Counting
    // starts here: the 17 sent bytes are 1 + 9 + 7 for the three answers to the host, without the
    // AT commands.
    line->SetConnected(TRUE);
    EXPECT_STREQ(line->GetDescription(), "COM3 接続されています 0570-01");
    WriteText(*line, "\r");
    EXPECT_EQ(ReadUntil(*line, "ID:"), "ID:");
    WriteText(*line, "QVX00001\r");
    EXPECT_EQ(ReadUntil(*line, "PASSWORD:"), "PASSWORD:");
    WriteText(*line, "secret\r");
    EXPECT_EQ(ReadUntil(*line, "WELCOME\r\n"), "WELCOME\r\n");
    EXPECT_TRUE(modem.HostDone());
    EXPECT_EQ(modem.HostReceived(), "\rQVX00001\rsecret\r");
    m_clock.Advance(3500);

    // Discards the requests made by Open, so that the list checked below is the work of HangUp
    // alone.
    m_control.TakeRequests();
    const DWORD before = GetTickCount();
    line->HangUp();
    // The wait runs on the manual clock, so it can be checked to the millisecond and takes no real
    // time.
    EXPECT_EQ(GetTickCount() - before, 1000u);
    // Dropping DTR tells the modem to hang up; raising it again leaves the modem ready for the
    // next call on the port that stays open.
    EXPECT_EQ(m_control.TakeRequests(), (std::vector<std::string>{"clear DTR", "set DTR"}));
    EXPECT_TRUE(line->IsOpen()); // the port stays open between calls
    EXPECT_FALSE(line->IsConnected());
    // State and number are both empty now, but the spaces that separate the three parts remain.
    EXPECT_STREQ(line->GetDescription(), "COM3  ");
    // Skips the heading line. The entry holds the number, then 3 whole seconds from 3500 ms, then
    // 17 bytes sent and 21 received.
    EXPECT_EQ(m_folder.Read("ACCESS.LOG").substr(m_folder.Read("ACCESS.LOG").find("\r\n") + 2),
              "2000/01/01\t09:00\t0570-01\t3\t17\t21\t0\t0\t0\t0\r\n");

    line.reset();
    // Just the 3500 ms before HangUp count; the second it spent waiting with DTR down does not.
    EXPECT_EQ(m_record.m_dwConnectedTime, 3500u);
    EXPECT_EQ(m_record.m_dwSentBytes, 17u);
    EXPECT_EQ(m_record.m_dwReceivedBytes, 21u);
}

TEST_F(SerialLineTest, ReadsReturnAtOnceThroughTheBuffer)
{
    CModemEmulator& modem = StartModem();
    CSerialLine line(&m_record);
    ASSERT_TRUE(line.Open("COM3", 9600));
    BYTE buffer[4096];
    EXPECT_EQ(line.Read(buffer, 1), 0); // idle port

    // The pattern repeats after 73 characters, '0' to 'x', so lost, doubled or swapped blocks show
    // up as a shift. A block of 1024 is no multiple of 73 and could not vanish unnoticed.
    std::string sent;
    for (int i = 0; i < 3000; ++i)
        sent += char('0' + i % 73);
    modem.Send(sent);
    std::string got;
    // Stopping at ten bytes leaves plenty for the next part: at most 9 + 1024 = 1033 bytes have
    // been read, so at least 1967 of the 3000 are still to come.
    ASSERT_TRUE(CModemEmulator::WaitUntil([&] {
        const int n = line.Read(buffer, sizeof buffer);
        EXPECT_LE(n, 1024); // one read of the port a call
        got.append(reinterpret_cast<const char*>(buffer), size_t(n));
        return got.size() >= 10;
    }));

    // A one-byte read leaves the rest of what the port gave in the buffer; a pushed-back byte still
    // comes first, once, and a second push replaces the first.
    ASSERT_TRUE(CModemEmulator::WaitUntil([&] { return line.Read(buffer, 1) == 1; }));
    got += char(buffer[0]);
    // Marks where the pushed-back byte has to appear in the text read.
    const size_t pushedAt = got.size();
    line.UnreadByte('X');
    line.UnreadByte('Y');
    ASSERT_TRUE(CModemEmulator::WaitUntil([&] {
        while (line.Read(buffer, 1) == 1)
            got += char(buffer[0]);
        // The 3000 bytes sent and the one pushed back, 3001 together.
        return got.size() >= sent.size() + 1;
    }));
    // 'Y' sits exactly at the push position and 'X' is gone, with no byte of the stream lost
    // around them.
    EXPECT_EQ(got, sent.substr(0, pushedAt) + "Y" + sent.substr(pushedAt));
    EXPECT_EQ(line.Read(buffer, sizeof buffer), 0);
}

TEST_F(SerialLineTest, OpenSetsTheRateOrKeepsTheCurrentOne)
{
    StartModem();
    // Opened before the line's exclusive open, so the test can read the settings the line leaves.
    const int observer = ::open(m_folder.Path("a").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A descriptor may be 0; only a negative value means that the open failed.
    ASSERT_GE(observer, 0);
    // The order of the cases matters: a rate of 0 has to find the speed that the case before it
    // left on the terminal.
    struct Case {
        DWORD rate;
        speed_t speed;
    } cases[] = {{19200, B19200}, {0, B19200}, {38400, B38400}, {0, B38400}};
    for (const Case& c : cases) {
        // Lives for one pass, so its exclusive hold on the port ends before the next case opens
        // it.
        CSerialLine line(&m_record);
        ASSERT_TRUE(line.Open("COM3", c.rate)) << c.rate;
        termios settings{};
        ASSERT_EQ(tcgetattr(observer, &settings), 0);
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.rate;
        // CSIZE is a mask of several bits, so the masked value is compared with CS8, eight data
        // bits, instead of being tested for nonzero.
        EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(settings.c_cflag & PARENB, 0u);
    }
    ::close(observer);
}

TEST_F(SerialLineTest, APortInUseOrMissingDoesNotOpen)
{
    StartModem();
    CSerialLine first(&m_record);
    CSerialLine second(&m_record);
    ASSERT_TRUE(first.Open("COM3", 9600));
    EXPECT_FALSE(second.Open("COM3", 9600));
    EXPECT_FALSE(second.IsOpen());
    // Closing gives up the exclusive hold, which lets the second line open the same port after its
    // refusal.
    first.Close();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.Open("COM3", 9600));

    CSerialLine missing(&m_record);
    EXPECT_FALSE(missing.Open("COM9", 9600));
    EXPECT_FALSE(missing.IsOpen());
    // The name is kept although the open failed, so a message can still tell which port it was.
    EXPECT_EQ(missing.GetDevice(), "COM9");
    BYTE buffer[8];
    // A line without a port reads as an idle one, so a polling caller needs no special case.
    EXPECT_EQ(missing.Read(buffer, sizeof buffer), 0);
}

TEST_F(SerialLineTest, ModemLinesFollowTheRtsSetting)
{
    StartModem();
    struct Case {
        BOOL rtsFollows;
        std::vector<std::string> open, hangUp;
        // Following RTS as well makes the hang-up 400 ms longer.
        DWORD hangUpMs;
    } cases[] = {
        {FALSE, {"set DTR"}, {"clear DTR", "set DTR"}, 1000},
        {TRUE, {"set DTR", "set RTS"}, {"clear DTR", "clear RTS", "set DTR", "set RTS"}, 1400},
    };
    for (const Case& c : cases) {
        // Set before the line is opened, because Open already raises RTS or leaves it out
        // according to it.
        m_app.RTSExplicitControl = c.rtsFollows;
        CSerialLine line(&m_record);
        // Also drops whatever the previous pass's line requested while it was being destroyed.
        m_control.TakeRequests();
        ASSERT_TRUE(line.Open("COM3", 9600));
        // The port's own settings raise DTR first; the line's request follows.
        std::vector<std::string> requests = m_control.TakeRequests();
        // Guards the next line, where stepping back by the expected count from the end of a
        // shorter list would be undefined.
        ASSERT_GE(requests.size(), c.open.size());
        EXPECT_EQ(std::vector<std::string>(requests.end() - c.open.size(), requests.end()), c.open);
        const DWORD before = GetTickCount();
        line.HangUp();
        EXPECT_EQ(GetTickCount() - before, c.hangUpMs);
        EXPECT_EQ(m_control.TakeRequests(), c.hangUp);
        line.SendBreak(250);
        EXPECT_EQ(m_control.TakeRequests(), (std::vector<std::string>{"break", "unbreak"}));
        // The break lasts its 250 ms on the same clock, so the passes end at 1250 and 1650 ms
        // since the hang-up began.
        EXPECT_EQ(GetTickCount() - before, c.hangUpMs + 250);
    }
}

TEST_F(SerialLineTest, CountsLineErrorsOnlyWhileConnected)
{
    StartModem();
    CSerialLine line(&m_record);
    ASSERT_TRUE(line.Open("COM3", 9600));
    m_control.m_counts.frame = 1; // while dialling: cleared, not counted
    EXPECT_EQ(line.ClearErrors(nullptr), CE_FRAME);
    line.SetConnected(TRUE);
    // The total goes from 1 to 2, so one error is new since the last clearing.
    m_control.m_counts.frame = 2;
    // Five new overruns found by a single clearing are recorded as one below: the record counts
    // the clearings that reported an error, not the device's total.
    m_control.m_counts.overrun = 5;
    EXPECT_EQ(line.ClearErrors(nullptr), CE_FRAME | CE_OVERRUN);
    // Totals that have not moved since the last call are no new errors.
    EXPECT_EQ(line.ClearErrors(nullptr), 0u);
    m_control.m_counts.bufferOverrun = 1;
    BYTE buffer[8];
    line.Read(buffer, sizeof buffer); // every read clears the errors first
    m_clock.Advance(10);
    line.ReportStatistics();
    EXPECT_EQ(m_record.m_dwFramingErrors, 1u);
    EXPECT_EQ(m_record.m_dwOverruns, 1u);
    EXPECT_EQ(m_record.m_dwReceiveOverflows, 1u);
    EXPECT_EQ(m_record.m_dwSendOverflows, 0u);
}

TEST_F(SerialLineTest, TracesWhatItWritesWhileTheSettingIsOn)
{
    CModemEmulator& modem = StartModem();
    CSerialLine line(&m_record);
    ASSERT_TRUE(line.Open("COM3", 9600));
    // The setting is changed while the line is open, and the next write already obeys it.
    m_app.TraceSendData = 0;
    WriteText(line, "ATQ0\r");
    // With tracing off the file is not even created.
    EXPECT_FALSE(m_folder.Exists("SENDDATA.TR"));
    m_app.TraceSendData = 1;
    WriteText(line, "ATZ\r");
    EXPECT_NE(m_folder.Read("SENDDATA.TR").find("ATZ"), std::string::npos);
    EXPECT_EQ(m_folder.Read("SENDDATA.TR").find("ATQ0"), std::string::npos);
    // Both commands reach the modem, traced or not. The emulator takes them in at its own pace,
    // hence the wait.
    EXPECT_TRUE(CModemEmulator::WaitUntil([&] { return modem.Commands().size() == 2; }));
}

} // namespace
