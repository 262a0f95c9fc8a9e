// The upload wizards' memory: UPHEADER.DAT byte for byte in both layouts, the first run's defaults,
// damaged files, indexes that name no template, and the targets' entries kept in step with the
// template histories.
#include "editor/MailWizardData.h"

#include "core/DataFile.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The widths are those of the file: a WORD for the reply flag and signed 16-bit indexes, so that
// -1 can stand for no template. The defaulted comparison lets EXPECT_EQ compare whole vectors of
// entries.
struct Room {
    std::string ownId, area, subArea;
    WORD reply;
    SHORT header, footer;
    std::string quoteMark;
    bool operator==(const Room&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Room& r)
{
    return out << "{" << r.ownId << " " << r.area << " " << r.subArea << " " << r.reply << " " << r.header
               << " " << r.footer << " " << r.quoteMark << "}";
}

// One value of this type plays both parts in a test: FileBytes turns it into the file to be read,
// and ExpectData checks the loaded object against it.
struct Data {
    Strings headers;
    SHORT currentHeader;
    Strings footers;
    SHORT currentFooter;
    std::string quoteMark;
    std::vector<Room> rooms;
};

// The count is written as one 16-bit word. A count of 0xFFFF or more would need the escape form
// that the damaged-file table spells out by hand.
Bytes History(const Strings& texts, SHORT current)
{
    Bytes bytes = W(WORD(texts.size()));
    for (const std::string& text : texts)
        bytes += Str(text);
    return bytes + W(WORD(current));
}

Bytes RoomBytes(const Room& r)
{
    return Str(r.ownId) + Str(r.area) + Str(r.subArea) + W(r.reply) + W(WORD(r.header)) + W(WORD(r.footer)) +
           Str(r.quoteMark);
}

// The current layout: histories, the tab marker, the quote mark, the entries (the first after its
// class record, the others after a reference to it).
Bytes FileBytes(const Data& d)
{
    // The tab stands where the older layout has its quote mark, which is the first place where the
    // two layouts differ.
    Bytes bytes = History(d.headers, d.currentHeader) + History(d.footers, d.currentFooter) + Str("\t") +
                  Str(d.quoteMark) + W(WORD(d.rooms.size()));
    // An archive numbers classes and objects in one sequence from 1: the class gets 1 and the
    // first entry 2. Later entries therefore name their class with reference 1, so three entries
    // carry the class record, reference 1 and reference 1.
    for (size_t i = 0; i < d.rooms.size(); ++i)
        bytes += (i == 0 ? NewClass("CMailWizardRoomData") : ClassRef(1)) + RoomBytes(d.rooms[i]);
    return bytes;
}

Bytes OlderLayout(const Data& d)
{
    return History(d.headers, d.currentHeader) + History(d.footers, d.currentFooter) + Str(d.quoteMark);
}

Strings TextsOf(const CHistoryStringArray& history)
{
    Strings texts;
    for (int i = 0; i < history.GetSize(); ++i)
        texts.emplace_back(history.GetAt(i).GetString());
    return texts;
}

// Entries come out in list order, so a comparison checks the order too. The casts cut the members
// to the widths of the file.
std::vector<Room> RoomsOf(const CMailWizardRoomList& list)
{
    std::vector<Room> rooms;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CMailWizardRoomData*>(list.GetNext(pos));
        rooms.push_back({r->m_strOwnId.GetString(), r->m_strArea.GetString(), r->m_strSubArea.GetString(),
                         WORD(r->m_nReply), SHORT(r->m_nHeader), SHORT(r->m_nFooter),
                         r->m_strQuoteMark.GetString()});
    }
    return rooms;
}

void ExpectData(const CMailWizardData& data, const Data& d)
{
    EXPECT_EQ(TextsOf(data.m_Headers), d.headers);
    EXPECT_EQ(data.m_Headers.m_nCurrent, d.currentHeader);
    EXPECT_EQ(TextsOf(data.m_Footers), d.footers);
    EXPECT_EQ(data.m_Footers.m_nCurrent, d.currentFooter);
    EXPECT_EQ(std::string(data.m_strQuoteMark), d.quoteMark);
    EXPECT_EQ(RoomsOf(data.m_Rooms), d.rooms);
}

const std::string kDateFooter = std::string(37, ' ') + "%y/%M/%D(%W) %H:%T %n(%i)";
// A load that finds no file and a load that gives up on a damaged one both have to end in this
// state.
const Data kFirstRun = {{"%N さん、こんにちは。", "%N さん、"}, 0, {kDateFooter}, 0, ">", {}};

