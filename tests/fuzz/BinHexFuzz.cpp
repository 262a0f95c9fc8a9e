// Feeds the BinHex decoder (BinHex 4.0 and the older hexadecimal form) a mail body's lines, as the
// MIME parser indexes them, from each start line the first byte picks. The scan and the decode
// must agree, and nothing may be read past the text or written beyond what it can stand for.
#include "mail/BinHexDecoder.h"

#include "platform/base/CMemFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int startPick = data[0];
    // The text as its own copy, so that a read past it is a read past an allocation.
    const CString text(reinterpret_cast<const char*>(data + 1), int(size - 1));
    CDWordArray starts, lengths;
    for (int from = 0; from < text.GetLength();) {
        int end = from;
        while (end < text.GetLength() && text[end] != '\n')
            ++end;
        if (end < text.GetLength())
            ++end;
        starts.Add(DWORD(from));
        lengths.Add(DWORD(end - from));
        from = end;
    }
    const MailLines lines{text.GetString(), DWORD(text.GetLength()), starts, lengths};
    const int count = starts.GetSize();
    const int start = count ? startPick % (count + 1) : 0;

    int next = start;
    CString name;
    const BOOL scanned = BinHexScan(lines, next, name);
    if (scanned) {
        fuzz::Check(next > start && next <= count, "scan ended outside the text");
        fuzz::Check(name.Find('/') < 0, "Macintosh name keeps a separator");
    }
    CMemFile out;
    const BOOL decoded = BinHexDecode(lines, start, out);
    fuzz::Check(scanned == decoded, "scan and decode disagree");
    fuzz::Check(out.GetLength() <= DWORD(size) * 128 + 1024, "decoded more than the text can hold");
    return 0;
}
