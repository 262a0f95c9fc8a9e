// The forum selector over many forums: 2,000 forums of 25 rooms (50,000 rooms, each with a line in
// its forum's ROOMDB.DAT and a walk entry). Opening the selector to the first forum's rooms, against
// reading the same files into a bare list box; and LoadForum over every forum, against reading each
// ROOMLIST.DAT line by line; and the form painted under Qt offscreen while its forum list scrolls
// from top to bottom, every step painted, against drawing the same rows of its lists straight through
// the Qt backend's device context. QVX_BENCH_FORUMSEL_FORUMS sets the number of forums (the smoke
// step takes fewer).
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "autopilot/WalkList.h"
#include "bench/BenchRatio.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectFrame.h"
#include "browser/ForumSelectView.h"
#include "core/InternalNotification.h"
#include "core/ShareFile.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/qt/QtPaintTarget.h"
#include "platform/win/qt/QtSession.h"
#include "platform/win/qt/testing/ScreenHarness.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRooms = 25;
char g_dataFolder[] = "/tmp/qvx-forumsel-bench-XXXXXX";

int ForumCount()
{
    const char* text = std::getenv("QVX_BENCH_FORUMSEL_FORUMS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 2000;
}

std::string ForumName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "F%05d", n);
    return name;
}

std::string RoomLine(int n, int count)
{
    char line[96];
    std::snprintf(line, sizeof line, "%2d         (%4d)           Room %d of the forum", n, count, n);
    return line;
}

void EnsureData()
{
    static const bool ready = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "ForumSelectorBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        for (int f = 0; f < ForumCount(); ++f) {
            const std::string folder = std::string(g_dataFolder) + "/" + ForumName(f);
            std::filesystem::create_directory(folder);
            std::ofstream list(folder + "/ROOMLIST.DAT", std::ios::binary);
            std::ofstream db(folder + "/ROOMDB.DAT", std::ios::binary);
            list << "\x94\xd4\x8d\x86       (    )           \r\n"; // the header line "番号"
            for (int r = 1; r <= kRooms; ++r) {
                list << RoomLine(r, r) << "\r\n";
                char room[16];
                std::snprintf(room, sizeof room, "ROOM%02d", r);
                db << room << "\t1\t" << r << "\t0\t" << RoomLine(r, r) << "\r\n";
            }
        }
        return true;
    }();
    (void)ready;
}

// The application as the selector sees it, headless: the forum database, the walk list with an
// entry for every room, the selector's template and an MDI main window.
class CSelectorSetting {
public:
    CSelectorSetting()
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = g_dataFolder;
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        for (int f = 0; f < ForumCount(); ++f) {
            auto data = std::make_unique<CForumData>();
            data->m_strName = ForumName(f).c_str();
            if (m_app.m_pForumList->AddSorted(data.get()))
                data.release();
            for (int r = 1; r <= kRooms; ++r) {
                char room[16];
                std::snprintf(room, sizeof room, "ROOM%02d", r);
                m_app.m_pWalkList->FindOrAddRoom(ForumName(f).c_str(), room)->m_wWalkMode = WORD(r % 3);
            }
        }
        m_template = new CMultiDocTemplate(IDS_10010, RUNTIME_CLASS(CForumSelectDoc),
                                           RUNTIME_CLASS(CForumSelectFrame), RUNTIME_CLASS(CForumSelectView));
        m_app.AddDocTemplate(m_template);
        m_main = new CMDIFrameWnd; // deletes itself with its window
        if (!m_main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
            std::fprintf(stderr, "ForumSelectorBench: the main window could not be made\n");
            std::exit(1);
        }
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 1024, 768);
        m_main->ShowWindow(SW_SHOW);
        PumpPending();
    }
    ~CSelectorSetting()
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
    }
    CSelectorSetting(const CSelectorSetting&) = delete;
    CSelectorSetting& operator=(const CSelectorSetting&) = delete;

    CForumSelectView* Open()
    {
        auto* doc = static_cast<CForumSelectDoc*>(m_template->OpenDocumentFile(nullptr));
        PumpPending();
        POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
        return pos ? dynamic_cast<CForumSelectView*>(doc->GetNextView(pos)) : nullptr;
    }

