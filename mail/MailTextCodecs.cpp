/*
 * Turns Shift-JIS text into mail header text. EncodeHeaderText leads: FoldForJis widens the
 * half-width kana, which ISO-2022-JP does not provide for, and cuts the text into pieces by their
 * later length. Each piece then goes through ToIso2022Jp and Base64Encode on its own. The
 * functions keep no state between calls.
 */
#include "mail/MailTextCodecs.h"

#include "comm/kanji/ShiftJIStoJIS.h"
#include "mail/Base64.h"
#include "platform/base/Mbcs.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// One replacement in Shift-JIS: half is one byte, or two with a voice mark, and full is one
// double-byte character.
struct KanaPair {
    const char* half;
    const char* full;
};

// JIS X 0201 katakana to JIS X 0208, tried in order: the voiced and semi-voiced combinations come
// before the plain kana so that a kana and its mark become one character.
constexpr KanaPair kKanaPairs[] = {
    {"｡", "。"},  {"｢", "「"},  {"｣", "」"},  {"､", "、"},  {"･", "・"},  {"ｦ", "ヲ"},  {"ｧ", "ァ"},
    {"ｨ", "ィ"},  {"ｩ", "ゥ"},  {"ｪ", "ェ"},  {"ｫ", "ォ"},  {"ｬ", "ャ"},  {"ｭ", "ュ"},  {"ｮ", "ョ"},
    {"ｯ", "ッ"},  {"ｰ", "ー"},  {"ｶﾞ", "ガ"}, {"ｷﾞ", "ギ"}, {"ｸﾞ", "グ"}, {"ｹﾞ", "ゲ"}, {"ｺﾞ", "ゴ"},
    {"ｻﾞ", "ザ"}, {"ｼﾞ", "ジ"}, {"ｽﾞ", "ズ"}, {"ｾﾞ", "ゼ"}, {"ｿﾞ", "ゾ"}, {"ﾀﾞ", "ダ"}, {"ﾁﾞ", "ヂ"},
    {"ﾂﾞ", "ヅ"}, {"ﾃﾞ", "デ"}, {"ﾄﾞ", "ド"}, {"ﾊﾞ", "バ"}, {"ﾊﾟ", "パ"}, {"ﾋﾞ", "ビ"}, {"ﾋﾟ", "ピ"},
    {"ﾌﾞ", "ブ"}, {"ﾌﾟ", "プ"}, {"ﾍﾞ", "ベ"}, {"ﾍﾟ", "ペ"}, {"ﾎﾞ", "ボ"}, {"ﾎﾟ", "ポ"}, {"ｳﾞ", "ヴ"},
    {"ｱ", "ア"},  {"ｲ", "イ"},  {"ｳ", "ウ"},  {"ｴ", "エ"},  {"ｵ", "オ"},  {"ｶ", "カ"},  {"ｷ", "キ"},
    {"ｸ", "ク"},  {"ｹ", "ケ"},  {"ｺ", "コ"},  {"ｻ", "サ"},  {"ｼ", "シ"},  {"ｽ", "ス"},  {"ｾ", "セ"},
    {"ｿ", "ソ"},  {"ﾀ", "タ"},  {"ﾁ", "チ"},  {"ﾂ", "ツ"},  {"ﾃ", "テ"},  {"ﾄ", "ト"},  {"ﾅ", "ナ"},
    {"ﾆ", "ニ"},  {"ﾇ", "ヌ"},  {"ﾈ", "ネ"},  {"ﾉ", "ノ"},  {"ﾊ", "ハ"},  {"ﾋ", "ヒ"},  {"ﾌ", "フ"},
    {"ﾍ", "ヘ"},  {"ﾎ", "ホ"},  {"ﾏ", "マ"},  {"ﾐ", "ミ"},  {"ﾑ", "ム"},  {"ﾒ", "メ"},  {"ﾓ", "モ"},
    {"ﾔ", "ヤ"},  {"ﾕ", "ユ"},  {"ﾖ", "ヨ"},  {"ﾗ", "ラ"},  {"ﾘ", "リ"},  {"ﾙ", "ル"},  {"ﾚ", "レ"},
    {"ﾛ", "ロ"},  {"ﾜ", "ワ"},  {"ﾝ", "ン"},  {"ﾞ", "゛"},  {"ﾟ", "゜"},
};
static_assert(std::size(kKanaPairs) == 89);

} // namespace

void WidenHalfWidthKana(LPCSTR source, char* dest)
{
    const char* p = source;
    char* out = dest;
    while (*p) {
        const BYTE b = BYTE(*p);
        // A double-byte character is copied as a unit, or a trail byte between 0xA1 and 0xDF would
        // be taken for kana. A lead byte at the very end is copied alone.
        if (_ismbblead(b) && p[1] != '\0') {
            *out++ = *p++;
            *out++ = *p++;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            const KanaPair* hit = nullptr;
            // The first match wins, so this depends on the order of the table.
            for (const KanaPair& pair : kKanaPairs) {
                const size_t n = std::strlen(pair.half);
                if (std::strncmp(p, pair.half, n) == 0) {
                    hit = &pair;
                    break;
                }
            }
            if (hit) {
                const size_t n = std::strlen(hit->full);
                std::memcpy(out, hit->full, n);
                out += n;
                p += std::strlen(hit->half);
                continue;
            }
        }
        *out++ = *p++;
    }
    *out = '\0';
}

