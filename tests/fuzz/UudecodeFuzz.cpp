// Feeds the uuencode reader of the stored-mail parser (CMimeMessage: the "begin" line, the body
// scan, the decoder) a mail body. With the first byte's high bit set the rest is a file instead:
// it is uuencoded line by line (UuencodeLine), stored in a mail, found and decoded, and must come
// back byte for byte.
#include "mail/MimeMessage.h"
#include "mail/UUEncode.h"

#include "platform/base/CMemFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stored mail without Internet headers: the title line, the end of the host header, the body.
std::string StoredMail(const std::string& body)
{
    return "TITLE\r\n\r\n" + body;
}

void Parse(CMimeMessage& message, std::string& mail)
{
    CMemFile file(reinterpret_cast<BYTE*>(mail.data()), UINT(mail.size()));
    message.Parse(file, 0, DWORD(mail.size()));
}

void DecodeAll(CMimeMessage& message, const std::string& outPath, size_t inputSize)
{
    for (int i = 0; i < message.GetAttachmentCount(); ++i) {
        std::remove(outPath.c_str());
        message.DecodePart(i, outPath.c_str());
        // A short line stands for its whole count: the missing characters read as zero.
        fuzz::Check(ReadFile(outPath).size() <= inputSize * 32, "decoded more than the text can stand for");
    }
}

void RoundTrip(const std::string& bytes, const std::string& outPath)
{
    std::string body = "begin 644 file.bin\r\n";
    for (size_t at = 0; at < bytes.size(); at += kUuencodeLineBytes) {
        const int n = int(std::min(bytes.size() - at, size_t(kUuencodeLineBytes)));
        body += UuencodeLine(reinterpret_cast<const BYTE*>(bytes.data() + at), n).str() + "\r\n";
    }
    body += UuencodeLine(nullptr, 0).str() + "\r\nend\r\n";
    std::string mail = StoredMail(body);
    CMimeMessage message;
    Parse(message, mail);
    fuzz::Check(message.GetAttachmentCount() == 1, "an uuencoded file was not found");
    fuzz::Check(message.GetAttachmentEncoding(0) == "uuencode", "the file was not taken as uuencoded");
    fuzz::Check(message.GetAttachmentName(0) == "file.bin", "the file's name was lost");
    std::remove(outPath.c_str());
    fuzz::Check(message.DecodePart(0, outPath.c_str()) == TRUE, "an uuencoded file did not decode");
    fuzz::Check(ReadFile(outPath) == bytes, "the file did not come back byte for byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App(); // the decoder's message boxes are answered
    static const std::string outPath = std::string(fuzz::DataFolder()) + "/file.bin";
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) {
        RoundTrip(rest, outPath);
        return 0;
    }
    // Bit 0 puts a begin line in front, so that damaged bodies are reached at once.
    std::string mail = StoredMail((data[0] & 1 ? "begin 600 a.b\r\n" : "") + rest);
    CMimeMessage message;
    Parse(message, mail);
    DecodeAll(message, outPath, mail.size());
    return 0;
}