private:
    bool m_dataReady = (EnsureData(), true);

public:
    CQuilvexApp m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

// ---- 1. Opening the selector on the first forum's rooms ----

void BM_OpenSelector_ours(benchmark::State& state)
{
    CSelectorSetting setting;
    int lines = 0;
    for (auto _ : state) {
        CForumSelectView* view = setting.Open();
        if (!view) {
            state.SkipWithError("the forum selector did not open");
            break;
        }
        view->m_KindList.SetCurSel(CForumSelectView::kRooms);
        view->LoadForum();
        lines = view->m_AreaList.GetCount();
        state.PauseTiming();
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpPending();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

// The same files into a bare list box: the forum names, then the first forum's room list.
void BM_OpenSelector_baseline(benchmark::State& state)
{
    CSelectorSetting setting;
    CListBox forums, rooms;
    forums.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 200, 300), setting.m_main, 1);
    rooms.Create(WS_CHILD | LBS_NOTIFY, CRect(200, 0, 600, 300), setting.m_main, 2);
    int lines = 0;
    for (auto _ : state) {
        forums.ResetContent();
        for (POSITION pos = setting.m_app.m_pForumList->GetHeadPosition(); pos;)
            forums.AddString(static_cast<CForumData*>(setting.m_app.m_pForumList->GetNext(pos))->m_strName);
        rooms.ResetContent();
        CTextFile file;
        const std::string path = std::string(g_dataFolder) + "/" + ForumName(0) + "/ROOMLIST.DAT";
        if (file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
            CString line;
            while (file.ReadLine(line, CForumSelectView::kListLineBytes))
                rooms.AddString(line);
        }
        lines = rooms.GetCount();
    }
    state.counters["lines"] = lines;
}

// ---- 2. LoadForum over every forum ----

void BM_LoadEveryForum_ours(benchmark::State& state)
{
    CSelectorSetting setting;
    CForumSelectView* view = setting.Open();
    if (!view) {
        state.SkipWithError("the forum selector did not open");
        return;
    }
    view->m_KindList.SetCurSel(CForumSelectView::kRooms);
    long lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (int f = 0; f < view->m_ForumList.GetCount(); ++f) {
            view->m_ForumList.SetCurSel(f);
            view->LoadForum();
            lines += view->m_AreaList.GetCount();
        }
    }
    state.counters["lines"] = double(lines);
}

void BM_LoadEveryForum_baseline(benchmark::State& state)
{
    EnsureData();
    long lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (int f = 0; f < ForumCount(); ++f) {
            CTextFile file;
            const std::string path = std::string(g_dataFolder) + "/" + ForumName(f) + "/ROOMLIST.DAT";
            if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText))
                continue;
            CString line;
            while (file.ReadLine(line, CForumSelectView::kListLineBytes))
                ++lines;
        }
    }
    state.counters["lines"] = double(lines);
}

// ---- 3. Painting the form while the forum list scrolls ----

// The widgets need Qt's application object, made once and kept to the end of the run (the
// benchmarks before these stay headless).
void EnsureQtSession()
{
    static int argc = 1;
    static char name[] = "ForumSelectorBench";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<CQtSession> session = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return InstallQtBackendIfDisplay(argc, argv);
    }();
    (void)session;
}

// The selector opened on screen, its first forum's rooms listed, and the scroll positions of its
// forum list from top to bottom.
struct CPaintCase {
    CScreenHarness screen; // first: the windows are the Qt backend's and go before it does
    CSelectorSetting setting;
    CForumSelectView* view = nullptr;
    int visible = 0;
    int lastTop = 0;
};

