// The terminal document's pump over a capture replayed from memory, against a bare memchr line
// splitter over the same bytes in the same run. The capture is host text in CP932: ASCII, kana and
// half-width katakana and kanji in CR LF lines: 50 MB, a run of seconds (QVX_BENCH_PUMP_MB sets
// another size).
// The document is made, and its log written, outside the timing.
#include "app/QuilvexApp.h"
#include "bench/BenchRatio.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace {

size_t CaptureBytes()
{
    const char* mb = std::getenv("QVX_BENCH_PUMP_MB");
    const long value = mb ? std::strtol(mb, nullptr, 10) : 0;
    return size_t(value > 0 && value <= 1024 ? value : 50) << 20;
}

std::string MakeCapture()
{
    std::mt19937 rng(5);
    static const char* const pieces[] = {"TAVIX ", "会議室 ",       "ｶﾀｶﾅ ",     "メール ", "No.1234 ",
                                         "発言 ",  "ID: ABC12345 ", "漢字の行 ", "OK "};
    const size_t bytes = CaptureBytes();
    std::string text;
    text.reserve(bytes + 128);
    while (text.size() < bytes) {
        const size_t lineEnd = text.size() + 40 + rng() % 40;
        while (text.size() < lineEnd)
            text += pieces[rng() % std::size(pieces)];
        text += "\r\n";
    }
    return text;
}

const std::string& Capture()
{
    static const std::string capture = MakeCapture();
    return capture;
}

// A connected line that hands out the capture and swallows what is written.
class CReplayLine : public CCommLine {
public:
    explicit CReplayLine(const std::string& bytes) : CCommLine(&m_statistics), m_bytes(bytes) {}
    void Close() override { m_bOpen = FALSE; }
    int Read(BYTE* buf, int n) override
    {
        const size_t done = std::min(size_t(n), m_bytes.size() - m_at);
        std::memcpy(buf, m_bytes.data() + m_at, done);
        m_at += done;
        return int(done);
    }
    int WriteRaw(const BYTE*, int n) override { return n; }
    void UnreadByte(BYTE) override { --m_at; }
    BOOL IsOpen() override { return m_bOpen; }
    BOOL IsConnected() override { return m_bConnected; }
    void SetConnected(BOOL on) override { m_bConnected = on; }
    void HangUp() override { m_bConnected = FALSE; }
    void SendBreak(DWORD) override {}
    void SetWriteTimeout(DWORD) override {}

private:
    CCommStatistics m_statistics;
    const std::string& m_bytes;
    size_t m_at = 0;
    BOOL m_bOpen = TRUE;
    BOOL m_bConnected = TRUE;
};

// The data folder for the session logs, removed at exit. The path lives in a plain array, which
// outlasts every destructor that runs at exit.
char g_dataFolder[] = "/tmp/qvx-bench-pump-XXXXXX";

const char* DataFolder()
{
    static const bool made = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "TerminalPumpBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        return true;
    }();
    (void)made;
    return g_dataFolder;
}

void BM_Pump_ours(benchmark::State& state)
{
    CManualClock clock{100000};
    CScopedClock scopedClock(clock);
    CQuilvexApp app;
    app.m_strDataFolder = DataFolder();
    app.KeepRawLog = FALSE;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CTerminalDoc>();
        if (!doc->OnNewDocument()) {
            state.SkipWithError("the terminal document did not open");
            break;
        }
        *doc->GetLineSlot() = new CReplayLine(Capture());
        clock.Advance(10);
        state.ResumeTiming();
        doc->PollGuarded();
        state.PauseTiming();
        state.counters["rows"] = double(doc->GetLoggedRowCount());
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Capture().size()));
}

void BM_Pump_baseline(benchmark::State& state)
{
    const std::string& capture = Capture();
    for (auto _ : state) {
        const char* at = capture.data();
        const char* const end = at + capture.size();
        size_t lines = 0;
        while (const void* lf = std::memchr(at, '\n', size_t(end - at))) {
            at = static_cast<const char*>(lf) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(capture.size()));
}

} // namespace

BENCHMARK(BM_Pump_ours)->Name("Pump/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pump_baseline)->Name("Pump/baseline")->Unit(benchmark::kMillisecond);

QVX_BENCHMARK_RATIO_MAIN();
