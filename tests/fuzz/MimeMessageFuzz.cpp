// Feeds the stored-mail parser (CMimeMessage) one stored mail: title line, host header, Internet
// headers, nested multiparts, embedded uuencoded and BinHex files. Every listed attachment is then
// decoded to a file. The input is the mail's bytes as the store keeps them; its last two thirds are
// parsed once more with the length a damaged index might claim.
#include "mail/MimeMessage.h"

#include "platform/base/CMemFile.h"
#include "platform/base/Mbcs.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

// A name made safe for the disk names no folder and hides no file.
bool IsSafeName(const CString& name)
{
    if (name.IsEmpty())
        return true;
    if (name[0] == '.' || name[0] == '-')
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const BYTE b = BYTE(name[i]);
        if (_ismbblead(b) && i + 1 < name.GetLength()) {
            ++i;
            continue;
        }
        if (b == '/' || b == '\\' || b < 0x20)
            return false;
    }
    return true;
}

long long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App(); // the decoders' message boxes are answered
    static const std::string outPath = std::string(fuzz::DataFolder()) + "/part.bin";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CMimeMessage message;
    // A length past the file's end reads what there is.
    fuzz::Check(message.Parse(file, 0, DWORD(size) + 16) == TRUE, "Parse failed");
    fuzz::Check(message.GetDisplayText().GetLength() <= int(size), "display text longer than the mail");

    const int lines = message.GetLineCount();
    for (int i = 0; i < message.GetAttachmentCount(); ++i) {
        const int first = message.GetAttachmentFirstLine(i);
        const int end = message.GetAttachmentEndLine(i);
        fuzz::Check(first >= 0 && first <= lines && end >= 0 && end <= lines,
                    "attachment lines outside the mail");
        fuzz::Check(IsSafeName(message.GetAttachmentName(i)), "unsafe attachment name");
        std::remove(outPath.c_str());
        message.DecodePart(i, outPath.c_str());
        // Run-length BinHex expands the most: a byte and its count stand for up to 255 bytes.
        fuzz::Check(FileSize(outPath) <= static_cast<long long>(size) * 128 + 4096,
                    "decoded more than the mail can hold");
    }
    // A damaged index may claim any length from any offset: what is read is what the file holds.
    const DWORD offset = DWORD(size / 3);
    CMimeMessage tail, claimed;
    tail.Parse(file, offset, DWORD(size) - offset);
    claimed.Parse(file, offset, 0xFFFFFFF0u);
    fuzz::Check(claimed.GetDisplayText() == tail.GetDisplayText(),
                "a claimed length past the end read otherwise");
    fuzz::Check(message.DecodePart(-1, outPath.c_str()) == FALSE, "decoded a part that is not there");
    fuzz::Check(message.DecodePart(message.GetAttachmentCount(), outPath.c_str()) == FALSE,
                "decoded a part past the last");
    return 0;
}
