// CTime: local fields through the time zone, formatting in the C locale, the one clock, and the
// stored form (a DWORD of seconds).
#include "platform/base/CTime.h"

#include "platform/base/CArchive.h"
#include "platform/os/Clock.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/ScopedEnv.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the test in a fixed time zone and puts the process's back afterwards.
class CTimeTest : public ::testing::Test {
protected:
    void UseZone(const char* zone) { m_zone.Set(zone); }

private:
    CScopedEnv m_zone{"TZ", "JST-9"};
};

TEST_F(CTimeTest, LocalFieldsRoundTrip)
{
    struct Case {
        int year, month, day, hour, minute, second;
        std::int64_t time;
        int dayOfWeek;
    } cases[] = {
        {2000, 1, 1, 9, 0, 0, 946684800, 7},       // Saturday
        {1999, 12, 31, 23, 59, 59, 946652399, 6},  // Friday
        {2024, 2, 29, 12, 34, 56, 1709177696, 5},  // Thursday, a leap day
        {2038, 1, 19, 12, 14, 8, 2147483648LL, 3}, // past 32 bits signed: Tuesday
    };
    for (const Case& c : cases) {
        CTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.GetTime(), c.time) << c.year;
        EXPECT_EQ(t.GetYear(), c.year);
        EXPECT_EQ(t.GetMonth(), c.month);
        EXPECT_EQ(t.GetDay(), c.day);
        EXPECT_EQ(t.GetHour(), c.hour);
        EXPECT_EQ(t.GetMinute(), c.minute);
        EXPECT_EQ(t.GetSecond(), c.second);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek) << c.year;
    }
    // Fields out of range roll over as mktime rolls them.
    EXPECT_EQ(CTime(2000, 2, 30, 0, 0, 0), CTime(2000, 3, 1, 0, 0, 0));
    EXPECT_EQ(CTime(2000, 1, 1, 24, 0, 0), CTime(2000, 1, 2, 0, 0, 0));
}

TEST_F(CTimeTest, DstFlagIsPassedToMktime)
{
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    const CTime decided(2021, 7, 1, 12, 0, 0);
    EXPECT_EQ(decided.GetTime(), 1625155200); // 16:00 UTC: summer time
    EXPECT_EQ(CTime(2021, 7, 1, 12, 0, 0, 1), decided);
    EXPECT_EQ(CTime(2021, 7, 1, 12, 0, 0, 0).GetTime(), decided.GetTime() + 3600);
}

TEST_F(CTimeTest, FormatUsesTheCLocaleAndKeepsCp932Text)
{
    const CTime t(2000, 1, 1, 9, 5, 7);
    struct Case {
        const char* format;
        const char* local;
        const char* gmt;
    } cases[] = {
        {"%Y/%m/%d %H:%M:%S", "2000/01/01 09:05:07", "2000/01/01 00:05:07"},
        {"%a %b %p", "Sat Jan AM", "Sat Jan AM"},
        {"%Y年%m月%d日（%H時）", "2000年01月01日（09時）", "2000年01月01日（00時）"},
        {"表%%", "表%", "表%"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(t.Format(c.format), c.local) << c.format;
        EXPECT_STREQ(t.FormatGmt(c.format), c.gmt) << c.format;
    }
    const std::string longFormat(400, 'x');
    EXPECT_EQ(t.Format((longFormat + "%Y").c_str()).str(), longFormat + "2000");
}

TEST_F(CTimeTest, CurrentTimeReadsTheOneClock)
{
    CManualClock clock(0, 1234567890);
    CScopedClock scope(clock);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1234567890);
    clock.Advance(61000);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1234567951);
}

TEST_F(CTimeTest, StoredAsDwordOfSeconds)
{
    const Bytes stored = Store([](CArchive& ar) {
        ar << CTime(946684800) << CTime(0x90000000LL) << CTimeSpan(-5) << CTimeSpan(1, 2, 3, 4);
    });
    EXPECT_EQ(stored, Hex("80436D38 00000090 FBFFFFFF 586E0100"));
    CTime t1, t2;
    CTimeSpan s1, s2;
    Load(stored, [&](CArchive& ar) { ar >> t1 >> t2 >> s1 >> s2; });
    EXPECT_EQ(t1.GetTime(), 946684800);
    EXPECT_EQ(t2.GetTime(), 0x90000000LL); // times read back without sign, up to 2106
    EXPECT_EQ(s1.GetTotalSeconds(), -5);   // spans with their sign
    EXPECT_EQ(s2.GetDays(), 1);
    EXPECT_EQ(s2.GetHours(), 2);
    EXPECT_EQ(s2.GetMinutes(), 3);
    EXPECT_EQ(s2.GetSeconds(), 4);
    EXPECT_EQ(CTime(1000) - CTime(400), CTimeSpan(600));
}

} // namespace
