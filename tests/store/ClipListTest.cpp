// The clipping service's holder list: CLIP.DAT byte for byte, its damaged forms, file names and the
// host's holder lists.
#include "store/ClipList.h"
#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the holder list through its file and through its lookups. Most tests write CLIP.DAT or
// feed in host names, let CClipList work in the data folder set on m_app, and flatten the result
// with Holders to compare it in list order. Loading, saving, the backup CLIP.OLD and the message
// boxes are checked together, because a damaged load changes what a later save may do.
const std::string kHeader = "クリッピングサービスの設定\r\n";
// Both holders share a name and differ in ID, and the file numbers leave a gap, so neither may be
// merged or renumbered on the way through.
const std::string kTwoHolders = kHeader + "{\r\nID=QVX00001\r\nHolderName=経済\r\nFileName=CLIP0000\r\nInHost=1\r\n}\r\n"
                                          "{\r\nID=QVX00002\r\nHolderName=経済\r\nFileName=CLIP0003\r\nInHost=0\r\n}\r\n";

struct HolderFields {
    std::string id, holderName, fileName;
    int inHost;
};

std::vector<HolderFields> Holders(const CClipList& list)
{
    // List order is kept, so comparing the vectors also checks the order of the entries.
    std::vector<HolderFields> holders;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CClipData*>(list.GetNext(pos));
        holders.push_back({entry->m_strID.str(), entry->m_strHolderName.str(), entry->m_strFileName.str(),
                           entry->m_nInHost});
    }
    return holders;
}

// Comparing vectors of HolderFields in EXPECT_EQ needs this operator.
bool operator==(const HolderFields& a, const HolderFields& b)
{
    return a.id == b.id && a.holderName == b.holderName && a.fileName == b.fileName && a.inHost == b.inHost;
}

