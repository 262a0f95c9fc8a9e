// The string search's matcher: what a search string compiles to under each option, how texts
// match (widths, cases, blanks, double-byte characters), and how file ranges are read in chunks.
#include "core/SearchPattern.h"

#include "platform/base/CFile.h"
#include "platform/base/CMemFile.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The bytes of a code page 932 literal as a 16-bit value, first byte low.
WORD Value(const char* character)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(character);
    // The second byte goes high: "ガ" (83 4B) gives 0x4B83, "ｶﾞ" (B6 DE) gives 0xDEB6 and "A" gives
    // 0x0041. For an empty string p[1] is not read and the value is 0.
    return WORD(p[0] | (p[0] && p[1] ? p[1] << 8 : 0));
}

std::vector<WORD> Values(const CSearchPattern::Position& position)
{
    return std::vector<WORD>(position.value, position.value + 4);
}

// The two-character forms in rows 111 to 136 stand before the plain kana from row 137 on. A front
// to back lookup so meets "ｶﾞ" at row 111 before "ｶ" at row 142; in the other order it would take
// the "ｶ" alone and leave the sound mark over.
TEST(SearchPatternTest, TheWidthTableHasItsRowsInLookupOrder)
{
    struct Case {
        int row;
        const char* half;
        const char* full;
    } cases[] = {
        {0, " ", "　"},    {1, "!", "！"},    {2, "\"", "”"},    {7, "'", "’"},    {33, "A", "Ａ"},
        {60, "\\", "￥"},  {94, "~", "￣"},   {95, "｡", "。"},   {110, "ｰ", "ー"}, {111, "ｶﾞ", "ガ"},
        {126, "ﾊﾞ", "バ"}, {127, "ﾊﾟ", "パ"}, {136, "ｳﾞ", "ヴ"}, {137, "ｱ", "ア"}, {181, "ﾝ", "ン"},
        {182, "ﾞ", "゛"},  {183, "ﾟ", "゜"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(HalfFullWidthTable[c.row].half, c.half) << c.row;
        EXPECT_STREQ(HalfFullWidthTable[c.row].full, c.full) << c.row;
    }
    // These rows follow the character codes, so a row can be worked out from the byte: "A" is
    // 0x41, less 0x20 is row 33.
    for (int row = 1; row <= 94; ++row)
        EXPECT_EQ(BYTE(HalfFullWidthTable[row].half[0]), 0x20 + row) << row;
    // The plain kana run the same way from 0xB1: "ﾝ" is 0xDD, which is 44 further on and so row
    // 137 + 44 = 181.
    for (int row = 137; row <= 181; ++row)
        EXPECT_EQ(BYTE(HalfFullWidthTable[row].half[0]), 0xB1 + row - 137) << row;
    for (const HalfFullWidthPair& pair : HalfFullWidthTable)
        EXPECT_EQ(std::strlen(pair.full), 2u) << pair.half;
}

TEST(SearchPatternTest, CompileGivesEachCharacterItsAlternatives)
{
    // The order is that of the 16-bit values, low byte first, not of the code page. "ａ" (82 81) is
    // 0x8182 and "Ａ" (82 60) is 0x6082, both above "a" and "A". That is also why "ｶﾞ" (0xDEB6)
    // stands before "ガ" (0x4B83).
    struct Case {
        const char* text;
        BOOL caseSensitive, widthSensitive;
        std::vector<const char*> alternatives; // largest value first
    } cases[] = {
        {"A", FALSE, FALSE, {"ａ", "Ａ", "a", "A"}},
        {"Ａ", FALSE, FALSE, {"ａ", "Ａ", "a", "A"}},
        {"z", FALSE, FALSE, {"ｚ", "Ｚ", "z", "Z"}},
        {"A", FALSE, TRUE, {"a", "A"}},
        {"Ａ", FALSE, TRUE, {"ａ", "Ａ"}},
        {"A", TRUE, FALSE, {"Ａ", "A"}},
        {"ａ", TRUE, FALSE, {"ａ", "a"}},
        {"A", TRUE, TRUE, {"A"}},
        {"1", FALSE, FALSE, {"１", "1"}},
        {"\\", FALSE, FALSE, {"￥", "\\"}},
        {"ガ", FALSE, FALSE, {"ｶﾞ", "ガ"}},
        {"ガ", FALSE, TRUE, {"ガ"}},
        {"ｶﾞ", FALSE, FALSE, {"ｶﾞ", "ガ"}},
        {"ｶﾞ", FALSE, TRUE, {"ｶﾞ"}},
        {"ｶ", FALSE, FALSE, {"カ", "ｶ"}},
        {"ー", FALSE, FALSE, {"ー", "ｰ"}},
        {"漢", FALSE, FALSE, {"漢"}},
        {"ﾟ", FALSE, FALSE, {"゜", "ﾟ"}},
    };
    for (const Case& c : cases) {
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Compile(c.text, c.caseSensitive, c.widthSensitive, FALSE)) << c.text;
        ASSERT_EQ(pattern.GetPositionCount(), 1) << c.text;
        std::vector<WORD> expected;
        for (const char* alternative : c.alternatives)
            expected.push_back(Value(alternative));
        // Unused slots must be zero, so the comparison also catches an alternative too many.
        expected.resize(4, 0);
        const CSearchPattern::Position& position = pattern.GetPosition(0);
        EXPECT_EQ(Values(position), expected)
            << c.text << " case " << c.caseSensitive << " width " << c.widthSensitive;
        for (int k = 0; k < 4; ++k) {
            // The mask follows the width of the alternative: 0x00FF keeps just the first byte of a
            // 16-bit text value, 0xFFFF keeps both, and an empty slot has 0.
            const WORD mask = expected[k] == 0 ? 0 : expected[k] > 0xFF ? 0xFFFF : 0x00FF;
            EXPECT_EQ(position.mask[k], mask) << c.text << " slot " << k;
        }
    }
}

