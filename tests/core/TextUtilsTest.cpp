// The code page 932 text operations: character walking where a second byte looks like "\", "|" or
// a letter, the host's line tests, fields, columns, folding and reply quoting.
#include "core/TextUtils.h"

#include "tests/support/TestDataServiceHost.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// "表" 95 5C and "ソ" 83 5C end in "\", "ポ" 83 7C in "|", "ア" 83 41 in "A"; "ゃ" 82 E1 ends in
// a byte that is itself a lead byte.
const char* const kHyou = "\x95\x5C";
const char* const kSo = "\x83\x5C";
const char* const kPo = "\x83\x7C";
const char* const kA = "\x83\x41";
const char* const kSmallYa = "\x82\xE1";

std::string S(const CString& s)
{
    return s.str();
}

// The other tests write Japanese text as plain literals, which holds only if the compiler turns
// them into code page 932. In UTF-8 "表" would have three bytes, and the byte counts further down
// would fail for no visible reason.
TEST(TextUtilsTest, LiteralsAreCodePage932)
{
    EXPECT_EQ(std::string("表ソポアゃ"), std::string(kHyou) + kSo + kPo + kA + kSmallYa);
    EXPECT_EQ(std::string("　．／ＥｅＸ"), "\x81\x40\x81\x44\x81\x5E\x82\x64\x82\x85\x82\x77");
}

// TRUE means that the first n bytes stop in the middle of a character. The last byte alone cannot
// tell: aYaYa is 61 82 E1 82 E1, and at n = 3 the E1 is a second byte, so FALSE; at n = 4 the byte
// 82 opens a character, so TRUE.
TEST(TextUtilsTest, EndsInLeadByteWalksFromTheStart)
{
    const std::string hyouSo = std::string(kHyou) + kSo;
    const std::string aYaYa = std::string("a") + kSmallYa + kSmallYa;
    const std::string poA = std::string(kPo) + "A" + kA;
    struct Case {
        std::string text;
        int n;
        BOOL expected;
    } cases[] = {
        {hyouSo, 1, TRUE}, {hyouSo, 2, FALSE}, {hyouSo, 3, TRUE}, {hyouSo, 4, FALSE}, {aYaYa, 1, FALSE},
        {aYaYa, 2, TRUE},  {aYaYa, 3, FALSE},  {aYaYa, 4, TRUE},  {aYaYa, 5, FALSE},  {poA, 2, FALSE},
        {poA, 3, FALSE},   {poA, 4, TRUE},     {poA, 5, FALSE},   {"abc", 3, FALSE},  {"", 1, FALSE},
        {"\x95", 1, TRUE}, {"\x95", 5, FALSE}, // shorter than n: the walk stops at the terminator
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsInLeadByte(c.text.c_str(), c.n), c.expected) << c.text << " n=" << c.n;
}

TEST(TextUtilsTest, CharacterTests)
{
    EXPECT_TRUE(HasNoDoubleByteChars("abc ｱｲｳ"));
    EXPECT_FALSE(HasNoDoubleByteChars("ab表"));

    // The full-width blank is 81 40, and both bytes count: 81 41 shares the lead byte but is no
    // blank, and neither is a lone 81.
    struct Case {
        const char* text;
        BOOL blank;
    } blanks[] = {
        {"", TRUE}, {" \t\r\n　", TRUE}, {" 　a", FALSE}, {"\x81\x41", FALSE}, {"表", FALSE}, {"\x81", FALSE},
    };
    for (const Case& c : blanks)
        EXPECT_EQ(IsBlankText(c.text), c.blank) << c.text;

    // Three half-width letters and five digits must lead the text; what follows them is ignored,
    // so "ABC12345XYZ" passes. NormalizeUserId takes full-width characters but no extra ones.
    struct IdCase {
        const char* text;
        BOOL valid;
    } ids[] = {
        {"ABC12345", TRUE},  {"abc12345", TRUE},  {"ABC12345XYZ", TRUE}, {"ABC1234", FALSE},
        {"AB012345", FALSE}, {"ABC1234X", FALSE}, {"ＡBC12345", FALSE},  {"", FALSE},
    };
    for (const IdCase& c : ids)
        EXPECT_EQ(IsValidUserId(c.text), c.valid) << c.text;
}

