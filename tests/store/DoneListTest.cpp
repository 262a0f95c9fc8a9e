// The done list: its order, merging, browsing and DONELIST.DAT byte for byte.
#include "store/DoneList.h"

#include "tests/store/StoreListBytes.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Checks the done list in memory and on disk. InsertSorted and MergeFrom build the order,
// GetFirst, GetNext and GetPrev walk it, and Load and LoadSave carry it to DONELIST.DAT together
// with its time and browsing flag. PairsOf turns a list into area and item pairs, and Items turns
// such pairs into the stored bytes, so both sides can be compared directly.
Pairs PairsOf(const CDoneList& list)
{
    Pairs pairs;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* item = static_cast<const CDoneItem*>(list.GetNext(pos));
        pairs.emplace_back(item->m_strArea.str(), item->m_strItem.str());
    }
    return pairs;
}

Bytes Items(const Pairs& pairs)
{
    Bytes bytes = W(WORD(pairs.size()));
    // The first object brings the class name along and so makes it index 1, which later objects
    // refer to. Without pairs only the zero count remains.
    for (size_t i = 0; i < pairs.size(); ++i)
        bytes += (i == 0 ? NewClass("CDoneItem") : ClassRef(1)) + Str(pairs[i].first) + Str(pairs[i].second);
    return bytes;
}

class DoneListTest : public StoreListTest {};

TEST_F(DoneListTest, KeepsNewThenMailThenForumsInByteOrder)
{
    CDoneList list;
    // Six insertions leave five entries, because the second FX/ROOM02 is dropped as a duplicate.
    for (const auto& [area, item] : Pairs{{"FX", "ROOM10"},
                                          {"MAIL", "ABC12345"},
                                          {"FX", "ROOM02"},
                                          {"BBS", "LOG"},
                                          {"NEW", "NEW"},
                                          {"FX", "ROOM02"}})
        list.InsertSorted(CDoneItem(area.c_str(), item.c_str()));
    EXPECT_EQ(
        PairsOf(list),
        (Pairs{{"NEW", "NEW"}, {"MAIL", "ABC12345"}, {"BBS", "LOG"}, {"FX", "ROOM02"}, {"FX", "ROOM10"}}));

    CDoneList access;
    access.InsertSorted(CDoneItem("FX", "ROOM02"));
    // The result counts the entries taken from the other list, not those gained: this one is a
    // duplicate, so the count stays 5. The source is emptied either way.
    EXPECT_EQ(list.MergeFrom(&access), 1);
    EXPECT_TRUE(access.IsEmpty());
    EXPECT_EQ(list.GetCount(), 5);
    access.InsertSorted(CDoneItem("FA", "ANN"));
    access.InsertSorted(CDoneItem("FX", "ROOM02"));
    // Two are taken, but only FA/ANN is new, so the list grows from 5 to 6.
    EXPECT_EQ(list.MergeFrom(&access), 2);
    EXPECT_EQ(list.GetCount(), 6);

    ASSERT_NE(list.GetNext(CDoneItem("BBS", "LOG")), nullptr);
    EXPECT_EQ(list.GetNext(CDoneItem("BBS", "LOG"))->m_strArea, "FA");
    EXPECT_EQ(list.GetPrev(CDoneItem("NEW", "NEW")), nullptr);
    EXPECT_EQ(list.GetNext(CDoneItem("FX", "ROOM10")), nullptr);
    // An item that is not in the list has no neighbour, even though its sorted place would be
    // known.
    EXPECT_EQ(list.GetNext(CDoneItem("FX", "ROOM99")), nullptr);
    EXPECT_EQ(list.GetPrev(CDoneItem("MAIL", "ABC12345"))->m_strArea, "NEW");
}

TEST_F(DoneListTest, BrowsingFlagAndReset)
{
    CDoneList list;
    // Asking an empty list for its first entry must not count as browsing.
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.m_nBrowsingStarted, 0);
    list.InsertSorted(CDoneItem("FX", "ROOM01"));
    ASSERT_NE(list.GetFirst(), nullptr);
    EXPECT_EQ(list.m_nBrowsingStarted, 1);
    list.Reset(CTime(2024, 3, 5, 0, 0, 0));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.m_nBrowsingStarted, 0);
    EXPECT_EQ(list.m_ListTime, CTime(2024, 3, 5, 0, 0, 0));
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.m_nBrowsingStarted, 0);
}

TEST_F(DoneListTest, FileReadsAndWritesBackByteForByte)
{
    // After the items come the list's time in four bytes and the browsing flag in two.
    const Bytes file = Items({{"NEW", "NEW"}, {"FX", "ROOM01"}}) + D(1709600000) + W(1);
    WriteFile("DONELIST.DAT", file);
    CDoneList list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(PairsOf(list), (Pairs{{"NEW", "NEW"}, {"FX", "ROOM01"}}));
    EXPECT_EQ(list.m_ListTime.GetTime(), 1709600000);
    EXPECT_EQ(list.m_nBrowsingStarted, 1);
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("DONELIST.DAT"), file), "equal");

    // The old mail room becomes the old user ID.
    m_app.OldTavixID = "OLD00001";
    // The stored item is the literal MAIL in the area MAIL; loading swaps in the ID set above.
    WriteFile("DONELIST.DAT", Items({{"MAIL", "MAIL"}}) + D(0) + W(0));
    CDoneList old;
    ASSERT_TRUE(old.LoadSave(FALSE));
    EXPECT_EQ(PairsOf(old), (Pairs{{"MAIL", "OLD00001"}}));
}

TEST_F(DoneListTest, DamagedFileLeavesTheListEmptyWithItsTime)
{
    CManualClock clock(0, 1700000000);
    // The clock must be in place before the load, since the emptied list takes its time from it.
    CScopedClock scoped(clock);
    // Only two of the time's four bytes are there. The item before them is complete but must be
    // discarded too.
    WriteFile("DONELIST.DAT", Items({{"FX", "ROOM01"}}) + W(1)); // the time is cut short
    m_boxes.OnMessage(IDS_10115, IDOK);
    CDoneList list;
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.m_ListTime.GetTime(), 1700000000);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
