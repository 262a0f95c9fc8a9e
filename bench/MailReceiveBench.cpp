// Receiving a MIME mail of ten parts through the whole dialogue (CReceiveMimeMailAP at MAIL>: the
// host paged, the head shown, the B Plus download, the multipart reader into the capture) against
// tavixsim's host classes over loopback telnet, beside the bare B Plus download of the same bytes
// (the same mail received as a binary one) and a plain read and write of them: the shares of the
// plain copy's rate each keeps. The default size keeps the smoke step short; QVX_MAIL_BENCH_BYTES
// or --full (3 MB) sets it.
#include "bench/LineBench.h"
#include "bench/TimedDialogue.h"

#include "app/QuilvexApp.h"
#include "mail/MailDB.h"
#include "mail/ReceiveBinaryMailAP.h"
#include "mail/ReceiveMimeMailAP.h"
#include "platform/base/MessageBox.h"
#include "store/DoneList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr size_t kDefaultBytes = 64 * 1024;
constexpr size_t kFullBytes = 3 * 1024 * 1024;
constexpr int kParts = 10;
constexpr DWORD kLimitMs = 30 * 60 * 1000;

// A multipart/mixed mail of a text part and nine base64 parts, about size bytes long.
std::string MimeMail(size_t size)
{
    std::string mail = "From: bench@example.jp\nSubject: bench\nMIME-Version: 1.0\n"
                       "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\n"
                       "ten parts\n";
    const size_t lines = size / 77 / (kParts - 1) + 1;
    unsigned x = 1;
    const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int part = 1; part < kParts; ++part) {
        mail += "--b\nContent-Type: application/octet-stream; name=\"p" + std::to_string(part) +
                ".bin\"\nContent-Transfer-Encoding: base64\n\n";
        for (size_t line = 0; line < lines; ++line) {
            for (int i = 0; i < 76; ++i) {
                x = x * 1103515245u + 12345u;
                mail += digits[(x >> 16) & 63];
            }
            mail += '\n';
        }
    }
    return mail + "--b--\n";
}

// Seconds the receiver took from its start at the service's prompt; negative when it failed.
double TimeReceive(const std::string& folder, const std::function<CAutoPilot*()>& make)
{
    return TimeLoggedInDialogue(folder, {"SVC\r", "QVX00001\r", "pw1\r"}, make, kLimitMs);
}

std::string Title(char kind, const char* key)
{
    std::string title = "bench@example.jp";
    title.resize(21, ' ');
    title += std::string("  ") + kind + " bench";
    title.resize(65, ' ');
    return title + key;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = LineBenchBytes(argc, argv, "QVX_MAIL_BENCH_BYTES", kDefaultBytes, kFullBytes);
    const std::string folder = MakeLineBenchFolder("/tmp/qvx-mail-bench-XXXXXX", {"data", "data/DOWNLOAD", "data/MAIL", "fixture", "fixture/mail", "fixture/mail/QVX00001"});
    if (folder.empty())
        return 1;
    const std::string mail = MimeMail(size);
    WriteBenchFile(folder + "/fixture/users.txt", "QVX00001 pw1 no-news\n");
    WriteBenchFile(folder + "/fixture/mail/QVX00001/1.txt", "key: MIM00001\nkind: M\nsender: bench@example.jp\n"
                                                       "subject: bench\n\n" + mail);
    WriteBenchFile(folder + "/fixture/mail/QVX00001/raw.eml", mail);
    WriteBenchFile(folder + "/fixture/mail/QVX00001/2.txt", "key: BIN00001\nkind: B\nsender: bench@example.jp\n"
                                                       "subject: BENCH.EML\nfile: raw.eml\n\n");
    int status = 0;
    {
        CQuilvexApp app;
        app.m_strDataFolder = (folder + "/data").c_str();
        app.KeepRawLog = FALSE;
        app.TelnetBinaryMode = 2;
        app.m_strCurrentID = "QVX00001";
        app.m_pSessionDoneList = std::make_unique<CDoneList>();
        app.m_pMailList = std::make_unique<CMailList>();
        const size_t lineEnds = size_t(std::count(mail.begin(), mail.end(), '\n'));
        std::printf("a MIME mail of %d parts, %zu bytes with CR LF, over loopback\n", kParts, mail.size() + lineEnds);
        const double plain = TimePlainCopy(folder + "/fixture/mail/QVX00001/raw.eml", folder + "/copy.eml");
        const double bare = TimeReceive(folder, [] { return new CReceiveBinaryMailAP(Title('B', "BIN00001").c_str(), "", ""); });
        const double mime = TimeReceive(folder, [] { return new CReceiveMimeMailAP(Title('M', "MIM00001").c_str()); });
        if (bare <= 0 || mime <= 0) {
            std::fprintf(stderr, "the %s failed\n", bare <= 0 ? "binary download" : "MIME receive");
            status = 1;
        } else {
            std::printf("%-22s %10s %10s\n", "", "seconds", "of plain");
            std::printf("%-22s %10.3f %9.1f%%\n", "plain read and write", plain, 100.0);
            std::printf("%-22s %10.3f %9.1f%%\n", "bare B Plus download", bare, 100.0 * plain / bare);
            std::printf("%-22s %10.3f %9.1f%%\n", "MIME mail received", mime, 100.0 * plain / mime);
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
