// The browser over a long-kept announcement area (100,000 records, about 50 MB of text): its title
// window opened through the first paint, a page of the title list painted headless and into a Qt
// image, line scrolls, and the string search of dialog 252 over the area and over 100 forums'
// announcements, each against a baseline of the same run. QVX_BENCH_BROWSER_MESSAGES sets another
// count; the forums share it between them.
#include "app/AppServices.h"
#include "app/AppStoreLists.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "bench/AnnouncementCapture.h"
#include "bench/BenchRatio.h"
#include "browser/SearchStringDlg.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "core/InternalNotification.h"
#include "core/PlugPoint.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/qt/QtPaintTarget.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/AnnDoc.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/RoomNameList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr char kArea[] = "FBENCH";
constexpr int kForums = 100;
constexpr int kScrolls = 1000;
constexpr int kPageLines = 30;

int MessageCount()
{
    return AnnouncementCount("QVX_BENCH_BROWSER_MESSAGES");
}

int MessagesPerForum()
{
    return std::max(MessageCount() / kForums, 1);
}

std::string ForumName(int n)
{
    char name[8];
    std::snprintf(name, sizeof name, "FB%03d", n);
    return name;
}

// The data folder, removed at exit; the path lives in a plain array that outlasts the destructors.
char g_dataFolder[] = "/tmp/qvx-bench-browser-XXXXXX";

std::string DataPath(const std::string& name)
{
    return std::string(g_dataFolder) + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// One area imported from its capture as an access leaves it: ANN.NE$ taken into ANN.TXT and ANN.AIX.
BOOL ImportArea(const std::string& area, const std::string& capture)
{
    std::filesystem::create_directory(DataPath(area));
    WriteFile(DataPath(area + "/ANN.NE$"), capture);
    const std::string index = DataPath(area + "/ANN.AIX");
    CAnnDoc doc;
    if (!doc.OnOpenDocument(index.c_str()))
        return FALSE;
    doc.ImportCaptureFile();
    return doc.OnSaveDocument(index.c_str());
}

// The big area and the forums, made once for the whole run.
void EnsureData()
{
    static const bool ready = [] {
        if (!mkdtemp(g_dataFolder)) {
            std::fprintf(stderr, "BrowserBench: cannot make %s\n", g_dataFolder);
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        CQuilvexApp app;
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
        BOOL made = ImportArea(kArea, MakeAnnouncementCapture(MessageCount()));
        const int per = MessagesPerForum();
        for (int n = 0; n < kForums && made; ++n)
            made = ImportArea(ForumName(n), MakeAnnouncementCapture(per, 100 + unsigned(n), n * per));
        if (!made) {
            std::fprintf(stderr, "BrowserBench: the areas could not be imported into %s\n", g_dataFolder);
            std::exit(1);
        }
        return true;
    }();
    (void)ready;
}

// The application as the browser sees it, headless: its lists behind the store's plug point, the
// title and text fonts of its settings, the announcement template with the real title frame and
// view, and an MDI main window. The forums are listed for the search over them.
class CBrowserSetting {
public:
    CBrowserSetting()
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = g_dataFolder;
        m_app.SaveOnUpdate = FALSE;
        m_app.NoArticleMessage = FALSE;
        m_app.BeepOnNoMoreArticle = 0;
        m_app.ConfirmBeforeDelete = FALSE;
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pCheckedList = std::make_unique<CCheckedList>();
        m_app.m_pFoundList = std::make_unique<CFoundList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        for (int n = 0; n < kForums; ++n) {
            auto data = std::make_unique<CForumData>();
            data->m_strName = ForumName(n).c_str();
            if (m_app.m_pForumList->AddSorted(data.get()))
                data.release();
        }
        for (auto [setting, font] : {std::pair{&m_app.TitleFont, &m_app.m_pTitleFont},
                                     std::pair{&m_app.TextFont, &m_app.m_pTextFont}}) {
            LOGFONT logFont{};
            setting->GetLogFont(&logFont);
            *font = std::make_unique<CFont>();
            (*font)->CreateFontIndirect(&logFont);
        }
        m_app.AddDocTemplate(new CMultiDocTemplate(IDS_10041, RUNTIME_CLASS(CAnnDoc),
                                                   RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView)));
        m_main = new CMDIFrameWnd; // deletes itself with its window
        if (!m_main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
            std::fprintf(stderr, "BrowserBench: the main window could not be made\n");
            std::exit(1);
        }
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 1024, 768);
        m_main->ShowWindow(SW_SHOW);
        PumpPending();
    }
    ~CBrowserSetting()
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
    }
    CBrowserSetting(const CBrowserSetting&) = delete;
    CBrowserSetting& operator=(const CBrowserSetting&) = delete;

    // The area's title window, opened as a selector opens it, and painted.
    CTitleFrame* Open(const char* area)
    {
        CDocument* doc = OpenAreaIndex(area, "ANN");
        PumpPending();
        return doc ? FrameOf(doc) : nullptr;
    }
    static CTitleFrame* FrameOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        CView* view = pos ? doc->GetNextView(pos) : nullptr;
        return view ? dynamic_cast<CTitleFrame*>(view->GetParentFrame()) : nullptr;
    }
    void CloseAreaWindows()
    {
        CMDIChildWnd* closed = nullptr;
        for (CMDIChildWnd* child; (child = m_main->MDIGetActive()) && child != closed; closed = child)
            child->SendMessage(WM_CLOSE);
        PumpPending();
    }

