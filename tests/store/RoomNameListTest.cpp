// The unread, checked and found area lists: order, lookups and the three files byte for byte.
#include "store/RoomNameList.h"

#include "tests/store/StoreListBytes.h"
#include "res/resource.h"
#include "store/DoneList.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// GetNext fills the pair and moves pos on within the loop condition; its FALSE ends the loop
// before a pair that was not filled could be added.
Pairs PairsOf(const CRoomNameList& list)
{
    Pairs pairs;
    CString area;
    CString name;
    for (POSITION pos = list.GetHeadPosition(); list.GetNext(pos, area, name);)
        pairs.emplace_back(area.str(), name.str());
    return pairs;
}

// The stored form is a count and then the objects. The first object declares its class by name and
// the later ones refer back to it as index 1, so the declaration goes with whichever pair comes
// first.
Bytes Entries(const Pairs& pairs)
{
    Bytes bytes = W(WORD(pairs.size()));
    for (size_t i = 0; i < pairs.size(); ++i)
        bytes +=
            (i == 0 ? NewClass("CRoomNameData") : ClassRef(1)) + Str(pairs[i].first) + Str(pairs[i].second);
    return bytes;
}

class RoomNameListTest : public StoreListTest {};

TEST_F(RoomNameListTest, KeepsFirstAddedOrderAndEachPairOnce)
{
    CRoomNameList list;
    list.AddUnique("FX", "ROOM02");
    list.AddUnique("FB", "ROOM01");
    list.AddUnique("FX", "ROOM02");
    list.AddUnique("fx", "ROOM02"); // case counts
    list.AddUnique("FX", "ANN");
    EXPECT_EQ(PairsOf(list), (Pairs{{"FX", "ROOM02"}, {"FB", "ROOM01"}, {"fx", "ROOM02"}, {"FX", "ANN"}}));

    CString area;
    CString name;
    EXPECT_TRUE(list.FindNext("FX", "ROOM02", area, name));
    EXPECT_EQ(area + "/" + name, "FB/ROOM01");
    EXPECT_FALSE(list.FindNext("FX", "ANN", area, name)); // no wrap-around
    EXPECT_FALSE(list.FindNext("NONE", "X", area, name));
    EXPECT_TRUE(list.FindPrev("FB", "ROOM01", area, name));
    EXPECT_EQ(area + "/" + name, "FX/ROOM02");
    EXPECT_FALSE(list.FindPrev("FX", "ROOM02", area, name));
    EXPECT_TRUE(list.Contains("fx", "ROOM02"));
    EXPECT_EQ(list.Find("FX", "NONE"), nullptr);

    list.Rename("FB", "ROOM01", "FX", "ANN"); // no check for the pair already present
    EXPECT_EQ(PairsOf(list), (Pairs{{"FX", "ROOM02"}, {"FX", "ANN"}, {"fx", "ROOM02"}, {"FX", "ANN"}}));
    // Takes out the three FX pairs, the doubled one left by Rename included, and leaves fx, as
    // case counts here too.
    list.RemoveArea("FX");
    EXPECT_EQ(PairsOf(list), (Pairs{{"fx", "ROOM02"}}));
    list.Remove("fx", "ROOM02");
    // The pair is gone by now: removing an absent one has to do nothing.
    list.Remove("fx", "ROOM02");
    EXPECT_TRUE(list.IsEmpty());

    CRoomNameList other;
    other.AddUnique("A", "X");
    other.AddUnique("B", "Y");
    list.AddUnique("B", "Y");
    // B/Y is in the list already, so A/X alone is added, at the end. The done list below then
    // finds A/X present and adds just its MAIL pair.
    list.AddList(other);
    CDoneList done;
    done.InsertSorted(CDoneItem("MAIL", "ABC12345"));
    done.InsertSorted(CDoneItem("A", "X"));
    list.AddList(done);
    EXPECT_EQ(PairsOf(list), (Pairs{{"B", "Y"}, {"A", "X"}, {"MAIL", "ABC12345"}}));
}

