// The walk list: WALKLST2.DAT and the older entry form byte for byte, what loading drops, which
// entries are due (an access restriction among them) and the items the due entries make.
#include "autopilot/WalkList.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/WalkSources.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "store/DateList.h"
#include "tests/support/AccessFileBytes.h"
#include <map>
#include <string>
#include <vector>

namespace {

// A CString converts to const char* on the way in, so results compare and print as std::string.
std::string Std(const char* text)
{
    return text;
}

// Stored times are 32 bits wide, so the CTime value is narrowed to a DWORD before its bytes are
// laid down.
Bytes T(CTime time)
{
    return D(DWORD(time.GetTime()));
}

// The leading "\t1" string sets this form apart from the older one, which begins with the key
// itself; the hold state and the pattern name follow the interval.
Bytes Entry(const std::string& key, WORD mode, CTime last, WORD interval, WORD hold,
            const std::string& pattern)
{
    return Str("\t1") + Str(key) + W(mode) + T(last) + W(interval) + W(hold) + Str(pattern);
}

// Without marker, hold state or pattern, so a load has to supply 0 and "" for the last two, as the
// older-file test expects.
Bytes OldEntry(const std::string& key, WORD mode, CTime last, WORD interval)
{
    return Str(key) + W(mode) + T(last) + W(interval);
}

const CTime kLast(2024, 3, 1, 9, 30, 0);

// Two areas in the current form: class indexes 1 (area) and 3 (entry).
Bytes CurrentFile()
{
    // An archive numbers classes and objects in one sequence as they first appear: area class 1,
    // FORUMA 2, entry class 3, ROOM01 4, L2 5, MAIL SDL 6, ABC12345 7. A class is spelled out once
    // and afterwards named by its number, hence ClassRef(3) before L2 and ClassRef(1) before the
    // second area.
    return W(1) + W(2) + NewClass("CForumWalkData") + Str("FORUMA") + W(2) + NewClass("CRoomWalkData") +
           Entry("ROOM01", 1, kLast, 24, WORD(-1), "夜間") + ClassRef(3) + Entry("L2", 0, kLast, 0, 2, "") +
           ClassRef(1) + Str("MAIL SDL") + W(1) + ClassRef(3) + Entry("ABC12345", 2, kLast, 65535, 0, "");
}

class WalkFileTest : public AccessFileTest {};

// Checks the fields as well as the bytes, because a reader and a writer with the same mistake
// would still give back an identical file.
TEST_F(WalkFileTest, CurrentFormReadsAndWritesBackIdentically)
{
    WriteFile("WALKLST2.DAT", CurrentFile());
    CWalkList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.m_ForumList.GetCount(), 2);
    // FindOrAddRoom would make a missing entry or area, which is why the area count is checked
    // both before and after the lookups.
    const CRoomWalkData* room = list.FindOrAddRoom("FORUMA", "ROOM01");
    EXPECT_EQ(room->m_wWalkMode, kWalkTitles);
    EXPECT_EQ(room->m_LastWalkTime, kLast);
    EXPECT_EQ(room->m_nInterval, 24);
    // WORD(-1) is FFFF in the file, the same two bytes as the interval 65535 checked below; one
    // field reads them as -1, the other as 65535.
    EXPECT_EQ(room->m_nHoldState, -1) << "the hold state reads signed";
    EXPECT_EQ(room->m_strRestriction, "夜間");
    EXPECT_EQ(list.FindOrAddRoom("zMAIL", "ABC12345")->m_nInterval, 65535) << "the interval reads unsigned";
    EXPECT_EQ(list.m_ForumList.GetCount(), 2) << "zMAIL is the MAIL SDL area";

    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("WALKLST2.DAT"), CurrentFile()), "equal");
}