// The limit counts positions, not bytes: 79 letters and "ｶﾞ" are 81 bytes but 80 positions, and
// compile. Ignored blanks take no position, so 80 letters with blanks after them still fit, while
// a text of blanks alone leaves nothing to search for and fails. A failed compile reports 0
// positions.
TEST(SearchPatternTest, CompileCountsPositionsAndFailsPastEighty)
{
    const std::string a80(80, 'a');
    struct Case {
        std::string text;
        BOOL ignoreBlanks;
        BOOL compiles;
        int positions;
    } cases[] = {
        {"", FALSE, FALSE, 0},
        {"  \x81\x40 ", TRUE, FALSE, 0},
        {" ", FALSE, TRUE, 1},
        {"ab cd", TRUE, TRUE, 4},
        {"ab　cd", TRUE, TRUE, 4},
        {"ab cd", FALSE, TRUE, 5},
        {a80, FALSE, TRUE, 80},
        {a80 + "a", FALSE, FALSE, 0},
        {std::string(79, 'a') + "ガ", FALSE, TRUE, 80},
        {std::string(79, 'a') + "ｶﾞ", FALSE, TRUE, 80},
        {a80 + "ｶﾞ", FALSE, FALSE, 0},
        {a80 + "  　", TRUE, TRUE, 80},
        {"ｶﾞｷﾞｸ", FALSE, TRUE, 3},
    };
    for (const Case& c : cases) {
        CSearchPattern pattern;
        EXPECT_EQ(pattern.Compile(c.text.c_str(), FALSE, FALSE, c.ignoreBlanks), c.compiles) << c.text;
        EXPECT_EQ(pattern.GetPositionCount(), c.positions) << c.text;
    }
}

