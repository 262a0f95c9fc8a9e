// The sender handles: FROMLST2.DAT byte for byte, brought into line with the configured IDs, and
// rebuilt from the area lists when it is missing.
#include "mail/MailHandleList.h"

#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// Puts a single length byte before the text, so "x" becomes 01 78 and "" becomes 00. The text has
// to be short enough for its size to fit in that one byte.
std::string Str(const std::string& text)
{
    return std::string(1, char(text.size())) + text;
}

// WORD 0, then three (ID, string array, current index) pairs.
std::string File(const std::string& a, const std::vector<std::string>& aSenders, int aCurrent, const std::string& b,
                 const std::vector<std::string>& bSenders, int bCurrent)
{
    // The length is given because a literal of zero bytes would otherwise end at its first byte
    // and yield an empty string.
    std::string bytes("\0\0", 2);
    auto pair = [&](const std::string& id, const std::vector<std::string>& senders, int current) {
        bytes += Str(id);
        bytes += char(senders.size());
        // Count and index are 16-bit values with the low byte first. The high byte is fixed at
        // zero, so a list here can hold at most 255 names.
        bytes += '\0';
        for (const std::string& s : senders)
            bytes += Str(s);
        bytes += char(current);
        bytes += '\0';
    };
    pair(a, aSenders, aCurrent);
    pair(b, bSenders, bCurrent);
    // The unused third pair is five zero bytes: an empty ID, a count of 0 and an index of 0. The
    // test of the older file relies on this layout when it patches the end.
    pair("", {}, 0);
    return bytes;
}

class MailHandleListTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.m_strDataFolder = m_folder.Root().c_str(); }
    CTestFolder m_folder;
    CQuilvexApp m_app;
};

// A null list gives no lines, just as an empty list does. A test that must tell the two apart has
// to check the ID or the pointer as well.
std::vector<std::string> Lines(const CHistoryStringArray* senders)
{
    std::vector<std::string> lines;
    for (int i = 0; senders && i < senders->GetSize(); ++i)
        lines.push_back((*senders)[i].str());
    return lines;
}

} // namespace

