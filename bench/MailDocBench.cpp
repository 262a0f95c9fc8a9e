// The mail window's document: a capture of 10,000 keyed mails (about 50 MB, stamps of today, so that
// every put walks the table for its key) taken in against a plain read of the same bytes; and a
// 10,000-entry index opened with a 3 MB MIME mail's text shown (parsed, attachments listed, the
// displayed text made) against a plain read of 3 MB. QVX_BENCH_MAILS sets another count of mails.
#include "app/QuilvexApp.h"
#include "bench/BenchFiles.h"
#include "bench/BenchRatio.h"
#include "mail/MailDB.h"
#include "mail/MailDoc.h"
#include "platform/base/CTime.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

int MailCount()
{
    const char* text = std::getenv("QVX_BENCH_MAILS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value <= 1000000 ? int(value) : 10000;
}

char g_dataFolder[] = "/tmp/qvx-bench-mail-XXXXXX";

std::string DataPath(const char* name)
{
    const std::string path = BenchDataPath("MailDocBench", g_dataFolder, name);
    std::filesystem::create_directory(std::string(g_dataFolder) + "/MAIL");
    return path;
}

std::string Stamp()
{
    return CTime::GetCurrentTime().Format("%Y%m%d%H%M%S").str();
}

// A 73-column title line with the mail's key.
std::string Title(int n)
{
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", n);
    std::string title = "XYZ98765        12/20    subject of the mail";
    title.resize(65, ' ');
    return title + key;
}

// The capture: every mail about 5 KB of text lines.
const std::string& Capture()
{
    static const std::string capture = [] {
        std::string line(78, 'x');
        line += "\r\n";
        std::string body;
        for (int i = 0; i < 62; ++i)
            body += line;
        std::string text;
        const std::string stamp = Stamp();
        for (int n = 0; n < MailCount(); ++n)
            text += "/)$RMT(" + stamp + "\r\n" + Title(n) + "\r\nline A\r\nline B\r\nline C\r\n" + body;
        return text;
    }();
    return capture;
}

// 3 MB of base64 lines in a multipart mail with two attachments.
std::string BigMime()
{
    std::string text = "host line 0\r\nhost line 1\r\n\r\nMIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed; boundary=zz\r\n\r\n--zz\r\nContent-Type: text/plain\r\n\r\n"
                       "the text\r\n";
    const std::string line = std::string(76, 'Q') + "\r\n";
    for (const char* name : {"a.bin", "b.bin"}) {
        text += std::string("--zz\r\nContent-Type: application/octet-stream; name=") + name +
                "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        for (int i = 0; i < 19500; ++i)
            text += line;
    }
    return text + "--zz--\r\n";
}

struct CBenchApp {
    CBenchApp()
    {
        app.m_strDataFolder = g_dataFolder;
        app.SaveOnUpdate = FALSE;
        app.HideEncodedText = 1;
        app.m_pMailList = std::make_unique<CMailList>();
    }
    CQuilvexApp app;
};

void RemoveMail()
{
    std::error_code ignored;
    for (const char* name : {"MAIL/ABC12345.MIX", "MAIL/ABC12345.TXT", "MAIL/ABC12345.NE$"})
        std::filesystem::remove(DataPath(name), ignored);
}

void BM_Import_ours(benchmark::State& state)
{
    CBenchApp app;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveMail();
        WriteBenchFile(DataPath("MAIL/ABC12345.NE$"), Capture());
        auto doc = std::make_unique<CMailDoc>();
        doc->OnOpenDocument(DataPath("MAIL/ABC12345.MIX").c_str());
        state.ResumeTiming();
        doc->ImportCaptureFile();
        state.PauseTiming();
        state.counters["mails"] = double(doc->GetRecordCount());
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_Import_baseline(benchmark::State& state)
{
    WriteBenchFile(DataPath("MAIL/PLAIN.NE$"), Capture());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("MAIL/PLAIN.NE$")));
}

// The window's files: the mails of the capture and the big MIME mail last.
const std::string& IndexPath()
{
    static const std::string path = [] {
        CBenchApp app;
        RemoveMail();
        WriteBenchFile(DataPath("MAIL/ABC12345.NE$"),
                       Capture() + "/)$RMT(" + Stamp() + "\r\n" + Title(MailCount()) + "\r\n" + BigMime());
        CMailDoc doc;
        doc.OnOpenDocument(DataPath("MAIL/ABC12345.MIX").c_str());
        doc.ImportCaptureFile();
        doc.OnSaveDocument(DataPath("MAIL/ABC12345.MIX").c_str());
        WriteBenchFile(DataPath("MAIL/PLAIN3MB"), BigMime());
        return DataPath("MAIL/ABC12345.MIX");
    }();
    return path;
}

void BM_OpenAndShow_ours(benchmark::State& state)
{
    const std::string& path = IndexPath();
    CBenchApp app;
    for (auto _ : state) {
        auto doc = std::make_unique<CMailDoc>();
        doc->OnOpenDocument(path.c_str());
        CString text;
        doc->GetArticleText(text, nullptr, 0, doc->GetRecordCount() - 1);
        benchmark::DoNotOptimize(text.GetLength());
        state.PauseTiming();
        state.counters["mails"] = double(doc->GetRecordCount());
        state.counters["shown"] = double(text.GetLength());
        state.counters["stored"] = double(doc->GetMailRecord(doc->GetRecordCount() - 1)->dwTextLength);
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_OpenAndShow_baseline(benchmark::State& state)
{
    IndexPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(DataPath("MAIL/PLAIN3MB")));
}

BENCHMARK(BM_Import_ours)->Name("Import/ours")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Import_baseline)->Name("Import/baseline")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenAndShow_ours)->Name("OpenAndShow/ours")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndShow_baseline)->Name("OpenAndShow/baseline")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

QVX_BENCHMARK_RATIO_MAIN()
