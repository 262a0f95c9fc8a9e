// The host behind a modem on a pseudo-terminal: the AT dialogue, the packet network's dialects, the
// service with LF line ends, and what each layer does when the service says goodbye. A scripted
// client plays the program's side on the port's end.
#include "hostsim/DialUpHost.h"

#include "hostsim/HostRecord.h"
#include "tests/hostsim/HostClient.h"
#include "tests/support/TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

const std::string kConnectionPrompt = " Enter Connection-ID  --->";
const std::string kFarewell = "　ご利用誠にありがとうございました。\n";
const std::string kNoCarrier = "\r\nNO CARRIER\r\n";

class DialUpHostTest : public ::testing::Test {
protected:
    DialUpHostTest() { m_fixture.users = {{"QVX00001", "secret", false, false, false, false, true, false}}; }

    // Starts the pair and the host with the dialect; the test stops when they cannot start.
    void Start(int dialect)
    {
        m_link = std::make_unique<CPtyHost>(m_folder.Root());
        ASSERT_EQ(m_link->GetError(), "");
        CTavixOptions options;
        options.lineEnd = "\n";
        m_host = std::make_unique<CDialUpHost>(m_fixture, options, dialect, &m_record);
        m_link->SetHost(m_host.get());
        const int fd = ::open(m_link->PortPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        m_client = std::make_unique<CHostClient>(*m_link, fd);
    }
    // Sends the bytes and returns all that came back, which ends with the text.
    std::string Say(const std::string& bytes, const std::string& until)
    {
        m_client->Send(bytes);
        return m_client->ReadUntil(until);
    }
    // Logs in and says BYE; the network's answer to the service's close follows the farewell.
    void LogInAndLeave(const std::string& afterFarewell)
    {
        ASSERT_EQ(Say("ＳＶＣ\r", "--->"), "ＳＶＣ\n Enter User-ID  --->");
        ASSERT_EQ(Say("QVX00001\r", "--->"), "QVX00001\n Enter Password --->");
        ASSERT_EQ(Say("secret\r", "＞"), "\n＞");
        const std::string leave = "BYE\n" + kFarewell + afterFarewell;
        ASSERT_EQ(Say("BYE\r", leave), leave);
    }

    CTestFolder m_folder;
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CPtyHost> m_link;
    std::unique_ptr<CDialUpHost> m_host;
    std::unique_ptr<CHostClient> m_client;
};

TEST_F(DialUpHostTest, TheModemAnswersAtCommandsAndConnectsStraightToTheService)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    const struct Case {
        std::string send;
        std::string answer;
    } cases[] = {
        {"AT&F\r", "\r\nOK\r\n"},
        {"ATZ\r\n", "\r\nOK\r\n"},
        {"HELLO\r", "\r\nERROR\r\n"},
        {"ATDT0312345678\r", "\r\nCONNECT 9600\r\n" + kConnectionPrompt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Say(c.send, c.answer), c.answer) << c.send;
    // The service closed: the carrier goes and the modem takes commands again.
    ASSERT_NO_FATAL_FAILURE(LogInAndLeave(kNoCarrier));
    EXPECT_EQ(Say("AT\r", "OK\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(m_host->Modem().Commands(), (std::vector<std::string>{"AT&F", "ATZ", "ATDT0312345678", "AT"}));
    EXPECT_EQ(m_record.Text().substr(0, 47), "modem: AT&F\nmodem: ATZ\nmodem: ATDT0312345678\nho");
}

TEST_F(DialUpHostTest, AFailedDialLeavesTheModemInCommandMode)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    m_host->Modem().SetDialResult("BUSY");
    EXPECT_EQ(Say("ATD123\r", "BUSY\r\n"), "\r\nBUSY\r\n");
    EXPECT_EQ(Say("AT\r", "OK\r\n"), "\r\nOK\r\n");
    EXPECT_FALSE(m_host->Modem().IsOnline());
}

TEST_F(DialUpHostTest, PlaysEachDialectOfThePacketNetwork)
{
    struct Step {
        std::string send;
        std::string answer;
    };
    const struct Case {
        int dialect;
        std::string afterConnect;
        std::vector<Step> login; // from the modem's connection to the service's first prompt
        std::string afterFarewell;
        std::vector<Step> logoff;
    } cases[] = {
        {1, "", {{".00+", "\n21+\n"}, {".00+", "\nCOM\n" + kConnectionPrompt}}, "\n01+\n" + kNoCarrier, {}},
        {2,
         "",
         {{"@P\r", "@P\nHOST NAME?\n*"},
          {"C QVX\r", "C QVX\nCLR DTE\n*"},
          {"C QVX\r", "C QVX\nCOM\n" + kConnectionPrompt}},
         "\n*",
         {{"OFF\r", "OFF\n" + kNoCarrier}}},
        {3,
         "",
         {{"\r", "\nHOST NAME?\n*"},
          {"C QVX\r", "C QVX\nCLR DTE\n*"},
          {"C QVX\r", "C QVX\nCOM\n" + kConnectionPrompt}},
         "\n*",
         {{"OFF\r", "OFF\n" + kNoCarrier}}},
        {7,
         "Login: ",
         {{"GUEST\r", "GUEST\nPassword: "},
          {"\r", "\nLogin incorrect\nLogin: "},
          {"TAVIX\r", "TAVIX\nPassword: "},
          {"\r", "\n" + kConnectionPrompt}},
         kNoCarrier,
         {}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Start(c.dialect));
        m_host->SetPadBusyCount(1);
        const std::string connect = "\r\nCONNECT 9600\r\n" + c.afterConnect;
        EXPECT_EQ(Say("ATD1\r", connect), connect) << c.dialect;
        for (const Step& step : c.login)
            EXPECT_EQ(Say(step.send, step.answer), step.answer) << c.dialect << " " << step.send;
        ASSERT_NO_FATAL_FAILURE(LogInAndLeave(c.afterFarewell));
        for (const Step& step : c.logoff)
            EXPECT_EQ(Say(step.send, step.answer), step.answer) << c.dialect << " " << step.send;
        EXPECT_FALSE(m_host->Modem().IsOnline()) << c.dialect;
        m_client.reset();
        m_host.reset();
        m_link.reset();
    }
}

TEST_F(DialUpHostTest, ClosingThePortEndsTheCallUnheard)
{
    ASSERT_NO_FATAL_FAILURE(Start(3));
    m_link->DetectHangUps();
    EXPECT_EQ(Say("ATD1\r", "CONNECT 9600\r\n"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(Say("\r", "*"), "\nHOST NAME?\n*");
    m_client = std::make_unique<CHostClient>(*m_link, -1); // the program closes its port
    m_client->ReadFor(50);
    EXPECT_FALSE(m_host->Modem().IsOnline());
    const int fd = ::open(m_link->PortPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    m_client = std::make_unique<CHostClient>(*m_link, fd);
    EXPECT_EQ(Say("AT\r", "OK\r\n"), "\r\nOK\r\n"); // nothing of the old call is left to read
}

TEST_F(DialUpHostTest, RecordsEachLayersCommands)
{
    ASSERT_NO_FATAL_FAILURE(Start(7));
    Say("ATD1\r", "Login: ");
    Say("TAVIX\r", "Password: ");
    Say("\r", "--->");
    ASSERT_NO_FATAL_FAILURE(LogInAndLeave(kNoCarrier));
    EXPECT_EQ(m_record.Text(), "modem: ATD1\npad: TAVIX\npad: (password)\nhost: ＳＶＣ\nhost: QVX00001\n"
                               "host: (password)\nhost: BYE\n");
}

} // namespace
