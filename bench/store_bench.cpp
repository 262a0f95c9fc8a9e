// The message store at the size of a long-kept area: a 50 MB capture of 100,000 announcements
// imported, its index opened and searched, each against a plain read of the same bytes (and grep -F
// for the search) in the same run, and the heap that the open index takes against the raw size of
// its records. QVX_BENCH_STORE_MESSAGES sets another count (about 524 bytes a message).
#include "app/QuilvexApp.h"
#include "bench/AnnouncementCapture.h"
#include "bench/BenchFiles.h"
#include "bench/BenchRatio.h"
#include "core/SearchPattern.h"
#include "store/AnnDoc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kWord = kAnnouncementWord;

int MessageCount()
{
    return AnnouncementCount("QVX_BENCH_STORE_MESSAGES");
}

// The data folder, removed at exit; the path lives in a plain array that outlasts the destructors.
char g_dataFolder[] = "/tmp/qvx-bench-store-XXXXXX";

std::string DataPath(const char* name)
{
    return BenchDataPath("store_bench", g_dataFolder, name);
}

// Built on the first call and kept for the whole run, so the cost of making it falls into the
// setup of g_areaReady and not into a timed loop.
const std::string& Capture()
{
    static const std::string capture = MakeAnnouncementCapture(MessageCount());
    return capture;
}

// Copies the folder name when constructed, so DataPath must have run first; the initializer of
// g_areaReady sees to that.
struct CBenchApp {
    CBenchApp()
    {
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
    }
    CQuilvexApp app;
};

// The area imported once: ANN.TXT and ANN.AIX for the open and search benchmarks.
void ImportArea()
{
    std::error_code ignored;
    std::filesystem::remove(DataPath("FORUMX/ANN.TXT"), ignored);
    std::filesystem::remove(DataPath("FORUMX/ANN.AIX"), ignored);
    WriteBenchFile(DataPath("FORUMX/ANN.NE$"), Capture());
}

std::unique_ptr<CAnnDoc> OpenArea()
{
    auto doc = std::make_unique<CAnnDoc>();
    // The result is not looked at: before an import there is no index yet, and the document is
    // used all the same.
    doc->OnOpenDocument(DataPath("FORUMX/ANN.AIX").c_str());
    return doc;
}

// Runs during static initialization, before any benchmark starts, and leaves a saved area for the
// others to open and search. The document is declared after the app and so is destroyed before it.
const bool g_areaReady = [] {
    DataPath("");
    CBenchApp app;
    ImportArea();
    auto doc = OpenArea();
    doc->ImportCaptureFile();
    doc->OnSaveDocument(DataPath("FORUMX/ANN.AIX").c_str());
    return doc->GetRecordCount() == MessageCount();
}();

// Times ImportCaptureFile alone. The shared area is set aside under KEEP names while each
// iteration imports without it, and is renamed back over the result, because the open and search
// benchmarks still need it.
void BM_Import_ours(benchmark::State& state)
{
    CBenchApp app;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::rename(DataPath("FORUMX/ANN.TXT"), DataPath("FORUMX/KEEP.TXT"), ignored);
        std::filesystem::rename(DataPath("FORUMX/ANN.AIX"), DataPath("FORUMX/KEEP.AIX"), ignored);
        WriteBenchFile(DataPath("FORUMX/ANN.NE$"), Capture());
        auto doc = OpenArea();
        state.ResumeTiming();
        doc->ImportCaptureFile();
        state.PauseTiming();
        state.counters["records"] = double(doc->GetRecordCount());
        // The document goes before the KEEP files are renamed over the ones it worked on, and its
        // destruction stays untimed.
        doc.reset();
        std::filesystem::rename(DataPath("FORUMX/KEEP.TXT"), DataPath("FORUMX/ANN.TXT"), ignored);
        std::filesystem::rename(DataPath("FORUMX/KEEP.AIX"), DataPath("FORUMX/ANN.AIX"), ignored);
        state.ResumeTiming();
    }
    // Two iterations over 100,000 messages of about 524 bytes come to some 105 MB.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Capture().size()));
}

void BM_Import_baseline(benchmark::State& state)
{
    WriteBenchFile(DataPath("FORUMX/PLAIN.NE$"), Capture());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("FORUMX/PLAIN.NE$")));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Capture().size()));
}

void BM_OpenIndex_ours(benchmark::State& state)
{
    CBenchApp app;
    for (auto _ : state) {
        auto doc = OpenArea();
        benchmark::DoNotOptimize(doc->GetRecordCount());
        // Closing the document is kept out of the time, which covers construction and opening.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_OpenIndex_baseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("FORUMX/ANN.AIX")));
}

void BM_Search_ours(benchmark::State& state)
{
    CBenchApp app;
    auto doc = OpenArea();
    CSearchPattern pattern;
    pattern.Compile(kWord, FALSE, FALSE, FALSE);
    for (auto _ : state)
        doc->SearchText(&pattern, 0, nullptr, FALSE);
    // Counted after the loop and so untimed; a record that holds the word twice still adds one,
    // since the flag is per record.
    int found = 0;
    for (int i = 0; i < doc->GetRecordCount(); ++i)
        found += (*doc->GetRecordFlags(0, i) & CArticleDoc::kFound) != 0;
    state.counters["found"] = found;
}

void BM_Search_baseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("FORUMX/ANN.TXT")));
}

void BM_SearchGrep_baseline(benchmark::State& state)
{
    // The time includes starting a shell and grep. The word stands in single quotes, so it must
    // not contain one.
    const std::string command =
        "grep -F -c '" + std::string(kWord) + "' " + DataPath("FORUMX/ANN.TXT") + " >/dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}

// The heap of an open index against its records' raw bytes (12 each).
void BM_IndexMemory(benchmark::State& state)
{
    CBenchApp app;
    double heap = 0;
    int records = 0;
    for (auto _ : state) {
        // Taken with the app already built and this iteration's document not yet open, so the
        // difference is what the open document allocated and still keeps.
        const size_t before = mallinfo2().uordblks;
        auto doc = OpenArea();
        heap = double(mallinfo2().uordblks - before);
        records = doc->GetRecordCount();
    }
    state.counters["heap_bytes"] = heap;
    state.counters["raw_bytes"] = double(records) * 12;
    // For 100,000 records the raw size is 1,200,000 bytes, so a heap of 1,500,000 would give 1.25;
    // with no records the ratio is set to 0 instead of dividing by zero.
    state.counters["heap_per_raw"] = records ? heap / (double(records) * 12) : 0;
}

} // namespace

BENCHMARK(BM_Import_ours)->Name("Import/ours")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Import_baseline)->Name("Import/baseline")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenIndex_ours)->Name("OpenIndex/ours")->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_OpenIndex_baseline)->Name("OpenIndex/baseline")->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Search_ours)->Name("Search/ours")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Search_baseline)->Name("Search/baseline")->Unit(benchmark::kMillisecond)->Iterations(2);
// The same search is registered again under a second name, to stand against grep as well as
// against the plain read.
BENCHMARK(BM_Search_ours)->Name("SearchGrep/ours")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SearchGrep_baseline)->Name("SearchGrep/baseline")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IndexMemory)->Name("IndexMemory")->Unit(benchmark::kMillisecond)->Iterations(1);

QVX_BENCHMARK_RATIO_MAIN();
