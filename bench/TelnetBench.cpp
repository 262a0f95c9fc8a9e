// The receiving CPU time of the telnet line for a binary stream rich in 0xFF, over loopback: a
// peer thread sends the stream with every 0xFF doubled, and the line, pumped as the message loop
// pumps it, reads it back undoubled. The baseline reads the same undoubled bytes from a plain
// socket in the same run. Only the reading thread's CPU time counts (the sender has its own).
// The stream is 50 MB, a run of a few seconds; QVX_TELNET_BENCH_BYTES sets another size.
#include "bench/BenchRatio.h"

#include "app/QuilvexApp.h"
#include "comm/TelnetLine.h"
#include "platform/base/MessageBox.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kDefaultBytes = 50 * 1024 * 1024;
constexpr int kIterations = 3;
constexpr int kChunk = 64 * 1024;
constexpr DWORD kLimitMs = 10 * 60 * 1000;

// Written once by main before the benchmarks run and only read afterwards, so the sender thread
// and the receiving thread can use them without a lock.
size_t g_size = kDefaultBytes;
std::string g_content;
std::string g_doubled;

// About one byte in four is 0xFF, the rest a pseudo-random spread of every value.
std::string Pattern(size_t size)
{
    // The generator starts from a fixed value, so the same size gives the same stream in every
    // run. Unsigned wrap-around keeps x at 32 bits. The top four bits decide on 0xFF (4 of 16
    // values), and separate bits, 16 to 23, give the byte otherwise. The first step makes x
    // 0x41C67EA6: its top digit 4 is not below 4, so the byte is 0xC6.
    std::string bytes(size, '\0');
    unsigned x = 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        const BYTE b = BYTE(x >> 16);
        bytes[i] = char((x >> 28) < 4 ? 0xFF : b);
    }
    return bytes;
}

std::string DoubleIac(const std::string& bytes)
{
    std::string out;
    // Room for the worst case, a stream of nothing but 0xFF, so the appends never reallocate.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        out += c;
        // The cast matters where char is signed: there the byte 0xFF reads as -1 and would never
        // equal 255. The bytes 01 FF 02 become 01 FF FF 02.
        if (BYTE(c) == 0xFF)
            out += c;
    }
    return out;
}

double ThreadCpuSeconds()
{
    // User and system time are added, so the kernel's work in the socket reads counts too. The
    // microsecond parts may sum to over a million, which the division carries: 0.7 s and 0.6 s
    // give 1.3 s.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The peer: accepts one client, sends the bytes, and keeps the connection until released.
class CSender {
public:
    explicit CSender(const std::string& bytes)
        : m_thread([this, &bytes] {
              if (m_server.Accept(10000))
                  m_server.Send(bytes);
          })
    {
    }
    // Joining lets Send finish with the bytes and m_server still alive. Both benchmarks close
    // their end of the connection before the sender leaves scope.
    ~CSender() { m_thread.join(); }
    unsigned short Port() const { return m_server.Port(); }

private:
    // Must stay declared before m_thread: members are built in this order, and the thread uses the
    // server as soon as it starts.
    CLoopbackServer m_server;
    std::thread m_thread;
};

void Received(benchmark::State& state, size_t got, double cpuSeconds)
{
    // The benchmarks are registered with UseManualTime, so this value is what gets reported, not
    // the wall time of the loop body. Callers pass 0 for got when the content differed, which
    // fails the length check below.
    state.SetIterationTime(cpuSeconds);
    if (got != g_size)
        state.SkipWithError("the stream did not arrive whole");
}

void BM_TelnetReceive_Ours(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared before the line, which holds its address, so that it is destroyed after it.
        CCommStatistics statistics;
        CSender sender(g_doubled);
        CTelnetLine line(&statistics);
        line.Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(sender.Port()).c_str(), nullptr);
        int connected = 0;
        CString message;
        // On a timeout connected is still 0, so the test below treats it like a refused
        // connection.
        PumpUntil([&] { return line.PollConnect(&connected, &message) != FALSE; }, 10000);
        if (connected != 1) {
            state.SkipWithError(message.GetString());
            break;
        }
        std::string buffer(kChunk, '\0');
        BYTE* data = reinterpret_cast<BYTE*>(buffer.data());
        size_t got = 0;
        bool same = true;
        // The clock starts after connecting, so the set-up is not counted.
        const double start = ThreadCpuSeconds();
        PumpUntil(
            [&] {
                // Reads until the line has nothing more for now, then goes back to pumping. The
                // length is checked before memcmp so that surplus bytes cannot take the comparison
                // past the end of g_content.
                for (int n; same && got < g_size && (n = line.Read(data, kChunk)) > 0; got += size_t(n))
                    same = size_t(n) <= g_size - got &&
                           std::memcmp(data, g_content.data() + got, size_t(n)) == 0;
                return !same || got >= g_size;
            },
            kLimitMs);
        const double cpu = ThreadCpuSeconds() - start;
        line.HangUp();
        Received(state, same ? got : 0, cpu);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_size));
}

void BM_TelnetReceive_Baseline(benchmark::State& state)
{
    for (auto _ : state) {
        CSender sender(g_content);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(sender.Port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            state.SkipWithError("no connection");
            break;
        }
        std::string buffer(kChunk, '\0');
        size_t got = 0;
        bool same = true;
        const double start = ThreadCpuSeconds();
        // The same comparison as in the telnet loop, so its cost weighs on both sides. A blocked
        // recv uses no CPU time, so waiting for the sender adds nothing to the result.
        for (ssize_t n; same && got < g_size && (n = ::recv(fd, buffer.data(), kChunk, 0)) > 0;
             got += size_t(n))
            same = size_t(n) <= g_size - got &&
                   std::memcmp(buffer.data(), g_content.data() + got, size_t(n)) == 0;
        const double cpu = ThreadCpuSeconds() - start;
        ::close(fd);
        Received(state, same ? got : 0, cpu);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_size));
}

size_t BenchBytes()
{
    if (const char* text = std::getenv("QVX_TELNET_BENCH_BYTES"))
        return size_t(std::strtoull(text, nullptr, 10));
    return kDefaultBytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The order counts: Pattern needs the size, and DoubleIac needs the finished content.
    g_size = BenchBytes();
    g_content = Pattern(g_size);
    g_doubled = DoubleIac(g_content);
    char folderTemplate[] = "/tmp/qvx-telnet-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTemplate;
    setenv("QUILVEX_PROFILE", (folder + "/quilvex.ini").c_str(), 1);
    // Answers message boxes with OK, so the run does not wait for a user.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    std::printf("telnet receive of %zu bytes (%zu on the line)\n", g_size, g_doubled.size());
    {
        // The inner scope destroys the app before its data folder is removed.
        CQuilvexApp app;
        app.m_strDataFolder = folder.c_str();
        app.KeepRawLog = FALSE;
        app.TelnetBinaryMode = 2;
        benchmark::RegisterBenchmark("TelnetReceive/ours", BM_TelnetReceive_Ours)
            ->Iterations(kIterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("TelnetReceive/baseline", BM_TelnetReceive_Baseline)
            ->Iterations(kIterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatios();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
