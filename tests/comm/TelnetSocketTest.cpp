/*
 * Runs a CTelnetSocket against a loopback server and checks both directions of the byte stream.
 * The connected tests go through Connect, which brings the session to the point where the
 * connect-time requests are off the wire, and then through Answer, which sends host bytes and
 * gathers the filtered data and the replies. The two long-stream tests skip the network and hand
 * pieces to Filter directly, comparing its output with data built next to the encoded stream. The
 * fixture points the app at a temporary data folder before a socket exists, because settings and
 * log live there.
 */
#include "comm/TelnetSocket.h"
#include "app/QuilvexApp.h"
#include "comm/SendDataTrace.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Takes integers so that values above 127 and zeros can be listed plainly. A string literal turned
// into a std::string would stop at its first zero: {255, 251, 0} must stay three bytes.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// Connect reads exactly this many bytes, and the trace test counts on the same nine: 9 + 30
// password bytes make its 39.
const std::string kConnectRequests =
    Bytes({255, 253, 1, 255, 253, 3, 255, 251, 3}); // DO ECHO, DO SGA, WILL SGA

class TelnetSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.TelnetBinaryMode = 2;
    }

    // Call it before the socket is constructed: the log level from the file is expected right
    // after construction.
    void WriteSettings(const std::string& text) { m_folder.Write("TELNET.DAT", text); }
    std::string ReadLog() { return m_folder.Read("TELNET.LOG"); }

    // A socket connected to the server, after the host's first bytes have let the connect-time
    // requests out; returns them.
    std::string Connect(CTelnetSocket& socket, const std::string& hostHello = "login: ")
    {
        EXPECT_TRUE(socket.Connect("127.0.0.1", m_server.Port()));
        EXPECT_TRUE(m_server.Accept());
        EXPECT_TRUE(PumpUntil([&] { return socket.m_bConnected; }, 5000));
        PumpFor(50);
        EXPECT_EQ("", m_server.ReceiveSome(100, 20)) << "nothing of the normal queue before the host spoke";
        m_server.Send(hostHello);
        BYTE buffer[64];
        int got = 0;
        // ReadData may give 0 until the bytes have arrived, so the count adds up over the polls.
        // The greeting needs at least one data byte; commands alone would leave the count at 0
        // until the 5000 ms run out.
        EXPECT_TRUE(PumpUntil([&] { return (got += socket.ReadData(buffer, sizeof buffer)) > 0; }, 5000));
        EXPECT_EQ("", m_server.ReceiveSome(100, 20)) << "the requests wait for the next flush";
        // The write has no bytes of its own, so what the server receives next is just the waiting
        // requests.
        socket.Write(nullptr, 0, FALSE); // a write flushes
        return m_server.ReceiveExactly(kConnectRequests.size());
    }
    // Sends host bytes, drains the socket until ReadData gives 0 or less, then collects what came
    // back. The reply is read without a fixed length because many cases expect silence.
    std::string Answer(CTelnetSocket& socket, const std::string& fromHost, std::string* data = nullptr)
    {
        m_server.Send(fromHost);
        std::string delivered;
        PumpFor(100);
        BYTE buffer[256];
        for (int n; (n = socket.ReadData(buffer, sizeof buffer)) > 0;)
            delivered.append(reinterpret_cast<char*>(buffer), size_t(n));
        if (data)
            *data = delivered;
        return m_server.ReceiveSome(200, 30);
    }

    // Declared first and so destroyed last: the folder outlives the app that holds its path.
    CTestFolder m_folder;
    CQuilvexApp m_app;
    CLoopbackServer m_server;
};