TEST_F(WalkFileTest, OlderFileLoadsWithoutHomePartiesAndSavesInTheCurrentForm)
{
    // Two of the three areas are HP, one with an entry and one empty, placed before and after
    // FORUMA, so dropping has to work at both ends of the list.
    const Bytes older = W(1) + W(3) + NewClass("CForumWalkData") + Str("HP") + W(1) +
                        NewClass("CRoomWalkData") + OldEntry("HP01", 2, kLast, 5) + ClassRef(1) +
                        Str("FORUMA") + W(2) + ClassRef(3) + OldEntry("ROOM01", 2, kLast, 12) + ClassRef(3) +
                        OldEntry("L1", 0, kLast, 7) + ClassRef(1) + Str("HP") + W(0);
    WriteFile("WALKLIST.DAT", older);
    CWalkList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.m_ForumList.GetCount(), 1) << "every HP area goes";
    ASSERT_TRUE(list.LoadSave(TRUE));
    // The dropped HP area had introduced both classes in the older file; now FORUMA comes first
    // and spells them out. ROOM01 is walked and keeps its interval 12, while L1 has mode 0 and its
    // interval 7 becomes 0.
    const Bytes expected = W(1) + W(1) + NewClass("CForumWalkData") + Str("FORUMA") + W(2) +
                           NewClass("CRoomWalkData") + Entry("ROOM01", 2, kLast, 12, 0, "") + ClassRef(3) +
                           Entry("L1", 0, kLast, 0, 0, "");
    EXPECT_EQ(FirstDifference(ReadFile("WALKLST2.DAT"), expected), "equal") << "unwalked intervals are 0";
    EXPECT_EQ(ReadFile("WALKLIST.DAT"), older) << "the older file is left alone";
}

