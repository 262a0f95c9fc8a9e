// The kanji filters against nkf and glibc iconv where those two agree, byte fixtures for what is
// ours alone (8-bit katakana in JIS, the geta mark, '?' for dangling bytes, escapes passed
// through), and streams cut at every place.
#include "comm/kanji/EUCtoShiftJIS.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "comm/kanji/ShiftJIStoEUC.h"
#include "comm/kanji/ShiftJIStoJIS.h"
#include "comm/kanji/ThroughFilter.h"
#include "tests/support/ReferenceTool.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Code { Through, OldJisOut, NewJisOut, JisIn, EucOut, EucIn };

std::unique_ptr<CKanjiConversionFilter> MakeFilter(Code code)
{
    switch (code) {
    case Code::OldJisOut:
        return std::make_unique<CShiftJIStoOldJIS>();
    case Code::NewJisOut:
        return std::make_unique<CShiftJIStoNewJIS>();
    case Code::JisIn:
        return std::make_unique<CJIStoShiftJIS>();
    case Code::EucOut:
        return std::make_unique<CShiftJIStoEUC>();
    case Code::EucIn:
        return std::make_unique<CEUCtoShiftJIS>();
    case Code::Through:
        break;
    }
    return std::make_unique<CThroughFilter>();
}

std::string Convert(CKanjiConversionFilter& filter, const std::string& in)
{
    BYTE* out = nullptr;
    int n = -1;
    filter.Convert(&out, &n, reinterpret_cast<const BYTE*>(in.data()), int(in.size()));
    EXPECT_GE(n, 0);
    return n > 0 ? std::string(reinterpret_cast<const char*>(out), size_t(n)) : std::string();
}

// The stream cut before each position in cuts (ascending), each piece a call of its own.
std::string ConvertInPieces(CKanjiConversionFilter& filter, const std::string& in,
                            const std::vector<size_t>& cuts)
{
    std::string out;
    size_t from = 0;
    for (size_t cut : cuts) {
        out += Convert(filter, in.substr(from, cut - from));
        from = cut;
    }
    return out + Convert(filter, in.substr(from));
}

std::string ConvertFresh(Code code, const std::string& in)
{
    return Convert(*MakeFilter(code), in);
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        text += buf;
    }
    return text;
}

// ---- Fixtures of our own ----------------------------------------------------------------------

struct Case {
    const char* name;
    Code code;
    std::string in;
    std::string out;
};

