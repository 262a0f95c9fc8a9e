// The attachment coders over 10 MB of the same pseudo-random bytes: Base64Encode in the 57-byte
// blocks of a MIME attachment against coreutils base64 (76-character lines), and the uuencode line
// coder in 45-byte lines against sharutils uuencode. The tools run as processes on a file of those
// bytes, writing to /dev/null, so their times include the start of a process (a few ms).
#include "bench/BenchRatio.h"
#include "mail/MailTextCodecs.h"
#include "mail/UUEncode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kBytes = 10u << 20;

const std::string& Data()
{
    static const std::string data = [] {
        std::mt19937 rng(11);
        std::string bytes(kBytes, '\0');
        for (char& b : bytes)
            b = char(rng());
        return bytes;
    }();
    return data;
}

// The bytes as a file for the tools; removed at exit.
const std::string& DataFile()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/qvx-bench-mail-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0 || write(fd, Data().data(), Data().size()) != ssize_t(Data().size())) {
            std::fprintf(stderr, "MailCodecsBench: cannot write %s\n", pattern);
            std::exit(1);
        }
        close(fd);
        static const std::string name = pattern;
        std::atexit([] { unlink(name.c_str()); });
        return name;
    }();
    return path;
}

void RunTool(benchmark::State& state, const std::string& command)
{
    const std::string line = command + " > /dev/null";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Base64_ours(benchmark::State& state)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(Data().data());
    for (auto _ : state) {
        size_t total = 0;
        for (size_t at = 0; at < kBytes; at += 57) {
            const CString line = Base64Encode(data + at, int(std::min<size_t>(57, kBytes - at)));
            total += size_t(line.GetLength()) + 2;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Base64_baseline(benchmark::State& state)
{
    RunTool(state, "base64 '" + DataFile() + "'");
}

void Uuencode_ours(benchmark::State& state)
{
    const BYTE* data = reinterpret_cast<const BYTE*>(Data().data());
    for (auto _ : state) {
        size_t total = 0;
        for (size_t at = 0; at < kBytes; at += kUuencodeLineBytes) {
            const CString line =
                UuencodeLine(data + at, int(std::min<size_t>(kUuencodeLineBytes, kBytes - at)));
            total += size_t(line.GetLength()) + 2;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Uuencode_baseline(benchmark::State& state)
{
    RunTool(state, "uuencode '" + DataFile() + "' data.bin");
}

} // namespace

BENCHMARK(Base64_ours)->Name("Base64/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Base64_baseline)->Name("Base64/baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Uuencode_ours)->Name("Uuencode/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Uuencode_baseline)->Name("Uuencode/baseline")->Unit(benchmark::kMillisecond)->UseRealTime();

QVX_BENCHMARK_RATIO_MAIN()