// Three targets: a room's new posts, its comments and one ID's mail.
const Data kThreeTargets = {
    {"%N さん、こんにちは。", "%N さん、", "%N様"},
    2,
    {kDateFooter, "-- %n"},
    1,
    "| ",
    {
        {"ABC12345", "FCOMP", "ROOM3", 0, 2, 0, ">"},
        {"ABC12345", "FCOMP", "ROOM3", 5, -1, 1, "| "},
        {"XYZ00001", "MAIL", "XYZ00001", 1, 0, -1, "＞"},
    },
};

class MailWizardDataTest : public AccessFileTest {};

TEST_F(MailWizardDataTest, FirstRunHasTheDefaultTemplatesAndWritesThemInTheCurrentLayout)
{
    CMailWizardData data;
    // FALSE here means that nothing was read, not that the object is unusable: the defaults are in
    // place, and no message box appears because a missing file is the normal first run.
    EXPECT_FALSE(data.LoadSave(FALSE));
    ExpectData(data, kFirstRun);
    EXPECT_TRUE(m_boxes.Shown().empty());
    ASSERT_TRUE(data.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("UPHEADER.DAT"), FileBytes(kFirstRun)), "equal");
}

TEST_F(MailWizardDataTest, ThreeTargetsReadAndWriteBackIdentically)
{
    // The entries hold a header and a footer of -1, and a reply word of 5. The 5 must come back as
    // 5, so loading may not reduce it to a plain 0 or 1.
    const Bytes bytes = FileBytes(kThreeTargets);
    WriteFile("UPHEADER.DAT", bytes);
    CMailWizardData data;
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectData(data, kThreeTargets);
    ASSERT_TRUE(data.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("UPHEADER.DAT"), bytes), "equal");
}

TEST_F(MailWizardDataTest, OlderLayoutIsReadAndTheNextSaveWritesTheCurrentOne)
{
    // The second footer is empty and selected. An empty text is still a template, so index 1 has
    // to stay 1 and the text must survive the save.
    const Data older = {{"%N さん"}, 0, {"-- %n", ""}, 1, ">>", {}};
    WriteFile("UPHEADER.DAT", OlderLayout(older));
    CMailWizardData data;
    data.m_Rooms.SetRoom("A", "B", "C", 0, 0, 0, ">"); // a load replaces what was there
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectData(data, older);
    ASSERT_TRUE(data.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("UPHEADER.DAT"), FileBytes(older)), "equal");
}

TEST_F(MailWizardDataTest, LongTemplatesUseTheLongStringForm)
{
    // 300 bytes: 0xFF and a 16-bit length.
    const std::string template300(300, 'x');
    // 2C 01 is 0x012C with the low byte first, which is 300. The footers are an empty history,
    // count 0, whose current index is -1 and so stored as 0xFFFF.
    Bytes bytes = W(1) + Hex("FF 2C01") + Bytes(template300.begin(), template300.end()) + W(0) + W(0) +
                  W(0xFFFF) + Str("\t") + Str(">") + W(0);
    WriteFile("UPHEADER.DAT", bytes);
    CMailWizardData data;
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectData(data, {{template300}, 0, {}, -1, ">", {}});
    ASSERT_TRUE(data.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("UPHEADER.DAT"), bytes), "equal");
}

