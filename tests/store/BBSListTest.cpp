// The BBS directory database: BBSDB.DAT byte for byte, the menu tree's leaves, the themes kept in
// step with the tree and the BBS folder, and new log file names.
#include "store/BBSList.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

const std::string kDatabase = "BBSのテーマとログファイルリスト\r\n"
                              "MENU=\r\nSUBMENU=1\tA\r\nSUBMENU=2\tB\r\n/\r\n"
                              "MENU=A\r\nSUBMENU=1\tC\r\n/\r\n"
                              "//\r\n"
                              "ITEM=A\tC\r\nFILENAME=B0000000\r\n/\r\n"
                              "ITEM=B\r\nFILENAME=B0000001\r\n/\r\n"
                              "//\r\n";

Pairs Themes(const CBBSList& list)
{
    Pairs themes;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* theme = static_cast<const CBBSData*>(list.GetNext(pos));
        themes.emplace_back(theme->m_strTitle.str(), theme->m_strLogFileName.str());
    }
    return themes;
}

Pairs Zip(const CStringList& a, const CStringList& b)
{
    Pairs pairs;
    POSITION q = b.GetHeadPosition();
    for (POSITION p = a.GetHeadPosition(); p && q;) {
        const std::string first = a.GetNext(p).str();
        pairs.emplace_back(first, b.GetNext(q).str());
    }
    EXPECT_EQ(a.GetCount(), b.GetCount());
    return pairs;
}

CBBSDir* Menu(const char* path, std::initializer_list<const char*> entries)
{
    auto* menu = new CBBSDir(path);
    for (const char* entry : entries)
        menu->AddTail(entry);
    return menu;
}

