// The program's start-up to its main frame over the data folder of a long-kept installation: 100
// forums of two rooms, 500,000 records in the rooms' indexes with their texts (1 GB in all), a walk
// entry, an unread entry and a reservation a room; against the start of a bare Qt window. Both run
// offscreen under Qt. The start reads only what it needs: the rooms' files of windows that stay
// closed are never opened, so their size must not show. QVX_BENCH_STARTUP_MB sets the size of the
// rooms' files (the smoke step takes 2 MB).
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "bench/BenchRatio.h"
#include "platform/os/ProgramStart.h"
#include "platform/win/CWnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/QtPaintTarget.h"
#include "platform/win/qt/QtSession.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/RoomNameList.h"
#include "tests/support/ChildProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr int kForums = 100;
constexpr int kRoomsPerForum = 2;
constexpr long kRecords = 500000;

long long RoomBytes()
{
    const char* text = std::getenv("QVX_BENCH_STARTUP_MB");
    const long megabytes = text ? std::strtol(text, nullptr, 10) : 0;
    return (megabytes > 0 && megabytes <= 65536 ? megabytes : 1024) * 1024LL * 1024LL;
}

char g_dataFolder[] = "/tmp/qvx-bench-startup-XXXXXX";

std::string Folder(const std::string& name = "")
{
    static const bool made = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "StartupBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        return true;
    }();
    (void)made;
    return std::string(g_dataFolder) + (name.empty() ? "" : "/" + name);
}

std::string ForumName(int forum)
{
    char name[16];
    std::snprintf(name, sizeof name, "FORUM%03d", forum);
    return name;
}

std::string RoomName(int room)
{
    char name[16];
    std::snprintf(name, sizeof name, "ROOM%02d", room);
    return name;
}

// A file of the given size, written in large blocks.
void WriteSized(const std::string& path, long long bytes, char fill)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string block(1 << 20, fill);
    for (long long left = bytes; left > 0; left -= (long long)block.size())
        file.write(block.data(), std::streamsize(std::min<long long>(left, (long long)block.size())));
}

// The data folder: prepared by the simulated host's preparer (settings, the access, the forums),
// then the rooms' files and the lists full.
void MakeDataFolder()
{
    const std::string program = GetProgramPath();
    const std::string build = program.substr(0, program.rfind('/')) + "/..";
    std::vector<std::string> arguments = {"--folder", Folder("data"), "--password", "secret", "--port", "1"};
    for (int forum = 1; forum <= kForums; ++forum)
        arguments.insert(arguments.end(), {"--forum", ForumName(forum)});
    CChildProgram prepare(build + "/hostsim/qvxprep", arguments);
    if (prepare.Wait(60000) != 0) {
        std::fprintf(stderr, "StartupBench: qvxprep failed: %s\n", prepare.Output().c_str());
        std::exit(1);
    }
    const int rooms = kForums * kRoomsPerForum;
    const long long textBytes = RoomBytes() / rooms;
    const long recordBytes = 24 * (kRecords / rooms);
    CQuilvexApp app;
    app.m_strDataFolder = Folder("data").c_str();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(Folder("data"));
    CWalkList walk;
    walk.LoadSave(FALSE);
    CUnReadList unread;
    unread.LoadSave(FALSE);
    unread.m_nBuilt = 1;
    CCheckedList checked;
    checked.m_nBuilt = 1;
    CToDoList reservations;
    for (int forum = 1; forum <= kForums; ++forum) {
        const std::string name = ForumName(forum);
        std::filesystem::create_directories(Folder("data/" + name));
        for (int room = 1; room <= kRoomsPerForum; ++room) {
            const std::string base = Folder("data/" + name + "/" + RoomName(room));
            WriteSized(base + ".TXT", textBytes, 'x');
            WriteSized(base + ".IDX", recordBytes, '\0');
            CRoomWalkData* entry = walk.FindOrAddRoom(name.c_str(), RoomName(room).c_str());
            entry->m_wWalkMode = kWalkContents;
            unread.AddUnique(name.c_str(), RoomName(room).c_str());
            auto* item = new CToDoItem;
            item->m_strArea = name.c_str();
            item->m_strSecondKey = item->m_strSubArea = RoomName(room).c_str();
            item->m_nOpCode = kToDoReadUnread;
            reservations.AddSorted(item);
        }
    }
    walk.LoadSave(TRUE);
    unread.LoadSave(TRUE);
    checked.LoadSave(TRUE);
    reservations.Save();
    std::filesystem::current_path(before);
}

// The bytes this process has read through read() and its kind so far (/proc/self/io "rchar").
double BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// The program without its helper program, as the start-up tests run it.
class CBenchApp : public CQuilvexApp {
protected:
    void StartHelper() override {}
};

void BM_Startup_ours(benchmark::State& state)
{
    static const bool ready = (MakeDataFolder(), true);
    (void)ready;
    // Whatever a start asks is answered as a person who goes on would; nothing is expected to ask.
    CMessageBoxResponder boxes;
    CDialogResponder dialogs;
    dialogs.OnCaptionPrefix(
        "", [](HWND dialog) { Click(dialog, IDCANCEL); }, CDialogResponder::Repeat::Always);
    std::filesystem::create_directories(Folder("run"));
    setenv("XDG_RUNTIME_DIR", Folder("run").c_str(), 1);
    for (auto _ : state) {
        const double before = BytesRead();
        auto app = std::make_unique<CBenchApp>();
        app->m_strCmdLine = Folder("data").c_str();
        if (!app->InitInstance())
            state.SkipWithError("the start-up failed");
        PumpPending();
        state.PauseTiming();
        // What the start read, against the rooms' files it had no reason to open.
        state.counters["read_kB"] = (BytesRead() - before) / 1024;
        state.counters["rooms_kB"] = double(RoomBytes()) / 1024;
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        app->m_pMainWnd = nullptr;
        MSG quit;
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app->ExitInstance();
        app.reset();
        state.ResumeTiming();
    }
}

void BM_Startup_baseline(benchmark::State& state)
{
    for (auto _ : state)
        ShowBareQtWindow(800, 600);
}

BENCHMARK(BM_Startup_ours)->Name("Startup/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Startup_baseline)->Name("Startup/baseline")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::unique_ptr<CQtSession> session = InstallQtBackendIfDisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