TEST_F(MailHandleListTest, AStoredListIsReadAndWrittenBackByteForByte)
{
    m_app.TavixID = "AAA00001";
    m_app.TavixID2 = "BBB00002";
    // The empty name is an entry of its own, and index 1 selects it. Dropping empty names while
    // reading would change both the count and what the index points at.
    const std::string bytes = File("AAA00001", {"x", ""}, 1, "BBB00002", {"y"}, 0);
    m_folder.Write("FROMLST2.DAT", bytes);
    CMailHandleList list;
    list.Load();
    EXPECT_EQ(Lines(list.GetSenders("AAA00001")), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(list.GetSenders("AAA00001")->m_nCurrent, 1);
    EXPECT_EQ(list.GetSenders("CCC00003"), nullptr);
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(m_folder.Read("FROMLST2.DAT"), bytes);
}

TEST_F(MailHandleListTest, PairsFollowTheConfiguredIds)
{
    // Stored A and B; configured now B and C: C takes the first pair without A's handles.
    m_app.TavixID = "BBB00002";
    m_app.TavixID2 = "CCC00003";
    m_folder.Write("FROMLST2.DAT", File("AAA00001", {"a"}, 0, "BBB00002", {"b"}, 0));
    CMailHandleList list;
    list.Load();
    // Pair order follows the file and not the settings: B is the first configured ID but keeps the
    // second pair, where it was stored.
    EXPECT_EQ(list.m_strID[0], "CCC00003");
    EXPECT_TRUE(Lines(list.GetSenders("CCC00003")).empty());
    EXPECT_EQ(list.m_strID[1], "BBB00002");
    EXPECT_EQ(Lines(list.GetSenders("BBB00002")), std::vector<std::string>{"b"});
    EXPECT_EQ(list.m_strID[2], "");
    EXPECT_EQ(list.GetSenders("AAA00001"), nullptr);
}

TEST_F(MailHandleListTest, WithoutAFileTheHandlesComeFromTheForumsHomePartiesAndGroupForums)
{
    m_app.TavixID = "AAA00001";
    // All three area lists exist, but the group forum list stays empty, so the expected handles
    // come from the other two.
    m_app.m_pForumList = std::make_unique<CForumList>();
    m_app.m_pHPList = std::make_unique<CHPList>();
    m_app.m_pKiosaList = std::make_unique<CKiosaList>();
    auto* forum = new CForumData;
    forum->m_strName = "FORUMX";
    // ID and handle belong together by their number: the second ID goes with the second handle
    // here, the first with the first in the party below.
    forum->m_strID2 = "AAA00001";
    forum->m_strHandle2 = "X";
    m_app.m_pForumList->AddSorted(forum);
    auto* party = new CHPData;
    party->m_strID1 = "AAA00001";
    party->m_strHandle1 = "Y";
    m_app.m_pHPList->AddTail(party);
    CMailHandleList list;
    list.Load();
    // The home party's handle precedes the forum's although the forum was added first. The empty
    // name closes the list, and index 2 selects it.
    EXPECT_EQ(Lines(list.GetSenders("AAA00001")), (std::vector<std::string>{"Y", "X", ""}));
    EXPECT_EQ(list.GetSenders("AAA00001")->m_nCurrent, 2);
}

TEST_F(MailHandleListTest, ADamagedFileCountsAsMissing)
{
    m_app.TavixID = "AAA00001";
    // The length byte promises eight characters but only three follow, so reading runs past the
    // end. The literal is split because the hex escape would otherwise take in the letters A as
    // further digits.
    m_folder.Write("FROMLST2.DAT", std::string("\0\0\x08" "AAA", 6));
    CMailHandleList list;
    list.Load();
    // No area list is filled in this test, so rebuilding leaves just the empty name.
    EXPECT_EQ(Lines(list.GetSenders("AAA00001")), std::vector<std::string>{""});
}

TEST_F(MailHandleListTest, TheOlderSingleIdFileGivesThatIdItsHandlesAndStaysUnchanged)
{
    m_app.TavixID = "AAA00001";
    m_app.TavixID2 = "BBB00002";
    // This setting decides who inherits the older file, which itself holds no ID. The second
    // configured ID is used to show that the handles do not simply go to the first.
    m_app.OldTavixID = "BBB00002";
    // A string array of two names, current index 1.
    const std::string old = std::string("\x02\x00", 2) + Str("旧名") + Str("") + std::string("\x01\x00", 2);
    m_folder.Write("FROMLIST.DAT", old);
    CMailHandleList list;
    list.Load();
    EXPECT_EQ(Lines(list.GetSenders("BBB00002")), (std::vector<std::string>{"旧名", ""}));
    EXPECT_EQ(list.GetSenders("BBB00002")->m_nCurrent, 1);
    EXPECT_EQ(Lines(list.GetSenders("AAA00001")), std::vector<std::string>{""});
    EXPECT_EQ(m_folder.Read("FROMLIST.DAT"), old);
    ASSERT_TRUE(list.Save());
    // The unused third pair holds the empty name too.
    std::string expected = File("AAA00001", {""}, 0, "BBB00002", {"旧名", ""}, 1);
    // Keeps the third pair's empty ID and replaces its last four bytes, count 0 and index 0, with
    // five: count 1, one empty name, index 0. The file grows by one byte.
    expected.replace(expected.size() - 4, 4, std::string("\x01\x00\x00\x00\x00", 5));
    EXPECT_EQ(m_folder.Read("FROMLST2.DAT"), expected);
}

TEST_F(MailHandleListTest, ADamagedOlderFileFallsBackToTheAreaLists)
{
    m_app.TavixID = "AAA00001";
    m_app.OldTavixID = "AAA00001";
    m_app.m_pHPList = std::make_unique<CHPList>();
    auto* party = new CHPData;
    party->m_strID3 = "AAA00001";
    party->m_strHandle3 = "Y";
    m_app.m_pHPList->AddTail(party);
    // The count says two names, but the data ends after the first and has no index. The "x"
    // already read must not turn up in the result.
    const std::string damaged = std::string("\x02\x00", 2) + Str("x");
    m_folder.Write("FROMLIST.DAT", damaged);
    CMessageBoxResponder boxes;
    // Answers this message with OK, so that Load does not wait for a person.
    boxes.OnMessage(IDS_10115, IDOK);
    CMailHandleList list;
    list.Load();
    EXPECT_EQ(Lines(list.GetSenders("AAA00001")), (std::vector<std::string>{"Y", ""}));
    EXPECT_EQ(m_folder.Read("FROMLIST.DAT"), damaged);
}
