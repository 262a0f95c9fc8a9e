// The reading autopilots' line rules, each a table: message numbers of header lines, the end of a
// message, the chunks of a number list and the room range of a multi-room read.
#include "areas/ForumMReadAP.h"
#include "areas/ForumReadAP.h"
#include "areas/MultiMReadAP.h"
#include "areas/RoomReadSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A header number counts only when the line starts with exactly three or five digits and a slash
// follows at once: "007/007" gives 7, while "12/34", "1234/5" and a leading space give 0. The
// value keeps its low 16 bits, so 70000 becomes 4464.
TEST(ForumReadStepsTest, ParseMessageNumber)
{
    // A long run of digits with no slash must still end in 0.
    const std::string longest(30000, '7');
    struct Case {
        std::string line;
        unsigned number;
    } cases[] = {
        {"01234/05000 ABC12345  handle", 1234},
        {"00012/00012", 12},
        {"65535/65535 x", 65535},
        {"70000/70000 past 16 bits", 70000 % 65536},
        {"007/007   ABC12345", 7},
        {"123/", 123},
        {"12/34", 0},
        {"1234/5", 0},
        {"0123a/00001", 0},
        {" 0012/00012", 0},
        {"00012", 0},
        {"000", 0},
        {"", 0},
        {"－", 0},
        {longest, 0},
        {std::string("00012/") + '\0' + "x", 12},
        {std::string("12") + '\0' + "/", 0},
    };
    // c_str() ends the line at an embedded NUL: "00012/" before it still gives 12, "12" alone
    // gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(CForumMReadAP::ParseMessageNumber(c.line.c_str()), c.number) << c.line.substr(0, 40);
}

// Leading spaces are skipped and no slash is needed. 99999 wraps to 34463, and 65536 wraps to 0,
// the same result as a line without a number.
TEST(ForumReadStepsTest, LeadingMessageNumberKeepsSixteenBitsOfAnyRunOfDigits)
{
    struct Case {
        const char* line;
        unsigned number;
    } cases[] = {
        {" 00123 ABC12345", 123}, {"   45", 45},          {"65535", 65535},
        {"65536", 0},             {"99999", 99999 % 65536}, {"123456789012345678901234567890", 2770},
        {"", 0},                  {"  ", 0},             {"x1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingMessageNumber(c.line), c.number) << c.line;
}

// Only a space and a backspace as the last two characters end a message; text may stand before
// them.
TEST(ForumReadStepsTest, DelimiterLine)
{
    struct Case {
        CString line;
        BOOL delimiter;
    } cases[] = {{" \b", TRUE}, {"text \b", TRUE}, {"\b", FALSE}, {"text ", FALSE}, {"", FALSE}, {"a\b ", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(CForumMReadAP::IsDelimiterLine(c.line), c.delimiter) << c.line.str();
}

// Lists of 78 characters and more are cut at their last comma at position 78 or before; one
// without a comma there goes whole.
TEST(ForumReadStepsTest, NumberListChunks)
{
    // Twelve six-character groups make 72, and "123,45" puts the comma at 75.
    std::string exact; // 78 characters, its last comma at 75
    while (exact.size() < 72)
        exact += "12345,";
    exact += "123,45";
    ASSERT_EQ(exact.size(), 78u);
    const std::string noComma(78, '1');
    const std::string commaAt78 = std::string(78, '2') + ",3";
    const std::string longer = std::string(40, '4') + "," + std::string(50, '5') + ",6";
    struct Case {
        std::string list;
        std::vector<std::string> chunks;
    } cases[] = {
        {"1,2,3", {"1,2,3"}},
        {std::string(77, '9'), {std::string(77, '9')}},
        {exact, {exact.substr(0, 75), "45"}},
        {noComma, {noComma}},
        {commaAt78, {std::string(78, '2'), "3"}},
        {longer, {std::string(40, '4'), std::string(50, '5') + ",6"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        CString rest = c.list.c_str();
        std::vector<std::string> chunks;
        // TakeChunk shortens rest by the chunk and the comma it cut at. The body runs once even
        // for an empty list, which gives one empty chunk; the limit of 10 ends the loop if rest
        // never empties.
        do
            chunks.push_back(CForumReadAP::TakeChunk(rest).str());
        while (!rest.IsEmpty() && chunks.size() < 10);
        EXPECT_EQ(chunks, c.chunks) << c.list;
    }
}

// Only neighbours that rise by one join into a range, two being enough. The order given is kept,
// so 5,3,4 becomes "5,3-4", and a repeated room stays listed twice.
TEST(ForumReadStepsTest, MultiRoomRangeText)
{
    struct Case {
        std::vector<WORD> rooms;
        const char* text;
    } cases[] = {
        {{1, 2, 3, 5}, "1-3,5"}, {{5, 3, 4}, "5,3-4"}, {{7}, "7"}, {{}, ""}, {{98, 99}, "98-99"}, {{2, 2}, "2,2"},
    };
    for (const Case& c : cases) {
        CWordArray rooms;
        for (WORD room : c.rooms)
            rooms.Add(room);
        EXPECT_EQ(CMultiMReadAP("F", rooms).GetRangeText(), CString(c.text));
    }
}
