// Who's Who: WHOSWHO.DAT byte for byte with members of both forms, the seeding from MAILDEST.DAT, the
// sorted views and the lookup by ID with its limit, and damaged files.
#include "mail/MailDestData.h"
#include "mail/WhosWhoList.h"

#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"

#include <string>
#include <vector>

namespace {

// Builds the bytes of one member record in either form. Version 1 ends after the ID, while version
// 2 appends the memo, so an empty memo still adds its own bytes. A memo passed together with
// version 1 is dropped.
Bytes Member(WORD version, const std::string& group, const std::string& name, const std::string& id,
             const std::string& memo = "")
{
    Bytes bytes = W(version) + Str(group) + Str(name) + Str(id);
    if (version >= 2)
        bytes += Str(memo);
    return bytes;
}

std::vector<std::string> Ids(const std::vector<CWhosWhoData*>& members)
{
    std::vector<std::string> ids;
    for (const CWhosWhoData* member : members)
        ids.push_back(static_cast<const char*>(member->m_strID));
    return ids;
}

std::vector<std::string> Ids(const CWhosWhoList& list)
{
    std::vector<std::string> ids;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ids.push_back(static_cast<const char*>(static_cast<CWhosWhoData*>(list.GetNext(pos))->m_strID));
    return ids;
}

// Builds a destination file as an item count, the items and a closing word for the column order.
// The first item carries the class record, which takes index 1 in the archive. Later items name
// the class by that index, so two items give NewClass followed by ClassRef(1).
Bytes MailDest(const std::vector<std::pair<std::string, std::string>>& items, WORD order)
{
    Bytes bytes = W(WORD(items.size()));
    bool first = true;
    for (const auto& [id, name] : items) {
        bytes += first ? NewClass("CMailDestDataItem") : ClassRef(1);
        first = false;
        bytes += Str(id) + Str(name);
    }
    return bytes + W(order);
}

using WhosWhoListTest = AccessFileTest;

TEST_F(WhosWhoListTest, TheFileReadsAndWritesBackIdentically)
{
    // The leading word is 1 and the next is the member count. The second member has empty strings,
    // and the first has a line break in its memo, so both must survive the round trip unchanged.
    const Bytes file = W(1) + W(2) + NewClass("CWhosWhoData") + Member(2, "友人", "太郎", "ABC12345", "memo\r\nline") +
                       ClassRef(1) + Member(2, "", "", "XYZ00001");
    WriteFile("WHOSWHO.DAT", file);
    CWhosWhoList list;
    list.Load();
    EXPECT_TRUE(list.m_bLoaded);
    ASSERT_EQ(Ids(list), (std::vector<std::string>{"ABC12345", "XYZ00001"}));
    const auto* first = static_cast<CWhosWhoData*>(list.GetHead());
    EXPECT_EQ(first->m_strGroup, "友人");
    EXPECT_EQ(first->m_strMemo, "memo\r\nline");
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(FirstDifference(ReadFile("WHOSWHO.DAT"), file), "equal");
}

TEST_F(WhosWhoListTest, AnOlderMemberLoadsWithoutAMemoAndIsWrittenInTheNewForm)
{
    // The leading word is 7 here but 1 in the stored result below, so the value that was read is
    // not carried over into what is written.
    WriteFile("WHOSWHO.DAT", W(7) + W(1) + NewClass("CWhosWhoData") + Member(1, "G", "N", "ABC12345"));
    CWhosWhoList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(static_cast<CWhosWhoData*>(list.GetHead())->m_strMemo.IsEmpty());
    // Storing raises the member's own version word from 1 to 2 and adds the empty memo, so a file
    // in the older form changes its bytes once it is saved.
    EXPECT_EQ(Store(list), W(1) + W(1) + NewClass("CWhosWhoData") + Member(2, "G", "N", "ABC12345", ""));
}

TEST_F(WhosWhoListTest, WithoutAFileTheDestinationsSeedTheList)
{
    // Full-width and lower-case IDs are made canonical; another form stays as it stands.
    WriteFile("MAILDEST.DAT", MailDest({{"abc12345", "A"}, {"ＸＹＺ００００１", "B"}, {"guest", "C"}, {"abc12345", "A"}}, 1));
    CWhosWhoList list;
    // The list is filled although m_bLoaded stays FALSE, because the flag tells whether
    // WHOSWHO.DAT itself was read. The order of the destinations is kept, and abc12345, which
    // occurs twice, gives two members.
    list.Load();
    EXPECT_FALSE(list.m_bLoaded);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"ABC12345", "XYZ00001", "guest", "ABC12345"}));
    EXPECT_EQ(static_cast<CWhosWhoData*>(list.GetTail())->m_strName, "A");
}

