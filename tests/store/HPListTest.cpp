// HPDB.DAT byte for byte in each record version, the sorted registry, and when an empty list may
// delete the file.
#include "store/HPList.h"

#include "tests/store/StoreListBytes.h"
#include "core/Scrambler.h"
#include "res/resource.h"
#include <cstdio>

namespace {

// The two password fields are stored scrambled, so the expected bytes go through the same function
// as the real ones.
Bytes Scrambled(const char* plain)
{
    return Str(ScrambleString(plain).str());
}

// Fields 1 to 8 of a record.
Bytes Head(const char* key, const char* password = "", WORD extended = 0)
{
    // The record's version word comes after these eight fields and is added by the caller. Version
    // 0 ends there, 1 adds the reply title format, and 2 and 3 add the five strings of Pairs as
    // well.
    return Str(key) + Str("desc") + Str("note") + Str("h1") + Scrambled(password) + Scrambled("") +
           W(extended) + Str("%T/%H");
}

// Starts with an ID because its handle, h1, already stands in Head. Two more handle/ID pairs
// follow.
Bytes Pairs(const char* id1)
{
    return Str(id1) + Str("h2") + Str("ID2") + Str("h3") + Str("ID3");
}

// As with the forum list, an accepted record goes over to the list, while a refused one must be
// freed by the caller.
CHPData* HP(const char* key)
{
    auto* data = new CHPData;
    data->m_strKey = key;
    return data;
}

class HPListTest : public StoreListTest {};

TEST_F(HPListTest, FileReadsAndWritesBackByteForByte)
{
    // The two records have the same layout. Version 3 instead of 2 is how the cut-title flag is
    // stored, so saving must pick the version from the flag.
    const Bytes file = W(1) + W(2) + NewClass("CHPData") + Head("HP001", "secret", 1) + W(3) +
                       Str("RE:#%X %T") + Pairs("ABC12345") + ClassRef(1) + Head("HP002") + W(2) +
                       Str("RE:#%X %T/%H") + Pairs("");
    WriteFile("HPDB.DAT", file);
    CHPList list;
    ASSERT_TRUE(list.Load());
    const CHPData* first = list.Find("HP001");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strPassword, "secret");
    EXPECT_TRUE(first->m_bCutTitle);
    EXPECT_TRUE(first->m_bExtended);
    EXPECT_EQ(first->m_strReplyTitleFormat, "RE:#%X %T");
    EXPECT_FALSE(list.Find("HP002")->m_bCutTitle);
    list.Save();
    EXPECT_EQ(FirstDifference(ReadFile("HPDB.DAT"), file), "equal");
}

TEST_F(HPListTest, OlderRecordVersionsLoad)
{
    m_app.OldTavixID = "OLD00001";
    // The file's leading word is 9 here, yet the records load and saving writes 1. The layout
    // depends on the version word inside each record.
    WriteFile("HPDB.DAT", W(9) + W(2) + NewClass("CHPData") + Head("V0") + W(0) + ClassRef(1) + Head("V1") +
                              W(1) + Str("RE:%T"));
    CHPList list;
    ASSERT_TRUE(list.Load());
    const CHPData* v0 = list.Find("V0");
    const CHPData* v1 = list.Find("V1");
    ASSERT_TRUE(v0 && v1);
    // A version 0 record has no reply title format of its own and gets this default.
    EXPECT_EQ(v0->m_strReplyTitleFormat, "RE:#%X %T/%H");
    EXPECT_EQ(v1->m_strReplyTitleFormat, "RE:%T");
    EXPECT_EQ(v0->m_strID1, "OLD00001");
    EXPECT_EQ(v0->m_strID2, "");
    EXPECT_FALSE(v0->m_bCutTitle);
    list.Save();
    // Both records come back as version 2, since neither has the cut-title flag, with the missing
    // IDs and handles filled in.
    EXPECT_EQ(ReadFile("HPDB.DAT"), W(1) + W(2) + NewClass("CHPData") + Head("V0") + W(2) +
                                        Str("RE:#%X %T/%H") + Str("OLD00001") + Str("") + Str("") + Str("") +
                                        Str("") + ClassRef(1) + Head("V1") + W(2) + Str("RE:%T") +
                                        Str("OLD00001") + Str("") + Str("") + Str("") + Str(""));
}

