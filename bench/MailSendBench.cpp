// Sending an attachment as a MIME mail in ten parts through the whole dialogue (CSendTextMailAP at
// MAIL>: the encoding, the split, each part's "UPL TYPE:MIM" with its B Plus upload, subject and
// confirmation) against tavixsim's host classes over loopback telnet, beside the bare B Plus upload of
// as many bytes as one binary mail and a plain read and write of them: the shares of the
// plain copy's rate each keeps. The default size keeps the smoke step short; QVX_MAIL_BENCH_BYTES
// or --full (a mail of about 3 MB) sets the attachment's size.
#include "bench/LineBench.h"
#include "bench/TimedDialogue.h"

#include "app/QuilvexApp.h"
#include "mail/MailDB.h"
#include "mail/SendBinaryMailAP.h"
#include "mail/SendTextMailAP.h"
#include "store/DoneList.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr size_t kDefaultBytes = 48 * 1024;
// The mail the full run sends stays just within the program's 3 MB limit once encoded.
constexpr size_t kFullBytes = 2250000;
constexpr int kParts = 10;
constexpr DWORD kLimitMs = 30 * 60 * 1000;

// Seconds the sender took from its start at "MAIL>"; negative when it failed.
double TimeSend(const std::string& folder, const std::function<CAutoPilot*()>& make)
{
    return TimeLoggedInDialogue(folder, {"SVC\r", "QVX00001\r", "pw1\r", "MAIL\r"}, make, kLimitMs);
}

// Lines of 76 bytes, about size bytes long: what the bare upload sends, as long as the encoded mail.
std::string TextMail(size_t size)
{
    std::string mail;
    const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned x = 1;
    while (mail.size() < size) {
        for (int i = 0; i < 76; ++i) {
            x = x * 1103515245u + 12345u;
            mail += digits[(x >> 16) & 63];
        }
        mail += "\r\n";
    }
    return mail;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = LineBenchBytes(argc, argv, "QVX_MAIL_BENCH_BYTES", kDefaultBytes, kFullBytes);
    const std::string folder = MakeLineBenchFolder("/tmp/qvx-mail-send-bench-XXXXXX",
                                                   {"data", "data/MAIL", "data/UPLOAD", "data/MIME", "fixture",
                                                    "fixture/mail", "fixture/mail/QVX00001", "fixture/mail/QVX00002"});
    if (folder.empty())
        return 1;
    const std::string data = folder + "/data";
    WriteBenchFile(folder + "/fixture/users.txt", "QVX00001 pw1 no-news\nQVX00002 pw2 no-news\n");
    WriteBenchFile(data + "/attach.bin", LineBenchPattern(size));
    WriteBenchFile(data + "/mime.txt", "TO: QVX00002\r\nSUB: bench\r\nten parts\r\n");
    // Base64 makes four bytes of three, in lines of 76 and their line ends.
    const size_t encoded = (size + 2) / 3 * 4 * 78 / 76;
    WriteBenchFile(data + "/bare.txt", TextMail(encoded));
    const int splitKb = int(encoded / kParts / 1024) + 1;
    int status = 0;
    {
        CQuilvexApp app;
        app.m_strDataFolder = data.c_str();
        app.KeepRawLog = FALSE;
        app.TelnetBinaryMode = 2;
        app.m_strCurrentID = "QVX00001";
        app.SendTextMailInBPlus = 10;
        app.m_pSessionDoneList = std::make_unique<CDoneList>();
        app.m_pMailList = std::make_unique<CMailList>();
        std::printf("an attachment of %zu bytes as MIME mail in parts of %d KB, over loopback\n", size, splitKb);
        const double plain = TimePlainCopy(data + "/bare.txt", folder + "/copy.txt");
        const CString bare = (data + "/bare.txt").c_str();
        const CString mime = (data + "/mime.txt").c_str();
        const CString spec = ("MIME/" + std::to_string(splitKb) + " \"" + data + "/attach.bin\"").c_str();
        const double upload =
            TimeSend(folder, [bare] { return new CSendBinaryMailAP(bare, "bare", "QVX00002", "BARE.TXT"); });
        const double sent = TimeSend(folder, [mime, spec] { return new CSendTextMailAP(mime, spec, "bench"); });
        if (upload <= 0 || sent <= 0) {
            std::fprintf(stderr, "the %s failed\n", upload <= 0 ? "bare upload" : "MIME mail");
            status = 1;
        } else {
            std::printf("%-22s %10s %10s\n", "", "seconds", "of plain");
            std::printf("%-22s %10.3f %9.1f%%\n", "plain read and write", plain, 100.0);
            std::printf("%-22s %10.3f %9.1f%%\n", "bare B Plus upload", upload, 100.0 * plain / upload);
            std::printf("%-22s %10.3f %9.1f%%\n", "MIME mail sent", sent, 100.0 * plain / sent);
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
