// A board's title listing as the board autopilots keep it, and the search keys of a board's key
// menu: pure tables, no host.
#include "areas/BoardTitleList.h"
#include "areas/BulComAP.h"
#include "areas/BulListAP.h"
#include "areas/DoBulCommandsAP.h"
#include "core/Conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Number in 0-4, ID at 6, date at 16, title from 30, as the host lists them.
std::string Line(unsigned number, const char* id, const char* date, const std::string& title)
{
    char head[31];
    std::snprintf(head, sizeof head, "%5u %-8.8s  %s 10:00   ", number, id, date);
    return head + title;
}

std::vector<std::string> Process(const std::vector<std::string>& lines)
{
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(CString(line.c_str()));
    ProcessBoardTitleList(list);
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos).GetString());
    return out;
}

std::string Slot(const std::string& line, const char* ordinal)
{
    std::string slot = line;
    slot.resize(70, ' ');
    return slot + ordinal;
}

std::vector<std::string> Keys(const char* menu)
{
    CStringList keys;
    CBulComAP::CutSearchKeys(menu, keys);
    std::vector<std::string> out;
    for (POSITION pos = keys.GetHeadPosition(); pos;)
        out.push_back(keys.GetNext(pos).GetString());
    return out;
}

} // namespace

// Messages that share poster, date and title are told apart by an ordinal from byte 70, the highest
// number first; the list ends ordered by number from the highest down; a line over 80 bytes keeps
// its first 80; trailing blanks and full-width spaces go before and after.
TEST(BoardTitleListTest, OrdinalsAndOrder)
{
    const std::string a1 = Line(1, "QVX00002", "01/03", "売ります");
    const std::string b2 = Line(2, "QVX00003", "01/04", "買います　　 ");
    const std::string a3 = Line(3, "QVX00002", "01/03", "売ります");
    const std::string c4 = Line(4, "QVX00002", "01/03", "別の件");
    const std::string a9 = Line(9, "QVX00002", "01/03", "売ります");
    const std::string longLine = Line(12, "QVX00004", "01/05", std::string(60, 'x'));
    const std::vector<std::string> processed = Process({a1, b2, a3, c4, longLine, a9});
    const std::vector<std::string> expected = {
        Slot(longLine.substr(0, 70), "1") + std::string(longLine.substr(72, 8)),
        Slot(a9, "1"), Slot(c4, "1"), Slot(a3, "2"), Slot(Line(2, "QVX00003", "01/04", "買います"), "1"),
        Slot(a1, "3")};
    ASSERT_EQ(processed.size(), expected.size());
    EXPECT_EQ(processed[0].size(), 80u);
    EXPECT_EQ(processed[0].substr(0, 70), longLine.substr(0, 70));
    EXPECT_EQ(processed[0][70], '1') << "the ordinal overwrites bytes 70 on";
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(processed[i], expected[i]) << i;
}

// 512 lines are numbered and sorted, 513 stay as received; an empty list stays empty.
TEST(BoardTitleListTest, OnlyUpTo512LinesAreProcessed)
{
    for (unsigned count : {512u, 513u}) {
        std::vector<std::string> lines;
        for (unsigned n = 1; n <= count; ++n)
            lines.push_back(Line(n, "QVX00002", "01/03", "同じ"));
        const std::vector<std::string> processed = Process(lines);
        ASSERT_EQ(processed.size(), count);
        if (count == 512) {
            EXPECT_EQ(processed.front(), Slot(lines.back(), "1"));
            EXPECT_EQ(processed.back(), Slot(lines.front(), "512"));
        } else {
            EXPECT_EQ(processed, lines);
        }
    }
    EXPECT_TRUE(Process({}).empty());
}

// The leading number after blanks; none is 0; a run of digits too long reads above every board.
TEST(BoardTitleListTest, LeadingNumbers)
{
    const struct {
        const char* line;
        DWORD number;
    } cases[] = {{"   12 QVX", 12}, {"7", 7}, {"abc", 0}, {"", 0}, {"  x1", 0}, {"99999999999999999999 a", 0x7FFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardLineNumber(c.line), c.number) << c.line;
}

// Entries are cut at two blanks, a digit and ":"; "0:" ends them; two-digit numbers do not cut, so
// their entries stay glued to the one before.
TEST(BoardTitleListTest, SearchKeysOfTheKeyMenu)
{
    const struct {
        const char* menu;
        std::vector<std::string> keys;
    } cases[] = {
        {"  1:パソコン  2:ソフト   3:ABCD   0:その他 ", {"パソコン", "ソフト", "ABCD"}},
        {"  1:A  9:B  10:C  11:D ", {"A", "B  10:C  11:D"}},
        {"見出し  1:A ", {"見出し", "A"}},
        {"  0:その他  1:後ろ ", {}},
        {"  1:全角の後　　  2:B", {"全角の後", "B"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys(c.menu), c.keys) << c.menu;
}

// A key is found by ":" + key followed by a blank; its number is what stands back to the blank
// before. A key that only begins a longer one is not it; unlisted keys take "0" when the menu offers
// "0:その他".
TEST(BoardTitleListTest, SearchKeyNumbers)
{
    const char* menu = "  1:パソコン  2:ABCD  3:ABC  12:ソフト　  0:その他 ";
    const struct {
        const char* menu;
        const char* key;
        const char* number;
    } cases[] = {
        {menu, "パソコン", "1"}, {menu, "ABC", "3"},      {menu, "ABCD", "2"}, {menu, "ソフト", "12"},
        {menu, "なし", "0"},     {"  1:ABCD ", "ABC", ""}, {":X ", "X", ""},  {"  1:A ", "B", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CBulComAP::FindSearchKeyNumber(c.menu, c.key).GetString()), c.number)
            << c.menu << " / " << c.key;
}

// Recent dates and a poster are listed by "SCA"; an older date for all posters by "REA".
TEST(BoardTitleListTest, ListingCommands)
{
    const CTime now(2026, 12, 27, 12, 0, 0);
    const struct {
        CTime start;
        const char* id;
        const char* command;
    } cases[] = {
        {CTime(2026, 12, 17, 0, 0, 0), "", "SCA DATE:261217\r"},
        {CTime(2026, 11, 28, 13, 0, 0), "", "SCA DATE:261128\r"},
        {CTime(2026, 11, 20, 0, 0, 0), "", "REA\r"},
        {CTime(1987, 1, 1, 0, 0, 0), "QVX00001", "SCA ID:QVX00001 DATE:870101\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CBulListAP::BuildCommand(c.start, c.id, now).GetString()), c.command);
}

// A read item's "MM/DD" falls in the year not ahead of now; anything else is no date.
TEST(BoardTitleListTest, ReadItemDates)
{
    const CTime january(2027, 1, 10, 9, 0, 0);
    const struct {
        const char* text;
        bool ok;
        const char* date;
    } cases[] = {{"12/24", true, "261224"}, {"01/04", true, "270104"}, {"1/4", false, ""}, {"13/01", false, ""},
                 {"00/10", false, ""},      {"02/32", false, ""},      {"ab/cd", false, ""}, {"", false, ""},
                 {"02/1x", false, ""}};
    for (const auto& c : cases) {
        CTime date;
        EXPECT_EQ(bool(CDoBulCommandsAP::ReadItemDate(c.text, january, date)), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::string(FormatDate6(date).GetString()), c.date) << c.text;
        }
    }
}
