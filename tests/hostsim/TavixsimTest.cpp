// The program tavixsim itself: its command line, the port it prints, one whole session and the
// record it leaves, and its refusal of a bad fixture.
#include "tests/support/ChildProgram.h"
#include "tests/support/TestFolder.h"

#include <arpa/inet.h>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the built tavixsim as a child process and checks it from outside: what it prints, what it
// says over a loopback socket, the record it writes and its exit status. The port has to be read
// from the program's output before the client can connect. Exchange then walks the session prompt
// by prompt, sending the next line once the awaited prompt has come. Its loop gives up at a
// deadline, so a silent host fails a comparison instead of hanging the test.
constexpr long kGiveUpMs = 5000;

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// tavixsim with its output on a pipe; killed when the test is over.
class CTavixsim : public CChildProgram {
public:
    explicit CTavixsim(std::vector<std::string> arguments)
        : CChildProgram(BuildFolder() + "/../hostsim/tavixsim", std::move(arguments))
    {
    }
};

// Sends the line and reads until the text has come (empty: until the host closes).
std::string Exchange(int fd, const std::string& line, const std::string& until)
{
    if (!line.empty()) {
        EXPECT_EQ(::write(fd, line.data(), line.size()), ssize_t(line.size()));
    }
    std::string got;
    const long giveUp = NowMs() + kGiveUpMs;
    // The search runs over everything received so far, because a prompt may be split between two
    // reads. The result can hold text beyond the awaited one, and after the deadline it is simply
    // what has come.
    while ((until.empty() || got.find(until) == std::string::npos) && NowMs() < giveUp) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 10) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    return got;
}

TEST(TavixsimTest, PrintsItsPortAndServesASessionWithTheDemoFixture)
{
    CTestFolder folder;
    CTavixsim program({"--fixture", SourceRoot() + "/hostsim/fixtures/demo", "--port", "0", "--record",
                       folder.Path("record.txt"), "--once"});
    const std::string output = program.ReadUntil("\n");
    unsigned port = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "port %u\n", &port), 1) << output;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The host speaks first, so nothing is sent here; connecting alone must bring this prompt.
    EXPECT_EQ(Exchange(fd, "", "--->"), " Enter Connection-ID  --->");
    Exchange(fd, "ＳＶＣ\r", "User-ID  --->");
    Exchange(fd, "QVX00002\r", "Password --->");
    // The reply opens with a line end and not with the password, while BYE below comes back in
    // front of its answer: the password is not echoed. The record masks it too.
    EXPECT_EQ(Exchange(fd, "demo5678\r", "＞"),
              "\r\n－メールボックスにメールがあります－\r\n－現在，不在通知が登録されています－\r\n＞");
    EXPECT_EQ(Exchange(fd, "BYE\r", ""), "BYE\r\n　ご利用誠にありがとうございました。\r\n");
    ::close(fd);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(folder.Read("record.txt"), "host: ＳＶＣ\nhost: QVX00002\nhost: (password)\nhost: BYE\n");
}

TEST(TavixsimTest, RefusesABadCommandLineOrFixture)
{
    CTestFolder folder;
    folder.Write("users.txt", "QVX00001\n");
    CTestFolder forums;
    forums.Write("users.txt", "QVX00001 pw\n");
    forums.MakeFolder("forums");
    forums.Write("forums/TEST.txt", "room 1 A\nmessage 0 QVX00001 B\n");
    const struct Case {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--port", "1"}, "--fixture is required"},
        {{"--fixture", folder.Root(), "--port", "70000"}, "bad value: --port 70000"},
        {{"--fixture", folder.Root(), "--silent-after", "never"}, "bad value: --silent-after never"},
        {{"--fixture", folder.Root(), "--dialect", "4"}, "bad value: --dialect 4"},
        {{"--fixture", folder.Root(), "--congestion-at", ""}, "bad value: --congestion-at "},
        {{"--fixture", forums.Root(), "--drop-after", "room"}, "forums/TEST.txt:2: \"message NUMBER ID"},
        {{"--fixture", folder.Root()}, "users.txt:1: a user needs an ID and a password"},
    };
    for (const Case& c : cases) {
        CTavixsim program(c.arguments);
        EXPECT_NE(program.ReadUntil(c.message).find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(program.Wait(), 2) << c.message;
    }
}

} // namespace
