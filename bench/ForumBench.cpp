// The conference room's store under a long-kept forum: the import of 100,000 messages (two rooms of
// 50,000, a third of them replies, some arriving before what they answer; about 50 MB) against a
// plain read of the same bytes; titles first, then every title-only record overwritten by its
// message, at two sizes, so that faster-than-linear growth shows against the same plain read; and the
// reply tree (InsertSorted in arrival order, then the thread order) against sorting the records.
// QVX_BENCH_FORUM_MESSAGES sets another total; the title sizes are a twentieth and a half of it.
#include "app/AppStoreLists.h"
#include "app/QuilvexApp.h"
#include "bench/BenchRatio.h"
#include "core/PlugPoint.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "store/AutoDeleteList.h"
#include "store/DoneList.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr char kForum[] = "FBENCH";
constexpr int kDefaultMessages = 100000;
// Every so many numbers one is held back and arrives this many messages later.
constexpr int kHeldBackEvery = 25;
constexpr int kHeldBackFor = 300;
// A reply answers one of the messages this far back at most.
constexpr int kReplyReach = 200;

int TotalMessages()
{
    const char* text = std::getenv("QVX_BENCH_FORUM_MESSAGES");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    // Numbers are 16-bit: a room holds at most 65535.
    return int(value >= 20 && value <= 131070 ? value : kDefaultMessages);
}

int RoomMessages()
{
    return TotalMessages() / 2;
}

// The two sizes of the titles-first case.
int TitleSize(int s)
{
    return s == 0 ? TotalMessages() / 20 : TotalMessages() / 2;
}

// One message as it arrives: its number and the number it answers (0: none).
struct Arrival {
    int number;
    int replyTo;
};

// Numbers 1..count, every 25th held back for 300 messages; every third message replies to one
// shortly before it, so a held-back target comes after some of its replies.
std::vector<Arrival> ArrivalOrder(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Arrival> inOrder;
    for (int n = 1; n <= count; ++n) {
        int replyTo = 0;
        if (n % 3 == 0 && n > 1)
            replyTo = n - 1 - int(rng() % unsigned(std::min(n - 1, kReplyReach)));
        inOrder.push_back({n, replyTo});
    }
    std::vector<Arrival> arrival;
    std::vector<std::pair<int, Arrival>> held; // due position, message
    for (int i = 0; i < count; ++i) {
        while (!held.empty() && held.front().first <= i) {
            arrival.push_back(held.front().second);
            held.erase(held.begin());
        }
        if (inOrder[size_t(i)].number % kHeldBackEvery == 0)
            held.emplace_back(i + kHeldBackFor, inOrder[size_t(i)]);
        else
            arrival.push_back(inOrder[size_t(i)]);
    }
    for (const auto& entry : held)
        arrival.push_back(entry.second);
    return arrival;
}

std::string BodyLine(std::mt19937& rng)
{
    static const char* const pieces[] = {"TAVIX ", "会議室 ",   "ｶﾀｶﾅ ",     "フォーラム ", "No.1234 ",
                                         "返信 ",  "ABC12345 ", "漢字の行 ", "OK "};
    std::string line;
    const size_t end = 50 + rng() % 22;
    while (line.size() < end)
        line += pieces[rng() % std::size(pieces)];
    return line;
}

// The room's message capture as the unread read leaves it: header of the first kind, the date line
// with the number answered at 23-27, eight lines of body, the last ending with a blank and a
// backspace. About 540 bytes a message.
std::string MessageCapture(const std::vector<Arrival>& arrival, int highest, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string text = "/)$MESDLM(20261224110000\r\n";
    text.reserve(arrival.size() * 560);
    char line[200];
    for (const Arrival& m : arrival) {
        std::snprintf(line, sizeof line, "%05d/%05d %-8s  %-16s %s\r\n", m.number, highest, "ABC12345",
                      "ハンドル", "会議室の発言の題");
        text += line;
        if (m.replyTo)
            std::snprintf(line, sizeof line, "%-23s%05d\r\n", "  26/12/24 10:30", m.replyTo);
        else
            std::snprintf(line, sizeof line, "%s\r\n", "  26/12/24 10:30");
        text += line;
        for (int i = 0; i < 8; ++i)
            text += BodyLine(rng) + (i == 7 ? " \b\r\n" : "\r\n");
    }
    return text;
}

