// The attachment coders against coreutils and sharutils on the same bytes in the same run. The
// tools run as processes on a file of those bytes, writing to /dev/null, so their times include
// the start of a process (a few ms).
// - Base64Encode in the 57-byte blocks of a MIME attachment, and the uuencode line coder in
//   45-byte lines, over 10 MB (below the encoders' size checks).
// - The base64 and uuencode decoders of a stored mail over the same 10 MB, the mail parsed once
//   outside the timing.
// - The mail encoders: a 1 MB MIME attachment (split mail allowed) and a 135,000-byte uuencoded
//   one. The uuencoded mail is rejected for its line count only after the whole file is encoded.
// - Parsing a 3 MB stored mail of ten parts, against reading its bytes.
#include "bench/BenchRatio.h"
#include "mail/MailEncoders.h"
#include "mail/MailTextCodecs.h"
#include "mail/MimeMessage.h"
#include "mail/UUEncode.h"
#include "platform/base/CFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBytes = 10u << 20;
constexpr size_t kMimeAttachmentBytes = 1u << 20;
constexpr size_t kUuencodeAttachmentBytes = kUuencodeFileLimit;
constexpr size_t kParseMailBytes = 3u << 20;
constexpr int kParseMailParts = 10;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "MailCodecsBench: %s\n", what.c_str());
    std::exit(1);
}

const std::string& Data()
{
    static const std::string data = [] {
        std::mt19937 rng(11);
        std::string bytes(kBytes, '\0');
        for (char& b : bytes)
            b = char(rng());
        return bytes;
    }();
    return data;
}

const BYTE* DataBytes()
{
    return reinterpret_cast<const BYTE*>(Data().data());
}

// The bytes as a temporary file for the tools and the encoders; every one is removed at exit.
std::string WriteTempFile(const std::string& bytes)
{
    static std::vector<std::string> made;
    char pattern[] = "/tmp/qvx-bench-mail-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        Fail(std::string("cannot write ") + pattern);
    close(fd);
    if (made.empty())
        std::atexit([] {
            for (const std::string& path : made)
                unlink(path.c_str());
        });
    made.push_back(pattern);
    return made.back();
}

const std::string& DataFile()
{
    static const std::string path = WriteTempFile(Data());
    return path;
}

// The lines of a base64 body of the bytes, each with CR LF, as a stored mail holds them.
std::string Base64Body(const BYTE* data, size_t length)
{
    std::string text;
    text.reserve(length / 57 * 78 + 80);
    for (size_t at = 0; at < length; at += 57) {
        const CString line = Base64Encode(data + at, int(std::min<size_t>(57, length - at)));
        text.append(static_cast<LPCSTR>(line), size_t(line.GetLength()));
        text += "\r\n";
    }
    return text;
}

std::string UuencodeBody(const BYTE* data, size_t length)
{
    std::string text = "begin 644 data.bin\r\n";
    text.reserve(length / 45 * 63 + 80);
    for (size_t at = 0; at < length; at += size_t(kUuencodeLineBytes)) {
        const CString line = UuencodeLine(data + at, int(std::min<size_t>(kUuencodeLineBytes, length - at)));
        text.append(static_cast<LPCSTR>(line), size_t(line.GetLength()));
        text += "\r\n";
    }
    return text + "`\r\nend\r\n";
}

const std::string& Base64Text()
{
    static const std::string text = Base64Body(DataBytes(), kBytes);
    return text;
}

const std::string& UuencodeText()
{
    static const std::string text = UuencodeBody(DataBytes(), kBytes);
    return text;
}

// A stored mail: the host's header lines, then the Internet header and the body.
std::string StoredMail(const std::string& internetHeader, const std::string& body)
{
    return "TITLE LINE\r\n    差出人：ABC12345 山田\r\n    題名：bench\r\n\r\n" + internetHeader + body;
}

const char kMultipartHeader[] = "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=\"=_bench=_\"\r\n\r\n";

std::string Base64Part(const std::string& name, const std::string& body)
{
    return "--=_bench=_\r\nContent-Type: application/octet-stream; name=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
}

