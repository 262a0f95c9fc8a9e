/*
 * Connects CAsyncSocket to a loopback server and checks which notifications the message loop
 * delivers, in what order and with which error. A logging subclass turns callbacks into texts such
 * as "receive 0", and the tests pump the loop until the awaited text or data turns up. Reading
 * inside the callback lets further receive notifications come; leaving the data unread holds them
 * back. Failed connections are checked by the first event logged.
 */
#include "platform/sockets/AsyncSocket.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Notes every notification in order, and what Receive gave.
class CLoggingSocket : public CAsyncSocket {
public:
    std::vector<std::string> events;
    std::string received;
    bool readOnNotify = true;

protected:
    void OnConnect(int error) override { events.push_back("connect " + std::to_string(error)); }
    void OnSend(int error) override { events.push_back("send " + std::to_string(error)); }
    void OnReceive(int error) override
    {
        events.push_back("receive " + std::to_string(error));
        // Returning without a Receive leaves the data in the socket, the state in which no further
        // receive notification is due.
        if (!readOnNotify)
            return;
        char buffer[3]; // small, so one arrival takes several notifications
        const int n = Receive(buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, size_t(n));
    }
    void OnClose(int error) override { events.push_back("close " + std::to_string(error)); }
};

bool Has(const std::vector<std::string>& events, const std::string& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(AsyncSocketTest, ConnectReceiveAndCloseArriveThroughTheLoop)
{
    CLoopbackServer server;
    CLoggingSocket socket;
    ASSERT_TRUE(socket.Create());
    // FALSE with WSAEWOULDBLOCK means the attempt is under way, not that it failed; the outcome
    // comes later through OnConnect.
    EXPECT_FALSE(socket.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(PumpUntil([&] { return Has(socket.events, "send 0"); }, 5000));
    EXPECT_EQ("connect 0", socket.events.front()) << "the connection is told before the first send";

    ASSERT_TRUE(server.Send("hello, world"));
    // The 12 bytes leave in reads of 3, so 12 / 3 = 4 notifications are expected below.
    ASSERT_TRUE(PumpUntil([&] { return socket.received.size() == 12; }, 5000));
    EXPECT_EQ("hello, world", socket.received);
    EXPECT_EQ(4, std::count(socket.events.begin(), socket.events.end(), "receive 0"))
        << "one notification for each read the program made room for";

    EXPECT_EQ(4, socket.Send("ping", 4));
    EXPECT_EQ("ping", server.ReceiveExactly(4));
    server.CloseClient();
    ASSERT_TRUE(PumpUntil([&] { return Has(socket.events, "close 0"); }, 5000));
    socket.Close();
}

TEST(AsyncSocketTest, AReceiveNotLetInHoldsTheNextNotificationBack)
{
    CLoopbackServer server;
    CLoggingSocket socket;
    socket.readOnNotify = false;
    ASSERT_TRUE(socket.Create());
    socket.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(server.Send("abc"));
    ASSERT_TRUE(PumpUntil([&] { return Has(socket.events, "receive 0"); }, 5000));
    // Gives a second notification time to arrive, so that the count of 1 shows it was held back
    // and not merely late.
    PumpFor(100);
    EXPECT_EQ(1, std::count(socket.events.begin(), socket.events.end(), "receive 0"));
    char buffer[8];
    EXPECT_EQ(3, socket.Receive(buffer, sizeof buffer));
    // The first read emptied the socket, so this one must fail with WSAEWOULDBLOCK; a result of 0
    // would mean the peer had closed.
    EXPECT_EQ(SOCKET_ERROR, socket.Receive(buffer, sizeof buffer));
    EXPECT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
}

TEST(AsyncSocketTest, FailedConnectionsAreToldWithTheirErrors)
{
    struct Case {
        const char* host;
        bool closedPort;
        int error;
    } cases[] = {
        {"127.0.0.1", true, WSAECONNREFUSED},
        {"localhost", true, WSAECONNREFUSED}, // looked up away from the loop, then refused
        {"no-such-host.invalid", false, WSAEINVAL},
    };
    for (const Case& c : cases) {
        const CClosedPort closed;
        const unsigned short port = closed.Port();
        CLoggingSocket socket;
        ASSERT_TRUE(socket.Create());
        // A failure may come at once from Connect or later through OnConnect. An immediate one is
        // logged in the same form, so a single check covers both. The longer limit leaves time for
        // the name lookup.
        if (socket.Connect(c.host, port) || CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
            ASSERT_TRUE(PumpUntil([&] { return !socket.events.empty(); }, 10000)) << c.host;
        else
            socket.events.push_back("connect " + std::to_string(CAsyncSocket::GetLastError()));
        EXPECT_EQ("connect " + std::to_string(c.error), socket.events.front()) << c.host;
    }
}

} // namespace
