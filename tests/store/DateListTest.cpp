// The newest-data dates of the libraries: DATELIST.DAT byte for byte, entries made on first use, and
// the defaults built from the walk list when the file is missing or damaged.
#include "store/DateList.h"
#include "autopilot/WalkList.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"

namespace {

// Builds DATELIST.DAT images from small byte helpers and checks what CDateList makes of them. A
// good file must load and save back; a missing or damaged one makes LoadSave return FALSE but
// still fills the list with defaults from the application's walk list. The fixture sets up that
// walk list in advance, and ExpectDefaults holds the one expected outcome shared by the failing
// loads.
Bytes T(CTime time)
{
    return D(DWORD(time.GetTime()));
}

// The floor for dates: entries made on first use start here, and defaults do not go below it.
const CTime kEarliest(1987, 1, 1, 0, 0, 0);
const CTime kNewest(1996, 5, 10, 12, 0, 0);

// Class indexes 1 (forum) and 3 (library).
Bytes DateFile(WORD skipped)
{
    // Classes and objects share one numbering: forum class 1, FORUMA 2, library class 3, L1 4, L2
    // 5. The second forum can therefore name its class by index 1. A count stands before each
    // list, and the second forum's is 0.
    return W(1) + W(2) + NewClass("CForumDateData") + Str("FORUMA") + W(2) + NewClass("CRoomDateData") +
           Str("L1") + T(kNewest) + W(skipped) + ClassRef(3) + Str("L2") + T(kEarliest) + W(skipped) +
           ClassRef(1) + Str("フォーラム") + W(0);
}

class DateListTest : public AccessFileTest {
protected:
    DateListTest()
    {
        // Defaults are the last walk time less this gap: 10 May 1996 12:00 less two days gives 8
        // May 12:00.
        m_app.LibDateGap = CTimeSpan(2, 0, 0, 0);
        // m_walk is bound by its member initializer, which runs before this body; the application
        // owns the list.
        CRoomWalkData* walked = m_walk.FindOrAddRoom("FORUMA", "L1");
        walked->m_LastWalkTime = kNewest;
        m_walk.FindOrAddRoom("FORUMA", "L2");                                            // never walked
        // One second after the floor, less two days, would fall before it, so the default is the
        // floor itself.
        m_walk.FindOrAddRoom("FORUMA", "L3")->m_LastWalkTime = kEarliest + CTimeSpan(1); // inside the gap
        m_walk.FindOrAddRoom("FORUMA", "ROOM01")->m_LastWalkTime = kNewest;
        // L9 here and LX below look like library keys, so only their areas can keep them out.
        // ROOM01 is the reverse: a forum's room without a library key.
        m_walk.FindOrAddRoom("MAIL SDL", "L9")->m_LastWalkTime = kNewest;
        m_walk.FindOrAddRoom("KIOSA", "LX")->m_LastWalkTime = kNewest;
    }

    void ExpectDefaults(const CDateList& list)
    {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(list.m_ForumList.GetCount(), 1) << "non-forum areas get no dates";
        const CForumDateData* forum = list.FindForum("FORUMA");
        ASSERT_NE(forum, nullptr);
        ASSERT_EQ(forum->m_RoomList.GetCount(), 3) << "only library keys";
        EXPECT_EQ(forum->Find("L1")->m_Date, CTime(1996, 5, 8, 12, 0, 0));
        EXPECT_EQ(forum->Find("L2")->m_Date, kEarliest);
        EXPECT_EQ(forum->Find("L3")->m_Date, kEarliest);
    }

    // The application's walk list, where the date list reaches it.
    CWalkList& m_walk = *(m_app.m_pWalkList = std::make_unique<CWalkList>());
};

TEST_F(DateListTest, FileReadsAndWritesBackIdentically)
{
    // The odd value 0x1234 shows that the word is read over without harm and not carried into the
    // saved file.
    WriteFile("DATELIST.DAT", DateFile(0x1234));
    CDateList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.m_ForumList.GetCount(), 2);
    EXPECT_EQ(list.GetRoomDate("FORUMA", "L1")->m_Date, kNewest);
    EXPECT_EQ(list.GetRoomDate("FORUMA", "L2")->m_Date, kEarliest);
    EXPECT_EQ(list.FindForum("フォーラム")->m_RoomList.GetCount(), 0);
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("DATELIST.DAT"), DateFile(0)), "equal")
        << "the skipped word is written 0";
}

TEST_F(DateListTest, FirstUseMakesAnEarliestEntryThatIsSaved)
{
    CDateList list;
    CRoomDateData* date = list.GetRoomDate("FORUMB", "L4");
    EXPECT_EQ(date->m_Date, kEarliest);
    // The same pointer shows that the second call found the entry instead of making another.
    EXPECT_EQ(list.GetRoomDate("FORUMB", "L4"), date);
    EXPECT_EQ(list.GetRoomDate("forumb", "L4")->m_Date, kEarliest);
    EXPECT_EQ(list.m_ForumList.GetCount(), 2) << "names compare exactly";
    // The entry that differs only in case is taken out again, so the file expected below holds
    // FORUMB alone.
    list.RemoveForum("forumb");
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("DATELIST.DAT"), W(1) + W(1) + NewClass("CForumDateData") +
                                                            Str("FORUMB") + W(1) + NewClass("CRoomDateData") +
                                                            Str("L4") + T(kEarliest) + W(0)),
              "equal");
}

TEST_F(DateListTest, MissingFileGivesDefaultsFromTheWalkList)
{
    CDateList list;
    // FALSE reports that no file was read, not that the list is unusable.
    EXPECT_FALSE(list.LoadSave(FALSE));
    ExpectDefaults(list);
}

TEST_F(DateListTest, DamagedFileGivesDefaultsAndKeepsItsBytes)
{
    const Bytes whole = DateFile(0);
    // Cutting three bytes takes the last forum's count word and the final byte of its name. FORUMA
    // is still whole in the file, yet nothing of it may survive: ExpectDefaults wants L1 at 8 May,
    // not the stored 10 May.
    const Bytes damaged(whole.begin(), whole.end() - 3);
    WriteFile("DATELIST.DAT", damaged);
    // The rule must stand before the load, and UnusedRules being 0 afterwards proves that the box
    // appeared.
    m_boxes.OnMessage(IDS_10115, IDOK);
    CDateList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    ExpectDefaults(list);
    // Falling back to defaults must not write over the damaged file.
    EXPECT_EQ(ReadFile("DATELIST.DAT"), damaged);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

// The second forum names the first forum's library again (object 4, after forum class 1, forum 2
// and library class 3): the library would be owned by both forums.
TEST_F(DateListTest, ALibraryOfAnotherForumIsADamagedFile)
{
    const Bytes file = W(1) + W(2) + NewClass("CForumDateData") + Str("FA") + W(1) +
                       NewClass("CRoomDateData") + Str("L1") + T(kNewest) + W(0) + ClassRef(1) + Str("FB") +
                       W(1) + W(4);
    // Every reference in these bytes resolves, so the damage lies in the double ownership alone.
    // Both forums are dropped, even FA, which was complete before the fault was met.
    WriteFile("DATELIST.DAT", file);
    m_boxes.OnMessage(IDS_10115, IDOK);
    CDateList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    EXPECT_EQ(list.FindForum("FA"), nullptr);
    EXPECT_EQ(list.FindForum("FB"), nullptr);
    ExpectDefaults(list);
    EXPECT_EQ(ReadFile("DATELIST.DAT"), file);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
