// The reply-title formats: the title made from the one answered, the entry that applies to a target,
// and RESTITLE.DAT's bytes.
#include "mail/ResTitleFormatList.h"

#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks how a reply title is counted up from the title answered, which entry of the list applies
// to a forum and room, and how RESTITLE.DAT is read and written. The helper runs a single entry
// with a given format code; the list tests let the list pick the entry first. The file format is
// compared as whole byte strings, in memory and then through LoadSave on disk, where a load also
// supplies a missing global default.
std::string Title(WORD format, const char* answered)
{
    CResTitleFormatData entry("", "", format);
    CString title;
    return std::string(entry.MakeTitle(title, answered));
}

} // namespace

// The counts of the leading marks are summed whatever their notation, 1 is added for this reply,
// and the sum is written in the entry's own notation: "RE: Re^3:Hello" gives 1 + 3 + 1 = 5. A sum
// of 1 is written without a number. Lower-case "re:", "RE^x:" and "RE^2" without its colon are no
// marks and stay in the text. One space after a mark is swallowed, a second one stays.
TEST(ResTitleFormatDataTest, MarksAreCountedIntoOne)
{
    struct Case {
        WORD format;
        const char* answered;
        const char* title;
    } cases[] = {
        {1, "Hello", "RE:Hello"},
        {1, "RE:Hello", "RE^2:Hello"},
        {1, "RE^2: Hello", "RE^3:Hello"},
        {1, "RE: Re^3:Hello", "RE^5:Hello"},
        {1, "re:Hello", "RE:re:Hello"},
        {1, "RE^:Hello", "RE:Hello"},
        {1, "RE^x:Hello", "RE:RE^x:Hello"},
        {1, "RE^2Hello", "RE:RE^2Hello"},
        {1, "RE:  Hello", "RE^2: Hello"},
        {1, "RE**3:RE*2:x", "RE^6:x"},
        {4, "RE^3:Hello", "RE:Hello"},
        {6, "RE:Hello", "Re*2:Hello"},
        {3, "RE:Hello", "RE**2:Hello"},
        {8, "Re:Re:Hello", "Re:Hello"},
        {0, "Hello", ""},
        {9, "Hello", ""},
    };
    // Formats 4 and 8 write no count, so "RE^3:" shrinks to "RE:". Code 0 and the unknown code 9
    // both give an empty title.
    for (const Case& c : cases)
        EXPECT_EQ(Title(c.format, c.answered), c.title) << c.format << " " << c.answered;
}

