// BILLDB.DAT byte for byte, the month-end projections and the totals over the configured IDs.
#include "store/BillList.h"

#include "tests/store/StoreListBytes.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

namespace {

// One serialized entry. The last two values are the fixed fee and the included minutes, which
// entries of version 0 do not have; pass extra as false for those. The words 0xFFFF and 0xFFFE are
// reserved values that read back as -1 and -2 and must survive a save.
Bytes Entry(WORD version, const char* id, DWORD time, bool extra = true)
{
    Bytes bytes = W(version) + Str(id) + W(1) + W(0) + W(1) + D(time) + D(1500) + D(10) + D(600) + W(0xFFFF) +
                  W(0xFFFE);
    if (extra)
        bytes += D(250) + D(0x7FFFFFFF);
    return bytes;
}

// Sets the figures and marks them valid. The user ID stays at its default, so a caller that copies
// the result into a list entry has to set the ID afterwards.
CBillData Figures(CTime time, LONG count, LONG minutes, LONG charge, LONG fee, LONG included)
{
    CBillData data;
    data.m_nValid = 1;
    data.m_DataTime = time;
    data.m_lCount = count;
    data.m_lMinutes = minutes;
    data.m_lCharge = charge;
    data.m_lFixedFee = fee;
    data.m_lIncludedMinutes = included;
    return data;
}

class BillListTest : public StoreListTest {};

TEST_F(BillListTest, FileReadsAndWritesBackByteForByte)
{
    // The second word is the number of entries. The class is written out in full with the first
    // object only; later objects refer back to it by its number, here 1.
    const Bytes file = W(0) + W(2) + NewClass("CBillData") + Entry(1, "ABC12345", 1709600000) + ClassRef(1) +
                       Entry(1, "DEF67890", 1709700000);
    WriteFile("BILLDB.DAT", file);
    CBillList list;
    // FALSE loads the file into the list, TRUE writes the list out.
    list.LoadSave(FALSE);
    ASSERT_EQ(list.GetCount(), 2);
    const CBillData* first = list.FindOrAdd("ABC12345", FALSE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nReserved1, -1);
    EXPECT_EQ(first->m_nReserved2, -2);
    // The largest 32-bit value stands for a flat fee instead of a number of minutes.
    EXPECT_EQ(first->m_lIncludedMinutes, CBillData::kFlatFee);
    EXPECT_EQ(first->m_DataTime.GetTime(), 1709600000);
    list.LoadSave(TRUE);
    EXPECT_EQ(FirstDifference(ReadFile("BILLDB.DAT"), file), "equal");

    WriteFile("BILLDB.DAT", W(0) + W(1) + NewClass("CBillData") + Entry(0, "OLD00001", 5, false));
    CBillList old;
    old.LoadSave(FALSE);
    const CBillData* entry = old.FindOrAdd("OLD00001", FALSE);
    ASSERT_NE(entry, nullptr);
    // The two fields an old entry lacks read as zero.
    EXPECT_EQ(entry->m_lFixedFee, 0);
    EXPECT_EQ(entry->m_lIncludedMinutes, 0);
    old.LoadSave(TRUE);
    // Saving raises the entry to version 1: the first two bytes, its version word, are replaced,
    // the rest stays as it was and the two missing fields follow as zeros.
    const Bytes version0 = Entry(0, "OLD00001", 5, false);
    EXPECT_EQ(ReadFile("BILLDB.DAT"), W(0) + W(1) + NewClass("CBillData") + W(1) +
                                          Bytes(version0.begin() + 2, version0.end()) + D(0) + D(0));
}

TEST_F(BillListTest, FindOrAddCreatesWithTheDefaults)
{
    CBillList list;
    // A lookup with FALSE gives null for an unknown ID and must not add it, which the next line
    // checks.
    EXPECT_EQ(list.FindOrAdd("ABC12345", FALSE), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    CBillData* data = list.FindOrAdd("ABC12345", TRUE);
    ASSERT_NE(data, nullptr);
    // A second call with TRUE finds the existing entry, so one ID never gets two.
    EXPECT_EQ(list.FindOrAdd("ABC12345", TRUE), data);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(data->m_nKeepLatest, 1);
    EXPECT_EQ(data->m_nReadDaily, 0);
    EXPECT_EQ(data->m_DataTime, CTime(1987, 1, 1, 0, 0, 0));
    EXPECT_EQ(data->m_nReserved1, -1);
}

TEST_F(BillListTest, ProjectsTheMonthEnd)
{
    // 00:00 on day 16 of a 30-day month: half the month is gone.
    const CTime half(2024, 4, 16, 0, 0, 0);
    // Later than the readings on purpose: the projection goes by the time of the reading, and this
    // time only tells which month is current. Scaled from here, the figures would grow by 30 /
    // 19.5 instead of by 2.
    const CTime now(2024, 4, 20, 12, 0, 0);
    // With a charge reported, the charge is scaled and the fixed fee added once: 1500 * 2 + 250 =
    // 3250. Without one, projected minutes beyond the included ones cost 10 each: (1200 - 900) *
    // 10 + 2000 = 5000, and with 3000 included only the fee of 2000 remains. No time elapsed, or a
    // reading from another month, gives zeros.
    struct Case {
        CBillData data;
        double count;
        double minutes;
        double charge;
    } cases[] = {
        {Figures(half, 10, 600, 0, 2000, 900), 20, 1200, (1200 - 900) * 10 + 2000},
        {Figures(half, 10, 600, 1500, 250, 0), 20, 1200, 1500 * 2 + 250},
        {Figures(half, 10, 600, 1500, 250, CBillData::kFlatFee), 20, 1200, 1500 * 2 + 250},
        {Figures(half, 10, 600, 0, 2000, 3000), 20, 1200, 2000},
        {Figures(CTime(2024, 4, 1, 0, 0, 0), 10, 600, 1500, 250, 0), 0, 0, 0},   // the month's first instant
        {Figures(CTime(2024, 3, 31, 23, 0, 0), 10, 600, 1500, 250, 0), 0, 0, 0}, // the month before
        {Figures(CTime(2024, 12, 16, 12, 0, 0), 10, 600, 1500, 0, 0), 20, 1200, 3000},
    };
    // The index is the position of the December case, so keep the two in step when adding cases.
    cases[6].data.m_DataTime = CTime(2024, 12, 16, 12, 0, 0); // 15.5 of 31 days
    for (const Case& c : cases) {
        const CTime at = c.data.m_DataTime.GetMonth() == 12 ? CTime(2024, 12, 20, 0, 0, 0) : now;
        // Starting at -1 shows that the zeros of the last April and March cases were really
        // written by the call.
        double count = -1;
        double minutes = -1;
        double charge = -1;
        c.data.GetForecast(at, &count, &minutes, &charge);
        EXPECT_DOUBLE_EQ(count, c.count) << c.data.m_DataTime.GetTime();
        EXPECT_DOUBLE_EQ(minutes, c.minutes);
        EXPECT_DOUBLE_EQ(charge, c.charge);
    }
    CBillData invalid = Figures(half, 10, 600, 1500, 250, 0);
    // The reading lies within the month, so only the cleared flag can make this false.
    invalid.m_nValid = 0;
    EXPECT_FALSE(invalid.IsCurrentMonth(now));
}

TEST_F(BillListTest, TotalsAddTheConfiguredIdsBeforeTruncating)
{
    // GetMonthTotals takes no time, so the clock is held in April 2024, the month of the readings.
    CManualClock clock(0, CTime(2024, 4, 28, 0, 0, 0).GetTime());
    CScopedClock scoped(clock);
    m_app.TavixID = "ABC12345";
    m_app.TavixID3 = "DEF67890";
    CBillList list;
    // Day 26 of April: 30 / 25 of the figures, 9 uses projecting 10.8 each.
    const CTime read(2024, 4, 26, 0, 0, 0);
    const auto add = [&](const char* id, const CBillData& figures) {
        CBillData* data = list.FindOrAdd(id, TRUE);
        *data = figures;
        // The assignment above overwrote the whole entry, its ID included, so the ID has to be put
        // back after it.
        data->m_strUserID = id;
    };
    add("ABC12345", Figures(read, 9, 100, 1000, 100, 0));
    add("DEF67890", Figures(read, 9, 100, 1000, 100, 0));
    add("XYZ00000", Figures(read, 1000, 1000, 1000, 1000, 0)); // no longer configured
    add("", Figures(read, 1000, 1000, 1000, 1000, 0));         // an empty ID never counts
    int charge = -1, count = -1, minutes = -1, projectedCharge = -1, projectedCount = -1,
        projectedMinutes = -1;
    list.GetMonthTotals(&charge, &count, &minutes, &projectedCharge, &projectedCount, &projectedMinutes);
    // Charges include the fixed fee: (1000 + 100) * 2.
    EXPECT_EQ(charge, 2200);
    EXPECT_EQ(count, 18);
    EXPECT_EQ(minutes, 200);
    EXPECT_EQ(projectedCount, 21); // 10.8 + 10.8, not 10 + 10
    EXPECT_EQ(projectedMinutes, 240);
    // The fee is not scaled: 1000 * 1.2 + 100 = 1300 for each ID.
    EXPECT_EQ(projectedCharge, 2600);

    // Absurd figures from a damaged file saturate instead of overflowing.
    list.FindOrAdd("ABC12345", FALSE)->m_lCharge = 0x7FFFFFFF;
    // The charge and fee of one ID alone now add up to about twice what an int holds; both results
    // must stop at the largest int.
    list.FindOrAdd("ABC12345", FALSE)->m_lFixedFee = 0x7FFFFFFF;
    list.GetMonthTotals(&charge, &count, &minutes, &projectedCharge, &projectedCount, &projectedMinutes);
    EXPECT_EQ(charge, 0x7FFFFFFF);
    EXPECT_EQ(projectedCharge, 0x7FFFFFFF);
}

TEST_F(BillListTest, DamagedFileLeavesTheListAsItWas)
{
    const Bytes good = W(0) + W(1) + NewClass("CBillData") + Entry(1, "ABC12345", 1);
    // One byte short, so the load fails inside the last field, after most of the entry has been
    // read.
    WriteFile("BILLDB.DAT", Bytes(good.begin(), good.end() - 1));
    // The answer has to be registered before the load that brings up the message.
    m_boxes.OnMessage(IDS_10115, IDOK);
    CBillList list;
    list.FindOrAdd("KEPT", TRUE);
    list.LoadSave(FALSE);
    // Still one entry: ABC12345 from the damaged file was not added beside the one already there.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(list.FindOrAdd("KEPT", FALSE), nullptr);
    // No unused rule means that the message did appear.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
