// The home-party record key: its fields from a local time and a message number, and the circular
// order of the message numbers within one hour.
#include "store/RecordKey.h"

#include <gtest/gtest.h>

namespace {

DWORD Key(DWORD day, DWORD hour, DWORD sequence)
{
    return (day << 16) | (hour << 10) | sequence;
}

TEST(RecordKeyTest, MakeRecordKeyCountsDaysAndHoursFrom1987)
{
    struct Case {
        int year, month, day, hour, minute, second;
        WORD sequence;
        DWORD key;
    } cases[] = {
        {1987, 1, 1, 0, 0, 0, 5, 5},
        {1987, 1, 2, 13, 0, 0, 7, 0x13407},
        {1987, 1, 1, 23, 59, 59, 999, Key(0, 23, 999)},
        {1987, 1, 2, 0, 0, 0, 1, Key(1, 0, 1)},
        {1996, 3, 15, 10, 30, 0, 123, Key(3361, 10, 123)},
        {2023, 2, 10, 21, 5, 9, 998, Key(13189, 21, 998)},
        // A number beyond its ten bits does not reach the hour.
        {1987, 1, 1, 2, 0, 0, 1024 + 5, Key(0, 2, 5)},
    };
    for (const Case& c : cases) {
        const CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(MakeRecordKey(time, c.sequence), c.key) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(RecordKeyTest, CompareRecordKeysIsCircularWithinOneHour)
{
    struct Case {
        DWORD a, b;
        BOOL aAfterB;
    } cases[] = {
        // The numbers wrap after 999: 3 arrived after 998.
        {Key(10, 5, 3), Key(10, 5, 998), TRUE},
        {Key(10, 5, 998), Key(10, 5, 3), FALSE},
        // A difference of 500 counts as a wrap, 499 does not.
        {Key(10, 5, 600), Key(10, 5, 100), FALSE},
        {Key(10, 5, 100), Key(10, 5, 600), TRUE},
        {Key(10, 5, 599), Key(10, 5, 100), TRUE},
        {Key(10, 5, 100), Key(10, 5, 599), FALSE},
        {Key(10, 5, 2), Key(10, 5, 1), TRUE},
        // Equal keys are not after each other.
        {Key(10, 5, 42), Key(10, 5, 42), FALSE},
        // Day and hour come first, whatever the numbers.
        {Key(10, 6, 1), Key(10, 5, 998), TRUE},
        {Key(10, 5, 998), Key(10, 6, 1), FALSE},
        {Key(11, 0, 1), Key(10, 23, 999), TRUE},
        {Key(10, 23, 999), Key(11, 0, 1), FALSE},
        {Key(11, 0, 500), Key(10, 23, 1), TRUE},
        // Unsigned days.
        {Key(0x8000, 0, 1), Key(0x7FFF, 23, 1), TRUE},
        {Key(0x7FFF, 23, 1), Key(0x8000, 0, 1), FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareRecordKeys(c.a, c.b), c.aAfterB) << std::hex << c.a << " vs " << c.b;
}

} // namespace
