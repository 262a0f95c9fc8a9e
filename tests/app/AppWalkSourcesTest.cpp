// The walk and the area names over the application's own lists: a run of the program makes the due
// walk items of its registered places from the files it loaded, and names their areas.
#include "app/AppWalkSources.h"

#include "app/AppAreaNames.h"
#include "app/CallStart.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "mail/MailDB.h"
#include "store/BBSList.h"
#include "store/BillList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the application's walk sources and area names along two routes. The start-up test writes
// the data files byte by byte, runs the application over them and turns the due walk items into
// text for comparison. The other tests fill the lists of a plain application object by hand and
// put questions to CAppWalkSources and CAppAreaNames, which look things up in that object. The
// byte builders follow the order in which the records are read, so their fields cannot be
// rearranged.
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A walk entry in the current form, never walked, due at every access.
Bytes DueEntry(const std::string& key, WORD mode)
{
    // The date is narrowed to the 32 bits the file holds. Key and mode are the parts that vary
    // between the entries here.
    return Str("\t1") + Str(key) + W(mode) + D(DWORD(CRoomWalkData::NeverWalked().GetTime())) + W(0) + W(0) +
           Str("");
}

// A bill record in the current form: the ID, and whether its charges are read daily.
Bytes BillEntry(const std::string& id, WORD daily)
{
    return W(1) + Str(id) + W(daily) + W(1) + W(0) + D(0) + D(0) + D(0) + D(0) + W(0xFFFF) + W(0xFFFF) +
           D(0) + D(0);
}

// "OP|user|area|sub-area|parameter" of each item, in the list's order.
std::vector<std::string> Items(const CToDoList& list)
{
    // Gives the items as plain text, so the result outlives the list. An empty list gives an empty
    // vector.
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The cast is unchecked, so the list must hold nothing but CToDoItem objects.
        const auto* item = static_cast<const CToDoItem*>(list.GetNext(pos));
        CString text;
        // The operation is written in hex without a prefix, so 0x3c0 reads "3c0". Of the
        // parameters, just the first is shown.
        text.Format("%x|%s|%s|%s|%s", item->m_nOpCode, item->m_strUserID.GetString(),
                    item->m_strArea.GetString(), item->m_strSubArea.GetString(),
                    item->m_strParam[0].GetString());
        items.push_back(text.GetString());
    }
    return items;
}

class AppWalkStartupTest : public StartupFixture {};

} // namespace

// The unregistered FOTHER yields no item, and FCOOK's item carries the reading ID from its forum
// record. The bill items come first although the walk list names the forum before them.
TEST_F(AppWalkStartupTest, TheRunMakesTheDueItemsOfItsRegisteredPlacesFromTheLoadedFiles)
{
    WriteSettings([](CQuilvexApp&) {});
    // One registered forum; the walk list names it, a forum that is not registered, and two bill IDs.
    m_folder.Write("data/FORUMDB.DAT",
                   AsText(W(3) + D(0) + Str("") + W(1) + NewClass("CForumData") + Str("\t1") + Str("FCOOK") +
                          Str("cook") + Str("READ0001") + Str("") + Str("") + Str("") + Str("")));
    // Classes and objects share one numbering in the archive: CForumWalkData is 1, its first
    // object 2, CRoomWalkData 3. ClassRef(1) and ClassRef(3) rest on that, so a class or object
    // inserted earlier shifts them. The counts must match too: 3 areas, holding 1, 1 and 2
    // entries.
    m_folder.Write(
        "data/WALKLST2.DAT",
        AsText(W(1) + W(3) + NewClass("CForumWalkData") + Str("FCOOK") + W(1) + NewClass("CRoomWalkData") +
               DueEntry("ROOM03", kWalkContents) + ClassRef(1) + Str("FOTHER") + W(1) + ClassRef(3) +
               DueEntry("ROOM01", kWalkContents) + ClassRef(1) + Str("BILL") + W(2) + ClassRef(3) +
               DueEntry("DAY00001", kWalkContents) + ClassRef(3) + DueEntry("MON00002", kWalkContents)));
    // The two records differ in the daily flag, 1 and 0, which becomes 日毎 and 月毎 in the expected
    // items.
    m_folder.Write("data/BILLDB.DAT", AsText(W(0) + W(2) + NewClass("CBillData") + BillEntry("DAY00001", 1) +
                                             ClassRef(1) + BillEntry("MON00002", 0)));
    // Comes after the files are written, because the start loads them.
    NewApp();
    std::vector<std::string> items;
    // The callback works while the application is running with its lists loaded; the strings it
    // stores are compared after the exit.
    ASSERT_TRUE(StartAndExit([&](CStartupTestApp& app) {
        ASSERT_NE(app.m_pWalkList, nullptr);
        CToDoList walkItems;
        ExtractDueWalkItems(*app.m_pWalkList, walkItems);
        items = Items(walkItems);
    }));
    EXPECT_EQ(items,
              (std::vector<std::string>{"1300|DAY00001|BILL|DAY00001|日毎",
                                        "1300|MON00002|BILL|MON00002|月毎", "3c0|READ0001|FCOOK|ROOM03|"}));
}

