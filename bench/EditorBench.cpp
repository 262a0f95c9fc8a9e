// The built-in editor at its sizes: a character typed through the view into a 1 MB Japanese message
// (5,000 lines) at its start and its end, with automatic formatting and the repaint, against the
// same on 1 KB and against std::string::insert; a redraw of 80 x 40 cells with a selection and
// marks through the Qt backend's DC against a bare QPainter drawing the same rows; and a 10 MB file
// opened through the editor's document and walked to its end by "next check" (510) against reading
// the bytes and a memchr scan. QVX_BENCH_EDITOR_KB sets the size of the big message (the file is ten
// times as big).
#include "app/QuilvexApp.h"
#include "bench/BenchRatio.h"
#include "editor/MesEditDoc.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/QvxEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/WinGdi.h"
#include "platform/win/qt/QtPaintTarget.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"

#include <algorithm>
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

constexpr int kLineBytes = 200;
// The model keeps 10,000 lines: the big file comes in fewer, longer ones.
constexpr size_t kFileLines = 9000;
constexpr int kColumns = 80;
constexpr int kRows = 40;

size_t MessageBytes()
{
    const char* kb = std::getenv("QVX_BENCH_EDITOR_KB");
    const long value = kb ? std::atol(kb) : 1024;
    return size_t(value > 0 ? value : 1024) * 1024;
}

// Lines of Japanese text with ASCII and a circled digit (a machine-dependent mark) now and then,
// each exactly bytes long and ended by CR LF.
std::string JapaneseText(size_t total, int lineBytes)
{
    const std::string pieces[] = {
        "今日の会議室では、",    "新しいソフトの話題が", "出ました。", "TAVIX ", "①", "ﾃｽﾄ ",
        "よろしくお願いします。"};
    std::string text;
    for (int line = 0; text.size() + size_t(lineBytes) + 2 <= total; ++line) {
        std::string row;
        for (int i = line; row.size() < size_t(lineBytes);) {
            const std::string& piece = pieces[size_t(i++) % std::size(pieces)];
            row += row.size() + piece.size() <= size_t(lineBytes) ? piece
                                                                  : std::string(lineBytes - row.size(), ' ');
        }
        text += row + "\r\n";
    }
    return text;
}

// The settings the editor reads, as a fresh installation has them.
void PrepareApp(CQuilvexApp& app)
{
    app.MesEditColumns = 72;
    app.MesEditExtraColumns = 2;
    app.MesEditTab = 0;
    app.MesEditFormMode = 1;
    app.MesEditShowNewline = 1;
    app.MesEditCheckHankakuKana = 0;
    app.MesEditSpacing = 0.0;
    app.m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
    app.m_pVobiKeyList->SetDefaults();
}

// An editor view in a frame of its own, 80 columns by 40 rows or so.
class CViewSetting {
public:
    CViewSetting()
    {
        PrepareApp(m_app);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CQvxEditView);
        m_frame = new CFrameWnd; // deletes itself with its window
        m_frame->Create(nullptr, "Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 680), nullptr,
                        nullptr, 0, &context);
        m_view = static_cast<CQvxEditView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        m_frame->SetActiveView(m_view);
        m_view->SetFocus();
        PumpPending();
    }
    ~CViewSetting()
    {
        if (::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        DiscardPendingMessages();
    }
    CQvxEditView* View() const { return m_view; }

private:
    CQuilvexApp m_app;
    CFrameWnd* m_frame = nullptr;
    CQvxEditView* m_view = nullptr;
};

// One character typed at the start or the end, shown; each run starts from the same text.
void TypeThroughView(benchmark::State& state, size_t bytes, bool atEnd)
{
    CViewSetting setting;
    CQvxEditView* view = setting.View();
    const std::string text = JapaneseText(bytes, kLineBytes);
    view->SetText(text.c_str());
    const int lines = view->GetLines().GetSize();
    state.counters["lines"] = lines;
    for (auto _ : state) {
        const int last = view->GetLines().GetSize() - 1;
        if (atEnd)
            view->MoveCaret(last, view->GetLines().GetLineText(last).GetLength(), FALSE,
                            CQvxEditView::kScrollAsNeeded);
        else
            view->MoveCaret(0, 0, FALSE, CQvxEditView::kScrollAsNeeded);
        view->SendMessage(WM_CHAR, 'x', 0);
        view->UpdateWindow();
        state.PauseTiming();
        view->RunCommand(CQvxEditView::kCmdUndo, FALSE);
        view->UpdateWindow();
        state.ResumeTiming();
    }
}

void InsertIntoString(benchmark::State& state, bool atEnd)
{
    std::string text = JapaneseText(MessageBytes(), kLineBytes);
    for (auto _ : state) {
        text.insert(atEnd ? text.size() - 2 : 0, 1, 'x');
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        text.erase(atEnd ? text.size() - 3 : 0, 1);
        state.ResumeTiming();
    }
}

void TypeStartBig(benchmark::State& state)
{
    TypeThroughView(state, MessageBytes(), false);
}
void TypeEndBig(benchmark::State& state)
{
    TypeThroughView(state, MessageBytes(), true);
}
void TypeStartSmall(benchmark::State& state)
{
    TypeThroughView(state, 1024, false);
}
void TypeEndSmall(benchmark::State& state)
{
    TypeThroughView(state, 1024, true);
}
void InsertStart(benchmark::State& state)
{
    InsertIntoString(state, false);
}
void InsertEnd(benchmark::State& state)
{
    InsertIntoString(state, true);
}

// ---- The redraw ----

