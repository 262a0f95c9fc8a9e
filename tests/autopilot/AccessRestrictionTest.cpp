// Access-restriction patterns: the week map's bits, the methods and the interval, and RESTRICT.DAT
// byte for byte with its older records.
#include "autopilot/AccessRestriction.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"

namespace {

// Checks when a restriction pattern lets an access through and how patterns are stored. The first
// tests fix the layout of the week map and the date mask, the next ones the decision made from
// them, and the last ones the file. At gives full hours in local time, so the tests name a day and
// an hour directly. The record builders write the two stored versions by hand; the loading test
// reads both and expects both back in the newer form.
CTime At(int year, int month, int day, int hour)
{
    return CTime(year, month, day, hour, 0, 0);
}

TEST(AccessRestrictionTest, WeekBitsByDayAndHour)
{
    // Days count from Sunday as 1, as CTime does, and the bit number is (day - 1) * 24 + hour. Day
    // 7 at 23 gives 167, which is byte 20, bit 7; day 2 at 0 gives 24, which is byte 3, bit 0.
    struct Case {
        int day, hour, byte, bit;
    } cases[] = {{1, 23, 2, 7}, {2, 0, 3, 0}, {7, 23, 20, 7}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        CWeekRestrictionData week;
        BYTE on = 1;
        // The last argument sets the direction: TRUE stores the value in the map, FALSE fetches it
        // into the variable. The whole map is compared, so a stray bit elsewhere fails too.
        week.AccessBit(c.day, c.hour, &on, TRUE);
        for (int i = 0; i < CWeekRestrictionData::kMapBytes; ++i)
            EXPECT_EQ(week.m_map[i], i == c.byte ? BYTE(1 << c.bit) : 0) << c.day << " " << c.hour;
        BYTE state = 0;
        week.AccessBit(c.day, c.hour, &state, FALSE);
        EXPECT_EQ(state, 1);
    }
}

TEST(AccessRestrictionTest, GridRowsRunMondayToSunday)
{
    BYTE grid[CWeekRestrictionData::kGridCells] = {};
    grid[0] = 1;           // Monday 0:00
    grid[6 * 24 + 23] = 1; // Sunday 23:00
    CWeekRestrictionData week;
    // The grid starts on Monday but the map on Sunday, so the rows shift by one day. Cell 0 lands
    // in byte 3, bit 0, and cell 167, the last, in byte 2, bit 7.
    week.SetFromGrid(grid, TRUE);
    EXPECT_EQ(week.m_map[3], 0x01);
    EXPECT_EQ(week.m_map[2], 0x80);
    BYTE back[CWeekRestrictionData::kGridCells] = {};
    week.SetFromGrid(back, FALSE);
    EXPECT_EQ(std::vector<BYTE>(back, back + 168), std::vector<BYTE>(grid, grid + 168));

    BYTE days[31] = {};
    // Day 1 is bit 0 and day 31 is bit 30, together 0x40000001; bit 31 has no day.
    days[0] = days[30] = 1;
    CDateRestrictionData date;
    date.SetFromGrid(days);
    EXPECT_EQ(date.m_dwMask, 0x40000001u);
    BYTE daysBack[31] = {};
    date.GetToGrid(daysBack);
    EXPECT_EQ(std::vector<BYTE>(daysBack, daysBack + 31), std::vector<BYTE>(days, days + 31));
}

TEST(AccessRestrictionTest, MethodsAndInterval)
{
    const CTime now = At(2024, 3, 5, 10); // a Tuesday
    CRestrictionData allHours;
    // With the week fully open, the outcome of each case depends on the method, the dates and the
    // interval alone.
    std::fill(std::begin(allHours.m_week.m_map), std::end(allHours.m_week.m_map), BYTE(0xFF));
    struct Case {
        const char* what;
        int method;
        DWORD dates;
        short interval;
        CTime lastVisit;
        BOOL allowed;
    } cases[] = {
        {"both, no day", kRestrictBoth, 0, 0, At(2024, 3, 1, 0), FALSE},
        {"either, no day", kRestrictEither, 0, 0, At(2024, 3, 1, 0), TRUE},
        {"dates only, day 5", kRestrictDate, 1u << 4, 0, At(2024, 3, 1, 0), TRUE},
        {"dates only, other day", kRestrictDate, 1u << 5, 0, At(2024, 3, 1, 0), FALSE},
        {"unknown method", 4, 0xFFFFFFFF, 0, At(2024, 3, 1, 0), FALSE},
        {"interval not passed", kRestrictWeek, 0, 24, now - CTimeSpan(0, 23, 0, 0), FALSE},
        {"interval passed", kRestrictWeek, 0, 24, now - CTimeSpan(0, 24, 0, 0), TRUE},
        {"last visit in the future", kRestrictEither, 0xFFFFFFFF, 0, now + CTimeSpan(60), FALSE},
    };
    for (const Case& c : cases) {
        CRestrictionData pattern;
        std::copy(std::begin(allHours.m_week.m_map), std::end(allHours.m_week.m_map), pattern.m_week.m_map);
        pattern.m_nMethod = c.method;
        pattern.m_date.m_dwMask = c.dates;
        pattern.m_nIntervalHours = c.interval;
        EXPECT_EQ(pattern.IsAllowed(now, c.lastVisit), c.allowed) << c.what;
    }
    CRestrictionData closed; // a new pattern allows nothing
    EXPECT_FALSE(closed.IsAllowed(now, At(2024, 1, 1, 0)));
}

TEST(AccessRestrictionTest, WalkEntryIsFreeWithoutAKnownPattern)
{
    CRestrictionList list;
    auto* pattern = new CRestrictionData;
    pattern->m_strName = "Night";
    list.AddTail(pattern);
    const CTime now = At(2024, 3, 5, 10);
    EXPECT_EQ(list.Find("Night"), pattern);
    EXPECT_EQ(list.Find("night"), nullptr) << "names compare case-sensitively";
    // The pattern is found but new, so it allows nothing. A name that matches no pattern, the
    // empty one included, means no restriction, which is why a mere difference in case turns the
    // answer round.
    EXPECT_FALSE(list.IsAccessAllowed("Night", now, At(2024, 1, 1, 0)));
    EXPECT_TRUE(list.IsAccessAllowed("night", now, At(2024, 1, 1, 0)));
    EXPECT_TRUE(list.IsAccessAllowed("", now, At(2024, 1, 1, 0)));
}

class RestrictionFileTest : public AccessFileTest {};

// An older record (version 0, no interval) followed by a current one.
Bytes RecordV0()
{
    return W(0) + Str("Old") + W(3) + W(0) + Hex("01 00000000 00000000 00000000 00000000 00000000") + W(0) +
           D(0x80000001);
}
// The interval follows the method, the one field that RecordV0 lacks. The map has 21 bytes in
// both; here bytes 2 and 3 are set, Sunday 23:00 and Monday 0:00.
Bytes RecordV1(const std::string& name, WORD method, WORD interval)
{
    return W(1) + Str(name) + W(method) + W(interval) + W(0) +
           Hex("00 00 80 01 00000000 00000000 00000000 00000000 00") + W(0) + D(0x10);
}

TEST_F(RestrictionFileTest, OlderAndCurrentRecordsLoadAndSaveInTheCurrentForm)
{
    // The class is number 1 in the archive's sequence, as nothing is stored before it, so the
    // second record refers to it with 1.
    WriteFile("RESTRICT.DAT",
              W(2) + NewClass("CRestrictionData") + RecordV0() + ClassRef(1) + RecordV1("夜間", 2, WORD(-1)));
    CRestrictionList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.GetCount(), 2);
    const CRestrictionData* old = list.Find("Old");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_nMethod, 3);
    EXPECT_EQ(old->m_nIntervalHours, 0);
    EXPECT_EQ(old->m_week.m_map[0], 0x01);
    EXPECT_EQ(old->m_date.m_dwMask, 0x80000001u);
    const CRestrictionData* night = list.Find("夜間");
    ASSERT_NE(night, nullptr);
    // The interval is signed: the stored word 0xFFFF must come back as -1, not as 65535.
    EXPECT_EQ(night->m_nIntervalHours, -1);
    EXPECT_EQ(night->m_week.m_map[2], 0x80);
    EXPECT_EQ(night->m_week.m_map[3], 0x01);

    ASSERT_TRUE(list.LoadSave(TRUE));
    // The old record is written as version 1 with an interval of 0 put in; its other fields and
    // its place in the list stay the same.
    const Bytes old1 = W(1) + Str("Old") + W(3) + W(0) + W(0) +
                       Hex("01 00000000 00000000 00000000 00000000 00000000") + W(0) + D(0x80000001);
    const Bytes expected =
        W(2) + NewClass("CRestrictionData") + old1 + ClassRef(1) + RecordV1("夜間", 2, WORD(-1));
    EXPECT_EQ(FirstDifference(ReadFile("RESTRICT.DAT"), expected), "equal");
}

TEST_F(RestrictionFileTest, DamagedFileLeavesTheListEmpty)
{
    // The second record ends right after its version word. The first one is complete, but the list
    // must still end up empty instead of half filled.
    WriteFile("RESTRICT.DAT", W(2) + NewClass("CRestrictionData") + RecordV0() + ClassRef(1) + W(1));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CRestrictionList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