TEST_F(RoomNameListTest, FilesReadAndWriteBackByteForByte)
{
    const Pairs pairs{{"FX", "ROOM01"}, {"MAIL", "ABC12345"}, {"日本", "L01"}};
    // The unread and checked files hold the built flag as their second word; the found file goes
    // from its first word straight to the entries.
    struct Case {
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"UNREAD.DAT", W(0) + W(1) + Entries(pairs)},
        {"CHECKED.DAT", W(0) + W(1) + Entries(pairs)},
        {"FOUND.DAT", W(0) + Entries(pairs)},
    };
    for (const Case& c : cases)
        WriteFile(c.file, c.bytes);
    CUnReadList unread;
    CCheckedList checked;
    CFoundList found;
    EXPECT_EQ(found.m_nBuilt, 0);
    unread.LoadSave(FALSE);
    checked.LoadSave(FALSE);
    found.LoadSave(FALSE);
    EXPECT_EQ(PairsOf(unread), pairs);
    EXPECT_EQ(PairsOf(checked), pairs);
    EXPECT_EQ(PairsOf(found), pairs);
    EXPECT_EQ(unread.m_nBuilt, 1);
    EXPECT_EQ(found.m_nBuilt, 1); // read, though the file holds no flag
    unread.LoadSave(TRUE);
    checked.LoadSave(TRUE);
    found.LoadSave(TRUE);
    for (const Case& c : cases)
        EXPECT_EQ(FirstDifference(ReadFile(c.file), c.bytes), "equal") << c.file;

    CUnReadList fresh;
    fresh.LoadSave(TRUE);
    // An empty list is saved as flag 0 and count 0: six bytes take the place of the longer file,
    // with nothing of the old entries behind them.
    EXPECT_EQ(ReadFile("UNREAD.DAT"), W(0) + W(0) + W(0));
}

TEST_F(RoomNameListTest, OldMailRoomTakesTheOldUserId)
{
    WriteFile("UNREAD.DAT", W(5) + W(0) + Entries({{"MAIL", "MAIL"}, {"FX", "MAIL"}}));
    m_app.OldTavixID = "OLD00001";
    CUnReadList list;
    list.LoadSave(FALSE);
    // Area and name must both be MAIL for the change, so FX/MAIL stays.
    EXPECT_EQ(PairsOf(list), (Pairs{{"MAIL", "OLD00001"}, {"FX", "MAIL"}}));
    EXPECT_EQ(list.m_nBuilt, 0);

    // The file still holds MAIL/MAIL, as loading changed the list in memory alone. With no old ID
    // to put in, the pair is kept.
    m_app.OldTavixID = "";
    CUnReadList unchanged;
    unchanged.LoadSave(FALSE);
    EXPECT_EQ(PairsOf(unchanged), (Pairs{{"MAIL", "MAIL"}, {"FX", "MAIL"}}));
}

TEST_F(RoomNameListTest, DamagedFileIsReportedAndTheListStaysAsItWas)
{
    const Bytes good = W(0) + W(1) + Entries({{"FX", "ROOM01"}, {"FY", "ROOM02"}});
    // Two bytes less leave the last name short, while the flag and the first entry can still be
    // read in full.
    WriteFile("CHECKED.DAT", Bytes(good.begin(), good.end() - 2));
    m_boxes.OnMessage(IDS_10115, IDOK);
    CCheckedList list;
    list.AddUnique("KEPT", "ROOM01");
    list.LoadSave(FALSE);
    // Neither of them may reach the list: it keeps its own pair, and its flag stays 0 though the
    // file says 1.
    EXPECT_EQ(PairsOf(list), (Pairs{{"KEPT", "ROOM01"}}));
    EXPECT_EQ(list.m_nBuilt, 0);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.Find("CHECKED.DAT"), -1);
}

} // namespace