// The title list of the same messages, in number order as "RT" gives it.
std::string TitleCapture(int count, const std::vector<Arrival>& arrival)
{
    std::vector<int> replyOf(size_t(count) + 1);
    for (const Arrival& m : arrival)
        replyOf[size_t(m.number)] = m.replyTo;
    std::string text = "/)$TITLE(20261224100000\r\n";
    char line[200], reply[8];
    for (int n = 1; n <= count; ++n) {
        if (replyOf[size_t(n)])
            std::snprintf(reply, sizeof reply, "%05d", replyOf[size_t(n)]);
        else
            std::snprintf(reply, sizeof reply, "     ");
        std::snprintf(line, sizeof line, " %5d %-8s 12/24 10:30 %s  12 %s\r\n", n, "ABC12345", reply,
                      "会議室の発言の題");
        text += line;
    }
    return text;
}

// The data folder, removed at exit; the path lives in a plain array that outlasts the destructors.
char g_dataFolder[] = "/tmp/qvx-bench-forum-XXXXXX";

std::string DataPath(const std::string& name)
{
    return std::string(g_dataFolder) + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// The captures, made once for the whole run: they are written again before every import, which
// removes them.
struct Captures {
    std::string rooms[2];
    std::string titles[2], messages[2]; // at the small and the large size
    std::vector<Arrival> tree;
};

const Captures& GetCaptures()
{
    static const Captures captures = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "ForumBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        std::filesystem::create_directory(DataPath(kForum));
        Captures c;
        const int room = RoomMessages();
        for (int r = 0; r < 2; ++r)
            c.rooms[r] = MessageCapture(ArrivalOrder(room, 7 + unsigned(r)), room, 17 + unsigned(r));
        for (int s = 0; s < 2; ++s) {
            const std::vector<Arrival> arrival = ArrivalOrder(TitleSize(s), 31);
            c.titles[s] = TitleCapture(TitleSize(s), arrival);
            c.messages[s] = MessageCapture(arrival, TitleSize(s), 37);
        }
        c.tree = ArrivalOrder(room, 41);
        return c;
    }();
    return captures;
}

// The application's lists as an import reaches them, and no message box: one would be a fault.
class CForumSetting {
public:
    CForumSetting()
    {
        GetCaptures();
        m_app.m_strDataFolder = g_dataFolder;
        m_app.SaveOnUpdate = FALSE;
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pCheckedList = std::make_unique<CCheckedList>();
        m_app.m_pFoundList = std::make_unique<CFoundList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pAutoDeleteList = std::make_unique<CAutoDeleteList>();
    }
    BOOL BoxShown() const { return !m_boxes.Shown().empty(); }

    // A room's files removed and its captures written as an access leaves them.
    static std::string PrepareRoom(const char* room, const std::string* titles, const std::string& messages)
    {
        const std::string base = DataPath(std::string(kForum) + "/" + room);
        for (const char* extension : {".IDX", ".TXT", ".ERR"})
            std::filesystem::remove(base + extension);
        if (titles)
            WriteFile(base + ".TT$", *titles);
        WriteFile(base + ".ME$", messages);
        return base + ".IDX";
    }

private:
    CQuilvexApp m_app;
    CAppStoreLists m_storeLists{m_app};
    CPlugPointScope<IStoreLists> m_storeListsInstalled{&m_storeLists};
    CMessageBoxResponder m_boxes;
};

// Reads the files whole in 64 KB blocks and counts their lines, as a plain reader of them would.
long long PlainRead(const std::vector<std::string>& paths)
{
    static char buffer[65536];
    long long lines = 0;
    for (const std::string& path : paths) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return -1;
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            lines += std::count(buffer, buffer + got, '\n');
        std::fclose(file);
    }
    return lines;
}

// Imports the room's captures; the record count, or -1 when the room did not open.
int ImportRoom(const std::string& index)
{
    CRoomDoc doc;
    if (!doc.OnOpenDocument(index.c_str()))
        return -1;
    doc.ImportCaptureFile();
    return doc.GetRecordCount();
}

// ---- 1. Two rooms of messages ----

