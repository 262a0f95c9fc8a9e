// The access-point group dialog's list over a JAPAN.PHN of 5,000 lines (QVX_BENCH_PHN_POINTS), sorted
// by a click on each column's header: the dialog sorts the set's array and lists every point again,
// against CAPArray::Sort by the same key alone.
#include "app/APGroupDlg.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "bench/BenchRatio.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/testing/WindowHarness.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

int PointCount()
{
    const char* text = std::getenv("QVX_BENCH_PHN_POINTS");
    const int count = text ? std::atoi(text) : 5000;
    return count > 0 ? count : 5000;
}

const char* const kNetworks[] = {"ZOND2", "ZOND3", "ZOND4", "ZOND5", "ZOND7", "Torvanzia"};
const char* const kMethods[] = {"ZOND7 PIAFS", "ZOND3 INS-C", "Torvanzia", "Torvanzia64", "telnet"};

// The points of a JAPAN.PHN in file order, their names, numbers, networks and methods shuffled.
void FillList(CAPArray& points, int count)
{
    std::mt19937 random(27);
    for (int i = 0; i < count; ++i) {
        auto* point = new CAPData;
        char text[32];
        std::snprintf(text, sizeof text, "AP%05u", unsigned(random() % 100000));
        point->m_strId = text;
        point->m_strName = text;
        std::snprintf(text, sizeof text, "0%u", unsigned(random() % 99 + 1));
        point->m_strAreaCode = text;
        std::snprintf(text, sizeof text, "%08u", unsigned(random() % 100000000));
        point->m_strNumber = text;
        point->m_strNetwork = kNetworks[random() % std::size(kNetworks)];
        point->m_strMethod = kMethods[random() % std::size(kMethods)];
        point->m_nFileOrder = i;
        points.Add(point);
    }
}

class CGroupDialogBench {
public:
    CGroupDialogBench()
    {
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        FillList(m_app.m_pAccessPoints->m_listPoints, PointCount());
        FillList(m_baseline, PointCount());
        m_dialog = std::make_unique<CAPGroupDlg>();
        m_dialog->Create(CAPGroupDlg::IDD, nullptr);
        m_points = ::GetDlgItem(m_dialog->m_hWnd, IDC_APG_POINTS);
        // The JAPAN.PHN tab, as a person chooses it.
        SetFocus(m_points);
        PressKey(VK_TAB, kControl);
        PumpPending();
    }
    ~CGroupDialogBench()
    {
        m_dialog->DestroyWindow();
        DiscardPendingMessages();
    }
    // A click on the header of a column (sent, so two in a row make no double click).
    void ClickHeader(int column)
    {
        int left = 0;
        for (int i = 0; i < column; ++i)
            left += int(SendMessage(m_points, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
        SendMessage(m_points, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + 3, 5));
        SendMessage(m_points, WM_LBUTTONUP, 0, MAKELPARAM(left + 3, 5));
    }
    int Rows() const { return int(SendMessage(m_points, LVM_GETITEMCOUNT, 0, 0)); }

    CQuilvexApp m_app;
    CAPArray m_baseline;
    std::unique_ptr<CAPGroupDlg> m_dialog;
    HWND m_points = nullptr;
};

CGroupDialogBench& Bench()
{
    static CGroupDialogBench bench;
    return bench;
}

void SortOurs(benchmark::State& state)
{
    CGroupDialogBench& bench = Bench();
    const int column = int(state.range(0));
    for (auto _ : state) {
        // From another order each time, so every click sorts.
        bench.ClickHeader((column + 1) % 4);
        bench.ClickHeader(column);
    }
    if (bench.Rows() != PointCount())
        state.SkipWithError("the list does not show every point");
}

void SortBaseline(benchmark::State& state)
{
    CGroupDialogBench& bench = Bench();
    const int column = int(state.range(0));
    for (auto _ : state) {
        bench.m_baseline.Sort(APSortKey((column + 1) % 4));
        bench.m_baseline.Sort(APSortKey(column));
    }
}

} // namespace

BENCHMARK(SortOurs)->Name("APGroupSort/ours")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(SortBaseline)->Name("APGroupSort/baseline")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

QVX_BENCHMARK_RATIO_MAIN();