class ClipListTest : public ::testing::Test {
protected:
    // Both members are already constructed when this body runs, m_folder first by declaration
    // order.
    ClipListTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(ClipListTest, FileReadAndWrittenBackByteForByte)
{
    m_folder.Write("CLIP.DAT", kTwoHolders);
    CClipList list;
    list.LoadSave(FALSE);
    EXPECT_EQ(Holders(list), (std::vector<HolderFields>{{"QVX00001", "経済", "CLIP0000", 1},
                                                       {"QVX00002", "経済", "CLIP0003", 0}}));
    list.LoadSave(TRUE);
    EXPECT_EQ(m_folder.Read("CLIP.DAT"), kTwoHolders);
    // Saving keeps the previous CLIP.DAT as CLIP.OLD. Here both hold the same bytes because
    // nothing changed between load and save.
    EXPECT_EQ(m_folder.Read("CLIP.OLD"), kTwoHolders);
}

TEST_F(ClipListTest, EmptyListIsTheFirstLineAlone)
{
    CClipList list;
    list.LoadSave(TRUE);
    EXPECT_EQ(m_folder.Read("CLIP.DAT"), kHeader);
    CMessageBoxResponder boxes; // no box
    CClipList loaded;
    loaded.LoadSave(FALSE);
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_TRUE(boxes.Shown().empty());
}

// Damaged files: what was read before the damage stays, each damage gets one 10159.
TEST_F(ClipListTest, DamagedFilesKeepWhatWasRead)
{
    // Fields missing from a block stay empty or 0. In the stray line case reading stops at
    // "Colour=red", so A keeps InHost 0 although InHost=1 follows, and B is never reached. In the
    // truncated case B keeps the ID read before the cut. "InHost=yes" counts as 1.
    struct Case {
        const char* what;
        std::string bytes;
        size_t messages;
        std::vector<HolderFields> holders;
    } cases[] = {
        {"a wrong first line", "クリッピング\r\n{\r\nID=A\r\n}\r\n", 1, {}},
        {"truncated inside a block", kHeader + "{\r\nID=A\r\nFileName=CLIP0001\r\n}\r\n{\r\nID=B\r\nHolder",
         1, {{"A", "", "CLIP0001", 0}, {"B", "", "", 0}}},
        {"a stray line in a block", kHeader + "{\r\nID=A\r\nColour=red\r\nInHost=1\r\n}\r\n{\r\nID=B\r\n}\r\n", 1,
         {{"A", "", "", 0}}},
        {"another InHost value", kHeader + "{\r\nID=A\r\nInHost=yes\r\n}\r\n", 0, {{"A", "", "", 1}}},
        {"a line that is no block ends it", kHeader + "{\r\nID=A\r\n}\r\nx\r\n{\r\nID=B\r\n}\r\n", 0,
         {{"A", "", "", 0}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own: a damaged file stays marked for the run.
        const std::string folder = "case" + std::to_string(++n);
        ASSERT_TRUE(m_folder.MakeFolder(folder));
        // The folder must be switched before the list loads, since the path comes from the
        // application.
        m_app.m_strDataFolder = m_folder.Path(folder).c_str();
        m_folder.Write(folder + "/CLIP.DAT", c.bytes);
        CMessageBoxResponder boxes;
        // The rule answers as often as it is asked, so the count below is what checks the number
        // of messages.
        boxes.OnMessage(IDS_10159, IDOK, CMessageBoxResponder::Repeat::Always);
        CClipList list;
        list.LoadSave(FALSE);
        EXPECT_EQ(boxes.Shown().size(), c.messages);
        EXPECT_EQ(Holders(list), c.holders);
        // A file read with the message is not saved over its last good copy in this run.
        m_folder.Write(folder + "/CLIP.OLD", "good");
        // A save that goes ahead replaces "good" with the bytes of the file loaded, while a
        // refused one leaves it alone. CLIP.OLD therefore tells which happened.
        list.LoadSave(TRUE);
        EXPECT_EQ(m_folder.Read(folder + "/CLIP.OLD"), c.messages ? "good" : c.bytes);
    }
}

TEST_F(ClipListTest, NewFileNamesSkipEntriesAndStrayFiles)
{
    ASSERT_TRUE(m_folder.MakeFolder("CLIP"));
    // No entry uses CLIP0000, but a file of that name exists. Giving it out would mix a new holder
    // with old text, so numbering starts at CLIP0001.
    m_folder.Write("CLIP/CLIP0000.TXT", "stray");
    CClipList list;
    CStringList names;
    names.AddTail("経済");
    names.AddTail("政治");
    list.SyncWithHost("QVX00001", names);
    list.SyncWithHost("QVX00002", names); // the same names under another ID: entries of their own
    EXPECT_EQ(Holders(list), (std::vector<HolderFields>{{"QVX00001", "経済", "CLIP0001", 1},
                                                       {"QVX00001", "政治", "CLIP0002", 1},
                                                       {"QVX00002", "経済", "CLIP0003", 1},
                                                       {"QVX00002", "政治", "CLIP0004", 1}}));
    // A holder renamed on the host: the old entry stays off the host, the new name gets the next name.
    CStringList renamed;
    renamed.AddTail("経済");
    renamed.AddTail("政治経済");
    list.SyncWithHost("QVX00001", renamed);
    // The entry keeps CLIP0002 although it is off the host, so the new holder is appended with
    // CLIP0005.
    EXPECT_EQ(Holders(list)[1], (HolderFields{"QVX00001", "政治", "CLIP0002", 0}));
    EXPECT_EQ(Holders(list)[4], (HolderFields{"QVX00001", "政治経済", "CLIP0005", 1}));
    // The same holder name exists under both IDs, so Find needs the pair, while a file name alone
    // is enough to identify an entry.
    EXPECT_EQ(list.FindByFileName("CLIP0003"), list.Find("QVX00002", "経済"));
    EXPECT_EQ(list.Find("QVX00003", "経済"), nullptr);
}

TEST_F(ClipListTest, AllNamesTakenGivesAnEmptyName)
{
    CClipList list;
    // Takes CLIP0000 to CLIP0999. The search ends there: CLIP1000 is still unused, yet the next
    // entry gets no name.
    for (int n = 0; n < 1000; ++n) {
        CString name;
        name.Format("CLIP%04d", n);
        auto* entry = new CClipData("QVX00001", name);
        entry->m_strFileName = name;
        list.Add(entry);
    }
    auto* last = new CClipData("QVX00001", "more");
    list.Add(last);
    EXPECT_EQ(last->m_strFileName, "");
    // The nameless entry is added all the same: 1000 + 1.
    EXPECT_EQ(list.GetCount(), 1001);
}

} // namespace