TEST_F(HPListTest, AddsInByteOrderOnce)
{
    CHPList list;
    ASSERT_TRUE(list.AddSorted(HP("B")));
    ASSERT_TRUE(list.AddSorted(HP("A")));
    // The first byte of this key is above 0x7F. It sorts last because bytes are compared as
    // unsigned; as signed chars it would come before A.
    ASSERT_TRUE(list.AddSorted(HP("旧000000")));
    std::unique_ptr<CHPData> twice(HP("A"));
    EXPECT_FALSE(list.AddSorted(twice.get()));
    // Refused for its path characters, not as a duplicate of A.
    std::unique_ptr<CHPData> bad(HP("../A"));
    EXPECT_FALSE(list.AddSorted(bad.get()));
    EXPECT_EQ(static_cast<CHPData*>(list.GetHead())->m_strKey, "A");
    EXPECT_EQ(static_cast<CHPData*>(list.GetTail())->m_strKey, "旧000000");
    EXPECT_TRUE(list.Remove("B"));
    EXPECT_FALSE(list.Remove("B"));
    EXPECT_EQ(list.Find("B"), nullptr);
}

TEST_F(HPListTest, AnEmptiedListDeletesTheFilesButAFailedLoadKeepsThem)
{
    const Bytes file = W(1) + W(1) + NewClass("CHPData") + Head("HP001") + W(2) + Str("R") + Pairs("");
    // Loaded, then emptied by the user: no file is left.
    WriteFile("HPDB.DAT", file);
    WriteFile("HPDB.OLD", file);
    {
        CHPList list;
        ASSERT_TRUE(list.Load());
        // The list is empty after a successful load, so Save may delete both the file and its
        // backup.
        ASSERT_TRUE(list.Remove("HP001"));
        list.Save();
    }
    EXPECT_FALSE(m_folder.Exists("HPDB.DAT"));
    EXPECT_FALSE(m_folder.Exists("HPDB.OLD"));
    {
        CHPList list;
        // With neither file present the load fails, but nothing is at risk, so emptying this list
        // later still removes the file that Save wrote.
        EXPECT_FALSE(list.Load()); // nothing to read, nothing asked
        list.AddSorted(HP("NEW"));
        list.Save();
        list.Remove("NEW");
        list.Save();
    }
    EXPECT_FALSE(m_folder.Exists("HPDB.DAT"));

    // A damaged file: reported, and the empty list neither deletes it nor its backup.
    const Bytes damaged(file.begin(), file.end() - 5);
    WriteFile("HPDB.DAT", damaged);
    WriteFile("HPDB.OLD", file);
    m_boxes.OnMessage(IDS_10115, IDOK);
    {
        CHPList list;
        EXPECT_FALSE(list.Load());
        EXPECT_TRUE(list.IsEmpty());
        // The list is empty here because reading failed, not because its records were removed, so
        // Save must leave both files alone.
        list.Save();
    }
    EXPECT_EQ(ReadFile("HPDB.DAT"), damaged);
    EXPECT_EQ(ReadFile("HPDB.OLD"), file);

    // A missing file whose backup the user declines: the backup stays.
    std::remove(m_folder.Path("HPDB.DAT").c_str());
    m_boxes.OnMessage(IDS_10186, IDNO);
    {
        CHPList list;
        EXPECT_FALSE(list.Load());
        list.Save();
    }
    EXPECT_EQ(ReadFile("HPDB.OLD"), file);
    // Both message rules were used, so the damage report and the backup question were each really
    // shown.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