// The view's page, 80 columns by 40 rows, with two lines selected and marks on every row, drawn
// onto an image through the Qt backend's DC.
void RedrawThroughDC(benchmark::State& state)
{
    EnsureOffscreenQtApplication();
    CViewSetting setting;
    CQvxEditView* view = setting.View();
    view->SetText(JapaneseText(size_t(kRows * 2) * (kColumns + 2), kColumns).c_str());
    view->MoveCaret(3, 10, FALSE, CQvxEditView::kScrollAsNeeded);
    view->MoveCaret(5, 20, TRUE, CQvxEditView::kScrollAsNeeded);
    PumpPending();
    CQtPaintTarget target(kColumns * view->GetCharWidth(), kRows * view->GetLinePitch());
    CDC dc;
    dc.Attach(target.CreateDC());
    for (auto _ : state) {
        view->OnPrint(&dc, nullptr);
        benchmark::DoNotOptimize(target.Bits());
    }
    ::DeleteDC(dc.Detach());
}

LOGFONT EditorFont(int height)
{
    LOGFONT font{};
    font.lfHeight = -height;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "ＭＳ ゴシック");
    return font;
}

void RedrawWithQPainter(benchmark::State& state)
{
    EnsureOffscreenQtApplication();
    CViewSetting setting;
    const int pitch = setting.View()->GetLinePitch();
    const int width = setting.View()->GetCharWidth();
    std::vector<std::string> rows;
    const std::string text = JapaneseText(size_t(kRows) * (kColumns + 2), kColumns);
    for (size_t at = 0; at + size_t(kColumns) <= text.size(); at += size_t(kColumns) + 2)
        rows.push_back(text.substr(at, size_t(kColumns)));
    CQtPaintTarget target(kColumns * width, kRows * pitch);
    target.SetDirectRows(rows);
    const LOGFONT font = EditorFont(setting.View()->GetFontHeight());
    for (auto _ : state) {
        target.PaintRowsDirectly(font, pitch);
        benchmark::DoNotOptimize(target.Bits());
    }
}

// ---- The big file ----

// The data folder, removed at exit; the path lives in a plain array that outlasts the destructors.
char g_dataFolder[] = "/tmp/qvx-bench-editor-XXXXXX";

std::string BigFile()
{
    static const std::string path = [] {
        if (!::mkdtemp(g_dataFolder))
            return std::string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_dataFolder, ignored);
        });
        const std::string file = std::string(g_dataFolder) + "/BIG.TXT";
        const size_t bytes = MessageBytes() * 10;
        const std::string text = JapaneseText(bytes, int(std::max<size_t>(80, bytes / kFileLines)));
        std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
        return file;
    }();
    return path;
}

// The editor's template under a main frame, as the application keeps it.
class CDocumentSetting {
public:
    CDocumentSetting()
    {
        PrepareApp(m_app);
        m_app.m_strDataFolder = g_dataFolder;
        m_template = new CMultiDocTemplate(IDS_10030, RUNTIME_CLASS(CMesEditDoc),
                                           RUNTIME_CLASS(CMesEditFrame), RUNTIME_CLASS(CMesEditView));
        m_app.AddDocTemplate(m_template);
        m_main = new CMDIFrameWnd; // deletes itself with its window
        m_main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW);
        m_app.m_pMainWnd = m_main;
        m_main->MoveWindow(0, 0, 800, 600);
        m_main->ShowWindow(SW_SHOW);
        PumpPending();
    }
    ~CDocumentSetting()
    {
        m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
    }
    CDocTemplate* Template() const { return m_template; }

private:
    CQuilvexApp m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

void WalkThroughDocument(benchmark::State& state)
{
    const std::string path = BigFile();
    CDocumentSetting setting;
    CMessageBoxResponder answers;
    answers.OnMessage(IDS_10077, IDYES, CMessageBoxResponder::Repeat::Always);
    long marks = 0;
    for (auto _ : state) {
        CDocument* doc = setting.Template()->OpenDocumentFile(path.c_str(), TRUE);
        if (!doc) {
            state.SkipWithError("the file did not open");
            break;
        }
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = static_cast<CQvxEditView*>(doc->GetNextView(pos));
        view->MoveCaret(0, 0, FALSE, CQvxEditView::kScrollAsNeeded);
        const int end = view->GetLines().GetSize();
        marks = 0;
        while (view->m_nCaretLine < end) {
            view->RunCommand(CQvxEditView::kCmdNextCheck, FALSE);
            ++marks;
        }
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
        PumpPending();
    }
    state.counters["marks"] = double(marks);
}

void WalkWithMemchr(benchmark::State& state)
{
    const std::string path = BigFile();
    long marks = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        marks = 0;
        // "①" is 0x87 0x40; a 0x87 is a lead byte wherever it stands in this text.
        for (const char *p = bytes.data(), *end = p + bytes.size();
             (p = static_cast<const char*>(std::memchr(p, 0x87, size_t(end - p)))) != nullptr; p += 2)
            ++marks;
        benchmark::DoNotOptimize(marks);
    }
    state.counters["marks"] = double(marks);
}

BENCHMARK(TypeStartBig)->Name("type_start_1mb/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertStart)->Name("type_start_1mb/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeEndBig)->Name("type_end_1mb/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertEnd)->Name("type_end_1mb/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeStartBig)->Name("type_start_1mb_vs_1kb/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeStartSmall)->Name("type_start_1mb_vs_1kb/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeEndBig)->Name("type_end_1mb_vs_1kb/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeEndSmall)->Name("type_end_1mb_vs_1kb/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawThroughDC)->Name("redraw_80x40/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawWithQPainter)->Name("redraw_80x40/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkThroughDocument)->Name("walk_checks_10mb/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(WalkWithMemchr)->Name("walk_checks_10mb/baseline")->Unit(benchmark::kMillisecond);

} // namespace

QVX_BENCHMARK_RATIO_MAIN()
