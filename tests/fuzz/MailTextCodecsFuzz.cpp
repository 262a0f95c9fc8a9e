// Feeds the mail text codecs (mail/MailTextCodecs: kana widening, folding by ISO-2022-JP length,
// ISO-2022-JP, base64, header text) arbitrary bytes, and then a valid Shift-JIS text made from the
// same bytes, on which each codec keeps its promise: base64 and ISO-2022-JP decode back, the
// pieces of a fold join to the widened line and none is longer than the limit once in JIS, and an
// encoded header's words decode to the widened text.
#include "mail/MailTextCodecs.h"

#include "comm/kanji/JIStoShiftJIS.h"
#include "mail/MimeMultipartReader.h"
#include "platform/base/Mbcs.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// What the received-mail reader puts after a decoded word.
const std::string kWordTrailer = "\x1B(J\x0F";

std::string Widened(const std::string& text)
{
    // Exactly the room the function asks for, so that a byte more is a write past the block.
    std::unique_ptr<char[]> dest(new char[text.size() * 2 + 1]);
    WidenHalfWidthKana(text.c_str(), dest.get());
    const std::string widened(dest.get());
    fuzz::Check(widened.size() <= text.size() * 2, "widened text longer than twice the text");
    return widened;
}

std::string FromJis(const std::string& jis)
{
    CJIStoShiftJIS filter;
    BYTE* out = nullptr;
    int n = 0;
    filter.Convert(&out, &n, reinterpret_cast<const BYTE*>(jis.data()), int(jis.size()));
    return std::string(reinterpret_cast<const char*>(out), size_t(n > 0 ? n : 0));
}

// A valid Shift-JIS text from the bytes: printable ASCII, half-width katakana, and double-byte
// characters of JIS X 0208's rows (the user-defined rows have no JIS form).
std::string ValidText(const uint8_t* data, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const BYTE b = data[i];
        if (b < 0x80) {
            text += char(0x20 + b % 0x5F);
        } else if (b < 0xA0 || i + 1 == size) {
            text += char(0xA1 + b % 0x3F); // 0xA1 .. 0xDF
        } else {
            const BYTE lead = BYTE(b < 0xD0 ? 0x81 + b % 0x1F : 0xE0 + b % 0x10);
            BYTE trail = BYTE(0x40 + data[++i] % 0xBC); // 0x40 .. 0xFB
            if (trail >= 0x7F)
                ++trail; // 0x7F is no trail byte
            text += char(lead);
            text += char(trail);
        }
    }
    return text;
}

void CheckBase64(const std::string& bytes)
{
    const CString encoded = Base64Encode(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()));
    fuzz::Check(encoded.GetLength() == int((bytes.size() + 2) / 3 * 4), "base64 of the wrong length");
    const CString word = "=?X?B?" + encoded + "?=";
    fuzz::Check(CMimeMultipartReader::DecodeHeaderWords(word).str() ==
                    (bytes.empty() ? "" : bytes) + kWordTrailer,
                "base64 does not decode back");
}

void CheckFold(const std::string& text, int limit)
{
    CStringArray pieces;
    BOOL doubleByte = FALSE;
    FoldForJis(CString(text.c_str()), limit, pieces, doubleByte);
    const std::string widened = Widened(text);
    std::string joined;
    bool anyDouble = false;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const std::string piece = pieces[i].str();
        joined += piece;
        fuzz::Check(ToIso2022Jp(pieces[i]).GetLength() <= (limit < 8 ? 8 : limit),
                    "piece longer than the limit");
        fuzz::Check(!piece.empty() || widened.empty(), "an empty piece");
    }
    for (size_t i = 0; i < widened.size(); ++i)
        if (_ismbblead(BYTE(widened[i])) && i + 1 < widened.size())
            anyDouble = true, ++i;
    fuzz::Check(joined == widened, "the pieces do not join to the widened line");
    fuzz::Check((doubleByte != FALSE) == anyDouble, "double-byte flag wrong");
}

void CheckHeaderText(const std::string& text, int limit)
{
    const CString header = EncodeHeaderText(CString(text.c_str()), FALSE, FALSE, limit);
    bool eightBit = false;
    for (char c : text)
        eightBit |= BYTE(c) >= 0x80;
    // Each fold is CR LF and a blank; each piece of an eight-bit text one encoded word.
    std::string words = header.str();
    for (size_t at; (at = words.find("\r\n ")) != std::string::npos;)
        words.erase(at, 3);
    if (!eightBit) {
        fuzz::Check(words == text, "plain header text changed");
        return;
    }
    const std::string decoded = CMimeMultipartReader::DecodeHeaderWords(CString(words.c_str())).str();
    std::string jis;
    for (size_t from = 0;;) {
        const size_t at = decoded.find(kWordTrailer, from);
        if (at == std::string::npos) {
            fuzz::Check(from == decoded.size(), "header text outside its words");
            break;
        }
        jis += decoded.substr(from, at - from);
        from = at + kWordTrailer.size();
    }
    fuzz::Check(FromJis(jis) == Widened(text), "encoded header does not decode to the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int limit = int(data[0] % 96) - 8; // below 8 and far above the usual 76
    const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);

    // Any bytes: no promise but staying inside the buffers.
    Widened(raw);
    CStringArray pieces;
    BOOL doubleByte = FALSE;
    FoldForJis(CString(raw.c_str()), limit, pieces, doubleByte);
    ToIso2022Jp(CString(raw.c_str()));
    EncodeHeaderText(CString(raw.c_str()), data[0] & 1, data[0] & 2, limit);
    CheckBase64(raw);

    // Valid text: the round trips.
    const std::string text = ValidText(data + 1, size - 1);
    const std::string wide = Widened(text);
    fuzz::Check(FromJis(ToIso2022Jp(CString(wide.c_str())).str()) == wide,
                "ISO-2022-JP does not decode back");
    CheckFold(text, limit);
    CheckHeaderText(text, limit);
    return 0;
}