class BBSListTest : public ::testing::Test {
protected:
    BBSListTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("BBS");
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(BBSListTest, LeavesAndNewThemes)
{
    CBBSList list;
    list.m_DirList.AddReplace(Menu("", {"1\tA", "2\tB", "no tab"}));
    list.m_DirList.AddReplace(Menu("\tA", {"1\tC"}));
    CStringList choices, paths;
    list.m_DirList.BuildLeafLists(&choices, &paths);
    EXPECT_EQ(Zip(choices, paths), (Pairs{{"1.1", "\tA\tC"}, {"2", "\tB"}}));
    list.SyncWithFolder();
    EXPECT_EQ(Themes(list), (Pairs{{"\tA\tC", "B0000000"}, {"\tB", "B0000001"}}));
}

TEST_F(BBSListTest, DatabaseReadAndWrittenBackByteForByte)
{
    m_folder.Write("BBSDB.DAT", kDatabase);
    CBBSList list;
    list.LoadSave(FALSE);
    EXPECT_EQ(Themes(list), (Pairs{{"\tA\tC", "B0000000"}, {"\tB", "B0000001"}}));
    ASSERT_EQ(list.m_DirList.GetCount(), 2);
    EXPECT_NE(list.m_DirList.Find(""), nullptr);
    EXPECT_NE(list.m_DirList.Find("\tA"), nullptr);
    list.LoadSave(TRUE);
    EXPECT_EQ(m_folder.Read("BBSDB.DAT"), kDatabase);
}

TEST_F(BBSListTest, DuplicateMenusLastWinsAndTruncatedFilesKeepWhatTheyHave)
{
    m_folder.Write("BBSDB.DAT", "any header\r\n"
                                "MENU=\r\nSUBMENU=1\tOld\r\n/\r\n"
                                "MENU=\r\nSUBMENU=1\tA\r\nOTHER=x\r\n/\r\n"
                                "//\r\n"
                                "ITEM=A\r\nFILENAME=B0000004\r\n/\r\n"
                                "ITEM=Gone\r\nFILENA");
    CBBSList list;
    list.LoadSave(FALSE);
    ASSERT_EQ(list.m_DirList.GetCount(), 1);
    const CBBSDir* top = list.m_DirList.Find("");
    ASSERT_EQ(top->GetCount(), 1);
    EXPECT_EQ(top->GetHead(), "1\tA");
    // "Gone" is no leaf and has no log files: the synchronisation at the end of the load drops it.
    EXPECT_EQ(Themes(list), (Pairs{{"\tA", "B0000004"}}));
}

TEST_F(BBSListTest, ThemesOffTheTreeStayWhileTheirLogFilesDo)
{
    CBBSList list;
    list.m_DirList.AddReplace(Menu("", {"1\tA"}));
    list.AddTail(new CBBSData("\tA", "B0000000"));
    list.AddTail(new CBBSData("\tKept", "B0000001"));
    list.AddTail(new CBBSData("\tGone", "B0000002"));
    m_folder.Write("BBS/B0000001.SIX", "");
    CStringList choices, paths;
    list.MarkMenuItems(&choices, &paths);
    EXPECT_EQ(Zip(choices, paths), (Pairs{{"1", "\tA"}, {"", "\tKept"}, {"", "\tGone"}}));
    list.SyncWithFolder();
    EXPECT_EQ(Themes(list), (Pairs{{"\tA", "B0000000"}, {"\tKept", "B0000001"}}));
}

TEST_F(BBSListTest, ALogFileNameThatLeavesTheBBSFolderFindsNoLogFiles)
{
    // Log files outside the BBS folder keep no theme: the name cannot reach them.
    m_folder.MakeFolder("OUT");
    m_folder.Write("OUT/X.SIX", "");
    m_folder.Write("BBSDB.SIX", "");
    for (const char* name : {"../OUT/X", "..\\OUT\\X", "../BBSDB", "", " "}) {
        CBBSList list;
        list.AddTail(new CBBSData("\tGone", name));
        list.AddTail(new CBBSData("\tKept", "B0000001"));
        m_folder.Write("BBS/B0000001.SIX", "");
        list.SyncWithFolder();
        EXPECT_EQ(Themes(list), (Pairs{{"\tKept", "B0000001"}})) << "[" << name << "]";
    }
}

TEST_F(BBSListTest, NewLogFileNameAfterTheGreatestUnused)
{
    CBBSList list;
    EXPECT_EQ(list.NewLogFileName(), "B0000000");
    list.AddTail(new CBBSData("\tX", "B0000003"));
    list.AddTail(new CBBSData("\tY", "B0000001"));
    m_folder.Write("BBS/B0000004.TXT", "");
    EXPECT_EQ(list.NewLogFileName(), "B0000005");
}

// A greatest name that is no number starts the count again at 1: names of other themes are passed over.
TEST_F(BBSListTest, NewLogFileNameSkipsNamesOfThemes)
{
    CBBSList list;
    list.AddTail(new CBBSData("\tX", "Bxyz"));
    list.AddTail(new CBBSData("\tY", "B0000001"));
    list.AddTail(new CBBSData("\tZ", "B0000002"));
    EXPECT_EQ(list.NewLogFileName(), "B0000003");
}

TEST_F(BBSListTest, DisplayTitle)
{
    EXPECT_EQ(CBBSData("\tA\tB", "").GetDisplayTitle(), "A B");
    EXPECT_EQ(CBBSData("\t\tA", "").GetDisplayTitle(), "A");
}

TEST_F(BBSListTest, DeepTreesEndInTheirOneLeaf)
{
    CBBSList list;
    CString path;
    for (int depth = 0; depth < 2000; ++depth) {
        list.m_DirList.AddTail(Menu(path, {"1\tx"}));
        path += "\tx";
    }
    CStringList choices, paths;
    list.m_DirList.BuildLeafLists(&choices, &paths);
    ASSERT_EQ(paths.GetCount(), 1);
    EXPECT_EQ(paths.GetHead(), path);
}

// Two choices of one label at every level lead to the same submenu: it is walked once, so the
// walk stays linear in the tree instead of doubling at each level.
TEST_F(BBSListTest, RepeatedLabelsWalkEachMenuOnce)
{
    CBBSList list;
    CString path;
    for (int depth = 0; depth < 18; ++depth) {
        list.m_DirList.AddTail(Menu(path, {"1\tx", "2\tx"}));
        path += "\tx";
    }
    list.m_DirList.AddTail(Menu("", {"9\tignored"}));  // a later top menu of the same path is not the one walked
    CStringList choices, paths;
    list.m_DirList.BuildLeafLists(&choices, &paths);
    CString ones = "1";
    for (int depth = 1; depth < 17; ++depth)
        ones += ".1";
    EXPECT_EQ(Zip(choices, paths), (Pairs{{ones.str() + ".1", path.str()}, {ones.str() + ".2", path.str()}}));
}

} // namespace
