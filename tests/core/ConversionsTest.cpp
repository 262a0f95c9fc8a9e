// Text forms of times, dates, numbers, colours and lists, and the two-character codes.
#include "core/Conversions.h"

#include "tests/support/ScopedEnv.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Gives the raw characters as std::string, so that the checks compare content with plain literals
// and gtest can print both sides.
std::string S(const CString& s)
{
    return s.str();
}

// GetNext returns the item at pos and moves pos on. After the last item, and at once for an empty
// list, pos is null and the loop ends.
std::vector<std::string> Items(const CStringList& list)
{
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).str());
    return items;
}

// Empties the list first, so a test can refill one list without items of an earlier round staying
// in it.
void Fill(CStringList& list, const std::vector<std::string>& items)
{
    list.RemoveAll();
    for (const std::string& item : items)
        list.AddTail(item.c_str());
}

// The stamps are local time; the tests run in Tokyo time whatever the machine says.
class ConversionsTimeTest : public ::testing::Test {
private:
    // A member, not a local of the tests: gtest builds a fixture object for each test before its
    // body runs, so the zone is set when the first CTime is made.
    CScopedEnv m_zone{"TZ", "Asia/Tokyo"};
};

TEST_F(ConversionsTimeTest, TimeStampsReadBackAndBadOnesGiveTheFallback)
{
    const CTime time(1999, 12, 31, 23, 59, 58);
    // Tokyo is nine hours ahead of UTC. Midnight UTC of 2000-01-01 is 946684800; less nine hours
    // and two seconds (32402) this gives 946652398.
    EXPECT_EQ(time.GetTime(), 946652398); // 14:59:58 UTC
    EXPECT_EQ(S(FormatTimeStamp14(time)), "19991231235958");
    EXPECT_EQ(ParseTimeStamp14("19991231235958"), time);
    // Text after the fourteenth digit is ignored, while thirteen digits, in the list below, are
    // too few.
    EXPECT_EQ(ParseTimeStamp14("19991231235958 and more"), time);
    // 1980 and 2035 are the first and last years taken. The list below holds their neighbours 1979
    // and 2036, which give the fallback.
    EXPECT_EQ(ParseTimeStamp14("19800101000000"), CTime(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(ParseTimeStamp14("20351231235959"), CTime(2035, 12, 31, 23, 59, 59));

    // The fallback is itself a valid time, so a caller can't tell a bad stamp from a real
    // "19870101000000". The bad ones cover month 13 and 00, day 00, hour 24, minute 60, second 60,
    // and a blank or hyphen where a digit belongs.
    const CTime fallback(1987, 1, 1, 0, 0, 0);
    for (const char* bad : {"19991331235958", "19791231235958", "20361231235958", "1999123123595", "",
                            "19990031235958", "19991200235958", "19991231245958", "19991231236058",
                            "19991231235960", "1999 231235958", "1999-2-31235958"})
        EXPECT_EQ(ParseTimeStamp14(bad), fallback) << bad;
}

// The stamps of a run read as one by one, whatever stamps of the same or another day came before,
// across day changes and the days the clocks change, in zones of whole-hour and half-hour changes,
// and over more days than the run keeps.
TEST(ConversionsStampZoneTest, AStampRunReadsEveryStampAsTheSingleReadDoes)
{
    // Days around the 2021 clock changes: March 14 and November 7 for New York, March 28 and
    // October 31 for London, April 4 and October 3 for Lord Howe, where the clock moves by half an
    // hour. The rest are leap-year and month-end days, a return to March 14 after other days, a
    // stamp one digit short, month 13, the fallback's own stamp and one that starts with a letter.
    std::vector<std::string> stamps = {
        "20210313235959", "20210314000000", "20210314015959", "20210314023000", "20210314030000",
        "20210315000000", "20211106235959", "20211107003000", "20211107013000", "20211107020000",
        "20211107235959", "20211108000001", "20210328013000", "20210328023000", "20211031013000",
        "20211003020000", "20211003023000", "20210404013000", "20210404020000", "19991231235959",
        "20000101000000", "20000229120000", "20000231120000", "20210314120000", "20210314120001",
        "20210314013000", "2021031412000", "20211307120000", "19870101000000", "x0210314120000"};
    // With a fixed seed mt19937 gives the same numbers on each run, so a failing stamp can be
    // reproduced.
    std::mt19937 rng(3);
    // Treats a year as twelve months of 31 days, 372 in all, so dates that don't exist come up
    // too. Day 400 gives 2020-01-29; day 59 gives 2019-02-29, which 2019 lacks. 1500 days reach
    // into 2023.
    for (int day = 0; day < 1500; ++day) {
        char stamp[32];
        const int seconds = int(rng() % 86400);
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", 2019 + day / 372, 1 + day / 31 % 12,
                      1 + day % 31, seconds / 3600, seconds / 60 % 60, seconds % 60);
        stamps.push_back(stamp);
        stamps.push_back(stamps[rng() % stamps.size()]); // an earlier day again
    }
    for (const char* zone : {"America/New_York", "Europe/London", "Australia/Lord_Howe", "Asia/Tokyo"}) {
        // The zone is set before the run is made, and the next zone gets a new run: what a run
        // keeps of a day holds for one zone.
        CScopedEnv scoped("TZ", zone);
        CStampTimes run;
        for (const std::string& stamp : stamps) {
            // The single read is the reference here. This loop proves that both agree, also on bad
            // stamps; the fixed second counts further down check the values themselves.
            const CTime single = ParseTimeStamp14(stamp.c_str());
            EXPECT_EQ(run.Parse(stamp.c_str()).GetTime(), single.GetTime()) << zone << " " << stamp;
        }
    }
    CScopedEnv tokyo("TZ", "Asia/Tokyo");
    CStampTimes run;
    EXPECT_EQ(run.Parse("20210601120000").GetTime(), 1622516400); // 03:00 UTC
    // From noon to 23:59:59 is 11 hours and 3599 seconds, and the next midnight is 12 hours on.
    // The run must step to the new day there and not go on counting from the old one.
    EXPECT_EQ(run.Parse("20210601235959").GetTime(), 1622516400 + 11 * 3600 + 3599);
    EXPECT_EQ(run.Parse("20210602000000").GetTime(), 1622516400 + 12 * 3600);
    // In New York 2021-11-07 01:30 came twice and 2021-03-14 02:30 never: read as one by one.
    CScopedEnv newYork("TZ", "America/New_York");
    // A new run again, since the one above has kept days read in Tokyo time.
    CStampTimes american;
    EXPECT_EQ(american.Parse("20211107013000"), ParseTimeStamp14("20211107013000"));
    EXPECT_EQ(american.Parse("20210314023000"), ParseTimeStamp14("20210314023000"));
    // 03:30 comes after the jump from 02:00 to 03:00, when New York is four hours behind UTC.
    // Adding three and a half hours to that day's midnight (05:00 UTC) would give 08:30 UTC, an
    // hour late.
    EXPECT_EQ(american.Parse("20210314033000").GetTime(), 1615707000); // 07:30 UTC
}

TEST_F(ConversionsTimeTest, SixDigitDates)
{
    const CTime time(2005, 3, 7, 15, 4, 5);
    EXPECT_EQ(S(FormatDate6(time)), "050307");
    EXPECT_EQ(S(FormatDateSlashed(time)), "05/03/07");
    EXPECT_EQ(S(FormatDate6(CTime(1999, 11, 30, 0, 0, 0))), "991130");

    // The check takes six digits with a month of 1 to 12 and a day of 1 to 31. It doesn't look at
    // the length of the month, so "990231" passes.
    struct Case {
        const char* text;
        BOOL valid;
    } cases[] = {
        {"990231", TRUE},   {"000101", TRUE},  {"991231", TRUE},  {"991301", FALSE},
        {"990001", FALSE},  {"990100", FALSE}, {"990132", FALSE}, {"99010", FALSE},
        {"9901011", FALSE}, {"99a101", FALSE}, {" 90101", FALSE}, {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidDate6(c.text), c.valid) << c.text;

    // Two-digit years from 80 on belong to the 1900s and those up to 79 to the 2000s. "79" is
    // 2079, well past the 2035 at which the 14-digit stamps end.
    EXPECT_EQ(ParseDateYYMMDD("790102"), CTime(2079, 1, 2, 0, 0, 0));
    EXPECT_EQ(ParseDateYYMMDD("800102"), CTime(1980, 1, 2, 0, 0, 0));
    EXPECT_EQ(ParseDateYYMMDD("000229"), CTime(2000, 2, 29, 0, 0, 0));
}

TEST(ConversionsTest, Numbers)
{
    EXPECT_EQ(S(ULongToString(0)), "0");
    EXPECT_EQ(S(ULongToString(4294967295u)), "4294967295");

    // Leading blanks are skipped and reading stops at the first character that is no digit. One
    // past the UINT range stays at 4294967295 instead of wrapping to 0; "-1" gives that value too,
    // so the result doesn't tell the two apart.
    struct Case {
        const char* text;
        UINT value;
    } cases[] = {
        {"  123abc", 123},           {"abc", 0},          {"", 0},   {"4294967295", 4294967295u},
        {"4294967296", 4294967295u}, {"-1", 4294967295u}, {"+7", 7}, {"\t 0042", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << c.text;

    EXPECT_EQ(ParseNumberWithCommas("1,234"), 1234);
    EXPECT_EQ(ParseNumberWithCommas("12,345,678"), 12345678);
    EXPECT_EQ(ParseNumberWithCommas("-1,000"), -1000);
    EXPECT_EQ(ParseNumberWithCommas(""), 0);
}

TEST(ConversionsTest, NumberRanges)
{
    // The comma goes in front of a range when the list already holds something, and equal ends are
    // written as one number. 65535 is the largest WORD.
    CString list;
    AppendNumberRange(list, 3, 3);
    AppendNumberRange(list, 5, 7);
    AppendNumberRange(list, 65535, 65535);
    EXPECT_EQ(S(list), "3,5-7,65535");

    // On failure the output keeps the ranges read before the bad one: "2,70000" stores 2, then
    // 70000 exceeds a WORD, so the result is FALSE with "2". One comma at the end and a blank
    // after a comma are accepted; a blank before a comma, an empty item and the number 0 are not.
    struct Case {
        const char* text;
        BOOL ok;
        const char* normalized;
    } cases[] = {
        {"3,5-7,9", TRUE, "3,5-7,9"}, {"", TRUE, ""},          {"3,5-7,", TRUE, "3,5-7"},
        {"1, 2", TRUE, "1,2"},        {"03,5-5", TRUE, "3,5"}, {"3,0,5", FALSE, "3"},
        {"3,x,5", FALSE, "3"},        {"3-0", FALSE, ""},      {"7-", FALSE, ""},
        {"2,70000", FALSE, "2"},      {"3,,5", FALSE, "3"},    {"3 ,5", FALSE, "3"},
    };
    for (const Case& c : cases) {
        // The old text must go even when nothing can be read, as "3-0" and "7-" show with an empty
        // result.
        CString out = "stale";
        EXPECT_EQ(NormalizeNumberRanges(c.text, out), c.ok) << c.text;
        EXPECT_EQ(S(out), c.normalized) << c.text;
    }

    const char* ranges = "3,5-7,9";
    std::vector<std::pair<int, int>> read;
    // The position is an offset into the text that the call moves past the range it read. The
    // caller starts it at 0 and passes the same variable until FALSE; here it ends at 7, the
    // length of the text.
    int position = 0;
    WORD first = 0;
    WORD last = 0;
    while (GetNextNumberRange(ranges, position, first, last))
        read.emplace_back(first, last);
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{3, 3}, {5, 7}, {9, 9}}));
    EXPECT_EQ(position, 7);

    // Where no number stands the walk ends instead of standing still.
    int stuck = 2;
    EXPECT_FALSE(GetNextNumberRange("1,x,3", stuck, first, last));
    EXPECT_EQ(stuck, 2);
}

TEST(ConversionsTest, Colours)
{
    EXPECT_EQ(S(FormatRgb(RGB(255, 0, 128))), "255,0,128");
    // RGB(1, 2, 3) and RGB(200, 100, 50) have three different parts, so a swap of red and blue
    // would show, which black and white can't reveal.
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 2, 3), RGB(200, 100, 50)})
        EXPECT_EQ(ParseRgb(FormatRgb(color)), color);

    // Red and green count when a comma follows them. In "10,20" the 10 has its comma but the 20
    // has none, so green stays 0; in "255" even red is lost. The third number needs no comma, and
    // a fourth is ignored.
    struct Case {
        const char* text;
        COLORREF color;
    } cases[] = {
        {"255", RGB(0, 0, 0)},      {"", RGB(0, 0, 0)},        {"10,20", RGB(10, 0, 0)},
        {" 1, 2, 3", RGB(1, 2, 3)}, {"1,2,3,4", RGB(1, 2, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRgb(c.text), c.color) << c.text;

    COLORREF colors[4] = {};
    EXPECT_TRUE(ParseColorQuad("1,2,3;4,5,6;7,8,9;10,11,12", colors[0], colors[1], colors[2], colors[3]));
    EXPECT_EQ(colors[0], RGB(1, 2, 3));
    EXPECT_EQ(colors[1], RGB(4, 5, 6));
    EXPECT_EQ(colors[2], RGB(7, 8, 9));
    EXPECT_EQ(colors[3], RGB(10, 11, 12));

    // The 7s mark colours that were not written. The third group lacks its closing semicolon, so
    // it isn't stored, but the two before it are: a caller that gets FALSE finds its colours
    // partly changed.
    COLORREF partial[4] = {7, 7, 7, 7};
    EXPECT_FALSE(ParseColorQuad("1,2,3;4,5,6;7,8,9", partial[0], partial[1], partial[2], partial[3]));
    EXPECT_EQ(partial[0], RGB(1, 2, 3));
    EXPECT_EQ(partial[1], RGB(4, 5, 6));
    EXPECT_EQ(partial[2], 7u);
    EXPECT_EQ(partial[3], 7u);
}

TEST(ConversionsTest, CommaAndTabLists)
{
    using V = std::vector<std::string>;
    // The two splits differ on empty items. After a comma the next character belongs to the item
    // whatever it is, so "a,,b" gives "a" and ",b"; tabs keep the empty item between them. A
    // separator at the very end adds no further item in either form.
    struct Case {
        std::string text;
        V commaItems;
        V tabItems;
    } cases[] = {
        {"", {}, {""}},
        {"a,b,", {"a", "b"}, {"a,b,"}},
        {"a,,b", {"a", ",b"}, {"a,,b"}},
        {",a", {",a"}, {",a"}},
        {"表,ソ", {"表", "ソ"}, {"表,ソ"}},
        {"a\t", {"a\t"}, {"a"}},
        {"\ta", {"\ta"}, {"", "a"}},
        {"a\t\tb", {"a\t\tb"}, {"a", "", "b"}},
        {"\t", {"\t"}, {""}},
    };
    for (const Case& c : cases) {
        CStringList list;
        Fill(list, {"stale"});
        SplitCommaList(c.text.c_str(), list);
        EXPECT_EQ(Items(list), c.commaItems) << c.text;
        Fill(list, {"stale"});
        SplitTabList(c.text.c_str(), list);
        EXPECT_EQ(Items(list), c.tabItems) << c.text;
    }

    CStringList list;
    EXPECT_EQ(S(JoinWithCommas(list)), "");
    Fill(list, {"a", "", "b"});
    EXPECT_EQ(S(JoinWithCommas(list)), "a,,b");
    // The joined text is a complete temporary before the split clears the list, so source and
    // target may be the same list. The round trip loses the empty item: "a,,b" comes back as two
    // items.
    SplitCommaList(JoinWithCommas(list), list);
    EXPECT_EQ(Items(list), (V{"a", ",b"}));
}

TEST(ConversionsTest, InsertSortedUniqueIgnoresCase)
{
    // The spelling that came first stays: "a" is dropped because "A" is there, "B" because of "b",
    // and "c" because of "C".
    CStringList list;
    for (const char* text : {"b", "A", "a", "C", "B", "表", "0", "c"})
        InsertSortedUnique(list, text);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"0", "A", "b", "C", "表"}));
}

