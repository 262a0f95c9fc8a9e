// Feeds the kanji filters of comm/kanji/ with a byte stream cut into pieces: the first byte picks
// the filter, the second the piece sizes, the rest is the stream. The send filters take Shift-JIS
// and, where the stream is valid code page 932 that the target code can carry, must come back
// unchanged through the matching receive filter; the receive filters take whatever a host sends.
#include "comm/kanji/EUCtoShiftJIS.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "comm/kanji/ShiftJIStoEUC.h"
#include "comm/kanji/ShiftJIStoJIS.h"
#include "comm/kanji/ThroughFilter.h"
#include "tests/fuzz/FuzzSupport.h"
#include <cstdio>
#include <string>

namespace {

using Bytes = std::basic_string<BYTE>;

// The stream through the filter in pieces of 1..pieceSeed bytes (one piece for 0): a filter keeps
// its state between calls, so the cuts must not change what comes out.
Bytes Run(CKanjiConversionFilter& filter, const Bytes& in, uint8_t pieceSeed)
{
    Bytes out;
    size_t at = 0;
    unsigned step = pieceSeed;
    do {
        size_t piece = in.size() - at;
        if (pieceSeed != 0) {
            step = step * 33 + 7;
            piece = std::min<size_t>(piece, 1 + step % pieceSeed);
        }
        BYTE* result = nullptr;
        int count = -1;
        filter.Convert(&result, &count, in.data() + at, int(piece));
        if (count < 0 || (count > 0 && !result))
            fuzz::Fail("a filter gave no output buffer");
        out.append(result, size_t(count));
        at += piece;
    } while (at < in.size());
    return out;
}

// Valid code page 932 by the filters' own lead and trail rules: every lead byte has its trail.
// rejectSingle names the single bytes the target code cannot carry (or reads as its own controls).
template <class RejectSingle> bool IsCarriedSjis(const Bytes& text, RejectSingle rejectSingle)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const BYTE b = text[i];
        if (IsSjisLeadByte(b)) {
            // The user-defined area becomes the geta mark: there is nothing to come back to.
            if (IsSjisUserDefinedLead(b) || i + 1 == text.size() || !IsSjisTrailByte(text[i + 1]))
                return false;
            ++i;
        } else if (rejectSingle(b)) {
            return false;
        }
    }
    return true;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char two[4];
    for (BYTE b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        text += two;
    }
    return text;
}

void RoundTrip(CKanjiConversionFilter& send, CKanjiConversionFilter& receive, const Bytes& text,
               uint8_t pieceSeed, bool carried)
{
    const Bytes sent = Run(send, text, pieceSeed);
    const Bytes back = Run(receive, sent, uint8_t(pieceSeed * 7));
    if (carried && back != text)
        fuzz::Fail("the round trip changed the text", Hex(text) + "-> " + Hex(back));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t choice = input.TakeByte();
    const uint8_t pieceSeed = input.TakeByte();
    const std::string rest = input.TakeRest();
    const Bytes text(rest.begin(), rest.end());
    switch (choice % 6) {
    case 0:
    case 1: {
        // ESC in the text would open an escape of the receive side.
        const bool carried = IsCarriedSjis(text, [](BYTE b) { return b == 0x1B; });
        CJIStoShiftJIS receive;
        if (choice % 6 == 0) {
            CShiftJIStoOldJIS send;
            RoundTrip(send, receive, text, pieceSeed, carried);
        } else {
            CShiftJIStoNewJIS send;
            RoundTrip(send, receive, text, pieceSeed, carried);
        }
        break;
    }
    case 2: {
        // EUC-JP carries 8-bit single bytes only as half-width katakana (0xA1-0xDF after SS2).
        const bool carried =
            IsCarriedSjis(text, [](BYTE b) { return b >= 0x80 && !(b >= 0xA1 && b <= 0xDF); });
        CShiftJIStoEUC send;
        CEUCtoShiftJIS receive;
        RoundTrip(send, receive, text, pieceSeed, carried);
        break;
    }
    case 3: {
        CJIStoShiftJIS receive;
        Run(receive, text, pieceSeed);
        break;
    }
    case 4: {
        CEUCtoShiftJIS receive;
        Run(receive, text, pieceSeed);
        break;
    }
    default: {
        CThroughFilter through;
        if (Run(through, text, pieceSeed) != text)
            fuzz::Fail("the through filter changed the stream");
        break;
    }
    }
    return 0;
}