private:
    // Made before the application object: the areas are imported under an application of their own.
    bool m_dataReady = (EnsureData(), true);

public:
    CQuilvexApp m_app;
    CMDIFrameWnd* m_main = nullptr;

private:
    CAppStoreLists m_storeLists{m_app};
    CPlugPointScope<IStoreLists> m_storeListsInstalled{&m_storeLists};
};

// ---- 1. Opening the area's window ----

void BM_OpenWindow_ours(benchmark::State& state)
{
    CBrowserSetting setting;
    int lines = 0;
    for (auto _ : state) {
        CTitleFrame* frame = setting.Open(kArea);
        state.PauseTiming();
        if (!frame) {
            state.SkipWithError("the title window did not open");
            break;
        }
        CRecordingDC* painted = HeadlessBackend().Recording(frame->GetTitlePane()->m_hWnd);
        lines = painted ? int(painted->OfKind(DrawKind::TextOut).size()) : 0;
        setting.CloseAreaWindows();
        state.ResumeTiming();
    }
    state.counters["painted_texts"] = lines;
}

void BM_OpenWindow_baseline(benchmark::State& state)
{
    EnsureData();
    CQuilvexApp app;
    app.m_strDataFolder = g_dataFolder;
    const std::string path = DataPath(std::string(kArea) + "/ANN.AIX");
    int records = 0;
    for (auto _ : state) {
        CAnnDoc doc;
        doc.OnOpenDocument(path.c_str());
        records = doc.GetRecordCount();
    }
    state.counters["records"] = records;
}

// ---- 2. A page of the title list ----

// Where the page stands: top, middle, end.
enum PagePlace { kTop, kMiddle, kEnd };

void ScrollTo(CTitleView* view, PagePlace place)
{
    const WPARAM code = place == kTop      ? WPARAM(SB_TOP)
                        : place == kMiddle ? MAKEWPARAM(SB_THUMBPOSITION, CTitleView::kScrollUnits / 2)
                                           : WPARAM(SB_BOTTOM);
    view->SendMessage(WM_VSCROLL, code, 0);
    PumpPending();
}

// One title as the list shows it: where and what.
struct ShownTitle {
    POINT pt;
    std::string text;
};

// The titles of the page the view shows now, as it draws them.
std::vector<ShownTitle> TitlesOfPage(CTitleView* view, SIZE client)
{
    CDC dc;
    dc.Attach(CreateRecordingDC(client.cx, client.cy));
    view->OnPrint(&dc, nullptr);
    std::vector<ShownTitle> titles;
    for (const DrawRecord* record : GetRecording(dc)->OfKind(DrawKind::TextOut))
        if (record->pt.x >= CTitleView::kMarkColumns * view->GetCharWidth())
            titles.push_back({record->pt, record->text});
    return titles;
}

// The DC a page is painted on: a recording, or an image of the Qt backend.
class CPageTarget {
public:
    CPageTarget(bool qt, SIZE client)
    {
        if (qt) {
            EnsureOffscreenQtApplication();
            m_image = std::make_unique<CQtPaintTarget>(client.cx, client.cy);
            m_dc.Attach(m_image->CreateDC());
        } else {
            m_dc.Attach(CreateRecordingDC(client.cx, client.cy));
        }
    }
    CDC& DC() { return m_dc; }
    // A recording keeps every call; each page starts it empty, as a fresh paint would see it.
    void Restart()
    {
        if (CRecordingDC* recording = GetRecording(m_dc))
            recording->Clear();
    }

private:
    std::unique_ptr<CQtPaintTarget> m_image; // declared first: the DC goes before its image
    CDC m_dc;
};

struct PageCase {
    CBrowserSetting setting;
    CTitleView* view = nullptr;
    SIZE client{};
};

