/*
 * Runs telnet connections over loopback, first against a small server inside the test and then
 * against a real telnet daemon. A connection starts with Dial, which takes the settings, and is
 * carried forward by repeated PollConnect calls that end with a connected flag and a message.
 * Reading and writing work once the socket stage has succeeded, and HangUp ends the session and
 * leaves an access log behind. Waits pump messages while they poll, so the line makes progress on
 * the test's own thread. Failed attempts have to end the poll as well, with the text meant for the
 * user.
 */
#include "comm/TelnetLine.h"
#include "app/QuilvexApp.h"
#include "comm/TelnetSocket.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class TelnetLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.TelnetBinaryMode = 2;
    }
    // Polls as the dialler does until the attempt ends.
    BOOL PollToEnd(CTelnetLine& line, int& connected, CString& message)
    {
        // Keeps the poll's own answer, so an attempt that is still running when the limit is
        // reached comes back as FALSE.
        BOOL ended = FALSE;
        PumpUntil([&] { return (ended = line.PollConnect(&connected, &message)) != FALSE; }, 10000);
        return ended;
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
};

TEST_F(TelnetLineTest, ASessionOverLoopback)
{
    CLoopbackServer server;
    CTelnetLine line(&m_statistics);
    line.Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(server.Port()).c_str(), nullptr);
    EXPECT_TRUE(line.IsOpen());
    EXPECT_EQ(CString("127.0.0.1"), line.GetNumber());
    int connected = 0;
    CString message;
    EXPECT_FALSE(line.PollConnect(&connected, &message)) << "the socket stage starts";
    // The connection is under way here although the server has not accepted it yet.
    EXPECT_EQ(3, line.GetState());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(PollToEnd(line, connected, message));
    EXPECT_EQ(1, connected);
    EXPECT_TRUE(line.IsConnected());
    EXPECT_EQ(CString("telnetで接続されています 127.0.0.1"), line.GetDescription());

    BYTE buffer[64];
    // The pushed-back byte comes out by itself before the host has sent anything.
    line.UnreadByte('Z');
    EXPECT_EQ(1, line.Read(buffer, sizeof buffer));
    EXPECT_EQ('Z', buffer[0]);
    server.Send("Enter ID --->");
    std::string prompt;
    // The prompt may arrive in pieces, so each round drains what is there and adds to the text.
    // The exact match also shows that no telnet control bytes reach the reader.
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (int n; (n = line.Read(buffer, sizeof buffer)) > 0;)
                prompt.append(reinterpret_cast<char*>(buffer), size_t(n));
            return prompt == "Enter ID --->";
        },
        5000));
    EXPECT_EQ(3, line.Write(reinterpret_cast<const BYTE*>("ab\r"), 3));
    // The option requests sent on connecting are in the same stream ahead of the text, so just the
    // last three bytes are compared.
    const std::string got = server.ReceiveSome(1000, 50);
    EXPECT_EQ("ab\r", got.substr(got.size() - 3)) << "after the connect-time requests";
    line.HangUp();
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(m_folder.Exists("ACCESS.LOG"));
}

TEST_F(TelnetLineTest, FailuresEndThePollWithTheirMessages)
{
    // Kept for the whole test so that its port goes on refusing connections; 10061 is the Winsock
    // code for a refused connection.
    const CClosedPort closed;
    const unsigned short closedPort = closed.Port();
    // A null port stands for the closed one, whose number is known only at run time. "23a" shows
    // that a port starting with digits is still rejected, and the dial-up case fails before telnet
    // is tried.
    struct Case {
        BOOL dialUp;
        const char* port;
        const char* message;
    } cases[] = {
        {FALSE, "23a", "ﾌﾟﾛﾄｺﾙﾎﾟｰﾄの指定が正しくありません。"},
        {FALSE, "", "telnetのコネクトでエラーが発生しました。(10061)"}, // port 0
        {FALSE, nullptr, "telnetのコネクトでエラーが発生しました。(10061)"},
        {TRUE, "23",
         "ﾘﾓｰﾄｱｸｾｽｻｰﾋﾞｽが利用できません。OSのﾈｯﾄﾜｰｸ設定でﾀﾞｲﾔﾙｱｯﾌﾟﾈｯﾄﾜｰｸが正しくｾｯﾄｱｯﾌﾟされているかを確認"
         "してください。"},
    };
    for (const Case& c : cases) {
        CTelnetLine line(&m_statistics);
        const std::string port = c.port ? c.port : std::to_string(closedPort);
        line.Dial(c.dialUp, "entry", "user", "secret", "", "", "127.0.0.1", port.c_str(), nullptr);
        // Starts as connected, so the 0 below has to come from the poll.
        int connected = 1;
        CString message;
        ASSERT_TRUE(PollToEnd(line, connected, message)) << port;
        EXPECT_EQ(0, connected);
        EXPECT_EQ(CString(c.message), message) << port;
        EXPECT_EQ(nullptr, line.GetSocket());
        BYTE b;
        // Even a pushed-back byte is held back while there is no connection.
        line.UnreadByte('x');
        EXPECT_EQ(0, line.Read(&b, 1)) << "nothing is read before the socket stage succeeded";
    }
}

