// KIOSADB.DAT byte for byte, the older record layout, the sorted registry and a damaged file.
#include "store/KiosaList.h"

#include "tests/store/StoreListBytes.h"
#include "core/Scrambler.h"
#include "res/resource.h"

namespace {

// The caller gets a new object and must pass it on: the tests give it to a list through AddSorted,
// or hold it themselves where the list is expected to refuse it.
CKiosaData* Kiosa(const char* name, const char* title = "", const char* password = "")
{
    auto* data = new CKiosaData;
    data->m_strName = name;
    data->m_strTitle = title;
    data->m_strPassword = password;
    return data;
}

// Scrambles first, then encodes the result as an ordinary string field. The expected bytes come
// from ScrambleString itself, so these tests pin where scrambled text stands in the file, not how
// it is scrambled.
Bytes Scrambled(const char* plain)
{
    return Str(ScrambleString(plain).str());
}

// Adds nothing of its own; the application object, the message boxes and the file helpers used
// below come from the base.
class KiosaListTest : public StoreListTest {};

TEST_F(KiosaListTest, FileReadsAndWritesBackByteForByte)
{
    // File version and entry count come first. The first entry brings its class name with it, the
    // second only refers back to that class as number 1, as CArchive does for a class it has
    // already written. The five strings after an entry's own version alternate between IDs and
    // handles: ID1, handle 2, ID2, handle 3, ID3.
    const Bytes file = W(1) + W(2) + NewClass("CKiosaData") +                               //
                       Str("AAA") + Str("title line") + Str("ハンドル") + Scrambled("pw") + //
                       Scrambled("second") + W(1) +                                         //
                       Str("ABC12345") + Str("h2") + Str("DEF67890") + Str("h3") + Str("GHI11111") +
                       ClassRef(1) + Str("BBB") + Str("") + Str("") + Scrambled("") + Scrambled("") + W(1) +
                       Str("") + Str("") + Str("") + Str("") + Str("");
    WriteFile("KIOSADB.DAT", file);
    CKiosaList list;
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.GetCount(), 2);
    const CKiosaData* a = list.FindByName("AAA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_strPassword, "pw"); // in clear in memory
    EXPECT_EQ(a->m_strPassword2, "second");
    EXPECT_EQ(a->m_strID2, "DEF67890");
    CString handle;
    // DEF67890 is the second ID, so the handle belonging to it is h2, not the h stored ahead of
    // the passwords.
    EXPECT_TRUE(a->GetHandle("DEF67890", handle));
    EXPECT_EQ(handle, "h2");

    ASSERT_TRUE(list.Save());
    EXPECT_EQ(FirstDifference(ReadFile("KIOSADB.DAT"), file), "equal");
    // Saving keeps the earlier file under the .OLD name. Both are equal here because nothing
    // changed between load and save.
    EXPECT_EQ(FirstDifference(ReadFile("KIOSADB.OLD"), file), "equal");
}

TEST_F(KiosaListTest, RecordVersionZeroTakesTheOldUserId)
{
    // Set before Load, since an entry of version 0 ends right after its version word and carries
    // no ID; the first one is filled in from here.
    m_app.OldTavixID = "OLD00001";
    WriteFile("KIOSADB.DAT", W(7) + W(1) + NewClass("CKiosaData") + Str("K") + Str("t") + Str("h") +
                                 Scrambled("p") + Scrambled("") + W(0));
    CKiosaList list;
    ASSERT_TRUE(list.Load());
    const CKiosaData* k = list.FindByName("K");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->m_strID1, "OLD00001");
    EXPECT_EQ(k->m_strHandle1, "h");
    EXPECT_EQ(k->m_strID2, "");
    ASSERT_TRUE(list.Save());
    // Saving brings both versions to 1: the 7 in the file header is accepted on load but not
    // written back, and the entry now has its five ID and handle strings.
    EXPECT_EQ(ReadFile("KIOSADB.DAT"), W(1) + W(1) + NewClass("CKiosaData") + Str("K") + Str("t") + Str("h") +
                                           Scrambled("p") + Scrambled("") + W(1) + Str("OLD00001") + Str("") +
                                           Str("") + Str("") + Str(""));
}

TEST_F(KiosaListTest, KeepsNamesSortedAndOnce)
{
    CKiosaList list;
    EXPECT_EQ(list.FindByName("X"), nullptr);
    EXPECT_FALSE(list.RemoveByName("X"));
    for (const char* name : {"abc", "ABC", "ABD", "旧000000"})
        EXPECT_TRUE(list.AddSorted(Kiosa(name)));
    // The unique_ptr keeps the object because the list is expected to refuse the name: a refused
    // entry stays with the caller.
    std::unique_ptr<CKiosaData> twice(Kiosa("ABC"));
    EXPECT_FALSE(list.AddSorted(twice.get()));
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(static_cast<CKiosaData*>(list.GetNext(pos))->m_strName.str());
    // The order goes by byte value, not by dictionary: capitals come before small letters, and the
    // Japanese name is last, as its first byte counts as unsigned and lies above the ASCII range.
    EXPECT_EQ(names, (std::vector<std::string>{"ABC", "ABD", "abc", "旧000000"}));
    EXPECT_TRUE(list.RemoveByName("ABD"));
    EXPECT_EQ(list.GetCount(), 3);

    CKiosaList empty;
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(ReadFile("KIOSADB.DAT"), W(1) + W(0));
}

TEST_F(KiosaListTest, DamagedFileIsReportedAndLoadsNothing)
{
    // A complete file with one entry, from which the first two cases are made. Its first four
    // bytes are the version and the count, which is why the second case skips them and writes a
    // count of 2 instead. There the closing W(2) is an object reference: the class has number 1,
    // the first entry number 2, so the same object would enter the list twice.
    const Bytes good = W(1) + W(1) + NewClass("CKiosaData") + Str("K") + Str("t") + Str("h") +
                       Scrambled("p") + Scrambled("") + W(1) + Str("A") + Str("") + Str("") + Str("") +
                       Str("");
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 3)},
        {"a second entry that refers to the first object",
         W(1) + W(2) + Bytes(good.begin() + 4, good.end()) + W(2)},
        {"an entry of a foreign class", W(1) + W(1) + NewClass("CStringList") + W(0)},
    };
    for (const Case& c : cases) {
        WriteFile("KIOSADB.DAT", c.bytes);
        // The rule is set anew for each case, and no unused rule may be left afterwards: this
        // proves that the message was really shown.
        m_boxes.OnMessage(IDS_10115, IDOK);
        CKiosaList list;
        // An entry from before the load. The count of 1 after the failure shows that the list was
        // neither emptied nor given entries read before the damage was met.
        list.AddSorted(Kiosa("KEPT"));
        EXPECT_FALSE(list.Load()) << c.what;
        EXPECT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_EQ(m_boxes.UnusedRules(), 0) << c.what;
        EXPECT_EQ(ReadFile("KIOSADB.DAT"), c.bytes) << "the file stays for the user: " << c.what;
    }
}

} // namespace
