// A home party's capture taken into its document: 100,000 articles, most of them replies to one of
// the ten before, against a plain read of the same capture; and the thread order built over the
// taken-in reply tree against a plain walk over the records. QVX_BENCH_HP_ARTICLES sets another
// count.
#include "app/QuilvexApp.h"
#include "bench/BenchRatio.h"
#include "platform/base/CTime.h"
#include "store/HPDoc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Builds one synthetic capture text, keeps it for the whole run and writes it to HPKEY1.NE$, from
// which a CHPDoc opened on HPKEY1.HIX imports. The import benchmark lays the files out afresh in
// every pass with the timer paused, so only ImportCaptureFile is measured; its baseline counts
// newlines in a copy written once. The two thread-order benchmarks share one document, imported on
// first use and kept in a static. DataPath makes the temporary folder on its first call and
// removes it at exit.
int ArticleCount()
{
    const char* text = std::getenv("QVX_BENCH_HP_ARTICLES");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    // Text that is no number parses to 0, so "abc", "0", "-5" and anything above ten million all
    // give 100000, while "500" gives 500.
    return value > 0 && value <= 10000000 ? int(value) : 100000;
}

// mkdtemp overwrites the X's in place, so this must stay a writable array. Having no destructor,
// it can still be read by the exit handler.
char g_dataFolder[] = "/tmp/qvx-bench-homeparty-XXXXXX";

std::string DataPath(const char* name)
{
    static const bool made = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "HomePartyBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::filesystem::create_directory(std::string(g_dataFolder) + "/HP");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        return true;
    }();
    (void)made;
    return std::string(g_dataFolder) + "/" + name;
}

// Articles a minute apart from 2026-01-01, numbered round the 999 cycle; three in four reply to
// one of the ten before, by "re:" in the title or "#" in the first body line.
std::string Capture()
{
    std::string capture = "/)$MES(20261220103000\r\n";
    const CTime start(2026, 1, 1, 0, 0, 0);
    char line[160];
    for (int i = 0; i < ArticleCount(); ++i) {
        // At the largest count i * 60 is about 600 million, which still fits an int.
        const CTime at(start.GetTime() + i * 60);
        const int number = i % 999 + 1;
        // Each block of ten aims at the last article of the block before: i = 10 to 19 all give 9
        // % 999 + 1 = 10, the number of article i = 9. Those last articles have odd i, so from i =
        // 19 on they are replies themselves and the targets form one chain that grows a step
        // deeper every ten articles.
        const int target = i >= 10 ? (i - 1 - i % 10) % 999 + 1 : 0;
        const bool reply = target && i % 4 != 0;
        // Of every four articles i % 4 == 0 is no reply, 1 and 3 carry "re:" here and 2 gets its
        // "#" line below. The temporary string behind c_str() lives until the call returns.
        std::snprintf(line, sizeof line, "%03d  [%02d/%02d/%02d %02d:%02d]  ABC%05d      %s%s\r\n", number,
                      at.GetYear() % 100, at.GetMonth(), at.GetDay(), at.GetHour(), at.GetMinute(), i % 100000,
                      reply && i % 2 ? ("re:" + std::to_string(target) + " ").c_str() : "", "話題について");
        capture += line;
        if (reply && !(i % 2))
            capture += "#" + std::to_string(target) + " への返事です\r\n";
        capture += "本文の一行目です。\r\n本文の二行目です。\r\n";
    }
    return capture;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Counts newlines chunk by chunk, restarting memchr one past each hit; a hit on the last byte
// leaves a length of 0, which ends the chunk. A file that cannot be opened counts as 0 lines.
size_t PlainRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::vector<char> buffer(32768);
    size_t lines = 0, got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        for (const char* p = buffer.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buffer.data() + got - p)))); ++p)
            ++lines;
    std::fclose(file);
    return lines;
}

struct CBenchApp {
    CBenchApp()
    {
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
    }
    CQuilvexApp app;
};

// Deletes the capture along with the index and text, so it has to run before WriteFile. Files that
// do not exist are passed over.
void RemoveParty()
{
    std::error_code ignored;
    for (const char* name : {"HP/HPKEY1.HIX", "HP/HPKEY1.TXT", "HP/HPKEY1.NE$"})
        std::filesystem::remove(DataPath(name), ignored);
}

const std::string& CaptureText()
{
    static const std::string capture = Capture();
    return capture;
}

void BM_Import_ours(benchmark::State& state)
{
    CBenchApp app;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveParty();
        WriteFile(DataPath("HP/HPKEY1.NE$"), CaptureText());
        auto doc = std::make_unique<CHPDoc>();
        doc->OnOpenDocument(DataPath("HP/HPKEY1.HIX").c_str());
        state.ResumeTiming();
        doc->ImportCaptureFile();
        state.PauseTiming();
        state.counters["records"] = double(doc->GetRecordCount());
        state.counters["threads"] = double(doc->GetThreadCount());
        // Destroyed while the timer is stopped, so freeing the records is not counted as import
        // time.
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_Import_baseline(benchmark::State& state)
{
    WriteFile(DataPath("HP/PLAIN.NE$"), CaptureText());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("HP/PLAIN.NE$")));
}

CHPDoc& ImportedDoc()
{
    // Declared before doc so that it is destroyed after it at exit.
    static CBenchApp app;
    static std::unique_ptr<CHPDoc> doc = [] {
        RemoveParty();
        WriteFile(DataPath("HP/HPKEY1.NE$"), CaptureText());
        auto made = std::make_unique<CHPDoc>();
        made->OnOpenDocument(DataPath("HP/HPKEY1.HIX").c_str());
        made->ImportCaptureFile();
        return made;
    }();
    return *doc;
}

void BM_BuildThreadOrder_ours(benchmark::State& state)
{
    CHPDoc& doc = ImportedDoc();
    for (auto _ : state) {
        doc.BuildThreadOrder();
        benchmark::DoNotOptimize(doc.GetThreadCount());
    }
}

// Every record visited once in table order, its links read.
void BM_BuildThreadOrder_baseline(benchmark::State& state)
{
    CHPDoc& doc = ImportedDoc();
    for (auto _ : state) {
        // Unsigned, so overflow just wraps; the sum exists only to make the links be read.
        DWORD sum = 0;
        for (LONG i = 0; i < doc.GetTable().GetCount(); ++i) {
            const HIdxRecord* record = doc.GetTable().GetRecord(i);
            sum += record->dwFirstChild + record->dwNextSibling;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// QVX_HP_BENCH(Import, 2) registers BM_Import_ours as "Import/ours" and BM_Import_baseline as
// "Import/baseline", both with the same fixed iteration count.
#define QVX_HP_BENCH(name, iterations)                                                                      \
    BENCHMARK(BM_##name##_ours)->Name(#name "/ours")->Unit(benchmark::kMillisecond)->Iterations(iterations); \
    BENCHMARK(BM_##name##_baseline)->Name(#name "/baseline")->Unit(benchmark::kMillisecond)->Iterations(iterations)

QVX_HP_BENCH(Import, 2);
QVX_HP_BENCH(BuildThreadOrder, 5);

} // namespace

QVX_BENCHMARK_RATIO_MAIN()