// A failed attempt goes back to just after its first character. "aab" in "aaab" matches two
// letters at offset 0, fails on the third and is found at offset 1; going on from the point of
// failure would miss it. Characters are paired from the start of the text: 83 83 83 40 is 8383 and
// 8340, so it holds no "@", while in 83 83 40 the 40 stands alone and is one.
TEST(SearchPatternTest, MatchFollowsTheOptions)
{
    struct Case {
        const char* pattern;
        BOOL caseSensitive, widthSensitive, ignoreBlanks;
        const char* text;
        BOOL found;
    } cases[] = {
        {"abc", FALSE, FALSE, FALSE, "xxＡＢＣyy", TRUE},
        {"abc", FALSE, FALSE, FALSE, "Abc", TRUE},
        {"abc", FALSE, FALSE, FALSE, "ａbＣ", TRUE},
        {"abc", FALSE, TRUE, FALSE, "ａbＣ", FALSE},
        {"abc", FALSE, TRUE, FALSE, "aBc", TRUE},
        {"abc", TRUE, FALSE, FALSE, "ａbｃ", TRUE},
        {"abc", TRUE, FALSE, FALSE, "Abc", FALSE},
        {"ＡＢＣ", FALSE, FALSE, FALSE, "abc", TRUE},
        {"ガギ", FALSE, FALSE, FALSE, "…ｶﾞｷﾞ…", TRUE},
        {"ｶﾞｷﾞ", FALSE, FALSE, FALSE, "ガギ", TRUE},
        {"ガ", FALSE, TRUE, FALSE, "ｶﾞ", FALSE},
        {"ｶﾞ", FALSE, TRUE, FALSE, "ガ", FALSE},
        {"ｶﾞ", FALSE, FALSE, FALSE, "ｶﾟ", FALSE},
        {"ab cd", FALSE, FALSE, TRUE, "xab\r\n　cdx", TRUE},
        {"ab cd", FALSE, FALSE, TRUE, "a\tb  c\nd", TRUE},
        {"ab cd", FALSE, FALSE, FALSE, "ab\r\ncd", FALSE},
        {"ab cd", FALSE, FALSE, FALSE, "ab cd", TRUE},
        // Blanks before the first character are passed over like any other text.
        {"ab", FALSE, FALSE, TRUE, "  \r\n　ab", TRUE},
        {"ab", FALSE, FALSE, TRUE, "a-b", FALSE},
        // The restart point is the character after the first matched one.
        {"aab", TRUE, TRUE, FALSE, "aaab", TRUE},
        {"aab", FALSE, FALSE, FALSE, "aａab", TRUE},
        {"abab", TRUE, TRUE, FALSE, "abaabab", TRUE},
        // Characters of one alternative are looked for first, as they stand; found, the text
        // is still matched whole, by characters and with blanks between when they are ignored.
        {"ﾏｰｶｰ語", FALSE, FALSE, FALSE, "…マーカー語", TRUE},
        {"ﾏｰｶｰ語", FALSE, FALSE, FALSE, "ﾏｰｶｰ誤 語", FALSE},
        {"語句", TRUE, TRUE, FALSE, "語 句", FALSE},
        {"語句", TRUE, TRUE, TRUE, "語　\r\n句", TRUE},
        {"ab", TRUE, TRUE, TRUE, "a \tb", TRUE},
        {"x語", TRUE, TRUE, FALSE, "x語", TRUE},
        {"ア", TRUE, TRUE, FALSE, "\x83\x83\x41", FALSE},
        {"ア", TRUE, TRUE, FALSE, "\x83\x83\x83\x41", TRUE},
        // Text is walked by characters: a trail byte is never taken for a character of its own.
        {"@", TRUE, TRUE, FALSE, "　", FALSE},
        {"\\", TRUE, TRUE, FALSE, "表ソ", FALSE},
        {"\\", TRUE, TRUE, FALSE, "表\\", TRUE},
        // The scan jumps to the bytes that can begin a match: lead bytes before them pair up.
        {"@", TRUE, TRUE, FALSE, "\x83\x83@", TRUE},
        {"@", TRUE, TRUE, FALSE, "\x83\x83\x83@", FALSE},
        {"@", TRUE, TRUE, FALSE, "a\x83@@", TRUE},
        {"ﾏ", FALSE, FALSE, FALSE, "\x83\x83\x7d", FALSE},
        {"ﾏ", FALSE, FALSE, FALSE, "\x83\x83\x83\x7d", TRUE},
        {"ﾏ", FALSE, FALSE, FALSE, "xｰﾏ", TRUE},
        {"a", FALSE, FALSE, FALSE, "", FALSE},
        {"x", FALSE, FALSE, FALSE, "abc", FALSE},
    };
    for (const Case& c : cases) {
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Compile(c.pattern, c.caseSensitive, c.widthSensitive, c.ignoreBlanks))
            << c.pattern;
        EXPECT_EQ(pattern.Match(c.text), c.found) << c.pattern << " in " << c.text;
    }
}