// The big area's window maximized with a list pane of kPageLines lines, the list at the place.
bool OpenPage(PageCase& page, PagePlace place)
{
    CTitleFrame* frame = page.setting.Open(kArea);
    if (!frame)
        return false;
    frame->MDIMaximize();
    PumpPending();
    page.view = frame->GetTitlePane();
    CSplitterWnd& splitter = frame->GetSplitter();
    int height = 0, minimum = 0;
    splitter.GetRowInfo(0, height, minimum);
    CRect shown;
    page.view->GetClientRect(&shown);
    splitter.SetRowInfo(0, kPageLines * page.view->GetLineHeight() + height - shown.Height(), 0);
    splitter.RecalcLayout();
    PumpPending();
    CRect client;
    page.view->GetClientRect(&client);
    page.client = SIZE{client.Width(), client.Height()};
    ScrollTo(page.view, place);
    return true;
}

void BM_PagePaint_ours(benchmark::State& state, PagePlace place, bool qt)
{
    PageCase page;
    if (!OpenPage(page, place)) {
        state.SkipWithError("the title window did not open");
        return;
    }
    CPageTarget target(qt, page.client);
    for (auto _ : state) {
        target.Restart();
        page.view->OnPrint(&target.DC(), nullptr);
    }
    state.counters["lines"] = page.view->GetVisibleLines();
    state.counters["top"] = page.view->GetTopLine();
}

void BM_PagePaint_baseline(benchmark::State& state, PagePlace place, bool qt)
{
    PageCase page;
    if (!OpenPage(page, place)) {
        state.SkipWithError("the title window did not open");
        return;
    }
    const std::vector<ShownTitle> titles = TitlesOfPage(page.view, page.client);
    CPageTarget target(qt, page.client);
    CDC& dc = target.DC();
    for (auto _ : state) {
        target.Restart();
        CFont* old = dc.SelectObject(page.setting.m_app.m_pTitleFont.get());
        dc.SetBkMode(TRANSPARENT);
        for (const ShownTitle& title : titles)
            dc.TextOut(title.pt.x, title.pt.y, title.text.c_str());
        dc.SelectObject(old);
    }
    state.counters["lines"] = double(titles.size());
}

// ---- 3. Line scrolls against repaints ----

// What the headless window still holds of its paints; a scroll drops what went out of sight.
size_t KeptRecords(CTitleView* view)
{
    const CRecordingDC* recording = HeadlessBackend().Recording(view->m_hWnd);
    return recording ? recording->Records().size() : 0;
}

void ClearPainted(CTitleView* view)
{
    if (CRecordingDC* recording = HeadlessBackend().Recording(view->m_hWnd))
        recording->Clear();
}

void BM_Scroll_ours(benchmark::State& state)
{
    PageCase page;
    if (!OpenPage(page, kTop)) {
        state.SkipWithError("the title window did not open");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kScrolls; ++i)
            page.view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        state.PauseTiming();
        state.counters["kept_records"] = double(KeptRecords(page.view));
        ScrollTo(page.view, kTop);
        ClearPainted(page.view);
        state.ResumeTiming();
    }
    state.counters["lines"] = page.view->GetVisibleLines();
}

void BM_Scroll_baseline(benchmark::State& state)
{
    PageCase page;
    if (!OpenPage(page, kTop)) {
        state.SkipWithError("the title window did not open");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kScrolls; ++i) {
            page.view->InvalidateRect(nullptr, TRUE);
            page.view->UpdateWindow();
        }
        state.PauseTiming();
        state.counters["kept_records"] = double(KeptRecords(page.view));
        ClearPainted(page.view);
        state.ResumeTiming();
    }
    state.counters["lines"] = page.view->GetVisibleLines();
}

// ---- 4. The string search ----

// The search's options as the dialog's three boxes set them.
void SetOptions(HWND dialog, bool ignoring)
{
    for (int id : {IDC_SEARCH_IGNOREWIDTH, IDC_SEARCH_IGNORECASE, IDC_SEARCH_IGNOREBLANKS})
        CheckDlgButton(dialog, id, ignoring ? BST_CHECKED : BST_UNCHECKED);
}

// Dialog 252 answered as a person would: the word typed, the options set, the forums chosen when
// the dialog opens without an area, OK. The found count is read off the report.
long RunSearch(CBrowserSetting& setting, bool forums, bool ignoring)
{
    CDialogResponder dialogs;
    dialogs.OnHelpId(CSearchStringDlg::IDD, [forums, ignoring](HWND dialog) {
        if (forums) {
            SendDlgItemMessage(dialog, IDC_SEARCH_SCOPE, CB_SETCURSEL, 0, 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_SCOPE, CBN_SELCHANGE),
                        LPARAM(GetDlgItem(dialog, IDC_SEARCH_SCOPE)));
            Click(dialog, IDC_SEARCH_SELECTALL);
            SendDlgItemMessage(dialog, IDC_SEARCH_KINDS, LB_SETSEL, TRUE, 0); // お知らせ
        }
        SetOptions(dialog, ignoring);
        SetDlgItemText(dialog, IDC_SEARCH_STRING, kAnnouncementWord);
        Click(dialog, IDOK);
    });
    long found = 0;
    CMessageBoxResponder boxes;
    boxes.OnHelpId(IDS_10151, [&found](const MessageBoxRequest& request) {
        found = std::strtol(request.text.str().c_str(), nullptr, 10);
        return IDOK;
    });
    boxes.OnMessage(IDS_10152, IDOK);
    if (forums)
        CSearchStringDlg::Run(nullptr, "", "", "", FALSE);
    else
        CSearchStringDlg::Run(setting.m_main, kArea, "ANN", "", FALSE);
    return found;
}