// "漢" is JIS 34 41 and EUC B4 C1, "字" JIS 3B 7A and EUC BB FA; literals here are Shift-JIS.
const Case kCases[] = {
    // Shift-JIS to old and new JIS.
    {"kanji then ASCII", Code::OldJisOut, "漢a", "\x1B$@4A\x1B(Ha"},
    {"kanji at the end stays in kanji", Code::OldJisOut, "漢", "\x1B$@4A"},
    {"new-JIS escapes", Code::NewJisOut, "漢a", "\x1B$B4A\x1B(Ja"},
    {"a line end brings kanji out", Code::OldJisOut, "漢字\r\n", "\x1B$@4A;z\x1B(H\r\n"},
    {"half-width katakana go 8-bit", Code::OldJisOut, "ｱ漢ｲ", "\xB1\x1B$@4A\x1B(H\xB2"},
    {"user-defined area is the geta mark", Code::OldJisOut, "\xF0\x40\xFC\xFCz",
     "\x1B$@\x22\x2E\x22\x2E\x1B(Hz"},
    {"dangling lead byte", Code::OldJisOut, "\x81\r", "?\r"},
    {"dangling lead byte in kanji", Code::OldJisOut, "漢\x81 a", "\x1B$@4A\x1B(H? a"},
    {"dangling lead byte before DEL", Code::NewJisOut, "\x81\x7F", "?\x7F"},
    // JIS to Shift-JIS.
    {"kanji in and out", Code::JisIn, "\x1B$B4A;z\x1B(Bok", "漢字ok"},
    {"old escapes", Code::JisIn, "\x1B$@4A\x1B(J\r\n\x1B$@;z\x1B(H.", "漢\r\n字."},
    {"katakana", Code::JisIn, "\x1B(I1", "\xB1"},
    {"katakana mode keeps controls and letters", Code::JisIn, "\x1B(I12\r\nz", "\xB1\xB2\r\nz"},
    {"dangling first byte at ESC ( B", Code::JisIn, "\x1B$B4\x1B(B", "?"},
    {"dangling first byte at ESC $ B", Code::JisIn, "\x1B$B4\x1B$B4A", "?漢"},
    {"dangling first byte at ESC ( I", Code::JisIn, "\x1B$B4\x1B(I1", "?\xB1"},
    {"line end inside kanji mode", Code::JisIn, "\x1B$B4A\r\n;z", "漢\r\n字"},
    {"dangling first byte before a line end", Code::JisIn, "\x1B$B4\r\n", "?\r\n"},
    {"unknown escape", Code::JisIn, "\x1Bx", "\x1Bx"},
    {"unknown ESC $ escape", Code::JisIn, "\x1B$(D", "\x1B$(D"},
    {"unknown ESC ( escape", Code::JisIn, "\x1B(X", "\x1B(X"},
    {"ESC ESC", Code::JisIn, "\x1B\x1B$B4A", "\x1B漢"},
    {"ESC $ ESC", Code::JisIn, "\x1B$\x1B(Ba", "\x1B$a"},
    {"ESC ( ESC", Code::JisIn, "\x1B(\x1B$B4A", "\x1B(漢"},
    {"SO and SI are plain bytes", Code::JisIn, "\016z\017", "\016z\017"},
    {"8-bit bytes in ASCII mode pass", Code::JisIn, "漢ｱ", "漢ｱ"},
    // Shift-JIS to EUC.
    {"EUC kanji", Code::EucOut, "漢字z", "\xB4\xC1\xBB\xFAz"},
    {"EUC half-width katakana", Code::EucOut, "ｱ", "\x8E\xB1"},
    {"EUC user-defined area is the geta mark", Code::EucOut, "\xF0\x40", "\xA2\xAE"},
    {"EUC dangling lead byte", Code::EucOut, "\x81\r\n", "?\r\n"},
    // EUC to Shift-JIS.
    {"EUC in kanji", Code::EucIn, "\xB4\xC1\xBB\xFAz", "漢字z"},
    {"EUC in JIS X 0212 is the geta mark", Code::EucIn, "\x8F\xB0\xA1", "\x81\xAC"},
    {"EUC in katakana", Code::EucIn, "\x8E\xB1", "\xB1"},
    {"EUC dangling first byte", Code::EucIn, "\xB4\r\n", "?\r\n"},
    {"EUC dangling SS2", Code::EucIn, "\x8EZ", "?Z"},
    {"EUC SS2 before a kanji", Code::EucIn, "\x8E\xE8\xA1", "?\xE4\x9F"},
    {"EUC dangling SS3", Code::EucIn, "\x8FZ", "?Z"},
    {"EUC SS3 with one byte", Code::EucIn, "\x8F\xB0Z", "?Z"},
    {"EUC byte that begins nothing", Code::EucIn, "\x90\xB4\xC1\xFFz", "?漢?z"},
};

TEST(CKanjiConversionFilter, FixturesOfOurOwn)
{
    for (const Case& c : kCases) {
        const std::string out = ConvertFresh(c.code, c.in);
        EXPECT_EQ(out, c.out) << c.name << ": got " << Hex(out) << "wanted " << Hex(c.out);
    }
}

TEST(CKanjiConversionFilter, ThroughFilterHandsBackItsInput)
{
    CThroughFilter filter;
    const BYTE in[] = {0x8A, 0xBF, 0x1B, 'x'};
    BYTE* out = nullptr;
    int n = 0;
    filter.Convert(&out, &n, in, 4);
    EXPECT_EQ(out, in);
    EXPECT_EQ(n, 4);
}