TEST(ConversionsTest, CsvFields)
{
    // Empty and blank fields are left out, not written as "", so the later ones move up: "C" goes
    // in third and is read back second.
    const CString line = FormatCsvFields5("A", "", "C", "   ", "x\"y");
    EXPECT_EQ(S(line), "\"A\",\"C\",\"x\"\"y\"");
    CString f[5] = {"1", "2", "3", "4", "5"};
    EXPECT_TRUE(ParseCsvFields5(line, f[0], f[1], f[2], f[3], f[4]));
    EXPECT_EQ(std::vector<std::string>({S(f[0]), S(f[1]), S(f[2]), S(f[3]), S(f[4])}),
              (std::vector<std::string>{"A", "C", "x\"y", "", ""}));
    EXPECT_EQ(S(FormatCsvFields5("", "", "", "", "")), "");
    EXPECT_EQ(S(FormatCsvFields5(" a", "表", "", "", "")), "\" a\",\"表\"");

    // A quoted empty field keeps its place. On FALSE the fields finished before the error stay set
    // and the rest are empty: "a" is stored before the stray x is met, whereas an unterminated
    // field is not stored at all.
    struct Case {
        const char* line;
        BOOL ok;
        std::vector<std::string> fields;
    } cases[] = {
        {" \"a\" , \"b\"", TRUE, {"a", "b", "", "", ""}},
        {"\"\",\"b\"", TRUE, {"", "b", "", "", ""}},
        {"\"表\"\"ソ\"", TRUE, {"表\"ソ", "", "", "", ""}},
        {"\"a\"\"b\"", TRUE, {"a\"b", "", "", "", ""}},
        {"", TRUE, {"", "", "", "", ""}},
        {"\"a\"x", FALSE, {"a", "", "", "", ""}},
        {"a", FALSE, {"", "", "", "", ""}},
        {"\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"", FALSE, {"1", "2", "3", "4", "5"}},
        {"\"1\",\"unterminated", FALSE, {"1", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        CString g[5] = {"x", "x", "x", "x", "x"};
        EXPECT_EQ(ParseCsvFields5(c.line, g[0], g[1], g[2], g[3], g[4]), c.ok) << c.line;
        EXPECT_EQ(std::vector<std::string>({S(g[0]), S(g[1]), S(g[2]), S(g[3]), S(g[4])}), c.fields)
            << c.line;
    }
}

TEST(ConversionsTest, AttachmentSpecs)
{
    CStringArray names;
    names.Add("/home/u/a b.txt");
    names.Add("表.doc");
    const CString spec = FormatAttachmentSpec("MIME", 64, names);
    EXPECT_EQ(S(spec), "MIME/64 \"/home/u/a b.txt\",\"表.doc\"");
    EXPECT_EQ(S(FormatAttachmentSpec("uuencode", 0, names)), "uuencode \"/home/u/a b.txt\",\"表.doc\"");

    // A line without a blank after the word gives nothing, not even the word. Empty names are
    // skipped, but anything else that isn't a quoted name after a comma ends the list, so "d"
    // behind junk is lost.
    struct Case {
        const char* line;
        const char* word;
        int number;
        std::vector<std::string> names;
    } cases[] = {
        {spec, "MIME", 64, {"/home/u/a b.txt", "表.doc"}},
        {"uuencode \"x\"", "uuencode", 0, {"x"}},
        {"MIME", "", 0, {}},
        {"", "", 0, {}},
        {"MIME/32 \"a\",\"\",\" c\",junk,\"d\"", "MIME", 32, {"a", " c"}},
        {"uuencode \"a\" \"b\"", "uuencode", 0, {"a"}},
        {"uuencode x", "uuencode", 0, {}},
        {"MIME \"a\",\"cut off", "MIME", 0, {"a"}},
    };
    for (const Case& c : cases) {
        CString word = "stale";
        // Starts at -1 so that 0, the result for a line without a number, is seen to be written by
        // the call.
        int number = -1;
        CStringArray read;
        read.Add("stale");
        ParseAttachmentSpec(c.line, word, number, read);
        EXPECT_EQ(S(word), c.word) << c.line;
        EXPECT_EQ(number, c.number) << c.line;
        std::vector<std::string> got;
        for (int i = 0; i < read.GetSize(); ++i)
            got.push_back(read[i].str());
        EXPECT_EQ(got, c.names) << c.line;
    }
}

TEST(ConversionsTest, TwoCharacterCodes)
{
    // 36 digits and letters plus 46 kana make 82 characters, and 82 * 82 = 6724. The codes run in
    // four blocks: two plain characters from 0, plain and kana from 1296 (36 * 36), kana and plain
    // from 2952, two kana from 4608. So "1ｱ" is 1296 + 46 = 1342.
    EXPECT_EQ(GetTwoCharCodeCount(), 6724);
    struct Case {
        int index;
        const char* code;
    } cases[] = {
        {0, "00"},    {35, "0Z"},   {36, "10"},   {1295, "ZZ"}, {1296, "0ｱ"}, {1341, "0ﾝ"}, {1342, "1ｱ"},
        {2951, "Zﾝ"}, {2952, "ｱ0"}, {2987, "ｱZ"}, {4607, "ﾝZ"}, {4608, "ｱｱ"}, {4652, "ｱｦ"}, {6723, "ﾝﾝ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(TwoCharCodeFromIndex(c.index)), c.code) << c.index;
        EXPECT_EQ(TwoCharCodeToIndex(c.code), c.index) << c.code;
    }
    EXPECT_EQ(S(TwoCharCodeFromIndex(6724)), "");
    EXPECT_EQ(S(TwoCharCodeFromIndex(-1)), "");

    // The set shows that no two indexes share a code; reading each code back in the same loop
    // shows that the two directions agree.
    std::set<std::string> codes;
    for (int i = 0; i < GetTwoCharCodeCount(); ++i) {
        const CString code = TwoCharCodeFromIndex(i);
        ASSERT_EQ(code.GetLength(), 2) << i;
        codes.insert(code.str());
        ASSERT_EQ(TwoCharCodeToIndex(code), i) << i;
    }
    EXPECT_EQ(codes.size(), 6724u);

    for (const char* bad : {"", "0", "a0", "0a", "表", "ｧ0", "0\x83"})
        EXPECT_EQ(TwoCharCodeToIndex(bad), -1) << bad;
    // Only the first two characters are read, so a file name that begins with a code can be passed
    // as it is.
    EXPECT_EQ(TwoCharCodeToIndex("0ｱ.STX"), 1296);
}

} // namespace
