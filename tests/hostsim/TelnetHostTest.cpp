// The telnet host's negotiation and IAC handling, against a plain socket client.
#include "hostsim/TelnetHost.h"

#include "platform/os/Clock.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Drives a telnet host and its client from one thread and compares the host's answers byte by
// byte. The connect in SetUp completes in the kernel's queue, before the host accepts, so Pump can
// be turned afterwards until the connection is taken. Exchange alternates between pumping the host
// and looking, without waiting, for an answer. The tests then check the agreed options and the
// count of received data bytes.
class TelnetHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_host.GetError(), "");
        m_client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_host.Port());
        ASSERT_EQ(::connect(m_client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        for (int turn = 0; turn < 1000 && !m_host.IsAccepted(); ++turn)
            m_host.Pump(1);
        ASSERT_TRUE(m_host.IsAccepted());
    }
    void TearDown() override { ::close(m_client); }

    // Sends the bytes and returns what the host answered within a short while.
    std::string Exchange(const std::string& bytes)
    {
        EXPECT_EQ(::write(m_client, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        std::string answer;
        const DWORD start = GetTickCount();
        // Runs the full 200 ms even after an answer, since an expected silence shows only by
        // waiting and a second, unwanted answer would otherwise be missed. The unsigned difference
        // stays right when the tick count wraps.
        while (GetTickCount() - start < 200) {
            m_host.Pump(1);
            pollfd ready{m_client, POLLIN, 0};
            if (::poll(&ready, 1, 0) > 0) {
                char buffer[256];
                const ssize_t n = ::read(m_client, buffer, sizeof buffer);
                if (n > 0)
                    answer.append(buffer, size_t(n));
            }
        }
        return answer;
    }

    CTelnetHost m_host;
    int m_client = -1;
};

std::string Command(BYTE command, BYTE option)
{
    // Built from single characters and not from a C string, so that option 0 stays in as the third
    // byte.
    return {char(CTelnetHost::IAC), char(command), char(option)};
}

TEST_F(TelnetHostTest, AcceptsBinaryAndGoAheadSuppressionAndRefusesTheRest)
{
    constexpr BYTE kEcho = 1, kTerminalType = 24;
    // The cases share one connection and depend on their order: DO and DONT switch the host's
    // side, WILL and WONT the client's. The first DO for option 0 is answered WILL, its repeat
    // gets silence; the DONT near the end turns the option off again, and its repeat is silent
    // too.
    const struct Case {
        BYTE command;
        BYTE option;
        std::string answer;
    } cases[] = {
        {CTelnetHost::DO, CTelnetHost::TRANSMIT_BINARY, Command(CTelnetHost::WILL, 0)},
        {CTelnetHost::DO, CTelnetHost::TRANSMIT_BINARY, ""}, // already agreed: no answer loop
        {CTelnetHost::WILL, CTelnetHost::TRANSMIT_BINARY, Command(CTelnetHost::DO, 0)},
        {CTelnetHost::DO, CTelnetHost::SUPPRESS_GO_AHEAD, Command(CTelnetHost::WILL, 3)},
        {CTelnetHost::WILL, CTelnetHost::SUPPRESS_GO_AHEAD, Command(CTelnetHost::DO, 3)},
        {CTelnetHost::DO, kEcho, Command(CTelnetHost::WONT, kEcho)},
        {CTelnetHost::WILL, kTerminalType, Command(CTelnetHost::DONT, kTerminalType)},
        {CTelnetHost::WONT, CTelnetHost::TRANSMIT_BINARY, Command(CTelnetHost::DONT, 0)},
        {CTelnetHost::DONT, CTelnetHost::TRANSMIT_BINARY, Command(CTelnetHost::WONT, 0)},
        {CTelnetHost::DONT, CTelnetHost::TRANSMIT_BINARY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << " " << int(c.option));
        EXPECT_EQ(Exchange(Command(c.command, c.option)), c.answer);
    }
    EXPECT_FALSE(m_host.HostSends(CTelnetHost::TRANSMIT_BINARY));
    EXPECT_FALSE(m_host.ClientSends(CTelnetHost::TRANSMIT_BINARY));
    EXPECT_TRUE(m_host.HostSends(CTelnetHost::SUPPRESS_GO_AHEAD));
    EXPECT_TRUE(m_host.ClientSends(CTelnetHost::SUPPRESS_GO_AHEAD));
    EXPECT_EQ(m_host.GetReceivedCount(), 0u) << "commands are no data";
}

TEST_F(TelnetHostTest, DataKeepsOneIacOfEachPairAndLosesSubnegotiations)
{
    // The explicit length 11 (4 + 5 + 2 bytes) is needed because the fourth byte is zero and would
    // end a C string.
    const std::string sub = std::string("\xff\xfa\x18\x00VT100\xff\xf0", 11);
    // Sends 1 + 2 + 11 + 1 + 3 + 1 = 19 bytes. Without the 11, the 3 of the command and one 0xFF
    // of the pair, 4 are left as data.
    EXPECT_EQ(Exchange("a\xff\xff" + sub + "b" + Command(CTelnetHost::DO, 1) + "c"),
              Command(CTelnetHost::WONT, 1));
    EXPECT_EQ(m_host.GetReceivedCount(), 4u); // a, one 0xFF, b, c
}

} // namespace
