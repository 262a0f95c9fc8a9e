// The timer's time list: the checker's count or error offset, and the matcher agreeing with it
// entry by entry over every minute of the day.
#include "core/TimeList.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct Case {
    const char* text;
    int parsed;
    std::vector<std::pair<int, int>> entries; // before the end or the first error
};

const Case kCases[] = {
    {"7:30 19:00", 2, {{7, 30}, {19, 0}}},
    {"7:30", 1, {{7, 30}}},
    {"24:00", -2, {}},
    {"7:60", -4, {}},
    {"7.30", -1, {}},
    {"a", 0, {}},
    {"", 0, {}},
    {"   ", 0, {}},
    {"7:30 a", -5, {{7, 30}}},
    {"7:30,8:00", -4, {{7, 30}}},
    {"7:30 a 19:00", -5, {{7, 30}}},
    {"07: 05", 1, {{7, 5}}},
    {"  1:00  2:30 ", 2, {{1, 0}, {2, 30}}},
    {"\t7:05", 1, {{7, 5}}},
    {"1:2:3", -3, {{1, 2}}},
    {"-1:00", -2, {}},
    {"12:-5", -5, {}},
    {"5:", -2, {}},
    {":05", 0, {}},
    {"99999999999999999999:00", -20, {}},
    {"0:99999999999", -13, {}},
};

TEST(TimeListTest, ParseGivesTheCountOrTheErrorOffset)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTimeList(c.text), c.parsed);
    }
    EXPECT_EQ(ParseTimeList(nullptr), 0);
}

TEST(TimeListTest, ContainsMatchesExactlyTheEntriesBeforeTheFirstError)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                bool listed = false;
                for (const auto& entry : c.entries)
                    listed = listed || (entry.first == hour && entry.second == minute);
                ASSERT_EQ(TimeListContains(c.text, hour, minute) != FALSE, listed) << hour << ":" << minute;
            }
        }
    }
}

} // namespace