int VisibleRows(CListBox& list, CDC& dc)
{
    CFont* old = dc.SelectObject(list.GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    CRect client;
    list.GetClientRect(&client);
    return metrics.tmHeight > 0 ? std::max(1, int(client.Height() / metrics.tmHeight)) : 1;
}

bool OpenOnScreen(CPaintCase& paint)
{
    paint.view = paint.setting.Open();
    if (!paint.view)
        return false;
    paint.view->m_KindList.SetCurSel(CForumSelectView::kRooms);
    paint.view->LoadForum();
    paint.screen.PumpSettled();
    CClientDC dc(paint.view);
    paint.visible = VisibleRows(paint.view->m_ForumList, dc);
    paint.lastTop = std::max(0, paint.view->m_ForumList.GetCount() - paint.visible);
    return true;
}

void BM_ScrollPaint_ours(benchmark::State& state)
{
    EnsureQtSession();
    CPaintCase paint;
    if (!OpenOnScreen(paint)) {
        state.SkipWithError("the forum selector did not open");
        return;
    }
    CWnd* frame = paint.view->GetParentFrame();
    long steps = 0;
    for (auto _ : state) {
        steps = 0;
        for (int top = 0; top <= paint.lastTop; ++top, ++steps) {
            paint.view->m_ForumList.SetTopIndex(top);
            const CScreenShot shot = paint.screen.Grab(frame->m_hWnd);
            benchmark::DoNotOptimize(shot.Width());
        }
    }
    state.counters["steps"] = double(steps);
    state.counters["rows"] = paint.visible;
}

// The rows the lists show at each step, drawn in the list font onto an image of the form's size.
void BM_ScrollPaint_baseline(benchmark::State& state)
{
    EnsureQtSession();
    CPaintCase paint;
    if (!OpenOnScreen(paint)) {
        state.SkipWithError("the forum selector did not open");
        return;
    }
    CForumSelectView* view = paint.view;
    auto texts = [](CListBox& list) {
        std::vector<CString> rows(size_t(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i)
            list.GetText(i, rows[size_t(i)]);
        return rows;
    };
    const std::vector<CString> forums = texts(view->m_ForumList);
    const std::vector<CString> kinds = texts(view->m_KindList);
    const std::vector<CString> areas = texts(view->m_AreaList);
    CRect client;
    view->GetClientRect(&client);
    CQtPaintTarget image(client.Width(), client.Height());
    CDC dc;
    dc.Attach(image.CreateDC());
    CFont* old = dc.SelectObject(view->m_ForumList.GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int height = std::max(1, int(metrics.tmHeight));
    auto draw = [&](const std::vector<CString>& rows, int first, int x) {
        for (int i = first; i < int(rows.size()) && i < first + paint.visible; ++i)
            dc.TextOut(x, (i - first) * height, rows[size_t(i)]);
    };
    long steps = 0;
    for (auto _ : state) {
        steps = 0;
        for (int top = 0; top <= paint.lastTop; ++top, ++steps) {
            dc.FillSolidRect(&client, RGB(192, 192, 192));
            draw(forums, top, 0);
            draw(kinds, 0, client.Width() / 4);
            draw(areas, 0, client.Width() / 2);
            benchmark::DoNotOptimize(image.Bits());
        }
    }
    dc.SelectObject(old);
    dc.DeleteDC();
    state.counters["steps"] = double(steps);
    state.counters["rows"] = paint.visible;
}

BENCHMARK(BM_OpenSelector_ours)->Name("OpenSelector/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSelector_baseline)->Name("OpenSelector/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryForum_ours)->Name("LoadEveryForum/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryForum_baseline)->Name("LoadEveryForum/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPaint_ours)->Name("ScrollPaint/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPaint_baseline)->Name("ScrollPaint/baseline")->Unit(benchmark::kMillisecond);

} // namespace

QVX_BENCHMARK_RATIO_MAIN();
