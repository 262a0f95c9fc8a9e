// A forum library's title list taken into its document: 100,000 list lines (the data numbers past
// the 16-bit field are passed over, as the document does) in descending, ascending and shuffled
// order, each against a plain read of the same capture; and the library's index opened against
// reading its bytes. QVX_BENCH_LIBRARY_ENTRIES sets another count.
#include "app/QuilvexApp.h"
#include "bench/BenchFiles.h"
#include "bench/BenchRatio.h"
#include "store/LibDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Generates a title list in a chosen order, writes it as L01.NE$ and times how long a CLibDoc
// opened on L01.LIX takes to import it. Import and ImportBaseline do the work for all three
// orders, and thin wrappers give each order its own function to register. The open benchmarks use
// an index that IndexPath imports and saves once, then hands out by path. Both groups work on the
// same L01 files, so the order in which they run matters.
int EntryCount()
{
    const char* text = std::getenv("QVX_BENCH_LIBRARY_ENTRIES");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    // Unset, unparsable, non-positive or over ten million falls back to 100000; "2000" gives 2000.
    return value > 0 && value <= 10000000 ? int(value) : 100000;
}

// The data folder, removed at exit; the path lives in a plain array that outlasts the destructors.
char g_dataFolder[] = "/tmp/qvx-bench-library-XXXXXX";

std::string DataPath(const char* name)
{
    return BenchDataPath("LibraryImportBench", g_dataFolder, name);
}

enum class Order { Descending, Ascending, Shuffled };

// One title block of list lines in the order asked for.
std::string TitleCapture(Order order)
{
    std::vector<int> numbers(static_cast<size_t>(EntryCount()));
    std::iota(numbers.begin(), numbers.end(), 1);
    // The numbers start out ascending, so Order::Ascending needs no step: a count of 4 gives 1 2 3
    // 4, reversed here to 4 3 2 1.
    if (order == Order::Descending)
        std::reverse(numbers.begin(), numbers.end());
    // The import and its baseline each build their own capture; the fixed seed makes both get the
    // same sequence.
    if (order == Order::Shuffled)
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(17));
    std::string capture = "/)$TITLE(20261220103000\r\n";
    for (int number : numbers) {
        const CString line = CLibDoc::LibraryListLine(number, "ABC00001", "98/12/20", 12345, number % 50,
                                                      "B", "PICTURE.LZH");
        // Drops the last character of the returned line and ends it with CR LF instead. The line
        // must not be empty, or the length would wrap to a huge size_t.
        capture.append(line.GetString(), size_t(line.GetLength() - 1));
        capture += "\r\n";
    }
    return capture;
}

struct CBenchApp {
    CBenchApp()
    {
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
    }
    CQuilvexApp app;
};

// Takes the index, text and capture away, so the capture has to be written after this call.
// Missing files are no error.
void RemoveLibrary()
{
    std::error_code ignored;
    for (const char* name : {"FORUMX/L01.LIX", "FORUMX/L01.TXT", "FORUMX/L01.NE$"})
        std::filesystem::remove(DataPath(name), ignored);
}

void Import(benchmark::State& state, Order order)
{
    CBenchApp app;
    // Built once before the loop; each pass only writes it out again, with the timer paused.
    const std::string capture = TitleCapture(order);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveLibrary();
        WriteBenchFile(DataPath("FORUMX/L01.NE$"), capture);
        auto doc = std::make_unique<CLibDoc>();
        doc->OnOpenDocument(DataPath("FORUMX/L01.LIX").c_str());
        state.ResumeTiming();
        doc->ImportCaptureFile();
        // Stopped before the counters are read and the document is destroyed, so neither counts as
        // import time.
        state.PauseTiming();
        state.counters["records"] = double(doc->GetRecordCount());
        doc.reset();
        state.ResumeTiming();
    }
}

void ImportBaseline(benchmark::State& state, Order order)
{
    // The three orders share this file name, so each call writes its own list before its timed
    // loop begins.
    WriteBenchFile(DataPath("FORUMX/PLAIN.NE$"), TitleCapture(order));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("FORUMX/PLAIN.NE$")));
}

// The registration macro pastes names together and passes no order, hence one plain function for
// each order and side.
void BM_ImportDescending_ours(benchmark::State& state) { Import(state, Order::Descending); }
void BM_ImportDescending_baseline(benchmark::State& state) { ImportBaseline(state, Order::Descending); }
void BM_ImportAscending_ours(benchmark::State& state) { Import(state, Order::Ascending); }
void BM_ImportAscending_baseline(benchmark::State& state) { ImportBaseline(state, Order::Ascending); }
void BM_ImportShuffled_ours(benchmark::State& state) { Import(state, Order::Shuffled); }
void BM_ImportShuffled_baseline(benchmark::State& state) { ImportBaseline(state, Order::Shuffled); }

// The index of a library taken in once, opened again and again.
const std::string& IndexPath()
{
    // Runs once, on the first call. The document is declared after the app and so is destroyed
    // before it, and the saved index stays on disk for the open benchmarks.
    static const std::string path = [] {
        CBenchApp app;
        RemoveLibrary();
        WriteBenchFile(DataPath("FORUMX/L01.NE$"), TitleCapture(Order::Shuffled));
        CLibDoc doc;
        doc.OnOpenDocument(DataPath("FORUMX/L01.LIX").c_str());
        doc.ImportCaptureFile();
        doc.OnSaveDocument(DataPath("FORUMX/L01.LIX").c_str());
        return DataPath("FORUMX/L01.LIX");
    }();
    return path;
}

void BM_OpenIndex_ours(benchmark::State& state)
{
    // Fetched before the app below is made, so the app used inside IndexPath is already gone by
    // then.
    const std::string& path = IndexPath();
    CBenchApp app;
    for (auto _ : state) {
        auto doc = std::make_unique<CLibDoc>();
        doc->OnOpenDocument(path.c_str());
        benchmark::DoNotOptimize(doc->GetRecordCount());
        // Creating and opening the document are timed, destroying it is not.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_OpenIndex_baseline(benchmark::State& state)
{
    const std::string& path = IndexPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(path));
}

#define QVX_LIBRARY_BENCH(name, iterations)                                                                 \
    BENCHMARK(BM_##name##_ours)->Name(#name "/ours")->Unit(benchmark::kMillisecond)->Iterations(iterations); \
    BENCHMARK(BM_##name##_baseline)->Name(#name "/baseline")->Unit(benchmark::kMillisecond)->Iterations(iterations)

QVX_LIBRARY_BENCH(ImportDescending, 2);
QVX_LIBRARY_BENCH(ImportAscending, 2);
QVX_LIBRARY_BENCH(ImportShuffled, 2);
// Keep this after the imports: each import pass deletes L01.LIX through RemoveLibrary, and
// IndexPath would go on returning the path without making the file again.
QVX_LIBRARY_BENCH(OpenIndex, 5);

} // namespace

QVX_BENCHMARK_RATIO_MAIN()