TEST_F(WalkFileTest, DamagedFileFallsBackToTheOlderOneAndKeepsItsBytes)
{
    const Bytes whole = CurrentFile();
    // Five bytes off the end cut into the last entry, so the first area and most of the second can
    // be read before the load fails.
    const Bytes damaged(whole.begin(), whole.end() - 5);
    WriteFile("WALKLST2.DAT", damaged);
    // The damage is reported once, and with no older file to fall back on the load gives FALSE.
    m_boxes.OnMessage(IDS_10115, IDOK);
    {
        CWalkList list;
        EXPECT_FALSE(list.LoadSave(FALSE));
        EXPECT_EQ(list.m_ForumList.GetCount(), 0) << "nothing half loaded";
    }
    EXPECT_EQ(ReadFile("WALKLST2.DAT"), damaged);

    // Now there is an older file, holding one area without entries. The damage is still reported,
    // but the load succeeds from this file.
    WriteFile("WALKLIST.DAT", W(1) + W(1) + NewClass("CForumWalkData") + Str("FORUMB") + W(0));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CWalkList list;
    EXPECT_TRUE(list.LoadSave(FALSE));
    // One area and no FORUMA: nothing read from the damaged file is mixed in.
    ASSERT_EQ(list.m_ForumList.GetCount(), 1);
    EXPECT_NE(list.FindForum("FORUMB"), nullptr);
    EXPECT_EQ(ReadFile("WALKLST2.DAT"), damaged);
    // Two rules were set for two loads; one left over would mean a load that kept silent about the
    // damage.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

// A second area whose rooms are not its own: a reference to an object read before (the first area's
// room is object 4, after area class 1, area 2 and room class 3; the first area is object 2), or an
// area in place of a room. Each would be owned twice, or by the wrong list.
TEST_F(WalkFileTest, AnEntryThatIsNotNewToTheFileIsADamagedFile)
{
    // Each value is the second area's entry count, 1, and then what stands where a new entry
    // should: the plain numbers 4 and 2 refer back to objects already read, and ClassRef(1) starts
    // a new object of the area class.
    struct Case {
        const char* name;
        Bytes secondRooms;
    } cases[] = {
        {"the first area's room", W(1) + W(4)},
        {"the first area", W(1) + W(2)},
        {"an area", W(1) + ClassRef(1) + Str("FC") + W(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FA with ROOM01 is well formed, so the damage lies in FB alone, and still the whole list
        // has to come out empty.
        const Bytes file = W(1) + W(2) + NewClass("CForumWalkData") + Str("FA") + W(1) +
                           NewClass("CRoomWalkData") + Entry("ROOM01", 2, kLast, 5, 0, "") + ClassRef(1) +
                           Str("FB") + c.secondRooms;
        WriteFile("WALKLST2.DAT", file);
        m_boxes.OnMessage(IDS_10115, IDOK);
        CWalkList list;
        EXPECT_FALSE(list.LoadSave(FALSE));
        EXPECT_EQ(list.m_ForumList.GetCount(), 0);
        EXPECT_EQ(ReadFile("WALKLST2.DAT"), file);
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
    }
}

// Knows a few places of every kind and records what the walk asks.
class FakeSources : public IWalkSources {
public:
    BOOL FindForum(const CString& forum, CString& readingId) override
    {
        // Any other name, such as FORUMX, gets FALSE, and its entries should then make no item.
        return Lookup({{"FORUMA", "READER1"}}, forum, readingId);
    }
    BOOL FindHomeParty(const CString& key, CString& readingId) override
    {
        return Lookup({{"HP01", "HPREADER"}}, key, readingId);
    }
    BOOL FindKiosa(const CString& name, CString& readingId) override
    {
        return Lookup({{"K1", "KREADER"}}, name, readingId);
    }
    BOOL FindClipHolder(const CString& fileName, CString& userId) override
    {
        return Lookup({{"C1.CLP", "CLIPID"}}, fileName, userId);
    }
    // Decides between 日毎 and 月毎 in the items of the BILL entries.
    BOOL WantsDailyBill(const CString& userId) override { return userId == "DAILYID"; }
    void EnsureMailRecord(const CString& userId) override { m_mailIds.push_back(Std(userId)); }
    // L1 of FORUMA is dated 10 May 1996, from which the tests take DaysLibGap; the rest have the
    // earliest date, which prints as 870101.
    CTime GetLibraryDate(const CString& forum, const CString& key) override
    {
        if (forum == "FORUMA" && key == "L1")
            return CTime(1996, 5, 10, 0, 0, 0);
        return CRoomDateData::EarliestDate();
    }
    const CRestrictionList* GetRestrictions() override { return &m_restrictions; }
    // The text found at the start, which the extraction is expected to put back when it ends.
    CString GetStatusText() override { return "ready"; }
    void SetStatusText(const CString& text) override { m_status.push_back(Std(text)); }

    CRestrictionList m_restrictions;
    std::vector<std::string> m_mailIds;
    std::vector<std::string> m_status;

private:
    // Leaves value alone on a miss, so the result has to be tested before the ID is used.
    static BOOL Lookup(const std::map<std::string, std::string>& known, const CString& key, CString& value)
    {
        const auto it = known.find(Std(key));
        if (it == known.end())
            return FALSE;
        value = it->second.c_str();
        return TRUE;
    }
};

class CollectItems : public CWalkItemSink {
public:
    // Appends without sorting in spite of the name, so the expected lists also check the order in
    // which the walk list hands its items over.
    void AddSorted(const CWalkItem& item) override
    {
        CString text;
        // Code in hex, ID, area, second key, sub-area, first parameter, hold state. An empty field
        // leaves two bars together, as in "1080||BBS||B1|200203|0", which has no ID and no second
        // key.
        text.Format("%x|%s|%s|%s|%s|%s|%d", item.nCode, item.strUserID, item.strArea, item.strKey2,
                    item.strSubArea, item.strParam1, item.nHoldState);
        m_items.push_back(Std(text));
    }
    std::vector<std::string> m_items;
};

class WalkDueTest : public AccessFileTest {
protected:
    WalkDueTest()
    {
        auto* closed = new CRestrictionData; // a new pattern allows nothing
        closed->m_strName = "Closed";
        m_sources.m_restrictions.AddTail(closed);
    }

    // The defaults describe an entry just added: never walked, interval 0 and no hold, so it is
    // due as soon as its mode asks for reading.
    void Add(const char* area, const char* key, WORD mode, CTime last = CRoomWalkData::NeverWalked(),
             int interval = 0, int hold = 0)
    {
        CRoomWalkData* entry = m_walk.FindOrAddRoom(area, key);
        entry->m_wWalkMode = mode;
        entry->m_LastWalkTime = last;
        entry->m_nInterval = interval;
        entry->m_nHoldState = hold;
    }
    std::vector<std::string> Extract()
    {
        CollectItems out;
        m_walk.ExtractDueItems(&out, m_now);
        return out.m_items;
    }

    // Declared before m_installed, which takes its address: members are destroyed in reverse
    // order, so the walk list and the installation go before the sources do.
    FakeSources m_sources;
    CPlugPointScope<IWalkSources> m_installed{&m_sources};
    CWalkList m_walk;
    const CTime m_now = CTime(2024, 3, 5, 10, 0, 0);
};

TEST_F(WalkDueTest, WhichEntriesAreDue)
{
    const CTimeSpan day(1, 0, 0, 0);
    // Intervals count hours from the last walk, and the exact moment counts as passed. In the
    // one-second case the walk was on 4 March at 10:00:01, so its 24 hours end on 5 March at
    // 10:00:01, just after m_now. Interval 0 still needs a last walk that is not later than now.
    struct Case {
        const char* what;
        WORD mode;
        CTime last;
        int interval;
        const char* restriction;
        BOOL due;
    } cases[] = {
        {"not read", kWalkNotRead, CRoomWalkData::NeverWalked(), 0, "", FALSE},
        {"new entry, titles", kWalkTitles, CRoomWalkData::NeverWalked(), 0, "", TRUE},
        {"interval 0, just walked", kWalkTitles, m_now, 0, "", TRUE},
        {"interval 24, 24 hours passed", kWalkTitles, m_now - day, 24, "", TRUE},
        {"interval 24, one second short", kWalkContents, m_now - day + CTimeSpan(1), 24, "", FALSE},
        {"walked in the future", kWalkTitles, m_now + CTimeSpan(60), 0, "", FALSE},
        {"restriction keeps it", kWalkTitles, m_now - day, 0, "Closed", FALSE},
        {"restriction without a pattern", kWalkTitles, m_now - day, 0, "Unknown", TRUE},
    };
    for (const Case& c : cases) {
        // The entry is in no list; its restriction is a name, looked up among the patterns of the
        // installed sources.
        CRoomWalkData entry;
        entry.m_wWalkMode = c.mode;
        entry.m_LastWalkTime = c.last;
        entry.m_nInterval = c.interval;
        entry.m_strRestriction = c.restriction;
        EXPECT_EQ(entry.IsDue(m_now), c.due) << c.what;
    }
    // The blank text is a full-width space, as wide as the stars, and also covers an unknown mode
    // (7) and no entry at all.
    CRoomWalkData entry;
    EXPECT_STREQ(CRoomWalkData::GetModeText(&entry), "　");
    entry.m_wWalkMode = kWalkTitles;
    EXPECT_STREQ(CRoomWalkData::GetModeText(&entry), "☆");
    entry.m_wWalkMode = kWalkContents;
    EXPECT_STREQ(CRoomWalkData::GetModeText(&entry), "★");
    entry.m_wWalkMode = 7;
    EXPECT_STREQ(CRoomWalkData::GetModeText(&entry), "　");
    EXPECT_STREQ(CRoomWalkData::GetModeText(nullptr), "　");
}

TEST_F(WalkDueTest, DueEntriesMakeTheirItems)
{
    // TRUE gives L1 the item b01; the next test, with FALSE, gets b00 and L0 instead.
    m_app.LibUseSca = TRUE;
    // Three days before L1's date of 10 May 1996 is the 960507 in its item.
    m_app.DaysLibGap = 3;
    const CTime walked(2020, 2, 3, 8, 0, 0);
    Add("FORUMA", "ROOM01", kWalkTitles);
    Add("FORUMA", "ROOM02", kWalkContents, walked, 0, 2);
    Add("FORUMA", "ROOM03", kWalkTitles, m_now, 0); // due, but then restricted below
    m_walk.FindOrAddRoom("FORUMA", "ROOM03")->m_strRestriction = "Closed";
    Add("FORUMA", "L1", kWalkTitles);
    // Due as well, yet with contents asked for it makes no item, like B2 further down.
    Add("FORUMA", "L2", kWalkContents);
    Add("FORUMA", "ANN", kWalkContents, walked);
    Add("FORUMA", "BUL", kWalkTitles);
    Add("FORUMA", "XYZ", kWalkContents);
    Add("FORUMX", "ROOM01", kWalkTitles); // not a registered forum
    Add("HP", "HP01", kWalkContents);
    Add("HP", "HP02", kWalkContents);
    Add("KIOSA", "K1", kWalkTitles);
    Add("BILL", "DAILYID", kWalkContents);
    Add("BILL", "OTHER", kWalkContents);
    Add("CLIP", "C1.CLP", kWalkContents);
    Add("CLIP", "C2.CLP", kWalkContents);
    Add("BBS", "B1", kWalkTitles, walked);
    Add("BBS", "B2", kWalkContents);
    Add("zMAIL", "MID1", kWalkContents);
    // The same area as zMAIL above. MID2 asks for titles and makes no item, but its mail record is
    // still ensured; MID3 is not due and gets neither.
    Add("MAIL SDL", "MID2", kWalkTitles);
    Add("MAIL SDL", "MID3", kWalkNotRead);
    // Twelve items from 21 entries, in the order of adding. The ANN, BUL and BBS items carry the
    // last walk's date: 3 February 2020 as 200203, or 870101 for an entry not walked before.
    const std::vector<std::string> expected = {
        "3c1|READER1|FORUMA|ROOM01|ROOM01||0",
        "3c0|READER1|FORUMA|ROOM02|ROOM02||2",
        "b01|READER1|FORUMA|L1|L1|960507|0",
        "f00|READER1|FORUMA||ANN|200203|0",
        "1080|READER1|FORUMA||BUL|870101|0",
        "3c0|HPREADER|HP|HP01|HP01||0",
        "3c1|KREADER|KIOSA|K1|K1||0",
        "1300|DAILYID|BILL|DAILYID|DAILYID|日毎|0",
        "1300|OTHER|BILL|OTHER|OTHER|月毎|0",
        "1900|CLIPID|CLIP|C1.CLP|C1.CLP||0",
        "1080||BBS||B1|200203|0",
        "220|MID1|zMAIL|MID1|MID1||0",
    };
    EXPECT_EQ(Extract(), expected);
    EXPECT_EQ(m_sources.m_mailIds, (std::vector<std::string>{"MID1", "MID2"}))
        << "due entries only, any mode";
    // There are eight areas here, and the one status call is the old text being put back.
    EXPECT_EQ(m_sources.m_status, std::vector<std::string>{"ready"})
        << "fewer than ten areas show no progress";
}

TEST_F(WalkDueTest, LibrariesWithoutTheSearchCommand)
{
    m_app.LibUseSca = FALSE;
    // Ten days before 10 May 1996 is 30 April, hence 960430. L7 already has the earliest date, and
    // ten days less would fall below it, so it stays 870101.
    m_app.DaysLibGap = 10;
    Add("FORUMA", "L1", kWalkTitles);
    Add("FORUMA", "L7", kWalkTitles);
    const std::vector<std::string> expected = {
        "b00|READER1|FORUMA|L0|L1|960430|0",
        "b00|READER1|FORUMA|L0|L7|870101|0", // the earliest date stays the earliest
    };
    EXPECT_EQ(Extract(), expected);
}

TEST_F(WalkDueTest, ProgressFromTheTenthArea)
{
    // F00 to F10 make eleven areas: the tenth shows the progress text with one dot, the eleventh
    // adds nothing, and then the old text returns. Areas without entries count too.
    for (int i = 0; i < 11; ++i) {
        CString name;
        name.Format("F%02d", i);
        m_walk.FindOrAddForum(name);
    }
    Extract();
    const std::string progress = Std(LoadStringResource(IDS_10131)) + ".";
    EXPECT_EQ(m_sources.m_status, (std::vector<std::string>{progress, "ready"}));
}

TEST_F(WalkDueTest, HoldStatesAndWalkTimes)
{
    // One time is an hour ahead of m_now and the other years back, with different hold states, so
    // the first two calls below should each touch ROOM01 and spare ROOM02.
    Add("FORUMA", "ROOM01", kWalkTitles, m_now + CTimeSpan(3600), 0, 1);
    Add("FORUMA", "ROOM02", kWalkTitles, CTime(2020, 1, 1, 0, 0, 0), 0, 2);
    m_walk.ClearHoldState(1);
    EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM01")->m_nHoldState, 0);
    EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM02")->m_nHoldState, 2);

    // ResetLastWalkTimes is given no time and goes by the clock, so the clock is pinned at m_now
    // until the scope ends.
    CManualClock clock(0, m_now.GetTime());
    CScopedClock scoped(clock);
    // TRUE resets just the times later than the clock, which would keep an entry from being due
    // until then; FALSE resets the past ones as well.
    m_walk.ResetLastWalkTimes(TRUE);
    EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM01")->m_LastWalkTime, CRoomWalkData::NeverWalked());
    EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM02")->m_LastWalkTime, CTime(2020, 1, 1, 0, 0, 0));
    m_walk.ResetLastWalkTimes(FALSE);
    EXPECT_EQ(m_walk.FindOrAddRoom("FORUMA", "ROOM02")->m_LastWalkTime, CRoomWalkData::NeverWalked());
}

} // namespace
