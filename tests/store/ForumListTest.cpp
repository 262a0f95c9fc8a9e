// FORUMDB.DAT in each version and both entry layouts, and the sorted registry.
#include "store/ForumList.h"

#include "tests/store/StoreListBytes.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

namespace {

// Returns a raw object for AddSorted to take over. When AddSorted refuses it, it stays with the
// caller, which is why the refused names below are held in a unique_ptr.
CForumData* Forum(const char* name)
{
    auto* data = new CForumData;
    data->m_strName = name;
    return data;
}

// Builds an entry of the current layout: the mark string, then the name and three handle/ID pairs.
// The length of the vector is not checked, so pass seven strings or the entry no longer matches
// the layout.
Bytes Current(const char* mark, const std::vector<std::string>& seven)
{
    Bytes bytes = Str(mark);
    for (const std::string& text : seven)
        bytes += Str(text);
    return bytes;
}

std::vector<std::string> Names(const CForumList& list)
{
    std::vector<std::string> names;
    // GetNext moves pos on, so the loop has no step of its own. The names come out in list order,
    // which lets tests check sorting and file order.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<CForumData*>(list.GetNext(pos))->m_strName.str());
    return names;
}

class ForumListTest : public StoreListTest {};

TEST_F(ForumListTest, Version3ReadsAndWritesBackByteForByte)
{
    // Version word, 4-byte time, reserved string, entry count, entries. The first entry introduces
    // its class by name; the second refers back to it by index 1.
    const Bytes file = W(3) + D(1709600000) + Str("reserved") + W(2) + NewClass("CForumData") +
                       Current("\t1", {"FA", "h1", "ABC12345", "h2", "DEF67890", "h3", "DEF67890"}) +
                       ClassRef(1) + Current("\t1", {"FB", "", "", "", "", "", ""});
    WriteFile("FORUMDB.DAT", file);
    CForumList list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"FA", "FB"}));
    EXPECT_EQ(list.m_ReservedTime.GetTime(), 1709600000);
    EXPECT_EQ(list.m_strReserved, "reserved");
    CString handle;
    ASSERT_TRUE(list.Find("FA")->GetHandle("DEF67890", handle));
    EXPECT_EQ(handle, "h2"); // the first pair whose ID matches
    EXPECT_FALSE(list.Find("FA")->GetHandle("XYZ00000", handle));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(FirstDifference(ReadFile("FORUMDB.DAT"), file), "equal");
}

TEST_F(ForumListTest, OlderVersionsAndLayoutsLoadAndSaveAsVersion3)
{
    // A version 1 file carries no time. The saved file below is expected to hold this clock's
    // 1700000000, so the clock must be in place before Load.
    CManualClock clock(0, 1700000000);
    CScopedClock scoped(clock);
    // An old entry holds just a name and a handle; its first ID is filled from here.
    m_app.OldTavixID = "OLD00001";
    // The leading tab tells the layouts apart: "\tX" is read as a mark with seven strings after
    // it, while "FOLD" is itself the name. Saving rewrites the mark as "\t1".
    WriteFile("FORUMDB.DAT", W(1) + W(3) + NewClass("CForumData") + Str("FOLD") + Str("old handle") +
                                 ClassRef(1) + Current("\tX", {"FNEW", "h", "ABC12345", "", "", "", ""}) +
                                 ClassRef(1) + Str("") + Str("")); // an old entry whose name is empty
    CForumList list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"FOLD", "FNEW", ""})); // file order, not re-sorted
    const CForumData* old = list.Find("FOLD");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_strHandle1, "old handle");
    EXPECT_EQ(old->m_strID1, "OLD00001");
    EXPECT_EQ(old->m_strID2, "");
    EXPECT_EQ(list.Find("FNEW")->m_strID1, "ABC12345");
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFile("FORUMDB.DAT"),
              W(3) + D(1700000000) + Str("") + W(3) + NewClass("CForumData") +
                  Current("\t1", {"FOLD", "old handle", "OLD00001", "", "", "", ""}) + ClassRef(1) +
                  Current("\t1", {"FNEW", "h", "ABC12345", "", "", "", ""}) + ClassRef(1) +
                  Current("\t1", {"", "", "OLD00001", "", "", "", ""}));

    // Version 2 has the time but no reserved string, so the count follows at once.
    WriteFile("FORUMDB.DAT", W(2) + D(1600000000) + W(0));
    CForumList version2;
    ASSERT_TRUE(version2.Load());
    EXPECT_EQ(version2.m_ReservedTime.GetTime(), 1600000000);
    EXPECT_TRUE(version2.IsEmpty());
}

TEST_F(ForumListTest, AddsInByteOrderAndRefusesDuplicatesAndBadNames)
{
    CForumList list;
    EXPECT_EQ(list.Find("ABC"), nullptr);
    EXPECT_FALSE(list.Remove("ABC"));
    ASSERT_TRUE(list.AddSorted(Forum("ABC")));
    ASSERT_TRUE(list.AddSorted(Forum("abc")));
    ASSERT_TRUE(list.AddSorted(Forum("ABD")));
    // Plain byte comparison: C (0x43) comes before D (0x44), and both before a (0x61), so case
    // matters for order and for duplicates.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ABC", "ABD", "abc"}));
    // The first name is a duplicate; the others are empty, two dots, or contain a slash or
    // backslash.
    for (const char* name : {"ABC", "", "..", "A/B", "A\\B"}) {
        std::unique_ptr<CForumData> refused(Forum(name));
        EXPECT_FALSE(list.AddSorted(refused.get())) << name;
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.Remove("ABD"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ABC", "abc"}));
}

TEST_F(ForumListTest, DamagedFileLeavesTheListAsItWas)
{
    const Bytes good = W(3) + D(1) + Str("") + W(1) + NewClass("CForumData") +
                       Current("\t1", {"FA", "", "", "", "", "", ""});
    // Losing the last four bytes makes the data run out inside the only entry, after the header
    // and count have been read.
    WriteFile("FORUMDB.DAT", Bytes(good.begin(), good.end() - 4));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CForumList list;
    // Present before Load, so a load that cleared the list first or kept half an entry would show
    // in the names.
    ASSERT_TRUE(list.AddSorted(Forum("KEPT")));
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(Names(list), std::vector<std::string>{"KEPT"});
    // Zero unused rules proves that the error message was really shown.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