TEST_F(TelnetSocketTest, NegotiationIsAnsweredByTheTable)
{
    CTelnetSocket socket;
    EXPECT_EQ(kConnectRequests, Connect(socket));
    // The cases run in order on one socket, so option state carries over. WILL BINARY is answered
    // with DO the first time and with nothing the second, because the host's side is already on;
    // the later DONT and WONT are answered because both sides are on by then. Moving a BINARY case
    // changes the expected replies of the others.
    struct Case {
        std::string host;
        std::string reply;
    } cases[] = {
        {Bytes({255, 253, 24}), Bytes({255, 252, 24})}, // DO TTYPE: WONT
        {Bytes({255, 253, 24}), Bytes({255, 252, 24})}, // refused each time it comes
        {Bytes({255, 251, 24}), Bytes({255, 254, 24})}, // WILL TTYPE: DONT
        {Bytes({255, 252, 24}), ""},                    // WONT and DONT of others: nothing
        {Bytes({255, 254, 24}), ""},
        {Bytes({255, 253, 1}), Bytes({255, 252, 1})}, // DO ECHO: WONT ECHO
        {Bytes({255, 251, 1}), ""},                   // WILL ECHO: nothing
        {Bytes({255, 251, 3}), ""},                   // SGA either way: nothing
        {Bytes({255, 253, 3}), ""},
        {Bytes({255, 251, 0}), Bytes({255, 253, 0})}, // WILL BINARY: DO once
        {Bytes({255, 251, 0}), ""},                   // no change, no answer
        {Bytes({255, 253, 0}), Bytes({255, 251, 0})}, // DO BINARY: WILL once
        {Bytes({255, 253, 0}), ""},
        {Bytes({255, 254, 0}), Bytes({255, 252, 0})},               // DONT BINARY: WONT
        {Bytes({255, 252, 0}), Bytes({255, 254, 0})},               // WONT BINARY: DONT
        {Bytes({255, 253, 255, 255}), Bytes({255, 252, 255, 255})}, // option 0xFF, doubled both ways
    };
    for (const Case& c : cases) {
        std::string data;
        EXPECT_EQ(c.reply, Answer(socket, c.host, &data)) << testing::PrintToString(c.host);
        // A command must leave nothing in the data, whether it is answered or not.
        EXPECT_EQ("", data);
    }
    std::string data;
    // Of the 13 bytes sent only four are data: the IAC pair gives one 0xFF, the bytes from 255 250
    // to 255 240 vanish together, and 255 241 vanishes as a pair.
    EXPECT_EQ("",
              Answer(socket, Bytes({255, 255, 'A', 255, 250, 24, 1, 255, 240, 'B', 255, 241, 'C'}), &data));
    EXPECT_EQ(Bytes({255, 'A', 'B', 'C'}), data) << "IAC IAC, a skipped subnegotiation, a NOP";
}

TEST_F(TelnetSocketTest, AnIacCutAtAnyPlaceOfTheStreamMeansTheSame)
{
    // Seventeen bytes with an IAC in each of its roles. A cut after 2 bytes parts the doubled IAC,
    // one after 11 parts the IAC from the 240 that ends the subnegotiation, so the filter has to
    // keep its state between reads.
    const std::string stream =
        Bytes({'x', 255, 255, 255, 253, 24, 255, 250, 24, 1, 255, 240, 'y', 255, 251, 0, 'z'});
    for (size_t cut = 1; cut < stream.size(); ++cut) {
        // Option state must not survive either: on an old connection WILL BINARY would be no
        // change and get no DO.
        m_server.CloseClient(); // a fresh connection for every cut
        CTelnetSocket socket;
        Connect(socket);
        m_server.Send(stream.substr(0, cut));
        std::string data, replies;
        PumpFor(30);
        replies = Answer(socket, stream.substr(cut), &data);
        EXPECT_EQ(Bytes({'x', 255, 'y', 'z'}), data) << "cut at " << cut;
        EXPECT_EQ(Bytes({255, 252, 24, 255, 253, 0}), replies) << "cut at " << cut;
    }
}