// The same object first holds a pattern that would match the text of a's. The failed compile must
// drop it, not leave it in use.
TEST(SearchPatternTest, AFailedCompileMatchesNothing)
{
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("a", FALSE, FALSE, FALSE));
    EXPECT_FALSE(pattern.Compile(std::string(81, 'a').c_str(), FALSE, FALSE, FALSE));
    EXPECT_FALSE(pattern.Match(std::string(100, 'a').c_str()));
}

// The cut bytes are ones a match could go on with: after the "b" of "ab\x82", 82 is the first byte
// of "ｘ" (82 98), and 81 is that of the full-width blank (81 40), which matters when blanks are
// ignored. Stepping two bytes over either would pass the terminator.
TEST(SearchPatternTest, ACutDoubleByteCharacterEndsTheScanAtTheTerminator)
{
    // Exactly sized heap buffers, so that a read past the terminator shows under the sanitizer.
    for (const char* text : {"ab\x82", "\x82", "ab\x81"}) {
        // The terminator is counted in, so the block ends right after it.
        const size_t length = std::strlen(text) + 1;
        std::unique_ptr<char[]> exact(new char[length]);
        std::memcpy(exact.get(), text, length);
        for (BOOL ignoreBlanks : {FALSE, TRUE}) {
            CSearchPattern pattern;
            ASSERT_TRUE(pattern.Compile("bx", FALSE, FALSE, ignoreBlanks));
            EXPECT_FALSE(pattern.Match(exact.get()));
        }
    }
    // A search string that ends in a cut character compiles that byte alone.
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("b\x82", TRUE, TRUE, FALSE));
    EXPECT_EQ(pattern.GetPositionCount(), 2);
}

// A memory file that records every read: where it began and how many bytes it asked for.
class CRecordingFile : public CMemFile {
public:
    explicit CRecordingFile(const std::string& bytes) : m_bytes(bytes.begin(), bytes.end())
    {
        // Writing leaves the file position at the end, so a search has to seek to its range before
        // it reads.
        Write(m_bytes.data(), UINT(m_bytes.size()));
    }
    UINT Read(void* buffer, UINT count) override
    {
        // Noted before the base call, which moves the position. The count is what was asked for,
        // which can be more than the file still holds.
        m_reads.emplace_back(GetPosition(), count);
        return CMemFile::Read(buffer, count);
    }
    std::vector<std::pair<DWORD, UINT>> m_reads;

private:
    std::vector<BYTE> m_bytes;
};

// Lines of 69 characters and a line feed.
std::string Lines(size_t length)
{
    std::string text;
    // Line feeds fall at offsets 69, 139 and so on, each one less than a multiple of 70. The chunk
    // tests work out their offsets from this.
    while (text.size() < length)
        text += text.size() % 70 == 69 ? '\n' : 'x';
    return text;
}

TEST(SearchPatternTest, FileRangesAreReadInChunksThatOverlapAtALineFeed)
{
    // The last line feed at or before 32768 - 1024 lies at 31709.
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("needle", FALSE, FALSE, FALSE));
    CRecordingFile file("HEAD" + Lines(40000) + "TAIL");
    EXPECT_FALSE(pattern.SearchFileRange(&file, 4, 40000));
    // 32768 - 1024 is 31744, and the last line feed up to there is at 453 * 70 - 1 = 31709. The
    // second read begins on that line feed and asks for the 8291 bytes left, so it stops before
    // TAIL. Offsets in the file are 4 higher because of HEAD.
    const std::vector<std::pair<DWORD, UINT>> expected{{4, 32768}, {4 + 31709, 40000 - 31709}};
    EXPECT_EQ(file.m_reads, expected);
}