// The text the search reads: the big area's, or all the forums'.
int64_t SearchedBytes(bool forums)
{
    if (!forums)
        return int64_t(std::filesystem::file_size(DataPath(std::string(kArea) + "/ANN.TXT")));
    int64_t bytes = 0;
    for (int n = 0; n < kForums; ++n)
        bytes += int64_t(std::filesystem::file_size(DataPath(ForumName(n) + "/ANN.TXT")));
    return bytes;
}

void BM_Search_ours(benchmark::State& state, bool forums, bool ignoring)
{
    CBrowserSetting setting;
    // The search of one area starts from its window, as its command does.
    if (!forums && !setting.Open(kArea)) {
        state.SkipWithError("the title window did not open");
        return;
    }
    long found = 0;
    for (auto _ : state) {
        found = RunSearch(setting, forums, ignoring);
        if (forums) {
            state.PauseTiming();
            setting.CloseAreaWindows();
            state.ResumeTiming();
        }
    }
    state.counters["found"] = double(found);
    state.SetBytesProcessed(int64_t(state.iterations()) * SearchedBytes(forums));
}

// The lines grep counts, summed over the files it names ("file:count" lines, or a bare count).
long GrepCount(const std::string& command)
{
    std::FILE* output = popen(command.c_str(), "r");
    if (!output)
        return -1;
    long total = 0;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        const char* colon = std::strrchr(line, ':');
        total += std::strtol(colon ? colon + 1 : line, nullptr, 10);
    }
    pclose(output);
    return total;
}

void BM_Search_baseline(benchmark::State& state, bool forums, bool ignoring)
{
    EnsureData();
    const std::string files = forums ? "FB0*/ANN.TXT" : std::string(kArea) + "/ANN.TXT";
    const std::string listing = std::string("cd ") + g_dataFolder + " && LC_ALL=C grep -F -c " +
                                (ignoring ? "-i " : "") + "'" + kAnnouncementWord + "' " + files;
    const std::string command = listing + " >/dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.counters["found"] = double(GrepCount(listing));
    state.SetBytesProcessed(int64_t(state.iterations()) * SearchedBytes(forums));
}

// Each case a pair "<name>/ours" and "<name>/baseline", the name saying what it is.
const bool g_registered = [] {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("OpenWindow/ours", BM_OpenWindow_ours)->Unit(benchmark::kMillisecond)->Iterations(5);
    RegisterBenchmark("OpenWindow/baseline", BM_OpenWindow_baseline)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    const std::pair<PagePlace, const char*> places[] = {{kTop, "top"}, {kMiddle, "middle"}, {kEnd, "end"}};
    for (bool qt : {false, true})
        for (auto [place, placeName] : places) {
            const std::string name = std::string("PagePaint/") + (qt ? "qt/" : "headless/") + placeName;
            RegisterBenchmark((name + "/ours").c_str(), BM_PagePaint_ours, place, qt)
                ->Unit(benchmark::kMicrosecond);
            RegisterBenchmark((name + "/baseline").c_str(), BM_PagePaint_baseline, place, qt)
                ->Unit(benchmark::kMicrosecond);
        }
    RegisterBenchmark("Scroll1000/ours", BM_Scroll_ours)->Unit(benchmark::kMillisecond)->Iterations(3);
    RegisterBenchmark("Scroll1000/baseline", BM_Scroll_baseline)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (bool forums : {false, true})
        for (bool ignoring : {false, true}) {
            const std::string name =
                std::string("Search/") + (forums ? "forums" : "area") + (ignoring ? "/ignoring" : "/exact");
            // grep runs in a child: only the wall clock sees it.
            RegisterBenchmark((name + "/ours").c_str(), BM_Search_ours, forums, ignoring)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
            RegisterBenchmark((name + "/baseline").c_str(), BM_Search_baseline, forums, ignoring)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
        }
    return true;
}();

} // namespace

QVX_BENCHMARK_RATIO_MAIN();
