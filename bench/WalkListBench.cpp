// The walk-list dialog over 50,000 walk entries (2,000 forums of 25 rooms; QVX_BENCH_WALK_FORUMS
// forums): its opening, every row selected, and one mode change rebuilding every row, against a
// bare list box filled with the same texts, selected whole and refilled.
#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/WalkList.h"
#include "autopilot/WalkListDlg.h"
#include "bench/BenchRatio.h"
#include "platform/win/Controls.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// With the default 2,000 forums this makes 50,000 entries.
const int kRoomsPerForum = 25;

int ForumCount()
{
    const char* text = std::getenv("QVX_BENCH_WALK_FORUMS");
    // Text that is not a number gives 0 from atoi and so falls back to 2,000, as a negative count
    // does. A value of 40 gives 1,000 entries.
    const int count = text ? std::atoi(text) : 2000;
    return count > 0 ? count : 2000;
}

// The state the six benchmarks share: the app with its walk list, the dialog open on it, and a
// bare list box. The row texts are read back from the dialog itself, so both list boxes hold the
// same strings.
class CWalkListBench {
public:
    CWalkListBench()
    {
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
        for (int forum = 0; forum < ForumCount(); ++forum)
            for (int room = 0; room < kRoomsPerForum; ++room) {
                char forumName[16], roomName[16];
                // The numbers make each forum and room pair unique, from F00000 ROOM01 to F01999
                // ROOM25 by default, so each call adds an entry instead of finding an earlier one.
                std::snprintf(forumName, sizeof forumName, "F%05d", forum);
                std::snprintf(roomName, sizeof roomName, "ROOM%02d", room + 1);
                m_app.m_pWalkList->FindOrAddRoom(forumName, roomName)->m_wWalkMode = kWalkTitles;
            }
        Open();
        const int count = int(SendMessage(List(), LB_GETCOUNT, 0, 0));
        // LB_GETTEXT takes no buffer size, so a row and its terminator must fit in this array.
        char text[512];
        for (int row = 0; row < count; ++row) {
            SendMessage(List(), LB_GETTEXT, WPARAM(row), LPARAM(text));
            m_texts.emplace_back(text);
        }
    }
    ~CWalkListBench()
    {
        // Closes the dialog while the app and its lists, which are members too, still exist.
        Close();
        DiscardPendingMessages();
    }
    void Open()
    {
        m_dialog = std::make_unique<CWalkListDlg>();
        m_dialog->Create(CWalkListDlg::IDD, nullptr);
    }
    void Close()
    {
        // The window is destroyed before the object behind it. A second call finds no dialog and
        // does nothing.
        if (m_dialog)
            m_dialog->DestroyWindow();
        m_dialog.reset();
    }
    // Looked up on each call, because reopening the dialog gives the list a new handle.
    HWND List() const { return ::GetDlgItem(m_dialog->m_hWnd, IDC_WALKLIST_LIST); }
    void SelectAll()
    {
        // The index -1 addresses every row. A selection set by message sends no LBN_SELCHANGE, so
        // the next line sends the notification that a user's selection would cause.
        SendMessage(List(), LB_SETSEL, TRUE, -1);
        SendMessage(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_WALKLIST_LIST, LBN_SELCHANGE), LPARAM(List()));
    }
    void Mode(int id)
    {
        HWND button = ::GetDlgItem(m_dialog->m_hWnd, id);
        // BM_SETCHECK only changes the button's state; the dialog learns of the click from the
        // command sent after it.
        SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        SendMessage(m_dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
    }
    // A plain list box of the dialog's size with the same texts.
    HWND BareList()
    {
        if (!m_bare) {
            // LBS_EXTENDEDSEL is needed for LB_SETSEL, which works on multiple-selection lists
            // only. Without LBS_SORT the rows keep the order in which they are added. The window
            // is created without WS_VISIBLE.
            m_bare = CreateWindowEx(0, "LISTBOX", "", WS_OVERLAPPED | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL, 0,
                                    0, 500, 300, nullptr, nullptr, nullptr, nullptr);
        }
        return m_bare;
    }
    void FillBare()
    {
        // Cleared first, so repeated fills replace the rows instead of piling up.
        SendMessage(BareList(), LB_RESETCONTENT, 0, 0);
        for (const std::string& text : m_texts)
            SendMessage(BareList(), LB_ADDSTRING, 0, LPARAM(text.c_str()));
    }

    CQuilvexApp m_app;
    std::unique_ptr<CWalkListDlg> m_dialog;
    // Taken once, when the dialog first opens; later mode changes do not update it.
    std::vector<std::string> m_texts;
    HWND m_bare = nullptr;
};

CWalkListBench& Bench()
{
    // Built on the first call and kept until exit. The benchmarks call this before their timing
    // loops, so building the entries is not measured.
    static CWalkListBench bench;
    return bench;
}

void OpenOurs(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    for (auto _ : state) {
        // Closing is timed along with opening, just as the baseline's refill includes clearing the
        // old rows. The last pass leaves the dialog open for the benchmarks that follow.
        bench.Close();
        bench.Open();
    }
    if (int(SendMessage(bench.List(), LB_GETCOUNT, 0, 0)) != ForumCount() * kRoomsPerForum)
        state.SkipWithError("the dialog does not list every entry");
}

void OpenBaseline(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    for (auto _ : state)
        bench.FillBare();
}

void SelectAllOurs(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    for (auto _ : state) {
        // Sent straight to the list without notifying the dialog, so each pass starts with nothing
        // selected and the dialog handles one selection change per pass.
        SendMessage(bench.List(), LB_SETSEL, FALSE, -1);
        bench.SelectAll();
    }
}

void SelectAllBaseline(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    bench.FillBare();
    for (auto _ : state) {
        SendMessage(bench.BareList(), LB_SETSEL, FALSE, -1);
        SendMessage(bench.BareList(), LB_SETSEL, TRUE, -1);
    }
}

void ModeChangeOurs(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    bench.SelectAll();
    int turn = 0;
    // Alternates the two modes, MODE2 on odd turns and MODE1 on even ones, so no pass asks for the
    // mode the pass before it set.
    for (auto _ : state)
        bench.Mode(++turn % 2 ? IDC_WALKLIST_MODE2 : IDC_WALKLIST_MODE1);
}

// Every row replaced in place, as the dialog rebuilds them.
void ModeChangeBaseline(benchmark::State& state)
{
    CWalkListBench& bench = Bench();
    bench.FillBare();
    for (auto _ : state) {
        HWND list = bench.BareList();
        for (int row = 0; row < int(bench.m_texts.size()); ++row) {
            // Deleting row 3 moves row 4 up into its place, and inserting at 3 pushes it back
            // down, so the count and order hold after each step.
            SendMessage(list, LB_DELETESTRING, WPARAM(row), 0);
            SendMessage(list, LB_INSERTSTRING, WPARAM(row), LPARAM(bench.m_texts[size_t(row)].c_str()));
        }
    }
}

} // namespace

BENCHMARK(OpenOurs)->Name("WalkListOpen/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenBaseline)->Name("WalkListOpen/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(SelectAllOurs)->Name("WalkListSelectAll/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SelectAllBaseline)->Name("WalkListSelectAll/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(ModeChangeOurs)->Name("WalkListModeChange/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ModeChangeBaseline)->Name("WalkListModeChange/baseline")->Unit(benchmark::kMillisecond);

QVX_BENCHMARK_RATIO_MAIN();
