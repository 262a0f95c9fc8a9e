// A library download through the whole dialogue (CForumDownLoadAP at LIB>, the host's description
// and question, B Plus with window 2) and tavixsim's host classes over a shaped loopback telnet line
// (115200 bps, 50 ms each way), against a raw copy of the same bytes through the same link: the
// share of the raw copy's rate the download keeps. The default size keeps the smoke step short;
// QVX_LIBRARY_BENCH_BYTES or --full (10 MB) sets it.
#include "bench/LineBench.h"
#include "bench/TimedDialogue.h"

#include "app/QuilvexApp.h"
#include "areas/EnterLibAP.h"
#include "areas/ForumDownLoadAP.h"
#include "areas/LibListAP.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostSide.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/DoneList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBitsPerSecond = 115200;
constexpr DWORD kDelayMs = 50;
constexpr size_t kDefaultBytes = 32 * 1024;
constexpr size_t kFullBytes = 10 * 1024 * 1024;
constexpr DWORD kLimitMs = 3 * 60 * 60 * 1000;

// The forum's library list, the library's entry and then the timed download, one after another.
class CDownloadChainAP : public CStepAutoPilot<CDownloadChainAP> {
public:
    explicit CDownloadChainAP(CAutoPilot* timed) : m_pTimed(timed) {}
    ~CDownloadChainAP() override { delete m_pTimed; }
    AutoPilotResult FirstStep() override
    {
        return RunChild(new CLibListAP("PCTALK"), &CDownloadChainAP::Listed);
    }

private:
    AutoPilotResult Listed() { return RunChild(new CEnterLibAP("PCTALK", "L01"), &CDownloadChainAP::Entered); }
    AutoPilotResult Entered()
    {
        CAutoPilot* timed = m_pTimed;
        m_pTimed = nullptr;
        return RunChild(timed, &CDownloadChainAP::Stay);
    }
    AutoPilotResult Stay() { return AP_RUNNING; }
    CAutoPilot* m_pTimed; // until the chain hands it on
};

// The same bytes sent once, as they stand, when the client has connected.
class CRawHost : public CHostSide {
public:
    explicit CRawHost(std::string bytes) : m_bytes(std::move(bytes)) {}
    void Receive(const std::string&) override {}
    void Poll() override {}
    std::string TakeOutput() override { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Seconds the download took inside its dialogue; negative when it failed.
double TimeDownload(const std::string& folder, const std::string& content)
{
    std::string error;
    CHostFixture fixture;
    if (!fixture.Load(folder + "/fixture", error)) {
        std::fprintf(stderr, "fixture: %s\n", error.c_str());
        return -1;
    }
    CTavixHost host(fixture, CTavixOptions{});
    for (const char* typed : {"SVC\r", "QVX00001\r", "pw1\r", "GO PCTALK\r"})
        host.Receive(typed);
    // The log-in's text goes out when the link turns: the line sends nothing before the host has.
    CTelnetHost telnet;
    telnet.SetShaping(kBitsPerSecond, kDelayMs);
    const std::string path = folder + "/data/DOWNLOAD/BIG.BIN";
    const double seconds = TimeLineBenchDialogue(
        telnet, host, [&path] { return new CForumDownLoadAP("PCTALK", "L01", "1", path.c_str()); }, kLimitMs, {},
        [](CTimedAP* timed) { return new CDownloadChainAP(timed); });
    const bool whole = std::filesystem::exists(path) && std::filesystem::file_size(path) == content.size();
    return seconds >= 0 && whole ? seconds : -1;
}

// Seconds the same bytes take through the same shaped link as they stand.
double TimeRawCopy(const std::string& content)
{
    CTelnetHost telnet;
    telnet.SetShaping(kBitsPerSecond, kDelayMs);
    CCommStatistics statistics;
    std::unique_ptr<CTelnetLine> line(ConnectLineBench(telnet, &statistics));
    if (!line)
        return -1;
    CRawHost raw(content);
    std::vector<BYTE> buffer(65536);
    size_t received = 0;
    const DWORD start = GetTickCount();
    telnet.SetHost(&raw);
    while (received < content.size() && GetTickCount() - start < kLimitMs) {
        PumpPending();
        telnet.Pump(1);
        const int n = line->Read(buffer.data(), int(buffer.size()));
        if (n > 0)
            received += size_t(n);
    }
    telnet.SetHost(nullptr);
    return received == content.size() ? (GetTickCount() - start) / 1000.0 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = LineBenchBytes(argc, argv, "QVX_LIBRARY_BENCH_BYTES", kDefaultBytes, kFullBytes);
    const std::string folder = MakeLineBenchFolder("/tmp/qvx-library-bench-XXXXXX", {"data", "data/DOWNLOAD", "data/PCTALK", "fixture", "fixture/forums", "fixture/forums/files"});
    if (folder.empty())
        return 1;
    const std::string content = LineBenchPattern(size);
    WriteBenchFile(folder + "/fixture/users.txt", "QVX00001 pw1 no-news\n");
    WriteBenchFile(folder + "/fixture/forums/files/big.bin", content);
    WriteBenchFile(folder + "/fixture/forums/PCTALK.txt", "member QVX00001 demo\nscreen\n|PCTALK\nlibrary 1 bench\n"
                                                     "data 1 QVX00002 98/03/01 B files/big.bin BIG.BIN\n");
    int status = 0;
    {
        CQuilvexApp app;
        app.m_strDataFolder = (folder + "/data").c_str();
        app.KeepRawLog = FALSE;
        app.TelnetBinaryMode = 2;
        app.m_pSessionDoneList = std::make_unique<CDoneList>();
        std::printf("library download of %zu bytes, %lu bps, %lu ms each way, window 2\n", size,
                    static_cast<unsigned long>(kBitsPerSecond), static_cast<unsigned long>(kDelayMs));
        const double raw = TimeRawCopy(content);
        const double download = TimeDownload(folder, content);
        if (raw <= 0 || download <= 0) {
            std::fprintf(stderr, "the %s failed\n", raw <= 0 ? "raw copy" : "download");
            status = 1;
        } else {
            std::printf("%-10s %10s %10s\n", "", "seconds", "of raw");
            std::printf("%-10s %10.2f %9.1f%%\n", "raw copy", raw, 100.0);
            std::printf("%-10s %10.2f %9.1f%%\n", "download", download, 100.0 * raw / download);
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