namespace {

// The application's lists as a run has them, filled by each test.
class AppWalkSourcesTest : public ::testing::Test {
protected:
    // The lists start empty and no file is read. This body runs after m_sources and m_names are
    // constructed, so those two must fetch the lists through m_app at each question and not keep
    // the pointers they found at construction.
    AppWalkSourcesTest()
    {
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pHPList = std::make_unique<CHPList>();
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        m_app.m_pBillList = std::make_unique<CBillList>();
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pDateList = std::make_unique<CDateList>();
        m_app.m_pRestrictionList = std::make_unique<CRestrictionList>();
        m_app.m_pClipList = std::make_unique<CClipList>();
        m_app.m_pBBSList = std::make_unique<CBBSList>();
    }

    // Declared ahead of the two objects built on it, so it is destroyed after them.
    CQuilvexApp m_app;
    CAppWalkSources m_sources{m_app};
    CAppAreaNames m_names{m_app};
};

} // namespace

TEST_F(AppWalkSourcesTest, RegisteredPlacesGiveTheirReadingIds)
{
    auto* forum = new CForumData;
    forum->m_strName = "FCOOK";
    forum->m_strID1 = "READ0001";
    // A second ID that must not be returned: the first one is the reading ID.
    forum->m_strID2 = "OTHER002";
    ASSERT_TRUE(m_app.m_pForumList->AddSorted(forum));
    auto* party = new CHPData;
    party->m_strKey = "HP0001";
    party->m_strID1 = "READ0002";
    ASSERT_TRUE(m_app.m_pHPList->AddSorted(party));
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "K01";
    kiosa->m_strID1 = "READ0003";
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa));
    auto* holder = new CClipData("CLIPUSER", "経済");
    holder->m_strFileName = "CLIP0001";
    m_app.m_pClipList->AddTail(holder);
    // Has no file name. It is here for the case that asks for the empty name.
    m_app.m_pClipList->AddTail(new CClipData("NONAME01", "政治"));
    struct Case {
        const char* name;
        // The four lookups share one signature, which lets a single table run them.
        BOOL (CAppWalkSources::*find)(const CString&, CString&);
        const char* key;
        BOOL found;
        const char* id;
    } cases[] = {
        {"forum", &CAppWalkSources::FindForum, "FCOOK", TRUE, "READ0001"},
        {"unregistered forum", &CAppWalkSources::FindForum, "FOTHER", FALSE, "unchanged"},
        {"home party", &CAppWalkSources::FindHomeParty, "HP0001", TRUE, "READ0002"},
        {"unregistered home party", &CAppWalkSources::FindHomeParty, "HP0002", FALSE, "unchanged"},
        {"group forum", &CAppWalkSources::FindKiosa, "K01", TRUE, "READ0003"},
        {"unregistered group forum", &CAppWalkSources::FindKiosa, "K02", FALSE, "unchanged"},
        {"clipping holder", &CAppWalkSources::FindClipHolder, "CLIP0001", TRUE, "CLIPUSER"},
        {"unknown clipping holder", &CAppWalkSources::FindClipHolder, "CLIP0002", FALSE, "unchanged"},
        // A holder that got no file name is no holder of the empty name.
        {"clipping holder without a file name", &CAppWalkSources::FindClipHolder, "", FALSE, "unchanged"},
    };
    for (const Case& c : cases) {
        // Set again for each case. When nothing is found the lookup must leave this text alone,
        // not blank it.
        CString id = "unchanged";
        EXPECT_EQ((m_sources.*c.find)(c.key, id), c.found) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

// Asking about a bill has a side effect: an unknown ID is answered with FALSE and gets a record.
TEST_F(AppWalkSourcesTest, BillAndMailRecordsAreReadAndMadeWhenMissing)
{
    m_app.m_pBillList->FindOrAdd("DAY00001", TRUE)->m_nReadDaily = 1;
    m_app.m_pBillList->FindOrAdd("MON00002", TRUE)->m_nReadDaily = 0;
    EXPECT_TRUE(m_sources.WantsDailyBill("DAY00001"));
    EXPECT_FALSE(m_sources.WantsDailyBill("MON00002"));
    EXPECT_FALSE(m_sources.WantsDailyBill("NEW00003"));
    // With FALSE, FindOrAdd does not add, so a record found here was made by the question above.
    EXPECT_NE(m_app.m_pBillList->FindOrAdd("NEW00003", FALSE), nullptr);
    EXPECT_EQ(m_app.m_pMailList->GetCount(), 0);
    m_sources.EnsureMailRecord("MAIL0001");
    // The repeated call must find the first record; the count below stays 1.
    m_sources.EnsureMailRecord("MAIL0001");
    ASSERT_EQ(m_app.m_pMailList->GetCount(), 1);
    EXPECT_EQ(static_cast<CMailData*>(m_app.m_pMailList->GetHead())->m_strUserID, "MAIL0001");
}

// The earliest date stands for "unknown", both for a new library of a known forum and for an
// unknown forum.
TEST_F(AppWalkSourcesTest, LibraryDatesComeFromTheDateListWithoutAddingToIt)
{
    const CTime newest(2024, 3, 1, 0, 0, 0);
    // GetRoomDate makes the entry when it is missing, which is how this test fills an empty list.
    m_app.m_pDateList->GetRoomDate("FCOOK", "L1")->m_Date = newest;
    EXPECT_EQ(m_sources.GetLibraryDate("FCOOK", "L1"), newest);
    EXPECT_EQ(m_sources.GetLibraryDate("FCOOK", "L2"), CRoomDateData::EarliestDate());
    EXPECT_EQ(m_sources.GetLibraryDate("FOTHER", "L1"), CRoomDateData::EarliestDate());
    // One forum and one room are still there after three questions. A lookup through GetRoomDate
    // would have added L2 and FOTHER.
    EXPECT_EQ(m_app.m_pDateList->m_ForumList.GetCount(), 1);
    EXPECT_EQ(m_app.m_pDateList->FindForum("FCOOK")->m_RoomList.GetCount(), 1);
    // The application's own list is handed out, not a copy.
    EXPECT_EQ(m_sources.GetRestrictions(), m_app.m_pRestrictionList.get());
}

TEST_F(AppWalkSourcesTest, WithoutListsNothingIsKnown)
{
    // A fresh application object, as the fixture's has its lists set. Here the list pointers are
    // null, and each question must cope with that.
    CQuilvexApp app;
    CAppWalkSources sources(app);
    CAppAreaNames names(app);
    CString id = "unchanged";
    EXPECT_FALSE(sources.FindForum("FCOOK", id));
    EXPECT_FALSE(sources.FindHomeParty("HP0001", id));
    EXPECT_FALSE(sources.FindKiosa("K01", id));
    // One check covers the three failed lookups before it, since they share the variable.
    EXPECT_EQ(id, "unchanged");
    EXPECT_FALSE(sources.WantsDailyBill("DAY00001"));
    // Has no list to add to and must simply return.
    sources.EnsureMailRecord("MAIL0001");
    EXPECT_EQ(sources.GetLibraryDate("FCOOK", "L1"), CRoomDateData::EarliestDate());
    EXPECT_EQ(sources.GetRestrictions(), nullptr);
    EXPECT_EQ(names.GetHomePartyName("HP0001"), "");
    EXPECT_EQ(names.GetKiosaName("K01"), "");
    EXPECT_FALSE(sources.FindClipHolder("CLIP0001", id));
    EXPECT_EQ(names.GetBBSThemeTitle("B0000001"), "");
    EXPECT_EQ(names.GetClipHolderName("CLIP0001"), "");
}

// An unregistered key gives an empty name. Registered group forums differ by the form of their
// title: a listing line has its columns cut off, while an archived forum's title is used whole.
TEST_F(AppWalkSourcesTest, HomePartiesAndGroupForumsNameTheirAreas)
{
    auto* party = new CHPData;
    party->m_strKey = "HP0001";
    party->m_strDescription = "山の家";
    ASSERT_TRUE(m_app.m_pHPList->AddSorted(party));
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "K01";
    // The columns fill offsets 0 to 27, so the name is read from offset 28.
    kiosa->m_strTitle = "1       50 (  10) 26/05/28  表ソポの会"; // the name follows 28 bytes of columns
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa));
    auto* bare = new CKiosaData;
    bare->m_strName = "K02";
    // At 10 bytes the line ends before the name column, so the name is empty and nothing is read
    // past the end.
    bare->m_strTitle = "short line";
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(bare));
    auto* archived = new CKiosaData;
    // The 旧 at the front of the key marks the title as a bare name. It is shorter than 28 bytes,
    // so the column rule would have lost it.
    archived->m_strName = "旧K04";
    archived->m_strTitle = "昔の会";
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(archived));
    EXPECT_EQ(m_names.GetHomePartyName("HP0001"), "山の家");
    EXPECT_EQ(m_names.GetHomePartyName("HP0002"), "");
    EXPECT_EQ(m_names.GetKiosaName("K01"), "表ソポの会");
    EXPECT_EQ(m_names.GetKiosaName("K02"), "");
    EXPECT_EQ(m_names.GetKiosaName("K03"), "");
    EXPECT_EQ(m_names.GetKiosaName("旧K04"), "昔の会");
    // A room title comes from the forum's list files, which FCOOK lacks.
    EXPECT_EQ(m_names.GetRoomTitle("FCOOK", "ROOM03"), "");
}