// Here n is the JIS length of the open piece without the 3-byte escape that must still close a
// double-byte run; the tests add it. With a limit of 10, two double-byte characters fit (3 + 2 + 2
// + 3), and a third starts a new piece.
void FoldForJis(const CString& line, int limit, CStringArray& pieces, BOOL& doubleByte)
{
    // With a smaller limit a double-byte character would not fit even an empty piece, and the loop
    // would cut forever without advancing.
    if (limit < 8)
        limit = 8;
    std::string widened(size_t(line.GetLength()) * 2 + 1, '\0');
    WidenHalfWidthKana(line, widened.data());
    widened.resize(std::strlen(widened.c_str()));

    doubleByte = FALSE;
    // An empty line still yields one piece, so it is not lost to the caller.
    if (widened.empty()) {
        pieces.Add(CString());
        return;
    }
    const size_t length = widened.size();
    size_t start = 0;
    size_t at = 0;
    int n = 0;
    bool inRun = false;
    // Closes the piece before the current character. The position does not move: the loop measures
    // the same character again at the start of the new piece.
    const auto cut = [&] {
        pieces.Add(CString(widened.data() + start, int(at - start)));
        start = at;
        n = 0;
        inRun = false;
    };
    while (at < length) {
        // A lead byte without a trail byte counts as a single byte.
        const bool isDouble = _ismbblead(BYTE(widened[at])) && at + 1 < length;
        if (isDouble) {
            doubleByte = TRUE;
            if (!inRun) {
                // Opening a run costs 3 for the escape, 2 for the character and 3 for the closing
                // escape; only the first 5 are booked now.
                if (n + 8 > limit) {
                    cut();
                    continue;
                }
                n += 5;
                inRun = true;
            } else {
                // 2 bytes for the character and 3 for the closing escape, which stays unbooked.
                if (n + 5 > limit) {
                    cut();
                    continue;
                }
                n += 2;
            }
            at += 2;
        } else {
            if (inRun) {
                // The closing escape falls due here: 3 bytes, plus 1 for the character.
                if (n + 4 > limit) {
                    cut();
                    continue;
                }
                n += 4;
                inRun = false;
            } else {
                if (n + 1 > limit) {
                    cut();
                    continue;
                }
                n += 1;
            }
            at += 1;
        }
    }
    if (at > start)
        pieces.Add(CString(widened.data() + start, int(at - start)));
}

CString ToIso2022Jp(const CString& text)
{
    CShiftJIStoNewJIS filter;
    BYTE* out = nullptr;
    int outLength = 0;
    // The terminating zero goes through too, so that the filter closes an open kanji run.
    filter.Convert(&out, &outLength, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)),
                   text.GetLength() + 1);
    // The zero that was sent through is not part of the text.
    if (outLength > 0 && out[outLength - 1] == 0)
        --outLength;
    return CString(reinterpret_cast<const char*>(out), outLength);
}

CString Base64Encode(const BYTE* data, int length)
{
    if (length <= 0)
        return CString();
    // Four characters for each group of three bytes or part of one, filled with "=" in advance: 4
    // bytes give 8 characters, of which the last two stay "=".
    std::string out(size_t((length + 2) / 3) * 4, kBase64Pad);
    char* o = out.data();
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        const DWORD v = DWORD(data[i]) << 16 | DWORD(data[i + 1]) << 8 | data[i + 2];
        *o++ = kBase64Alphabet[v >> 18 & 63];
        *o++ = kBase64Alphabet[v >> 12 & 63];
        *o++ = kBase64Alphabet[v >> 6 & 63];
        *o++ = kBase64Alphabet[v & 63];
    }
    if (i < length) {
        // The last group of one or two bytes; the "=" already stand in the rest.
        const DWORD v = DWORD(data[i]) << 16 | (i + 1 < length ? DWORD(data[i + 1]) << 8 : 0);
        *o++ = kBase64Alphabet[v >> 18 & 63];
        *o++ = kBase64Alphabet[v >> 12 & 63];
        if (i + 1 < length)
            *o++ = kBase64Alphabet[v >> 6 & 63];
    }
    return CString(std::move(out));
}

// One byte from 0x80 up makes every piece an encoded word. localForm returns the widened text in
// one line, without folds or encoding.
CString EncodeHeaderText(const CString& text, BOOL localForm, BOOL escapeQuotes, int limit)
{
    bool eightBit = false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (BYTE(text[i]) >= 0x80)
            eightBit = true;

    CString source = text;
    // Escaping comes before folding so that the added backslashes count towards the limit. Text
    // with eight-bit characters keeps its quotes as they are.
    if (!eightBit && escapeQuotes) {
        source.Empty();
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] == '"')
                source += '\\';
            source += text[i];
        }
    }

    CStringArray pieces;
    BOOL doubleByte = FALSE;
    FoldForJis(source, limit, pieces, doubleByte);

    CString result;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        if (localForm) {
            result += pieces[i];
            continue;
        }
        if (i > 0)
            result += "\r\n ";
        if (!eightBit) {
            result += pieces[i];
        } else {
            // Each piece opens and closes its own escapes, so each encoded word can be decoded
            // alone. The limit applies before base64: a piece of 30 bytes becomes 40 characters,
            // and 58 with the 18 around them.
            const CString jis = ToIso2022Jp(pieces[i]);
            result += "=?ISO-2022-JP?B?";
            result += Base64Encode(reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(jis)), jis.GetLength());
            result += "?=";
        }
    }
    return result;
}