TEST(SearchPatternTest, AMatchAcrossTheChunkEndIsFoundInTheNextChunk)
{
    std::string text = Lines(40000);
    // The word covers 32765 to 32770, so the first chunk of 32768 bytes holds only "nee". The
    // second starts at 31709 and holds it whole.
    text.replace(32765, 6, "needle");
    CRecordingFile file(text);
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("NEEDLE", FALSE, FALSE, FALSE));
    EXPECT_TRUE(pattern.SearchFileRange(&file, 0, 40000));
    EXPECT_EQ(file.m_reads.size(), 2u);
}

TEST(SearchPatternTest, AChunkWithoutALineFeedEndsTheSearchOfTheRange)
{
    std::string text(40000, 'x');
    // Going on from a line feed at offset 0 would read the same chunk again without end.
    text[0] = '\n'; // offset 0 is never taken
    text.replace(35000, 6, "needle");
    CRecordingFile file(text);
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("needle", FALSE, FALSE, FALSE));
    // The word lies inside the range but beyond the first chunk. With no line feed to go on from,
    // the result is FALSE after a single read.
    EXPECT_FALSE(pattern.SearchFileRange(&file, 0, 40000));
    EXPECT_EQ(file.m_reads.size(), 1u);
}

TEST(SearchPatternTest, OnlyTheGivenRangeIsSearched)
{
    // The second word starts at 6 + 6 + 100 = 112 and the file ends at 118. A range of 5 cuts the
    // last letter of the first word, and one from 1 to 101 lies between the two words.
    const std::string text = "needle......" + std::string(100, '.') + "needle";
    struct Case {
        DWORD start, length;
        BOOL found;
    } cases[] = {
        {0, 6, TRUE},
        {0, 5, FALSE},
        {1, 100, FALSE},
        {112, 6, TRUE},
        {113, 6, FALSE},
        {0, 0, FALSE},
        // Past the end of the file: nothing to read.
        {500, 10, FALSE},
    };
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("needle", TRUE, TRUE, FALSE));
    for (const Case& c : cases) {
        CRecordingFile file(text);
        EXPECT_EQ(pattern.SearchFileRange(&file, c.start, c.length), c.found) << c.start << " " << c.length;
    }
}

TEST(SearchPatternTest, ARangeBeyondTheEndOfTheFileEnds)
{
    CRecordingFile file(Lines(5000));
    CSearchPattern pattern;
    ASSERT_TRUE(pattern.Compile("needle", FALSE, FALSE, FALSE));
    EXPECT_FALSE(pattern.SearchFileRange(&file, 0, 100000));
    // The range claims 100000 bytes and the file has 5000, so the count left never reaches zero by
    // reading. The bound shows that the search stops; it leaves the exact number of reads open.
    EXPECT_LT(file.m_reads.size(), 10u);
}

TEST(SearchPatternTest, SearchesARealFile)
{
    // mkdtemp writes the real name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/qvx-search-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/ROOM01.TXT";
    {
        std::ofstream out(path, std::ios::binary);
        out << "第一の記事\r\nｶﾞｲﾄﾞ\r\n"
            << "第二の記事\r\nＱＵＩＬＶＥＸ\r\n";
    }
    // A byte offset, not a count of characters: 10 + 2 + 5 + 2 = 19, as the full-width characters
    // take two bytes and the half-width kana one.
    const DWORD second = DWORD(std::strlen("第一の記事\r\nｶﾞｲﾄﾞ\r\n"));
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
        CSearchPattern pattern;
        ASSERT_TRUE(pattern.Compile("ガイド", FALSE, FALSE, FALSE));
        EXPECT_TRUE(pattern.SearchFileRange(&file, 0, second));
        EXPECT_FALSE(
            pattern.SearchFileRange(&file, second, DWORD(std::filesystem::file_size(path)) - second));
        // Compiling again replaces the earlier pattern in the same object. Each word is written in
        // the other width from the file's, and each is looked for in both ranges but found only in
        // its own.
        ASSERT_TRUE(pattern.Compile("quilvex", FALSE, FALSE, FALSE));
        EXPECT_FALSE(pattern.SearchFileRange(&file, 0, second));
        EXPECT_TRUE(pattern.SearchFileRange(&file, second, DWORD(std::filesystem::file_size(path)) - second));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