TEST_F(AppWalkSourcesTest, BBSThemesAndClippingHoldersNameTheirAreas)
{
    // The leading tab is dropped and the inner one becomes a blank, giving "趣味 釣り".
    m_app.m_pBBSList->AddTail(new CBBSData("\t趣味\t釣り", "B0000001"));
    auto* holder = new CClipData("QVX00001", "経済");
    holder->m_strFileName = "CLIP0001";
    m_app.m_pClipList->AddTail(holder);
    // Shares its user with the holder above, so a lookup by user could not tell them apart; the
    // file name has to decide.
    m_app.m_pClipList->AddTail(new CClipData("QVX00001", "政治")); // no file name
    // GetAreaDisplayName gets its names through this plug point, so m_names must be installed
    // before the window titles are checked.
    CPlugPointScope<IAreaNameSource> slot(&m_names);
    EXPECT_EQ(m_names.GetBBSThemeTitle("B0000001"), "趣味 釣り");
    EXPECT_EQ(m_names.GetBBSThemeTitle("B0000002"), "");
    EXPECT_EQ(m_names.GetClipHolderName("CLIP0001"), "経済");
    // An empty name must not match the entry that has no file name, or this would give 政治.
    EXPECT_EQ(m_names.GetClipHolderName(""), "");
    // The window titles show the theme without a leading blank.
    EXPECT_EQ(GetAreaDisplayName("BBS", "B0000001", TRUE).Find("  "), -1);
    // Find returns -1 when the text is absent, so any other value means the title contains the
    // theme.
    EXPECT_NE(GetAreaDisplayName("BBS", "B0000001", TRUE).Find("趣味 釣り"), -1);
    EXPECT_NE(GetAreaDisplayName("CLIP", "CLIP0001", TRUE).Find("経済"), -1);
}
