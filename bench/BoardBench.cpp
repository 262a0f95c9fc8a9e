// A forum board's title list of 10,000 lines taken into boards of 100,000 and 200,000 records
// against a plain read of the same capture: a new record is compared only with the records of the
// 30 days before it, so the two boards cost the same. And the BBS themes kept in step with 5,000
// menu leaves and their log files against reading BBSDB.DAT.
#include "app/QuilvexApp.h"
#include "bench/BenchRatio.h"
#include "store/BBSList.h"
#include "store/BulDoc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kImportedLines = 10000;
constexpr int kThemes = 5000;
// At 600 seconds apart, 30 days hold 4,320 records. 100,000 records reach back about 694 days, so
// both board sizes fill that window equally.
constexpr long kRecordSpacing = 600; // ten minutes between the stored records

// mkdtemp writes the final name over the X's, so this must be a writable array.
char g_dataFolder[] = "/tmp/qvx-bench-board-XXXXXX";

std::string DataPath(const char* name)
{
    // The static's initializer makes the folders on the first call only; later calls just join the
    // path.
    static const bool made = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "BoardBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::filesystem::create_directory(std::string(g_dataFolder) + "/FORUMX");
        std::filesystem::create_directory(std::string(g_dataFolder) + "/BBS");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        return true;
    }();
    (void)made;
    return std::string(g_dataFolder) + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

size_t PlainRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::vector<char> buffer(32768);
    size_t lines = 0, got;
    // After a line feed in the last byte read, p stands at the end, the remaining length is 0 and
    // memchr returns null, which ends the inner loop.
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
        // Called for its side effect: g_dataFolder is still the bare template until the first
        // DataPath call.
        DataPath("");
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
    }
    CQuilvexApp app;
};

// Read once, so that the capture's stamp and the stored records' times are counted from the same
// moment.
const time_t g_now = std::time(nullptr);

// One title block stamped now: new posters, titles of their own.
const std::string& TitleCapture()
{
    static const std::string capture = [] {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", std::localtime(&g_now));
        std::string text = std::string("/)$TITLE(") + stamp + "\r\n";
        char line[128];
        for (int n = 0; n < kImportedLines; ++n) {
            // The poster IDs start with N and those of FillBoard with O, so no captured line
            // shares a poster with a stored record.
            std::snprintf(line, sizeof line, "%06dN%07d  12/24         new title %-30d\r\n", n, n, n);
            text += line;
        }
        return text;
    }();
    return capture;
}

// The board's stored records, oldest first, ten minutes apart up to now.
void FillBoard(CBulDoc& doc, int records)
{
    // Record n is written right after the n-th Add, so the document must come in empty for the
    // index to match.
    for (int n = 0; n < records; ++n) {
        BulletinRecord record{};
        char id[16];
        std::snprintf(id, sizeof id, "O%07d", n % 10000000);
        std::memcpy(record.PosterID, id, sizeof record.PosterID);
        std::memcpy(record.ListColumn, "12/01", 5);
        // Only the low 16 bits are kept, so the values repeat in a large board: record 70,000 gets
        // 4,464.
        record.TitleCrc = WORD(n);
        record.wFlags = 0x48;
        // The last record lies 600 seconds before g_now, and record 0 lies records * 600 seconds
        // before it.
        record.lTime = LONG(g_now - long(records - n) * kRecordSpacing);
        record.PartNumber = 1;
        doc.GetTable().Add();
        *doc.GetRecord(n) = record;
    }
}