TEST(ResTitleFormatDataTest, NamesFollowTheCodes)
{
    const char* names[] = {"生成しない", "RE^n:", "RE*n:", "RE**n:", "RE:", "Re^n:", "Re*n:", "Re**n:", "Re:"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(std::string(CResTitleFormatData::GetFormatName(code)), names[code]);
    EXPECT_EQ(CResTitleFormatData("", "", 9).GetFormatName(), "");
    EXPECT_EQ(CResTitleFormatData().m_wFormat, 1);
}

// FORUM / ROOM 2 matches exactly, and its format 0 ends the search: the title is empty, not the
// forum's "Re:x". OTHER has an entry for ROOM 1 only, so ROOM 3 falls through to the entry with
// both names empty, format 4.
TEST(ResTitleFormatListTest, TheExactTargetThenTheForumThenTheDefault)
{
    CResTitleFormatList list;
    list.AddTail(new CResTitleFormatData("", "", 4));
    list.AddTail(new CResTitleFormatData("FORUM", "", 8));
    list.AddTail(new CResTitleFormatData("FORUM", "ROOM 2", 0));
    list.AddTail(new CResTitleFormatData("OTHER", "ROOM 1", 5));
    struct Case {
        const char* forum;
        const char* room;
        const char* title;
    } cases[] = {
        {"FORUM", "ROOM 2", ""},
        {"FORUM", "ROOM 1", "Re:x"},
        {"MAIL", "", "RE:x"},
        {"OTHER", "ROOM 3", "RE:x"},
    };
    for (const Case& c : cases) {
        CString title;
        EXPECT_EQ(std::string(list.MakeReplyTitle(title, c.forum, c.room, "x")), c.title) << c.forum << c.room;
    }
    EXPECT_TRUE(list.Contains("FORUM", ""));
    // Contains wants the exact pair and does not fall back as MakeReplyTitle does.
    EXPECT_FALSE(list.Contains("OTHER", ""));
    CResTitleFormatList empty;
    CString title;
    // Without an applicable entry the title is made as format 1 makes it.
    EXPECT_EQ(std::string(empty.MakeReplyTitle(title, "MAIL", "", "RE:x")), "RE^2:x");
}

TEST(ResTitleFormatListTest, TheFileRoundTripsByteForByte)
{
    // Only the first object carries the class name; the next one refers back to it by its index in
    // the archive.
    const Bytes bytes = W(0) + W(2) + NewClass("CResTitleFormatData") + W(0) + Str("") + Str("") + W(1) +
                        ClassRef(1) + W(0) + Str("KIOSA") + Str("ABC") + W(7);
    CResTitleFormatList list;
    Load(list, bytes);
    ASSERT_EQ(list.GetCount(), 2);
    const auto* second = static_cast<CResTitleFormatData*>(list.GetTail());
    EXPECT_EQ(second->m_strForum, "KIOSA");
    EXPECT_EQ(second->m_strRoom, "ABC");
    EXPECT_EQ(second->m_wFormat, 7);
    EXPECT_EQ(Store(list), bytes);
}

TEST(ResTitleFormatListTest, AGlobalDefaultIsAddedAtTheHeadOnlyWhenMissing)
{
    CResTitleFormatList list;
    list.AddTail(new CResTitleFormatData("MAIL", "", 3));
    list.AddGlobalDefault();
    // The second call finds the entry added by the first and must not add another.
    list.AddGlobalDefault();
    ASSERT_EQ(list.GetCount(), 2);
    const auto* head = static_cast<CResTitleFormatData*>(list.GetHead());
    EXPECT_TRUE(head->m_strForum.IsEmpty() && head->m_strRoom.IsEmpty());
    EXPECT_EQ(head->m_wFormat, 1);
}

TEST(ResTitleFormatDataTest, HugeAndNegativeCountsWrapIn32Bits)
{
    // A number beyond the 32-bit range is read as its nearest limit; the sum wraps at 2^32.
    struct Case {
        const char* answered;
        const char* title;
    } cases[] = {
        {"RE^99999999999:x", "RE^2147483648:x"},
        {"RE^-99999999999:x", "RE^2147483649:x"},
        {"RE^-3:x", "RE^4294967294:x"},
        {"RE^-1:x", "RE^0:x"},
        {"RE^-1:RE:x", "RE:x"},
        {"RE^4294967295:x", "RE^2147483648:x"},
        {"RE^2147483647:RE^2147483647:RE:x", "RE^0:x"},
    };
    // The sum is printed unsigned: -3 + 1 = -2 shows as 4294967294. 4294967295 is first cut to
    // 2147483647, so adding 1 gives 2147483648 and not 0. In the last row 2147483647 twice, plus
    // 1, plus 1 is 2^32, which wraps to 0; unlike 1, a 0 is written out.
    for (const Case& c : cases)
        EXPECT_EQ(Title(1, c.answered), c.title) << c.answered;
}

TEST(ResTitleFormatListTest, RemovingARoomOrAForumDropsOnlyItsEntries)
{
    CResTitleFormatList list;
    for (const auto& [forum, room] : {std::pair{"", ""}, {"F", ""}, {"F", "R1"}, {"F", "R2"}, {"G", "R1"}, {"F", "R1"}})
        list.AddTail(new CResTitleFormatData(forum, room, 3));
    auto pairs = [&list] {
        std::string text;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const auto* entry = static_cast<CResTitleFormatData*>(list.GetNext(pos));
            text += std::string(entry->m_strForum) + "/" + std::string(entry->m_strRoom) + " ";
        }
        return text;
    };
    // Both F/R1 entries go, the duplicate at the tail included.
    list.Remove("F", "R1");
    EXPECT_EQ(pairs(), "/ F/ F/R2 G/R1 ");
    // Names are compared with their case, so "r2" leaves R2 alone.
    list.Remove("F", "r2");
    EXPECT_EQ(pairs(), "/ F/ F/R2 G/R1 ");
    list.RemoveForum("F");
    EXPECT_EQ(pairs(), "/ G/R1 ");
}

namespace {

class ResTitleFormatFileTest : public AccessFileTest {};

} // namespace

TEST_F(ResTitleFormatFileTest, ADamagedFileIsReportedKeptAndLeavesOnlyTheGlobalDefault)
{
    const Bytes whole = W(0) + W(2) + NewClass("CResTitleFormatData") + W(0) + Str("MAIL") + Str("") + W(8) +
                        ClassRef(1) + W(0) + Str("KIOSA") + Str("ABC") + W(7);
    // The data now ends inside the second entry. The first, MAIL with format 8, is still complete
    // but is not kept either.
    const Bytes damaged(whole.begin(), whole.end() - 3);
    WriteFile("RESTITLE.DAT", damaged);
    m_boxes.OnMessage(IDS_10115, IDOK);
    CResTitleFormatList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    ASSERT_EQ(list.GetCount(), 1);
    const auto* only = static_cast<CResTitleFormatData*>(list.GetHead());
    EXPECT_TRUE(only->m_strForum.IsEmpty() && only->m_strRoom.IsEmpty());
    EXPECT_EQ(only->m_wFormat, 1);
    EXPECT_EQ(ReadFile("RESTITLE.DAT"), damaged);
    // No rule left over proves that the message was really shown.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    WriteFile("RESTITLE.DAT", whole);
    CResTitleFormatList read;
    EXPECT_TRUE(read.LoadSave(FALSE));
    EXPECT_EQ(read.GetCount(), 3); // the global default put at the head
    ASSERT_TRUE(read.LoadSave(TRUE));
    // The default, now first, carries the class name, MAIL has become a reference, and the number
    // ahead of the entries has grown from 2 to 3.
    EXPECT_EQ(ReadFile("RESTITLE.DAT"), W(0) + W(3) + NewClass("CResTitleFormatData") + W(0) + Str("") + Str("") +
                                            W(1) + ClassRef(1) + W(0) + Str("MAIL") + Str("") + W(8) + ClassRef(1) +
                                            W(0) + Str("KIOSA") + Str("ABC") + W(7));
}