TEST_F(TelnetSocketTest, LongBinaryStreamsComeOutWholeInAnyPieces)
{
    // Binary data rich in 0xFF, doubled, with commands that ask no answer between (NOP, WONT and
    // DONT of other options, a subnegotiation), fed to the filter in pieces of random size.
    std::mt19937 rng(3);
    // The stream holds the encoded bytes, data what must come out; both grow together.
    std::string stream, data;
    while (data.size() < 200000) {
        // About 3 picks in 100 add a command and 27 add a 0xFF; the others add a random byte.
        const unsigned pick = rng() % 100;
        if (pick < 3) {
            const std::string commands[] = {Bytes({255, 241}), Bytes({255, 252, 24}), Bytes({255, 254, 31}),
                                            Bytes({255, 250, 24, 0, 'v', 't', 255, 240})};
            stream += commands[rng() % 4];
            continue;
        }
        const char c = pick < 30 ? char(0xFF) : char(rng());
        data += c;
        stream += c;
        // Tested on the byte and not on the pick, since a random byte can be 0xFF as well and
        // needs doubling just the same.
        if (BYTE(c) == 0xFF)
            stream += c;
    }
    // Filter works here without a connection, which is why only commands that need no answer are
    // mixed in.
    CTelnetSocket socket;
    std::string out;
    std::vector<BYTE> buffer(stream.size());
    for (size_t at = 0; at < stream.size();) {
        // Pieces of 1 to 3000 bytes, the last one cut to what is left.
        const size_t piece = std::min<size_t>(stream.size() - at, 1 + rng() % 3000);
        const int n =
            socket.Filter(reinterpret_cast<const BYTE*>(stream.data() + at), int(piece), buffer.data());
        out.append(reinterpret_cast<const char*>(buffer.data()), size_t(n));
        at += piece;
    }
    // A plain truth test keeps two strings of 200000 bytes out of the failure text; the message
    // gives the first differing position instead.
    EXPECT_TRUE(out == data) << "the data differ from byte "
                             << std::mismatch(out.begin(), out.end(), data.begin(), data.end()).first -
                                    out.begin();
}

TEST_F(TelnetSocketTest, ACommandAtAnyPlaceOfLongDoubledRunsLeavesTheDataWhole)
{
    // Runs of doubled IACs across the filter's 64-byte blocks, a NOP between any two data
    // bytes, the stream fed whole, a byte at a time and in pieces of 64 and of 5.
    std::string data;
    // Makes runs of different lengths: bytes 0 to 3 are 0xFF, 4 to 6 are letters, then 7 to 11 are
    // 0xFF, because 11 is a multiple of 11. The odd letters between shift the doubled pairs from
    // even to odd places in a block.
    for (int i = 0; i < 150; ++i)
        data += i % 7 < 4 || i % 11 == 0 ? char(0xFF) : char('a' + i % 26);
    const auto doubled = [](const std::string& bytes) {
        std::string out;
        for (char c : bytes)
            out += BYTE(c) == 0xFF ? std::string(2, c) : std::string(1, c);
        return out;
    };
    // Goes up to and including the size, so the NOP also stands before the first and after the
    // last data byte.
    for (size_t at = 0; at <= data.size(); ++at) {
        const std::string stream = doubled(data.substr(0, at)) + Bytes({255, 241}) + doubled(data.substr(at));
        // Pieces of 1 part every pair and pieces of 5 part some of them. The NOP keeps the stream
        // from being empty, so the first size is never 0 and the loop below moves on.
        for (size_t piece : {stream.size(), size_t(1), size_t(64), size_t(5)}) {
            // A new socket for each size, so that no half-read command is carried into the next
            // run.
            CTelnetSocket socket;
            std::vector<BYTE> buffer(stream.size());
            std::string out;
            for (size_t from = 0; from < stream.size(); from += piece) {
                const size_t n = std::min(stream.size() - from, piece);
                const int got =
                    socket.Filter(reinterpret_cast<const BYTE*>(stream.data() + from), int(n), buffer.data());
                out.append(reinterpret_cast<const char*>(buffer.data()), size_t(got));
            }
            EXPECT_EQ(data, out) << "NOP after " << at << " bytes, pieces of " << piece;
        }
    }
}

TEST_F(TelnetSocketTest, WritesDoubleIacAndPriorityGoesFirst)
{
    CTelnetSocket socket;
    const BYTE early[] = {'e'};
    // An 'e' queued in spite of the 0 would put the exact reads below out of step.
    EXPECT_EQ(0, socket.Write(early, 1, FALSE)) << "nothing is queued before the connection";
    Connect(socket);
    const BYTE data[] = {0x41, 0xFF, 0x42};
    // The result counts the caller's bytes, not those on the wire: 3 are taken, 4 arrive.
    EXPECT_EQ(3, socket.Write(data, 3, FALSE));
    EXPECT_EQ(Bytes({0x41, 255, 255, 0x42}), m_server.ReceiveExactly(4));
    const BYTE urgent[] = {'!'};
    EXPECT_EQ(1, socket.Write(urgent, 1, TRUE));
    EXPECT_EQ("!", m_server.ReceiveExactly(1));
    // The IAC of a command must not be doubled; as data it would arrive as 255 255 243.
    socket.SendBreak();
    EXPECT_EQ(Bytes({255, 243}), m_server.ReceiveExactly(2));
}