TEST(TextUtilsTest, HostEndOfTextLines)
{
    // Half-width and full-width forms may be mixed, in either case. Trailing CR and LF are
    // ignored, but a blank is not: "/POST " is FALSE. The rest must match as a whole, so "/EXX"
    // and "..." fail too.
    struct Case {
        const char* line;
        BOOL end;
    } cases[] = {
        {"..", TRUE},      {"．.", TRUE},        {"..\r\n", TRUE}, {"..\n", TRUE},
        {"/E", TRUE},      {"/e\r", TRUE},       {"/EX", TRUE},    {"/ex", TRUE},
        {"／ｅｘ", TRUE},  {"/Ｅx", TRUE},       {"//", TRUE},     {"／/", TRUE},
        {"/POST", TRUE},   {"／ＰＯＳＴ", TRUE}, {"/post", TRUE},  {"/ｐｏｓｔ\r\n", TRUE},
        {".", FALSE},      {"/", FALSE},         {"", FALSE},      {"/POSTS", FALSE},
        {"/POST ", FALSE}, {"...", FALSE},       {" ..", FALSE},   {"/X", FALSE},
        {"/E表", FALSE},   {"\x81", FALSE},      {"/EXX", FALSE},  {"/PO", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHostEndOfTextLine(c.line), c.end) << c.line;
}

TEST(TextUtilsTest, LogoffCommands)
{
    // Blanks around the word are ignored, full-width ones included, but the word must match as a
    // whole: "EXIT" begins with E and is still no command.
    struct Case {
        const char* line;
        BOOL logoff;
    } cases[] = {
        {" bye", TRUE}, {"BYE", TRUE}, {"\t　Bye \t", TRUE}, {"ＯＦＦ　", TRUE}, {"off", TRUE},
        {"E", TRUE},    {"ｅ", TRUE},  {"BYE!", FALSE},      {"BYEBYE", FALSE},  {"BYE BYE", FALSE},
        {"", FALSE},    {"OF", FALSE}, {"EXIT", FALSE},      {"B YE", FALSE},    {"表BYE", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLogoffCommand(c.line), c.logoff) << c.line;
}

// "?" takes exactly one byte, so "CCS()>" has too few and "CCS(12)>" too many. Pattern and text
// must end together, which the trailing blank breaks, and case counts.
TEST(TextUtilsTest, WildcardMatchesOneByteAndTheEnd)
{
    struct Case {
        const char* pattern;
        const char* text;
        BOOL match;
    } cases[] = {
        {"CCS(?)>", "CCS(3)>", TRUE},
        {"CCS(?)>", "CCS(12)>", FALSE},
        {"CCS(?)>", "CCS()>", FALSE},
        {"CCS(?)>", "CCS(3)> ", FALSE},
        {"CCS(?)>", "CCS(3)", FALSE},
        {"?", "", FALSE},
        {"", "", TRUE},
        {"ab", "aB", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

TEST(TextUtilsTest, CharacterTables)
{
    for (const char* invalid = "\t\n\r \"(*+,/:;<=>?[\\]|"; *invalid; ++invalid)
        EXPECT_FALSE(IsValidFileNameChar(BYTE(*invalid))) << int(*invalid);
    for (BYTE valid : {BYTE(')'), BYTE('A'), BYTE('.'), BYTE(0x80), BYTE(0xB1), BYTE(0xFF)})
        EXPECT_TRUE(IsValidFileNameChar(valid)) << int(valid);

    std::string tokenBytes;
    // An int, because a BYTE would wrap from 255 to 0 and the loop would never end.
    for (int c = 0; c < 256; ++c)
        if (GetCharClass(BYTE(c)))
            tokenBytes += char(c);
    EXPECT_EQ(tokenBytes, "!#$%&'*+-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{|}~");

    EXPECT_EQ(S(GetStateMarkText(0)), "　");
    EXPECT_EQ(S(GetStateMarkText(1)), "◇");
    EXPECT_EQ(S(GetStateMarkText(2)), "◆");
    EXPECT_EQ(S(GetStateMarkText(3)), "×");
    EXPECT_EQ(S(GetStateMarkText(4)), "？");
    EXPECT_EQ(S(GetStateMarkText(-1)), "？");
}

TEST(TextUtilsTest, TrimRightBlanksKeepsTheLastCharacterWhole)
{
    // CR and LF are not blanks here, though IsBlankText counts them as such. In the last row the
    // lone 81 also keeps the full-width blank before it.
    struct Case {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {std::string(kHyou) + " 　\t　 ", kHyou},
        {std::string("a") + kSo + "\t", std::string("a") + kSo},
        {"abc", "abc"},
        {" \t　", ""},
        {"a\r\n ", "a\r\n"},
        {"\x81\x40\x81", "\x81\x40\x81"}, // a lone lead byte at the end is not a blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(TrimRightBlanks(CString(c.text.c_str()))), c.trimmed) << c.text;
}

TEST(TextUtilsTest, StripLineEndsTakesEveryTrailingCrAndLf)
{
    EXPECT_EQ(S(StripLineEnds("a\r\n")), "a");
    EXPECT_EQ(S(StripLineEnds("a\n\r\n\r")), "a");
    EXPECT_EQ(S(StripLineEnds("a\rb \n")), "a\rb ");
    EXPECT_EQ(S(StripLineEnds("\r\n")), "");
    EXPECT_EQ(S(StripLineEnds("")), "");
}

TEST(TextUtilsTest, LeadingDecimalSkipsBlanksAndStopsAtIntMax)
{
    // A minus sign is not read, so " -3" gives 0, the same as text without a number.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"  42 groups", 42}, {"7", 7}, {"", 0}, {"x12", 0}, {" -3", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingDecimal(c.text), c.number) << c.text;
}

TEST(TextUtilsTest, CaseAndAmpersands)
{
    // Second bytes 0x61 and 0x26 stay as they are; only single-byte letters change.
    const std::string mixed = std::string("ab\x83\x61") + "c&" + kHyou + "&d";
    EXPECT_EQ(S(ToUpperDbcs(CString(mixed.c_str()))), std::string("AB\x83\x61") + "C&" + kHyou + "&D");
    EXPECT_EQ(S(EscapeAmpersands(CString(mixed.c_str()))), std::string("ab\x83\x61") + "c&&" + kHyou + "&&d");
    EXPECT_EQ(S(EscapeAmpersands("&&")), "&&&&");

    CString padded = "ab";
    // The width is a minimum: five bytes padded to 3 stay as they are.
    PadRightWithSpaces(padded, 5);
    EXPECT_EQ(S(padded), "ab   ");
    PadRightWithSpaces(padded, 3);
    EXPECT_EQ(S(padded), "ab   ");
}

TEST(TextUtilsTest, CompareNoCaseDbcs)
{
    const std::string ya = std::string("\x83\x61") + "a"; // second byte 0x61 is not a letter here
    const std::string aa = std::string(kA) + "b";         // second byte 0x41
    // Letters are compared as capitals first: "_" is 5F and sorts above "A" (41), though below
    // "a". Texts equal that way are decided by their bytes, so "abc" comes after "ABC". For ya
    // against aa the second bytes 61 and 41 give 1; folding them would make them equal and let "a"
    // against "b" give -1. B1 beats the lead byte 83, although 8341 is the larger number.
    struct Case {
        std::string a;
        std::string b;
        LONG expected;
    } cases[] = {
        {"abc", "abc", 0},  {"ABD", "abc", 1}, {"abc", "ABD", -1}, {"abc", "ABC", 1},
        {"ABC", "abc", -1}, {"ab", "abc", -1}, {"abc", "AB", 1},   {"_", "a", 1},
        {ya, aa, 1},        {aa, ya, -1},      {"", "", 0},        {"\xB1", kA, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareNoCaseDbcs(c.a.c_str(), c.b.c_str()), c.expected) << c.a << " / " << c.b;
}

TEST(TextUtilsTest, NormalizeUserId)
{
    // The text must be exactly eight characters once full-width ones are folded, so a ninth
    // character or a trailing blank fails.
    struct Case {
        const char* text;
        BOOL ok;
        const char* id;
    } cases[] = {
        {"ａｂｃ１２３４５", TRUE, "ABC12345"}, {"abc12345", TRUE, "ABC12345"},
        {"ＸyＺ0１2３4", TRUE, "XYZ01234"},     {"ａｂｃ１２３４", FALSE, nullptr},
        {"ａｂｃ１２３４５６", FALSE, nullptr}, {"abc12345 ", FALSE, nullptr},
        {"ab-12345", FALSE, nullptr},           {"ab表12345", FALSE, nullptr},
        {"12345abc", FALSE, nullptr},
    };
    for (const Case& c : cases) {
        // A failed call must leave the caller's string alone. The expected id is nullptr in those
        // rows and is not read.
        CString id = "unchanged";
        EXPECT_EQ(NormalizeUserId(c.text, id), c.ok) << c.text;
        EXPECT_EQ(S(id), c.ok ? c.id : "unchanged") << c.text;
    }
}

TEST(TextUtilsTest, MakeDosFileName)
{
    // The base has one to eight bytes, the extension one to three; an empty result means refused.
    // Reading ends at a character that cannot belong to the extension, as at the second dot of
    // "ABCDEFGH.TXT.BAK", but a fourth valid one as in "TXTX" refuses the name. Blanks are dropped
    // directly before the dot, not inside the base. The 5C in "表" is no backslash.
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"ABCDEFGH.TXT", "ABCDEFGH.TXT"},
        {"ABCDEFGH.TXT.BAK", "ABCDEFGH.TXT"},
        {"readme.txt rest", "readme.txt"},
        {"ABC .TXT", "ABC.TXT"},
        {"ABC　.TXT", "ABC.TXT"},
        {"表ソ.TXT", "表ソ.TXT"},
        {"A.B表", "A.B"},
        {"A).1", "A).1"},
        {"A\\B.TXT", ""}, // a subfolder's name
        {"AB.T\\X", "AB.T"},
        {"ABCDEFGH", ""},
        {" ABC.TXT", ""},
        {"ABCDEFGHI.TXT", ""},
        {"ABC.TXTX", ""},
        {"ABC.", ""},
        {".TXT", ""},
        {"AB C.TXT", ""},
        {"AB 表.TXT", ""},
        {"A*B.TXT", ""},
        {"A.+", ""},
        {"表表表表表.TXT", ""}, // ten bytes of base
        {"\x95", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(MakeDosFileName(c.text)), c.name) << c.text;
}

TEST(TextUtilsTest, GetNextTokenReadsBlankAndQuotedTokens)
{
    const std::string line = std::string(" prog\t\"a b") + kHyou + "\"  c  \"\" d";
    int position = 0;
    std::vector<std::string> tokens;
    // An empty token ends the walk, whether it comes from the end of the line or from "", so "d"
    // is not reached. The 5C in "表" does not escape the quote after it.
    for (CString token; !(token = GetNextToken(line.c_str(), position)).IsEmpty();)
        tokens.push_back(token.str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"prog", std::string("a b") + kHyou, "c"}));
    // The empty quoted token ends the walk; the position stands behind it.
    EXPECT_EQ(line.substr(size_t(position)), " d");

    int unclosed = 0;
    EXPECT_EQ(S(GetNextToken("\"open ended", unclosed)), "open ended");
    // An unclosed quote runs to the end of the text: one quote and ten characters put the position
    // at 11.
    EXPECT_EQ(unclosed, 11);
    EXPECT_EQ(S(GetNextToken("\"open ended", unclosed)), "");
}

TEST(TextUtilsTest, FixedWidthFields)
{
    char field[6];
    CopyFixedWidth(field, 4, "ab");
    EXPECT_EQ(std::string(field, 4), std::string("ab\0\0", 4));
    EXPECT_EQ(S(StringFromFixedWidth(field, 4)), "ab");

    field[4] = 'X';
    CopyFixedWidth(field, 4, "abcdef");
    EXPECT_EQ(std::string(field, 5), "abcdX"); // no terminator, nothing beyond the width
    EXPECT_EQ(S(StringFromFixedWidth(field, 4)), "abcd");

    CopyFixedWidth(field, 4, "abcd");
    EXPECT_EQ(S(StringFromFixedWidth(field, 4)), "abcd");
    // Zeros are dropped from the end of the field, not from the first zero on, so this one keeps
    // all four bytes.
    const char zeroInside[4] = {'a', '\0', 'b', 'c'};
    EXPECT_EQ(StringFromFixedWidth(zeroInside, 4).GetLength(), 4);
}

TEST(TextUtilsTest, MidFixedWidthDbcs)
{
    const std::string text = std::string("a") + kHyou + "bc" + kSo;
    // The text is 61 95 5C 62 63 83 5C, and the result has count bytes in each row, filled with
    // blanks past the end. Half a character becomes a blank: 0,2 takes "a" and the first half of
    // "表" and gives "a ".
    struct Case {
        int start;
        int count;
        std::string expected;
    } cases[] = {
        {0, 2, "a "},
        {0, 3, std::string("a") + kHyou},
        {1, 2, kHyou},
        {1, 1, " "},
        {3, 6, std::string("bc") + kSo + "  "},
        {7, 3, "   "},
        {20, 2, "  "},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        const CString mid = MidFixedWidthDbcs(CString(text.c_str()), c.start, c.count);
        EXPECT_EQ(S(mid), c.expected) << c.start << "," << c.count;
    }
    // A lead byte whose second byte is missing from the text shows as a blank.
    EXPECT_EQ(S(MidFixedWidthDbcs("a\x95", 0, 3)), "a  ");
}

TEST(TextUtilsTest, ColumnsAndTabExpansion)
{
    // start is the column where the text begins; length counts bytes, with -1 for all. From column
    // 3 "a" reaches 4, the tab fills up to 8 and "b" ends at 9, so the row expects 9 - 3 = 6
    // columns.
    struct Case {
        std::string text;
        int start;
        int length;
        int columns;
        std::string expanded;
    } cases[] = {
        {"a\tb", 0, -1, 9, "a       b"},
        {"a\tb", 3, -1, 6, "a    b"},
        {"12345678\t", 0, -1, 16, "12345678        "},
        {std::string(kHyou) + "\tx", 0, -1, 9, std::string(kHyou) + "      x"},
        {"ab\tc", 0, 2, 2, "ab"},
        {std::string(kSo) + "x", 0, 1, 1, "\x83"}, // the cut leaves a single byte
        {"\t", 7, -1, 1, " "},
        {"", 0, -1, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDisplayColumns(c.text.c_str(), c.start, c.length, 8), c.columns) << c.text;
        const CString expanded = ExpandTabs(c.text.c_str(), c.start, c.length, 8);
        EXPECT_EQ(S(expanded), c.expanded) << c.text;
        // A double-byte character is two bytes and two columns wide, so once tabs are blanks the
        // byte length must equal the column count.
        EXPECT_EQ(expanded.GetLength(), c.columns) << c.text;
    }
}

TEST(TextUtilsTest, FoldTextLines)
{
    // The break goes before the character that would pass the width: "abcd" fills 4 of 5 columns
    // and "表" needs 2, so it moves whole. A line end in the text restarts the count. In the first
    // tab row 8 columns are full, so the tab opens the next line, reaches column 8 itself and
    // pushes "x" on again.
    struct Case {
        std::string text;
        int width;
        std::string folded;
    } cases[] = {
        {"0123456789a", 10, "0123456789\r\na"},
        {"0123456789", 10, "0123456789"},
        {std::string("abcd") + kHyou, 5, std::string("abcd\r\n") + kHyou},
        {"abcde\nabcdef", 5, "abcde\nabcde\r\nf"},
        {"abcde\r\nab", 5, "abcde\r\nab"},
        {"abcdefgh\tx", 8, "abcdefgh\r\n\t\r\nx"},
        {"ab\tcd", 10, "ab\tcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(FoldTextLines(c.text.c_str(), c.width)), c.folded) << c.text;

    // The result stops once about 32000 bytes are written.
    const std::string longText(40000, 'a');
    const CString folded = FoldTextLines(longText.c_str(), 100);
    EXPECT_GE(folded.GetLength(), 32001);
    EXPECT_LE(folded.GetLength(), 32003);
}

// mesEditTab is the tab width in units of 4 columns; 0 leaves tabs in place. Columns include the
// prefix: after "> a" the column is 3, so a tab gives one blank with 1 (to 4) and five with 2 (to
// 8).
struct QuoteCase {
    std::string text;
    const char* prefix;
    int mesEditTab;
    BOOL wrap;
    std::string quoted;
};

TEST(TextUtilsTest, QuotingPrefixesEveryLine)
{
    // Wrapped characters may fill 79 columns: "> " and 77 letters fit exactly, so 100 letters
    // split into 77 and 23. The prefix and 38 times "表" reach 78, and one more double-byte
    // character would need 80.
    const std::string a77(77, 'a');
    const std::string a23(23, 'a');
    std::string hyou38;
    for (int i = 0; i < 38; ++i)
        hyou38 += kHyou;
    const QuoteCase cases[] = {
        {"a\tb", "> ", 2, FALSE, "> a     b\r\n"},
        {"a\tb", "> ", 0, FALSE, "> a\tb\r\n"},
        {"a\tb", "> ", 1, FALSE, "> a b\r\n"},
        {"x\r\ny\r\n", "> ", 0, FALSE, "> x\r\n> y\r\n"},
        {"x\n\ny", ">", 0, FALSE, ">x\n>\n>y\r\n"},
        {"", "> ", 0, FALSE, ""},
        {a77 + a23, "> ", 0, TRUE, "> " + a77 + "\r\n> " + a23 + "\r\n"},
        {a77 + a23, "> ", 0, FALSE, "> " + a77 + a23 + "\r\n"},
        {hyou38 + kSo, "> ", 0, TRUE, "> " + hyou38 + "\r\n> " + kSo + "\r\n"},
        // Prefix and 70 characters reach column 72; a tab stop of 80 still fits, 88 does not.
        {std::string(70, 'b') + "\tc", "> ", 2, TRUE, "> " + std::string(70, 'b') + "        \r\n> c\r\n"},
        // With tab width 12 the stop after column 73 is 84: the line ends first.
        {std::string(71, 'b') + "\tc", "> ", 3, TRUE,
         "> " + std::string(71, 'b') + "\r\n> " + std::string(10, ' ') + "c\r\n"},
        // Without a tab width a tab whose stop reaches 80 goes to the next line.
        {std::string(70, 'b') + "\tc", "> ", 0, TRUE, "> " + std::string(70, 'b') + "\r\n> \tc\r\n"},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(S(QuoteTextForPaste(c.text.c_str(), c.prefix, c.mesEditTab, c.wrap)), c.quoted) << c.text;

        HGLOBAL block = BuildQuotedTextBlock(c.text.c_str(), c.prefix, c.mesEditTab, c.wrap);
        ASSERT_NE(block, nullptr);
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        EXPECT_EQ(std::string(bytes), c.quoted);
        // GlobalSize may report more than was asked for, so this is a lower bound; the extra byte
        // is the terminator.
        EXPECT_GE(GlobalSize(block), c.quoted.size() + 1);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(TextUtilsTest, QuotingKeepsLinesWithinColumn80AndPasteStopsAt32000Bytes)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i % 3 == 0) ? "\t" : (i % 3 == 1 ? kHyou : "x");
    const std::string quoted = QuoteTextForPaste(text.c_str(), "> ", 2, TRUE).str();
    size_t start = 0;
    for (size_t end; (end = quoted.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 80u) << quoted.substr(start, end - start);
        EXPECT_EQ(quoted.compare(start, 2, "> "), 0);
    }
    // This holds only if the text ends in CR LF, so no unfinished last line escapes the checks in
    // the loop.
    EXPECT_EQ(start, quoted.size());

    // The quoted text is the characters and CR LF; 32000 bytes or more give nothing.
    EXPECT_EQ(QuoteTextForPaste(std::string(31997, 'a').c_str(), "", 0, FALSE).GetLength(), 31999);
    // 31998 letters and CR LF make exactly 32000 bytes, and the text is refused whole instead of
    // being cut.
    EXPECT_TRUE(QuoteTextForPaste(std::string(31998, 'a').c_str(), "", 0, FALSE).IsEmpty());
}

TEST(TextUtilsTest, QuotingReadsTheSettings)
{
    // The calls below name neither tab width nor wrapping and take both from this host, so it must
    // be alive while they run. The second half changes both settings to show that each has an
    // effect.
    CTestDataServiceHost app;
    app.m_nMesEditTab = 2;
    app.m_bWrapIncludeLines = FALSE;
    EXPECT_EQ(S(QuoteTextForPaste("a\tb", "> ")), "> a     b\r\n");

    app.m_nMesEditTab = 0;
    app.m_bWrapIncludeLines = TRUE;
    const std::string quoted = QuoteTextForPaste(std::string(100, 'a').c_str(), "> ").str();
    EXPECT_EQ(quoted, "> " + std::string(77, 'a') + "\r\n> " + std::string(23, 'a') + "\r\n");

    HGLOBAL block = BuildQuotedTextBlock("a", "> ");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block))), "> a\r\n");
    GlobalUnlock(block);
    GlobalFree(block);
}

} // namespace
