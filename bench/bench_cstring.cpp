// CString scanning and Find over a 10 MB CP932 text, against std::string::find in the same run.
// CString walks whole characters, so it can never match on a trail byte; the price is the walk.
#include "bench/BenchRatio.h"
#include "platform/base/CString.h"

#include <string>

namespace {

const std::string& SampleText()
{
    static const std::string text = [] {
        // Mixed half-width, kana and kanji, with trail bytes 0x5C and 0x7C, in lines of a message file.
        const std::string line = "ＴＡＶＩＸ会議室の発言です。表示ソフト ﾃｽﾄ abc|def 123\r\n";
        std::string s;
        while (s.size() < 10 * 1024 * 1024)
            s += line;
        s += "END-MARK";
        return s;
    }();
    return text;
}

void Find_ours(benchmark::State& state)
{
    CString text(SampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find("END-MARK"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.GetLength());
}

void Find_baseline(benchmark::State& state)
{
    const std::string& text = SampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("END-MARK"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// Counting one character through repeated Find, as line scanners do.
void Scan_ours(benchmark::State& state)
{
    CString text(SampleText());
    for (auto _ : state) {
        int count = 0;
        for (int pos = text.Find('|'); pos >= 0; pos = text.Find('|', pos + 1))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

void Scan_baseline(benchmark::State& state)
{
    const std::string& text = SampleText();
    for (auto _ : state) {
        int count = 0;
        for (size_t pos = text.find('|'); pos != std::string::npos; pos = text.find('|', pos + 1))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

} // namespace

BENCHMARK(Find_ours)->Name("Find/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Find_baseline)->Name("Find/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_ours)->Name("Scan/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_baseline)->Name("Scan/baseline")->Unit(benchmark::kMillisecond);

QVX_BENCHMARK_RATIO_MAIN()