TEST_F(MailWizardDataTest, MailEntryOfTheSingleIdVersionsMovesToTheOldId)
{
    // The move needs an old ID, the area MAIL in capitals and the sub-area MAIL, together. The
    // first case has them and turns MAIL into OLD00001; the others lack one of them in turn and
    // keep their sub-area.
    const struct {
        const char* oldId;
        Room stored;
        std::string subArea;
    } cases[] = {
        {"OLD00001", {"ABC12345", "MAIL", "MAIL", 1, 0, 0, ">"}, "OLD00001"},
        {"", {"ABC12345", "MAIL", "MAIL", 1, 0, 0, ">"}, "MAIL"},
        {"OLD00001", {"ABC12345", "MAIL", "ABC12345", 1, 0, 0, ">"}, "ABC12345"},
        {"OLD00001", {"ABC12345", "FCOMP", "MAIL", 0, 0, 0, ">"}, "MAIL"},
        {"OLD00001", {"ABC12345", "mail", "MAIL", 0, 0, 0, ">"}, "MAIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldId + (" " + c.stored.area));
        m_app.OldTavixID = c.oldId;
        WriteFile("UPHEADER.DAT", FileBytes({{"h"}, 0, {"f"}, 0, ">", {c.stored}}));
        CMailWizardData data;
        ASSERT_TRUE(data.LoadSave(FALSE));
        Room expected = c.stored;
        expected.subArea = c.subArea;
        EXPECT_EQ(RoomsOf(data.m_Rooms), std::vector<Room>{expected});
    }
}

// A stored index beyond its history would later name a template that is not there: it counts as
// none, and so does a current index beyond its history.
TEST_F(MailWizardDataTest, IndexesThatNameNoTemplateCountAsNone)
{
    // With two headers and one footer, the valid indexes are 0 to 1 and 0. ROOM1 uses the highest
    // of both and is kept, ROOM2 is one past each, ROOM3 is far outside, and ROOM4 already says
    // none. The current indexes 5 and -3 become -1 as well.
    const Data stored = {{"h0", "h1"},
                         5,
                         {"f0"},
                         -3,
                         ">",
                         {{"A", "F", "ROOM1", 0, 1, 0, ">"},
                          {"A", "F", "ROOM2", 0, 2, 1, ">"},
                          {"A", "F", "ROOM3", 0, -7, 32767, ">"},
                          {"A", "F", "ROOM4", 0, -1, -1, ">"}}};
    WriteFile("UPHEADER.DAT", FileBytes(stored));
    CMailWizardData data;
    ASSERT_TRUE(data.LoadSave(FALSE));
    ExpectData(data, {{"h0", "h1"},
                      -1,
                      {"f0"},
                      -1,
                      ">",
                      {{"A", "F", "ROOM1", 0, 1, 0, ">"},
                       {"A", "F", "ROOM2", 0, -1, -1, ">"},
                       {"A", "F", "ROOM3", 0, -1, -1, ">"},
                       {"A", "F", "ROOM4", 0, -1, -1, ">"}}});
}

// Reported as the data-file routine reports it; the defaults apply, nothing of what the file held
// before its damage, and the file keeps its bytes.
TEST_F(MailWizardDataTest, DamagedFileGivesTheDefaultsAndKeepsItsBytes)
{
    const Bytes whole = FileBytes(kThreeTargets);
    const Bytes histories = History({"h"}, 0) + History({"f"}, 0);
    // The word 0xFFFF announces a 32-bit count, so 0x7FFFFFFF templates are claimed with one
    // string present. Among the entries, tag 0 is a null object and tag 2 names the object already
    // read, which would put one entry into the list twice. In the schema case 0100 is schema 1 and
    // 1300 the name length 19.
    const struct {
        const char* what;
        Bytes bytes;
        UINT messageId;
    } cases[] = {
        {"truncated in the last entry", Bytes(whole.begin(), whole.end() - 2), IDS_10115},
        {"truncated before the header index", Bytes(whole.begin(), whole.begin() + 40), IDS_10115},
        {"histories without the second part", histories, IDS_10115},
        {"template count beyond the file", W(0xFFFF) + D(0x7FFFFFFF) + Str("h"), IDS_10115},
        {"entry count beyond the file", histories + Str("\t") + Str(">") + W(0xFFFF) + D(0xFFFFFFFF),
         IDS_10115},
        {"a null entry", histories + Str("\t") + Str(">") + W(1) + W(0), IDS_10115},
        {"an entry of another class", histories + Str("\t") + Str(">") + W(1) + NewClass("CObList") + W(0),
         IDS_10115},
        {"an entry naming the first one",
         histories + Str("\t") + Str(">") + W(2) + NewClass("CMailWizardRoomData") +
             RoomBytes({"A", "F", "ROOM1", 0, 0, 0, ">"}) + W(2),
         IDS_10115},
        {"an entry of another schema",
         histories + Str("\t") + Str(">") + W(1) + Hex("FFFF 0100 1300 'CMailWizardRoomData'"), IDS_10115},
        {"empty", {}, IDS_10187},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("UPHEADER.DAT", c.bytes);
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.messageId, IDOK);
        CMailWizardData data;
        EXPECT_FALSE(data.LoadSave(FALSE));
        ExpectData(data, kFirstRun);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  BuildDataFileMessage(c.messageId, m_folder.Path("UPHEADER.DAT").c_str(), IDS_10169));
        EXPECT_EQ(ReadFile("UPHEADER.DAT"), c.bytes);
    }
}

TEST(MailWizardDataDefaults, DefaultsAlreadyPresentAreOnlySelected)
{
    CMailWizardData data;
    // A new text goes to the front, so after these three calls the order is other, "%N さん、", mine.
    // AddDefaults then puts the missing default in front and selects it, while the one already
    // there keeps its place and is not doubled.
    data.m_Headers.SelectOrAdd("mine");
    data.m_Headers.SelectOrAdd("%N さん、");
    data.m_Headers.SelectOrAdd("other");
    data.AddDefaults();
    EXPECT_EQ(TextsOf(data.m_Headers), (Strings{"%N さん、こんにちは。", "other", "%N さん、", "mine"}));
    EXPECT_EQ(data.m_Headers.m_nCurrent, 0);
    EXPECT_EQ(TextsOf(data.m_Footers), Strings{kDateFooter});
    EXPECT_EQ(std::string(data.m_strQuoteMark), ">");
}