TEST_F(TelnetLineTest, PortNamesAndGateways)
{
    CTelnetLine line(&m_statistics);
    // No poll follows, so this checks what Dial alone derives from the host name.
    line.Dial(FALSE, "", "", "", "", "", "gw1.tavix.example", "TELNET", nullptr);
    EXPECT_TRUE(line.IsServiceGateway());
    CTelnetLine other(&m_statistics);
    other.Dial(FALSE, "", "", "", "", "", "GW1.tavix.example", "telnet", nullptr);
    EXPECT_FALSE(other.IsServiceGateway()) << "compared case-sensitively";
    CTelnetLine dialUp(&m_statistics);
    dialUp.Dial(TRUE, "Provider", "", "", "", "", "host", "23", nullptr);
    EXPECT_EQ(CString("Provider"), dialUp.GetNumber()) << "the entry stands in for an empty display number";
}

// A stock telnet server from the distribution, under socat, running cat: what we send comes back.
TEST_F(TelnetLineTest, ASessionThroughAStockTelnetServer)
{
    if (access("/usr/sbin/telnetd", X_OK) != 0)
        FAIL() << "inetutils-telnetd is not installed (scripts/setup installs it)";
    unsigned short port;
    {
        // Binds a free port to learn its number and releases it at the end of the block, so that
        // socat can listen on it.
        CLoopbackServer probe;
        port = probe.Port();
    }
    const pid_t child = fork();
    if (child == 0) {
        const std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr";
        // With nofork socat becomes the telnet daemon instead of starting it as a child, so the
        // signal sent to this process id at the end reaches the daemon itself.
        execlp("socat", "socat", listen.c_str(), "EXEC:/usr/sbin/telnetd -h -E /bin/cat,nofork", nullptr);
        // Reached when socat could not be started. It leaves the forked copy at once, without
        // running the test program's exit handlers a second time.
        _exit(127);
    }
    m_app.TelnetBinaryMode = 1; // the stock server strips the eighth bit without BINARY
    CTelnetLine line(&m_statistics);
    int connected = 0;
    CString message;
    // Connections are refused until socat listens, so the same line dials again, up to 50 times
    // with a pause after each failure.
    for (int attempt = 0; attempt < 50 && !connected; ++attempt) {
        line.Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(port).c_str(), nullptr);
        PollToEnd(line, connected, message);
        if (!connected)
            PumpFor(100); // socat is still starting
    }
    ASSERT_EQ(1, connected) << message.GetString();
    std::string echoed;
    bool sent = false;
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, "abc" would become part of \xa5.
    const std::string text = "\xe6\x97\xa5"
                             "abc\r"; // bytes with the eighth bit set survive
    PumpUntil(
        [&] {
            BYTE buffer[256];
            for (int n; (n = line.Read(buffer, sizeof buffer)) > 0;)
                echoed.append(reinterpret_cast<char*>(buffer), size_t(n));
            // Sent once, in the first round that finds a socket; the later rounds just collect the
            // echo.
            if (!sent && line.GetSocket()) {
                line.Write(reinterpret_cast<const BYTE*>(text.data()), int(text.size()));
                sent = true;
            }
            return echoed.find("abc") != std::string::npos;
        },
        10000);
    // The wait looked for "abc" alone, so an echo whose high bytes were damaged fails here at
    // once, with the received text shown, and not by running into the limit.
    EXPECT_NE(std::string::npos, echoed.find("\xe6\x97\xa5"
                                             "abc"))
        << testing::PrintToString(echoed);
    EXPECT_TRUE(line.GetSocket()->WeSendBinary());
    line.HangUp();
    kill(child, SIGTERM);
    // Collects the ended child so that it does not remain as a zombie.
    waitpid(child, nullptr, 0);
}

} // namespace