TEST_F(WhosWhoListTest, AnEmptyFileCountsAsLoadedAndSeedsNothing)
{
    // A count of 0 is a valid file. It must not be treated like an absent one, or a list that the
    // user has emptied would fill up again from MAILDEST.DAT.
    WriteFile("WHOSWHO.DAT", W(1) + W(0));
    WriteFile("MAILDEST.DAT", MailDest({{"ABC12345", "A"}}, 0));
    CWhosWhoList list;
    list.Load();
    EXPECT_TRUE(list.m_bLoaded);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(WhosWhoListTest, ADamagedFileIsReportedKeptAndTheDestinationsSeed)
{
    const Bytes whole = W(1) + W(2) + NewClass("CWhosWhoData") + Member(2, "G", "N", "ABC12345", "m") + ClassRef(1) +
                        Member(2, "G", "M", "ABC12346", "");
    // The three missing bytes belong to the second member, so the first has been read whole by the
    // time loading fails. It must still not appear beside the seeded DEF00001.
    const Bytes damaged(whole.begin(), whole.end() - 3);
    WriteFile("WHOSWHO.DAT", damaged);
    WriteFile("MAILDEST.DAT", MailDest({{"DEF00001", "D"}}, 0));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CWhosWhoList list;
    list.Load();
    EXPECT_EQ(Ids(list), std::vector<std::string>{"DEF00001"});
    EXPECT_EQ(ReadFile("WHOSWHO.DAT"), damaged);
    // The rule counts as used once the message has been shown, so this line proves that the damage
    // was reported.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(WhosWhoListTest, TheDestinationFileRoundTripsAndADamagedOneGivesNothing)
{
    const Bytes file = MailDest({{"ABC12345", "名前"}, {"", ""}}, 1);
    WriteFile("MAILDEST.DAT", file);
    CMailDestData data;
    // Store(FALSE) reads the file into the object, as the two items found afterwards show.
    ASSERT_TRUE(data.Store(FALSE));
    EXPECT_EQ(data.m_Items.GetCount(), 2);
    EXPECT_EQ(data.m_nColumnOrder, 1);
    EXPECT_EQ(Store(data), file);
    EXPECT_TRUE(*static_cast<CMailDestDataItem*>(data.m_Items.GetHead()) == CMailDestDataItem("ABC12345", "名前"));

    // Cutting one byte leaves half of the closing order word. Both items are complete, yet the
    // failed read must leave none of them in the object.
    const Bytes damaged(file.begin(), file.end() - 1);
    WriteFile("MAILDEST.DAT", damaged);
    // The damaged file is read twice in this test, by broken and then by the seeding of the list,
    // so the answer has to serve both messages.
    m_boxes.OnMessage(IDS_10115, IDOK, CMessageBoxResponder::Repeat::Always);
    CMailDestData broken;
    EXPECT_FALSE(broken.Store(FALSE));
    EXPECT_EQ(broken.m_Items.GetCount(), 0);
    CWhosWhoList list; // the seeding finds nothing either
    list.Load();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(WhosWhoListSortTest, TheOrdersCompareTheirFieldsInTurnWithoutCase)
{
    CWhosWhoList list;
    list.Add(new CWhosWhoData("b", "x", "CCC00001"));
    list.Add(new CWhosWhoData("A", "y", "aaa00002"));
    list.Add(new CWhosWhoData("a", "X", "BBB00003"));
    list.Add(new CWhosWhoData("", "z", "AAA00001"));
    std::vector<CWhosWhoData*> sorted;
    // Groups "A" and "a" compare equal, so the names decide: "X" comes before "y", which puts
    // BBB00003 ahead of aaa00002. The empty group sorts first. The same vector is passed to each
    // call, which replaces its contents.
    list.GetSorted(CWhosWhoList::kByGroup, sorted);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"AAA00001", "BBB00003", "aaa00002", "CCC00001"}));
    list.GetSorted(CWhosWhoList::kByName, sorted);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"BBB00003", "CCC00001", "aaa00002", "AAA00001"}));
    // With case taken into account aaa00002 would come last, since lower-case letters follow the
    // capitals in ASCII.
    list.GetSorted(CWhosWhoList::kById, sorted);
    EXPECT_EQ(Ids(sorted), (std::vector<std::string>{"AAA00001", "aaa00002", "BBB00003", "CCC00001"}));

    CStringList groups;
    // Groups come in the order of adding, not sorted. "A" and "a" both stay, although the sort
    // treats them as equal.
    list.CollectGroups(groups);
    std::vector<std::string> names;
    for (POSITION pos = groups.GetHeadPosition(); pos;)
        names.push_back(static_cast<const char*>(groups.GetNext(pos)));
    EXPECT_EQ(names, (std::vector<std::string>{"b", "A", "a", ""}));
}