TEST_F(TelnetSocketTest, BinaryModeIsEnteredAndLeftOnlyAsFarAsItWasSwitched)
{
    CTelnetSocket socket;
    Connect(socket);
    EXPECT_EQ(Bytes({255, 253, 0}), Answer(socket, Bytes({255, 251, 0}))) << "the host switches its side on";
    // The host's side is on already, so only WILL BINARY goes out. LeaveBinary then takes back
    // just that, which needs a memory of what EnterBinary switched.
    socket.EnterBinary();
    EXPECT_EQ(Bytes({255, 251, 0}), m_server.ReceiveSome(300, 30)) << "only our side was off";
    EXPECT_TRUE(socket.WeSendBinary() && socket.PeerSendsBinary());
    socket.LeaveBinary();
    EXPECT_EQ(Bytes({255, 252, 0}), m_server.ReceiveSome(300, 30)) << "the host's side stays as it set it";
    EXPECT_FALSE(socket.WeSendBinary());
    EXPECT_TRUE(socket.PeerSendsBinary());
}

TEST_F(TelnetSocketTest, SettingsFileAndTrace)
{
    // The Send lines add up to one block, 0D 0A 41: the 42 behind the blank is not taken.
    WriteSettings("loglevel=2\r\nSend=0D0A\r\nWait=5\r\nSend=41 42\r\nOOB=0\r\n");
    CTelnetSocket socket;
    EXPECT_EQ(2, socket.GetLogLevel());
    // The fixture's Connect is not used because it would flush the requests; here they must still
    // wait when the password is written.
    EXPECT_TRUE(socket.Connect("127.0.0.1", m_server.Port()));
    ASSERT_TRUE(m_server.Accept());
    ASSERT_TRUE(PumpUntil([&] { return socket.m_bConnected != FALSE; }, 5000));
    // Unlike the connect-time requests, the bytes from the settings go out before the host has
    // spoken.
    EXPECT_EQ(Bytes({13, 10, 'A'}), m_server.ReceiveExactly(3)) << "sent at once after connecting";
    m_server.Send("hi");
    PumpFor(50);
    std::string password(30, 'p');
    SuspendSendTrace();
    // Flushes the nine request bytes together with the 30 of the password. The dump shows 24 of
    // them: 9 in clear and 15 masked, although both kinds went out together.
    socket.Write(reinterpret_cast<const BYTE*>(password.data()), int(password.size()), FALSE);
    ResumeSendTrace();
    PumpFor(50);
    const std::string log = ReadLog();
    EXPECT_EQ(
        0u,
        log.find(
            "*****LogLevel=2\r\n*****Wait=5\r\n*****Data=0D 0A 41 \r\n*****DontRoute=0\r\n*****OOB=0\r\n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("<OnConnect success> 0"));
    EXPECT_NE(std::string::npos, log.find(" 2 bytes\r\n 68 69\r\n"))
        << "what the host sent, before the filter";
    // 'p' is 0x70, so two of them in a row would betray the password.
    EXPECT_EQ(std::string::npos, log.find(" 70 70")) << "a password never shows";
    EXPECT_NE(
        std::string::npos,
        log.find(
            " 39 bytes\r\n FF FD 01 FF FD 03 FF FB 03 ** ** ** ** ** ** ** ** ** ** ** ** ** ** **...\r\n"))
        << "the connect-time requests shown, the password masked, 24 bytes of 39: " << log;
}

TEST_F(TelnetSocketTest, ConnectFailuresGiveTheDesignedText)
{
    const CClosedPort closed;
    const unsigned short port = closed.Port();
    struct Case {
        const char* host;
        const char* text;
    } cases[] = {
        {"127.0.0.1", "telnetのコネクトでエラーが発生しました。(10061)"},
        {"no-such-host.invalid", "telnetのコネクトでエラーが発生しました。(10022)"},
    };
    for (const Case& c : cases) {
        CTelnetSocket socket;
        // A failure may come at once, as FALSE, or later through the message loop; only the second
        // kind needs pumping. The text has to be in m_strError either way.
        if (socket.Connect(c.host, port)) {
            EXPECT_TRUE(PumpUntil([&] { return socket.m_bFailed != FALSE; }, 10000)) << c.host;
        }
        EXPECT_EQ(CString(c.text), socket.m_strError) << c.host;
    }
}

} // namespace