// The terminal feeds one byte a call: "漢" split after its lead byte comes out whole in the
// second call, escape included.
TEST(CKanjiConversionFilter, LeadByteWaitsForItsTrail)
{
    CShiftJIStoOldJIS filter;
    EXPECT_EQ(Convert(filter, "\x8A"), "");
    EXPECT_EQ(Convert(filter, "\xBF"), "\x1B$@4A");
    EXPECT_EQ(Convert(filter, "\r"), "\x1B(H\r");
}

// Every cut of a short sample, in two and in three pieces, gives the bytes of the whole; so
// does feeding it a byte at a time.
TEST(CKanjiConversionFilter, StreamsCutAnywhere)
{
    const struct Sample {
        Code code;
        std::string text;
    } samples[] = {
        {Code::OldJisOut, "ab漢字ｶﾅ\r\n全角\xF0\x40x\x81\r漢"},
        {Code::NewJisOut, "ab漢字ｶﾅ\r\n全角\xF0\x40x\x81\r漢"},
        {Code::EucOut, "ab漢字ｶﾅ\r\n全角\xF0\x40x\x81\r漢"},
        {Code::JisIn, "a\x1B$B4A;z\x1B(Bb\x1B(I12\x1B(J\r\n\x1B$@$+\x1B(H\x1Bx\x1B\x1B$B4\r\x1B$(D"},
        {Code::EucIn, "a\xB4\xC1\xBB\xFA\x8E\xB1\x8F\xB0\xA1\r\n\xB4\r\x8EZ\x8F\xB0\xB1\xB4"},
        {Code::Through, "ab漢字"},
    };
    for (const Sample& sample : samples) {
        const std::string& text = sample.text;
        const std::string whole = ConvertFresh(sample.code, text);
        for (size_t i = 0; i <= text.size(); ++i)
            for (size_t j = i; j <= text.size(); ++j) {
                auto filter = MakeFilter(sample.code);
                ASSERT_EQ(ConvertInPieces(*filter, text, {i, j}), whole)
                    << Hex(text) << "cut at " << i << " and " << j;
            }
        std::vector<size_t> everyByte;
        for (size_t i = 1; i < text.size(); ++i)
            everyByte.push_back(i);
        auto filter = MakeFilter(sample.code);
        EXPECT_EQ(ConvertInPieces(*filter, text, everyByte), whole) << Hex(text) << "a byte at a time";
    }
}

TEST(CKanjiConversionFilter, ResetForgetsTheStream)
{
    const struct {
        Code code;
        std::string prefix;
    } cases[] = {
        {Code::OldJisOut, "漢\x81"},  {Code::NewJisOut, "漢"}, {Code::JisIn, "\x1B$B4"},
        {Code::JisIn, "\x1B(I\x1B$"}, {Code::EucOut, "\x81"},  {Code::EucIn, "\xB4"},
        {Code::EucIn, "\x8F\xB0"},    {Code::EucIn, "\x8E"},
    };
    const std::string sample[] = {"a漢ｱ\r\n", "a\x1B$B4A\x1B(B1\r\n", "a\xB4\xC1\x8E\xB1\r\n"};
    for (const auto& c : cases) {
        const std::string& text = c.code == Code::JisIn   ? sample[1]
                                  : c.code == Code::EucIn ? sample[2]
                                                          : sample[0];
        auto filter = MakeFilter(c.code);
        Convert(*filter, c.prefix);
        filter->Reset();
        EXPECT_EQ(Convert(*filter, text), ConvertFresh(c.code, text)) << Hex(c.prefix);
    }
}

// The escapes are the caller's choice; the output buffer must hold long ones too.
TEST(CKanjiConversionFilter, LongEscapesFitTheBuffer)
{
    CShiftJIStoJIS filter("<<kanji-in>>", "<<kanji-out>>");
    std::string in, expected;
    for (int i = 0; i < 1000; ++i) {
        in += "漢a";
        expected += "<<kanji-in>>4A<<kanji-out>>a";
    }
    EXPECT_EQ(Convert(filter, in), expected);
}

// ---- Against nkf and iconv --------------------------------------------------------------------

using Command = std::vector<std::string>;