// Times ImportCaptureFile alone: building the board and destroying the document happen while the
// clock is paused.
void Import(benchmark::State& state, int records)
{
    CBenchApp app;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        // The board's files are removed and the capture is written anew, so each iteration starts
        // from the same state whatever the one before left behind.
        for (const char* name : {"FORUMX/BUL.UIX", "FORUMX/BUL.TXT"})
            std::filesystem::remove(DataPath(name), ignored);
        WriteFile(DataPath("FORUMX/BUL.NE$"), TitleCapture());
        auto doc = std::make_unique<CBulDoc>();
        doc->OnOpenDocument(DataPath("FORUMX/BUL.UIX").c_str());
        FillBoard(*doc, records);
        state.ResumeTiming();
        doc->ImportCaptureFile();
        state.PauseTiming();
        // Counted after the import: a board of 100,000 shows 110,000 when every captured line is
        // added.
        state.counters["records"] = double(doc->GetRecordCount());
        doc.reset();
        state.ResumeTiming();
    }
}

void ImportBaseline(benchmark::State& state)
{
    // The same text under a name of its own, so the imports into BUL do not touch it. It is
    // written once, outside the timed loop.
    WriteFile(DataPath("FORUMX/PLAIN.NE$"), TitleCapture());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("FORUMX/PLAIN.NE$")));
}

void BM_Import100k_ours(benchmark::State& state) { Import(state, 100000); }
void BM_Import100k_baseline(benchmark::State& state) { ImportBaseline(state); }
void BM_Import200k_ours(benchmark::State& state) { Import(state, 200000); }
void BM_Import200k_baseline(benchmark::State& state) { ImportBaseline(state); }

// BBSDB.DAT of one top menu with 5,000 themes, each with its log file.
const std::string& Database()
{
    static const std::string path = [] {
        std::string text = "BBSのテーマとログファイルリスト\r\nMENU=\r\n";
        char line[64];
        for (int n = 0; n < kThemes; ++n) {
            // Submenu numbers start at 1 while the titles start at 0: the first line is
            // "SUBMENU=1", then a tab and "theme 0". The same title returns in an ITEM block
            // below, with its FILENAME.
            std::snprintf(line, sizeof line, "SUBMENU=%d\ttheme %d\r\n", n + 1, n);
            text += line;
        }
        text += "/\r\n//\r\n";
        for (int n = 0; n < kThemes; ++n) {
            std::snprintf(line, sizeof line, "ITEM=theme %d\r\nFILENAME=B%07d\r\n/\r\n", n, n);
            text += line;
            std::snprintf(line, sizeof line, "BBS/B%07d.TXT", n);
            // Each FILENAME gets an empty log file, B0000000.TXT for theme 0, so the database and
            // the folder agree from the start.
            WriteFile(DataPath(line), "");
        }
        text += "//\r\n";
        WriteFile(DataPath("BBSDB.DAT"), text);
        return DataPath("BBSDB.DAT");
    }();
    return path;
}

void BM_SyncThemes_ours(benchmark::State& state)
{
    // The database and log files must exist before the list is loaded. Loading stays outside the
    // loop, and the iterations share one list, so later ones start from what the first sync left.
    Database();
    CBenchApp app;
    CBBSList list;
    list.LoadSave(FALSE);
    for (auto _ : state)
        list.SyncWithFolder();
    state.counters["themes"] = double(list.GetCount());
}

void BM_SyncThemes_baseline(benchmark::State& state)
{
    const std::string& path = Database();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(path));
}

// Registers both functions under the names RatioReporter pairs, with the same unit and iteration
// count, so that their times divide directly and their name suffixes match. The fixed count also
// bounds the untimed board building, which an automatic count would repeat until enough time was
// measured.
#define QVX_BOARD_BENCH(name, iterations)                                                                   \
    BENCHMARK(BM_##name##_ours)->Name(#name "/ours")->Unit(benchmark::kMillisecond)->Iterations(iterations); \
    BENCHMARK(BM_##name##_baseline)->Name(#name "/baseline")->Unit(benchmark::kMillisecond)->Iterations(iterations)

QVX_BOARD_BENCH(Import100k, 2);
QVX_BOARD_BENCH(Import200k, 2);
QVX_BOARD_BENCH(SyncThemes, 3);

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
QVX_BENCHMARK_RATIO_MAIN()
