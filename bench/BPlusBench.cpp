// B Plus downloads through a shaped loopback telnet line (115200 bps, 50 ms each way), with the
// window at 1 and at 2: the share of the line rate the transfer achieves, beside the share the
// protocol allows (packet headers, quoting, check bytes, IAC doubling and the wait for
// acknowledgements). The default size keeps a run under a minute; QVX_BPLUS_BENCH_BYTES or --full
// (10 MB) sets it. The measured time includes the opening exchange, which the model leaves out.
#include "bench/LineBench.h"

#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "comm/CheckValue.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/BPlusHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/WindowHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBitsPerSecond = 115200;
constexpr DWORD kDelayMs = 50;
constexpr double kBitsPerByte = 10.0;
constexpr size_t kDefaultBytes = 96 * 1024;
constexpr size_t kFullBytes = 10 * 1024 * 1024;
constexpr int kBlockSize = 1024;
constexpr DWORD kLimitMs = 3 * 60 * 60 * 1000;

class CArmingAP : public CAutoPilot {
public:
    AutoPilotResult Start() override
    {
        ExpectBPlus(2, "");
        return AP_RUNNING;
    }
    AutoPilotResult Step() override { return AP_RUNNING; }
};

// The bytes a packet takes on the telnet line, as the host frames it with the CRC.
size_t FrameBytes(const std::string& body)
{
    static const BYTE kQuoted[] = {0x03, 0x05, 0x10, 0x11, 0x13, 0x15};
    auto onLine = [](BYTE b) {
        const bool quoted = std::find(std::begin(kQuoted), std::end(kQuoted), b) != std::end(kQuoted);
        return size_t(quoted ? 2 : b == 0xFF ? 2 : 1);
    };
    CCrc16 check;
    size_t n = 2 + 1; // DLE 'B', ETX
    for (char c : body) {
        n += onLine(BYTE(c));
        check.Update(BYTE(c));
    }
    check.Update(0x03);
    BYTE value[2];
    check.StoreReversed(value);
    return n + onLine(value[0]) + onLine(value[1]);
}

// The time the data packets and the closing TC take when each waits for the wire and for the
// acknowledgement of the packet a window before it; the share is the payload's own line time in it.
double TheoreticalShare(const std::string& content, int window)
{
    const double byteMs = kBitsPerByte * 1000.0 / kBitsPerSecond;
    const double ackMs = 2 * byteMs; // DLE and the sequence digit
    std::vector<double> ackArrives;
    double wireFree = 0;
    int seq = 1;
    for (size_t offset = 0;; offset += kBlockSize, seq = seq % 10 + 1) {
        const bool last = offset >= content.size();
        const std::string body = std::string(1, char('0' + seq % 10)) +
                                 (last ? std::string("TC") : "N" + content.substr(offset, kBlockSize));
        double start = wireFree;
        if (ackArrives.size() >= size_t(window))
            start = std::max(start, ackArrives[ackArrives.size() - size_t(window)]);
        wireFree = start + double(FrameBytes(body)) * byteMs;
        ackArrives.push_back(wireFree + 2.0 * kDelayMs + ackMs);
        if (last)
            break;
    }
    return double(content.size()) * byteMs / ackArrives.back();
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = LineBenchBytes(argc, argv, "QVX_BPLUS_BENCH_BYTES", kDefaultBytes, kFullBytes);
    const std::string folder = MakeLineBenchFolder("/tmp/qvx-bplus-bench-XXXXXX", {"DOWNLOAD"});
    if (folder.empty())
        return 1;
    int status = 0;
    {
        CQuilvexApp app;
        app.m_strDataFolder = folder.c_str();
        app.KeepRawLog = FALSE;
        app.TelnetBinaryMode = 2;
        CCommStatistics statistics;
        auto doc = std::make_unique<CTerminalDoc>();
        doc->OnNewDocument();
        CTelnetHost telnet;
        telnet.SetShaping(kBitsPerSecond, kDelayMs);
        CTelnetLine* line = ConnectLineBench(telnet, &statistics);
        if (!line)
            return 1;
        *doc->GetLineSlot() = line;
        const std::string content = LineBenchPattern(size);
        std::printf("B Plus download of %zu bytes, %lu bps, %lu ms each way\n", size,
                    static_cast<unsigned long>(kBitsPerSecond), static_cast<unsigned long>(kDelayMs));
        std::printf("%-8s %10s %12s %12s\n", "window", "seconds", "achieved", "theoretical");
        for (int window : {1, 2}) {
            // A file left by the run before would be resumed, not sent.
            std::filesystem::remove(folder + "/DOWNLOAD/BENCH.BIN");
            CBPlusHost host;
            host.SetParameters({1, BYTE(window - 1), 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1});
            doc->StartAutoPilot(new CArmingAP, FALSE);
            host.StartDownload("BENCH.BIN", content);
            telnet.SetHost(&host);
            const DWORD start = GetTickCount();
            BOOL started = FALSE;
            while (GetTickCount() - start < kLimitMs) {
                PumpPending();
                telnet.Pump(1);
                doc->PollGuarded();
                started |= doc->IsBPlusRunning();
                if (started && host.IsFinished() && !doc->IsBPlusRunning())
                    break;
            }
            const double seconds = (GetTickCount() - start) / 1000.0;
            doc->StopAutoPilot();
            telnet.SetHost(nullptr);
            if (host.GetOutcome() != CBPlusHost::completed) {
                std::fprintf(stderr, "window %d: the transfer failed\n", window);
                status = 1;
                continue;
            }
            const double lineSeconds = double(size) * kBitsPerByte / kBitsPerSecond;
            std::printf("%-8d %10.2f %11.1f%% %11.1f%%\n", window, seconds, 100.0 * lineSeconds / seconds,
                        100.0 * TheoreticalShare(content, window));
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