TEST(WhosWhoListLookupTest, IdsAreFoundWithoutCaseAndAfterEveryChange)
{
    CWhosWhoList list;
    CString name = "untouched";
    // Looking up before the first Add matters: anything a lookup keeps for later calls must be
    // renewed when a member is added or removed.
    EXPECT_FALSE(list.LookupNameById("ABC12345", name));
    list.Add(new CWhosWhoData("", "Taro", "ABC12345"));
    EXPECT_TRUE(list.LookupNameById("abc12345", name));
    EXPECT_EQ(name, "Taro");
    auto* hanako = new CWhosWhoData("", "Hanako", "DEF00001");
    list.Add(hanako);
    EXPECT_TRUE(list.LookupNameById("DEF00001", name));
    EXPECT_EQ(name, "Hanako");
    list.Remove(hanako);
    // A failed lookup leaves the caller's string alone, so a default placed there beforehand
    // survives.
    name = "kept";
    EXPECT_FALSE(list.LookupNameById("DEF00001", name));
    EXPECT_EQ(name, "kept");
    // The ID is one character short of ABC12345, which shows that a mere beginning does not match.
    EXPECT_FALSE(list.LookupNameById("ABC1234", name));
}

TEST(WhosWhoListLookupTest, BeyondTheLimitLookupsFindNothingAndTheViewIsCut)
{
    CWhosWhoList list;
    char id[16];
    for (int i = 0; i < CWhosWhoList::kMaxSorted; ++i) {
        // The numbers run downwards from ABC16250 to ABC00001, so the member added last sorts
        // first and a view left in list order would show.
        std::snprintf(id, sizeof id, "ABC%05d", CWhosWhoList::kMaxSorted - i);
        list.Add(new CWhosWhoData("", "n", id));
    }
    CString name;
    // Exactly 16250 members are still within the limit. The next Add takes the list past it, and
    // then even this ID, found a moment ago, is no longer found.
    EXPECT_TRUE(list.LookupNameById("abc00001", name));
    list.Add(new CWhosWhoData("", "last", "AAA00000"));
    EXPECT_EQ(list.GetCount(), 16251);
    EXPECT_FALSE(list.LookupNameById("abc00001", name));
    EXPECT_FALSE(list.LookupNameById("AAA00000", name));
    std::vector<CWhosWhoData*> sorted;
    // AAA00000 would sort to the front if the whole list were sorted and then cut. Since ABC00001
    // is in front, the cut comes first, in list order, and the sorting after it.
    list.GetSorted(CWhosWhoList::kById, sorted);
    ASSERT_EQ(sorted.size(), 16250u);
    EXPECT_EQ(sorted.front()->m_strID, "ABC00001"); // the 16251st member is not among them
}

} // namespace
