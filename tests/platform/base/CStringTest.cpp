// CString over CP932: whole-character walking where trail bytes look like ASCII, and the
// Win32 widths of the printf engine.
#include "platform/base/CString.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// "表" is 95 5C, "ソ" is 83 5C, "ポ" is 83 7C, "ア" is 83 41: trail bytes that equal "\", "|" and "A".
const char kHyou[] = "表";
static_assert(sizeof(kHyou) == 3);

TEST(CStringTest, FindSkipsTrailBytes)
{
    CString s("表ソポア\\|A");
    struct Case {
        char ch;
        int expected;
    } cases[] = {{'\\', 8}, {'|', 9}, {'A', 10}, {'\x83', -1}, {'\x95', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(s.Find(c.ch), c.expected) << int(BYTE(c.ch));
    EXPECT_EQ(s.ReverseFind('\\'), 8);
    EXPECT_EQ(s.Find("\\|"), 8);
    EXPECT_EQ(s.Find("ソ"), 2);
    EXPECT_EQ(s.Find("\x5C\x83"), -1); // those bytes exist only across two characters
    EXPECT_EQ(s.FindOneOf("|\\"), 8);
    EXPECT_EQ(s.FindMbcsChar(0x837C), 4);
}

TEST(CStringTest, LongDoubleByteRunsNeverMatchOnATrailByte)
{
    // Thousands of candidates on trail bytes before the one real match, far from any ASCII byte.
    CString s;
    for (int i = 0; i < 3000; ++i)
        s += "ソ表";
    s += "\\|";
    EXPECT_EQ(s.Find('\\'), 12000);
    EXPECT_EQ(s.Find("\\|"), 12000);
    EXPECT_EQ(s.Find('\\', 12001), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 12000);
    EXPECT_EQ(s.FindMbcsChar(0x955C, 1), 2); // a search from a trail byte resynchronises
    EXPECT_EQ(s.Find("\x5C\x83"), -1);
}

TEST(CStringTest, ReplaceRemoveAndSpanWalkWholeCharacters)
{
    CString s("ソ\\ソ");
    EXPECT_EQ(s.Replace('\\', '/'), 1);
    EXPECT_STREQ(s, "ソ/ソ");
    CString t("表A表A");
    EXPECT_EQ(t.Remove('\\'), 0);
    EXPECT_EQ(t.Remove('A'), 2);
    EXPECT_STREQ(t, "表表");
    CString u("ポ|x");
    EXPECT_EQ(u.SpanExcluding("|"), CString("ポ"));
    EXPECT_EQ(u.Replace("|", "||"), 1);
    EXPECT_STREQ(u, "ポ||x");
}

TEST(CStringTest, CaseMappingLeavesDoubleByteCharactersAlone)
{
    CString s("aア表ｚz"); // "ア" is 83 41: its trail byte is an upper-case A
    s.MakeLower();
    EXPECT_STREQ(s, "aア表ｚz");
    s.MakeUpper();
    EXPECT_STREQ(s, "Aア表ｚZ");
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
    EXPECT_NE(CString("ア").CompareNoCase("\x83\x61"), 0); // trail bytes are never folded
    EXPECT_LT(CString("a").Compare("\x81\x40"), 0);        // bytes compare unsigned
}

TEST(CStringTest, TrimmingKeepsATrailByteThatLooksLikeASpace)
{
    CString s("  x\x81\x20 \t");
    s.TrimRight();
    EXPECT_EQ(s.GetLength(), 5);
    s.TrimLeft();
    EXPECT_STREQ(s, "x\x81\x20");
    CString t("表\\\\");
    t.TrimRight('\\');
    EXPECT_STREQ(t, "表");
    CString u("ソ");
    u.TrimRight('\\');
    EXPECT_STREQ(u, "ソ");
}

TEST(CStringTest, MidLeftRightCountBytesAndClamp)
{
    CString s("abcdef");
    EXPECT_EQ(s.Mid(2, 2), CString("cd"));
    EXPECT_EQ(s.Mid(4), CString("ef"));
    EXPECT_EQ(s.Mid(10), CString(""));
    EXPECT_EQ(s.Mid(-1, 2), CString("ab"));
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(2), CString("ef"));
    EXPECT_EQ(s.Right(-1), CString(""));
    CString r("ab表");
    r.MakeReverse();
    EXPECT_STREQ(r, "表ba");
}

TEST(CStringTest, FormatReadsTheLengthModifierLAs32Bits)
{
    struct Case {
        CString result;
        const char* expected;
    } cases[] = {
        {FormatToStdString("%ld", LONG(INT_MIN)).c_str(), "-2147483648"},
        {FormatToStdString("%ld", std::int64_t(0x1FFFFFFFFLL)).c_str(), "-1"},
        {FormatToStdString("%lu", DWORD(UINT_MAX)).c_str(), "4294967295"},
        {FormatToStdString("%lu", -1).c_str(), "4294967295"},
        {FormatToStdString("%d", INT_MIN).c_str(), "-2147483648"},
        {FormatToStdString("%d", UINT_MAX).c_str(), "-1"},
        {FormatToStdString("%u", -1).c_str(), "4294967295"},
        {FormatToStdString("%03ld", 7L).c_str(), "007"},
        {FormatToStdString("%02d:%02d", 9, 5).c_str(), "09:05"},
        {FormatToStdString("%-4d|%4s|", 12, "ab").c_str(), "12  |  ab|"},
        {FormatToStdString("%x %X %08lx", 255, 255u, 0xABCDu).c_str(), "ff FF 0000abcd"},
        {FormatToStdString("%f", 10.0).c_str(), "10.000000"},
        {FormatToStdString("%.2f %f", 2.345, -0.5).c_str(), "2.35 -0.500000"},
        {FormatToStdString("%c%c", 'a', 0x162).c_str(), "ab"},
        {FormatToStdString("%s=%s", CString("キー"), "値").c_str(), "キー=値"},
        {FormatToStdString("%.3s", "abcdef").c_str(), "abc"},
        {FormatToStdString("100%%").c_str(), "100%"},
        {FormatToStdString("%I64d", std::int64_t(-5000000000LL)).c_str(), "-5000000000"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result, c.expected);
}

TEST(CStringTest, FormatIgnoresTheCLocale)
{
    // The program never depends on LC_NUMERIC; a decimal comma locale must not leak into "%f".
    const char* saved = setlocale(LC_NUMERIC, nullptr);
    std::string keep = saved ? saved : "C";
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        setlocale(LC_NUMERIC, "C");
    CString s;
    s.Format("%f", 5.25);
    setlocale(LC_NUMERIC, keep.c_str());
    EXPECT_STREQ(s, "5.250000");
}

TEST(CStringTest, BuffersAndEditing)
{
    CString s;
    char* p = s.GetBuffer(10);
    std::strcpy(p, "abc");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    s.Insert(1, "XY");
    EXPECT_STREQ(s, "aXYbc");
    s.Delete(0, 2);
    EXPECT_STREQ(s, "Ybc");
    s.Delete(2, 10);
    EXPECT_STREQ(s, "Yb");
    EXPECT_STREQ(CString('-', 3), "---");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("x") == "x");
}

} // namespace