// A parsed stored mail and the attachment the decoder bench writes out.
struct ParsedMail {
    std::unique_ptr<CMimeMessage> message;
    int attachment = -1;
};

ParsedMail ParseStoredMail(const std::string& text, const char* encoding)
{
    const std::string path = WriteTempFile(text);
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary))
        Fail("cannot open " + path);
    ParsedMail mail{std::make_unique<CMimeMessage>()};
    mail.message->Parse(file, 0, DWORD(text.size()));
    for (int i = 0; i < mail.message->GetAttachmentCount(); ++i)
        if (mail.message->GetAttachmentEncoding(i) == encoding)
            mail.attachment = i;
    if (mail.attachment < 0)
        Fail(std::string("no ") + encoding + " attachment in the mail");
    // A decoder that is fast but wrong is no result: the bytes must come back whole once.
    const std::string out = WriteTempFile("");
    std::string decoded;
    if (mail.message->DecodePart(mail.attachment, out.c_str()))
        if (FILE* f = std::fopen(out.c_str(), "rb")) {
            char buffer[65536];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                decoded.append(buffer, got);
            std::fclose(f);
        }
    if (decoded != Data())
        Fail(std::string("the ") + encoding + " decoder does not give the bytes back");
    return mail;
}

void RunTool(benchmark::State& state, const std::string& command, size_t bytes)
{
    const std::string line = command + " > /dev/null";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// ---- the line coders ----

void Base64_ours(benchmark::State& state)
{
    for (auto _ : state) {
        size_t total = 0;
        for (size_t at = 0; at < kBytes; at += 57) {
            const CString line = Base64Encode(DataBytes() + at, int(std::min<size_t>(57, kBytes - at)));
            total += size_t(line.GetLength()) + 2;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Base64_baseline(benchmark::State& state)
{
    RunTool(state, "base64 '" + DataFile() + "'", kBytes);
}

void Uuencode_ours(benchmark::State& state)
{
    for (auto _ : state) {
        size_t total = 0;
        for (size_t at = 0; at < kBytes; at += kUuencodeLineBytes) {
            const CString line =
                UuencodeLine(DataBytes() + at, int(std::min<size_t>(kUuencodeLineBytes, kBytes - at)));
            total += size_t(line.GetLength()) + 2;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Uuencode_baseline(benchmark::State& state)
{
    RunTool(state, "uuencode '" + DataFile() + "' data.bin", kBytes);
}

// ---- the decoders of a stored mail ----

void DecodeToNull(benchmark::State& state, ParsedMail& mail)
{
    for (auto _ : state)
        if (!mail.message->DecodePart(mail.attachment, "/dev/null"))
            state.SkipWithError("the decoder failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void Base64Decode_ours(benchmark::State& state)
{
    static ParsedMail mail = ParseStoredMail(
        StoredMail(kMultipartHeader, Base64Part("data.bin", Base64Text()) + "--=_bench=_--\r\n"), "base64");
    DecodeToNull(state, mail);
}

void Base64Decode_baseline(benchmark::State& state)
{
    // -i: coreutils takes no CR, which the stored lines end with.
    static const std::string path = WriteTempFile(Base64Text());
    RunTool(state, "base64 -d -i '" + path + "'", kBytes);
}

void Uudecode_ours(benchmark::State& state)
{
    static ParsedMail mail =
        ParseStoredMail(StoredMail("From: a@example.jp\r\n\r\n", UuencodeText()), "uuencode");
    DecodeToNull(state, mail);
}

void Uudecode_baseline(benchmark::State& state)
{
    static const std::string path = WriteTempFile(UuencodeText());
    RunTool(state, "uudecode -o /dev/null '" + path + "'", kBytes);
}

// ---- the mail encoders ----

const char kOutgoingText[] = "TO: ABC00001\nSUB: bench\n\nThe attachment follows.\n";

void MimeEncoder_ours(benchmark::State& state)
{
    static const std::string path = WriteTempFile(Data().substr(0, kMimeAttachmentBytes));
    CStringList attachments;
    attachments.AddTail(CString(path.c_str()));
    for (auto _ : state) {
        CMimeMailEncoder encoder("ABC00000", TRUE);
        CStringArray lines;
        CString error;
        if (!encoder.Prepare(kOutgoingText, attachments, error) || !encoder.Encode(lines, FALSE, error))
            state.SkipWithError("the MIME encoder failed");
        benchmark::DoNotOptimize(lines.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMimeAttachmentBytes));
}

void MimeEncoder_baseline(benchmark::State& state)
{
    static const std::string path = WriteTempFile(Data().substr(0, kMimeAttachmentBytes));
    RunTool(state, "base64 '" + path + "'", kMimeAttachmentBytes);
}

void UuencodeEncoder_ours(benchmark::State& state)
{
    static const std::string path = WriteTempFile(Data().substr(0, kUuencodeAttachmentBytes));
    CStringList attachments;
    attachments.AddTail(CString(path.c_str()));
    for (auto _ : state) {
        CUuencodeMailEncoder encoder;
        CStringArray lines;
        CString error;
        encoder.Prepare(kOutgoingText, attachments, error);
        encoder.Encode(lines, FALSE, error); // over the line limit, once all is encoded
        if (lines.GetSize() < int(kUuencodeAttachmentBytes / kUuencodeLineBytes))
            state.SkipWithError("the uuencode encoder stopped early");
        benchmark::DoNotOptimize(lines.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUuencodeAttachmentBytes));
}

void UuencodeEncoder_baseline(benchmark::State& state)
{
    static const std::string path = WriteTempFile(Data().substr(0, kUuencodeAttachmentBytes));
    RunTool(state, "uuencode '" + path + "' data.bin", kUuencodeAttachmentBytes);
}

// ---- parsing ----

// A text part, then base64 parts, ten in all and about 3 MB.
const std::string& TenPartMailFile()
{
    static const std::string path = [] {
        std::string body = "--=_bench=_\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n";
        for (int i = 0; i < 1000; ++i)
            body += "A line of the text part of the mail, as long as a line of a letter.\r\n";
        const size_t partBytes = (kParseMailBytes - body.size()) / size_t(kParseMailParts - 1) / 78 * 57;
        for (int part = 1; part < kParseMailParts; ++part)
            body += Base64Part("part" + std::to_string(part) + ".bin",
                               Base64Body(DataBytes() + size_t(part) * partBytes, partBytes));
        body += "--=_bench=_--\r\n";
        return WriteTempFile(StoredMail(kMultipartHeader, body));
    }();
    return path;
}

DWORD OpenTenPartMail(CFile& file)
{
    if (!file.Open(TenPartMailFile().c_str(), CFile::modeRead | CFile::typeBinary))
        Fail("cannot open " + TenPartMailFile());
    return DWORD(file.GetLength());
}

void ParseMail_ours(benchmark::State& state)
{
    CFile file;
    const DWORD length = OpenTenPartMail(file);
    for (auto _ : state) {
        CMimeMessage message;
        message.Parse(file, 0, length);
        if (message.GetAttachmentCount() != kParseMailParts - 1)
            state.SkipWithError("the parts were not all found");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}

void ParseMail_baseline(benchmark::State& state)
{
    CFile file;
    const DWORD length = OpenTenPartMail(file);
    for (auto _ : state) {
        std::string bytes(length, '\0');
        file.Seek(0, CFile::begin);
        benchmark::DoNotOptimize(file.Read(bytes.data(), UINT(length)));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}

} // namespace

#define QVX_MAIL_BENCH(name)                                                                                 \
    BENCHMARK(name##_ours)->Name(#name "/ours")->Unit(benchmark::kMillisecond)->UseRealTime();               \
    BENCHMARK(name##_baseline)->Name(#name "/baseline")->Unit(benchmark::kMillisecond)->UseRealTime()

QVX_MAIL_BENCH(Base64);
QVX_MAIL_BENCH(Uuencode);
QVX_MAIL_BENCH(Base64Decode);
QVX_MAIL_BENCH(Uudecode);
QVX_MAIL_BENCH(MimeEncoder);
QVX_MAIL_BENCH(UuencodeEncoder);
QVX_MAIL_BENCH(ParseMail);

QVX_BENCHMARK_RATIO_MAIN()