void BM_Import_ours(benchmark::State& state)
{
    CForumSetting setting;
    const Captures& c = GetCaptures();
    int records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string first = CForumSetting::PrepareRoom("ROOM01", nullptr, c.rooms[0]);
        const std::string second = CForumSetting::PrepareRoom("ROOM02", nullptr, c.rooms[1]);
        state.ResumeTiming();
        records = ImportRoom(first) + ImportRoom(second);
    }
    if (records != 2 * RoomMessages() || setting.BoxShown())
        state.SkipWithError("the rooms were not imported whole");
    state.counters["records"] = records;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.rooms[0].size() + c.rooms[1].size()));
}

void BM_Import_baseline(benchmark::State& state)
{
    const Captures& c = GetCaptures();
    const std::vector<std::string> paths = {DataPath("ROOMS.1"), DataPath("ROOMS.2")};
    WriteFile(paths[0], c.rooms[0]);
    WriteFile(paths[1], c.rooms[1]);
    long long lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = PlainRead(paths));
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.rooms[0].size() + c.rooms[1].size()));
}

// ---- 2. Titles first, then the messages over them ----

void BM_TitlesThenMessages_ours(benchmark::State& state, int s)
{
    CForumSetting setting;
    const Captures& c = GetCaptures();
    int records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string index = CForumSetting::PrepareRoom("ROOM03", &c.titles[s], c.messages[s]);
        state.ResumeTiming();
        records = ImportRoom(index);
    }
    if (records != TitleSize(s) || setting.BoxShown())
        state.SkipWithError("the room was not imported whole");
    state.counters["records"] = records;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.titles[s].size() + c.messages[s].size()));
}

void BM_TitlesThenMessages_baseline(benchmark::State& state, int s)
{
    const Captures& c = GetCaptures();
    const std::vector<std::string> paths = {DataPath("TITLES.1"), DataPath("TITLES.2")};
    WriteFile(paths[0], c.titles[s]);
    WriteFile(paths[1], c.messages[s]);
    long long lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = PlainRead(paths));
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.titles[s].size() + c.messages[s].size()));
}

// ---- 3. The reply tree ----

IdxRecord RecordOf(const Arrival& m)
{
    IdxRecord record{};
    record.wNumber = WORD(m.number);
    record.wReplyTo = WORD(m.replyTo);
    record.wFlags = 0x41;
    return record;
}

void BM_ReplyTree_ours(benchmark::State& state)
{
    CForumSetting setting;
    const std::vector<Arrival>& tree = GetCaptures().tree;
    int threads = 0;
    for (auto _ : state) {
        CRoomDoc doc;
        for (const Arrival& m : tree) {
            const IdxRecord record = RecordOf(m);
            doc.GetTable().InsertSorted(&record);
        }
        doc.BuildThreadOrder();
        threads = doc.GetThreadCount();
    }
    if (threads != int(tree.size()))
        state.SkipWithError("the thread order misses records");
    state.counters["records"] = double(tree.size());
}

void BM_ReplyTree_baseline(benchmark::State& state)
{
    const std::vector<Arrival>& tree = GetCaptures().tree;
    std::vector<IdxRecord> records;
    for (const Arrival& m : tree)
        records.push_back(RecordOf(m));
    for (auto _ : state) {
        std::vector<IdxRecord> sorted = records;
        std::sort(sorted.begin(), sorted.end(),
                  [](const IdxRecord& a, const IdxRecord& b) { return a.wNumber < b.wNumber; });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.counters["records"] = double(tree.size());
}

// Each case a pair "<name>/ours" and "<name>/baseline".
const bool g_registered = [] {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("Import/ours", BM_Import_ours)->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Import/baseline", BM_Import_baseline)->Unit(benchmark::kMillisecond);
    for (int s : {0, 1}) {
        const std::string name = "TitlesThenMessages/" + std::to_string(TitleSize(s));
        RegisterBenchmark((name + "/ours").c_str(), BM_TitlesThenMessages_ours, s)
            ->Unit(benchmark::kMillisecond);
        RegisterBenchmark((name + "/baseline").c_str(), BM_TitlesThenMessages_baseline, s)
            ->Unit(benchmark::kMillisecond);
    }
    RegisterBenchmark("ReplyTree/ours", BM_ReplyTree_ours)->Unit(benchmark::kMillisecond);
    RegisterBenchmark("ReplyTree/baseline", BM_ReplyTree_baseline)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

QVX_BENCHMARK_RATIO_MAIN();