// A tool's output for input on its standard input; a tool that fails fails the test.
std::string RunTool(const Command& command, const std::string& input)
{
    return RunReferenceTool(command, {.input = input}).value_or("");
}

// A command line's words, split at its spaces (no shell: the tables need no quoting).
Command Words(const std::string& line)
{
    Command words;
    for (size_t from = 0, at; from < line.size(); from = at + 1) {
        at = std::min(line.find(' ', from), line.size());
        if (at > from)
            words.push_back(line.substr(from, at - from));
    }
    return words;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

// The tools write ESC $ B and ESC ( B where our escapes are the older ones; the bytes between
// are the same characters.
std::string NormaliseEscapes(std::string text)
{
    const char* const older[] = {"\x1B$@", "\x1B(H", "\x1B(J"};
    const char* const newer[] = {"\x1B$B", "\x1B(B", "\x1B(B"};
    for (int k = 0; k < 3; ++k)
        for (size_t at; (at = text.find(older[k])) != std::string::npos;)
            text.replace(at, 3, newer[k]);
    return text;
}

// The filter over input in pieces of growing size, so the stream is cut everywhere and the
// buffer grows as it goes.
std::string ConvertGrowingPieces(Code code, const std::string& input)
{
    auto filter = MakeFilter(code);
    std::string out;
    for (size_t at = 0, size = 1; at < input.size(); at += size, ++size)
        out += Convert(*filter, input.substr(at, size));
    return out;
}

struct ToolResult {
    int lines = 0;
    int agreed = 0;
    std::vector<int> agreedLines;
};

// Line by line: where nkf and iconv give the same bytes, ours must give them too. A tool that is
// left out (empty command) counts as agreeing with the other.
ToolResult CompareWithTools(Code code, const std::string& input, const std::string& nkf,
                            const std::string& iconv)
{
    const std::vector<std::string> ours = SplitLines(ConvertGrowingPieces(code, input));
    const std::vector<std::string> byNkf = SplitLines(RunTool(Words(nkf), input));
    const std::vector<std::string> byIconv = iconv.empty() ? byNkf : SplitLines(RunTool(Words(iconv), input));
    ToolResult result;
    result.lines = int(SplitLines(input).size());
    EXPECT_EQ(int(ours.size()), result.lines);
    EXPECT_EQ(int(byNkf.size()), result.lines) << nkf;
    EXPECT_EQ(int(byIconv.size()), result.lines) << iconv;
    int mismatches = 0;
    for (size_t i = 0; i < ours.size() && i < byNkf.size() && i < byIconv.size(); ++i) {
        const std::string reference = NormaliseEscapes(byNkf[i]);
        if (reference != NormaliseEscapes(byIconv[i]))
            continue;
        ++result.agreed;
        result.agreedLines.push_back(int(i));
        if (NormaliseEscapes(ours[i]) != reference && ++mismatches <= 10)
            ADD_FAILURE() << "line " << i << " (" << nkf << "): ours " << Hex(ours[i]) << "tools "
                          << Hex(reference);
    }
    EXPECT_EQ(mismatches, 0);
    return result;
}

// JIS X 0208 rows 1-84 cell by cell, one character a line, after a line of printable ASCII. The
// Shift-JIS form walks the lead and trail bytes in order (rows 1-84 are the leads 0x81-0x9F and
// 0xE0-0xEA); the JIS form alternates the new and old escapes.
enum class Source { Sjis, Jis, Euc };

std::string AsciiLine()
{
    std::string line;
    for (int c = 0x20; c < 0x7F; ++c)
        line += char(c);
    return line + "\n";
}

std::string RowsInput(Source source, int firstRow, int lastRow)
{
    std::string text = AsciiLine();
    if (source == Source::Sjis) {
        for (int lead = 0x81; lead <= 0xEF; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const int row = (lead < 0xA0 ? lead - 0x81 : lead - 0xC1) * 2 + (trail >= 0x9F ? 2 : 1);
                if (row >= firstRow && row <= lastRow)
                    text += {char(lead), char(trail), '\n'};
            }
        }
        return text;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            if (source == Source::Euc) {
                text += {char(row + 0xA0), char(cell + 0xA0), '\n'};
            } else {
                const bool old = cell % 2 == 0;
                text += old ? "\x1B$@" : "\x1B$B";
                text += {char(row + 0x20), char(cell + 0x20)};
                text += old ? "\x1B(J\n" : "\x1B(B\n";
            }
        }
    return text;
}

class CKanjiConversionFilterAgainstTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HaveReferenceTool("nkf"));
        ASSERT_TRUE(HaveReferenceTool("iconv"));
    }
};

// A filter against nkf and iconv (command lines; an empty iconv: nkf alone), with the lines the
// three must agree on at the least.
struct ToolCase {
    const char* name;
    Code code;
    Source source;
    const char* nkf;
    const char* iconv;
    int minAgreed;
};

// JIS X 0208 holds 6879 characters in rows 1-84; the tools part on a handful of one-way
// characters (〜 ∥ － ￠ ￡ ￢ and the like), and the MS form of EUC adds NEC's row 13.
TEST_F(CKanjiConversionFilterAgainstTools, Rows1To84AgreeWithNkfAndIconv)
{
    const ToolCase cases[] = {
        {"old JIS out", Code::OldJisOut, Source::Sjis, "nkf -S -j", "iconv -c -f CP932 -t ISO-2022-JP", 6870},
        {"new JIS out", Code::NewJisOut, Source::Sjis, "nkf -S -j", "iconv -c -f CP932 -t ISO-2022-JP", 6870},
        {"JIS in", Code::JisIn, Source::Jis, "nkf -J -s", "iconv -c -f ISO-2022-JP -t CP932", 6870},
        {"EUC out", Code::EucOut, Source::Sjis, "nkf -S -e", "iconv -c -f CP932 -t EUC-JP-MS", 6940},
        {"EUC in", Code::EucIn, Source::Euc, "nkf -E -s", "iconv -c -f EUC-JP-MS -t CP932", 6940},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult result = CompareWithTools(c.code, RowsInput(c.source, 1, 84), c.nkf, c.iconv);
        EXPECT_EQ(result.lines, 1 + 84 * 94);
        EXPECT_GE(result.agreed, c.minAgreed);
        EXPECT_EQ(result.agreedLines.empty() ? -1 : result.agreedLines.front(), 0) << "the ASCII line";
    }
}

// NEC's row 13 (circled numbers, Roman numerals, units): nkf --cp932 carries it in JIS; the
// MS form of EUC agrees with nkf on all but the cells it maps elsewhere.
TEST_F(CKanjiConversionFilterAgainstTools, NecRow13AgreesWithNkfCp932)
{
    auto isNecCell = [](int cell) {
        return (cell >= 1 && cell <= 30) || (cell >= 32 && cell <= 54) || (cell >= 63 && cell <= 92);
    };
    auto necOnly = [&](Source source) {
        std::string necLines;
        const std::vector<std::string> lines = SplitLines(RowsInput(source, 13, 13));
        for (int cell = 1; cell <= 94; ++cell)
            if (isNecCell(cell))
                necLines += lines[size_t(cell)] + "\n";
        return necLines;
    };
    const ToolCase cases[] = {
        {"old JIS out", Code::OldJisOut, Source::Sjis, "nkf --cp932 -S -j", "", 83},
        {"JIS in", Code::JisIn, Source::Jis, "nkf --cp932 -J -s", "", 83},
        {"EUC out", Code::EucOut, Source::Sjis, "nkf --cp932 -S -e", "iconv -c -f CP932 -t EUC-JP-MS", 70},
        {"EUC in", Code::EucIn, Source::Euc, "nkf --cp932 -E -s", "iconv -c -f EUC-JP-MS -t CP932", 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult result = CompareWithTools(c.code, necOnly(c.source), c.nkf, c.iconv);
        EXPECT_EQ(result.lines, 83);
        EXPECT_GE(result.agreed, c.minAgreed);
    }
}

} // namespace