TEST(MailWizardRoomList, SetRoomFindsTheTargetByItsFourKeysOrAppendsIt)
{
    CMailWizardRoomList list;
    // The values 1, 2 and ">" differ from the 7, 8 and "#" passed in the loop, so overwriting the
    // found entry would show in the checks after it.
    CMailWizardRoomData* post = list.SetRoom("ABC12345", "FCOMP", "ROOM3", 0, 1, 2, ">");
    const struct {
        const char* ownId;
        const char* area;
        const char* subArea;
        int reply;
        bool same; // the first entry comes back, unchanged
    } cases[] = {
        {"ABC12345", "FCOMP", "ROOM3", 0, true},  {"ABC12345", "FCOMP", "ROOM3", 1, false},
        {"XYZ00001", "FCOMP", "ROOM3", 0, false}, {"ABC12345", "fcomp", "ROOM3", 0, false},
        {"ABC12345", "FCOMP", "ROOM4", 0, false}, {"ABC12345", "FCOMP", "ROOM3 ", 0, false},
    };
    // The comparison is exact: fcomp in small letters and ROOM3 with a trailing blank are targets
    // of their own.
    for (const auto& c : cases) {
        CMailWizardRoomData* found = list.SetRoom(c.ownId, c.area, c.subArea, c.reply, 7, 8, "#");
        EXPECT_EQ(found == post, c.same) << c.ownId << " " << c.area << " " << c.subArea << " " << c.reply;
        if (!c.same) {
            EXPECT_EQ(found, list.GetTail());
            EXPECT_EQ(found->m_nHeader, 7);
            EXPECT_EQ(found->m_nFooter, 8);
            EXPECT_EQ(std::string(found->m_strQuoteMark), "#");
        }
    }
    EXPECT_EQ(post->m_nHeader, 1);
    EXPECT_EQ(post->m_nFooter, 2);
    EXPECT_EQ(std::string(post->m_strQuoteMark), ">");
    EXPECT_EQ(list.GetCount(), 6);
    // Any non-zero reply flag is the same reply target.
    EXPECT_EQ(list.SetRoom("ABC12345", "FCOMP", "ROOM3", 9, 0, 0, ""), list.GetAt(list.FindIndex(1)));
}

TEST(MailWizardRoomList, EveryEntryKeepsItsTemplateAcrossRemovalsAndInsertions)
{
    // Removing at 2 turns 2 into -1 and moves 3 and 4 down to 2 and 3; inserting at 3 moves 3 and
    // 4 up to 4 and 5. Entries at -1 stay, and the indexes of the other kind are untouched, which
    // is why both are checked each time.
    const struct {
        const char* what;
        void (CMailWizardRoomList::*change)(int);
        int index;
        std::vector<int> headers, footers; // after the change, from {-1, 0, 1, 2, 3, 4} for both
    } cases[] = {
        {"header removed at 2",
         &CMailWizardRoomList::OnHeaderRemoved,
         2,
         {-1, 0, 1, -1, 2, 3},
         {-1, 0, 1, 2, 3, 4}},
        {"header removed at 0",
         &CMailWizardRoomList::OnHeaderRemoved,
         0,
         {-1, -1, 0, 1, 2, 3},
         {-1, 0, 1, 2, 3, 4}},
        {"header inserted at 0",
         &CMailWizardRoomList::OnHeaderInserted,
         0,
         {-1, 1, 2, 3, 4, 5},
         {-1, 0, 1, 2, 3, 4}},
        {"footer removed at 4",
         &CMailWizardRoomList::OnFooterRemoved,
         4,
         {-1, 0, 1, 2, 3, 4},
         {-1, 0, 1, 2, 3, -1}},
        {"footer inserted at 3",
         &CMailWizardRoomList::OnFooterInserted,
         3,
         {-1, 0, 1, 2, 3, 4},
         {-1, 0, 1, 2, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMailWizardRoomList list;
        // The sub-areas run from ROOM4 for -1 to ROOM9 for 4. They have to differ, since SetRoom
        // returns the existing entry for keys it already knows and the list would end up with one
        // entry.
        for (int i = -1; i <= 4; ++i)
            list.SetRoom("A", "F", CString("ROOM") + char('5' + i), 0, i, i, ">");
        (list.*c.change)(c.index);
        std::vector<int> headers, footers;
        for (const Room& room : RoomsOf(list)) {
            headers.push_back(room.header);
            footers.push_back(room.footer);
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(footers, c.footers);
    }
}

} // namespace
