/*
 * Checks a toolbar layout, kept as table indexes with -1 for a gap, as it is turned into command
 * IDs, written as bytes and read back. Store and Load work on bytes in memory. The last two tests
 * go through TOOLBAR.DAT in a temporary folder, which the list finds through the data folder of a
 * CQuilvexApp, so that app has to be set up before LoadOrDefault or Save is called. Older formats,
 * unknown IDs, too many entries and a cut-off file are covered as well.
 */
#include "app/ToolbarButtonList.h"

#include "app/QuilvexApp.h"
#include "platform/base/SafeSave.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies only the entries in use; those past m_nLayoutCount are not part of the layout.
std::vector<int> Layout(const CToolbarButtonList& list)
{
    return std::vector<int>(list.m_layout, list.m_layout + list.m_nLayoutCount);
}

} // namespace

// The valid indexes are 0 to 40, and -1 and 41 probe both sides of that range. Command 0 is the
// gap and gives -1, while an unknown command such as 12345 falls back to index 0.
TEST(ToolbarButtonListTest, LooksUpTheTable)
{
    EXPECT_EQ(CToolbarButtonList::GetIndexOfCommand(0), -1);
    EXPECT_EQ(CToolbarButtonList::GetIndexOfCommand(32841), 0);
    EXPECT_EQ(CToolbarButtonList::GetIndexOfCommand(32889), 25);
    EXPECT_EQ(CToolbarButtonList::GetIndexOfCommand(57669), 40);
    EXPECT_EQ(CToolbarButtonList::GetIndexOfCommand(12345), 0);
    EXPECT_EQ(CToolbarButtonList::GetCommandId(-1), 0u);
    EXPECT_EQ(CToolbarButtonList::GetCommandId(41), 0u);
    EXPECT_EQ(CToolbarButtonList::GetCommandId(39), 32770u);
    EXPECT_STREQ(CToolbarButtonList::GetButtonText(0), "ﾌｧｲﾙ-ｾﾚｸﾀ");
    EXPECT_STREQ(CToolbarButtonList::GetButtonText(41), "");
}

// The words are little-endian: version 1, size 1, count 3, then 0x8049 (32841), 0 for the gap and
// 0xE144. The last is 57668, one below the 57669 the table holds for index 40, and reading has to
// turn it back into 40.
TEST(ToolbarButtonListTest, StoresCommandIdsWithTheOldContextHelpId)
{
    CToolbarButtonList list;
    list.m_nButtonSize = 1;
    list.m_nLayoutCount = 3;
    list.m_layout[0] = 0;
    list.m_layout[1] = -1;
    list.m_layout[2] = 40;
    const Bytes bytes = Store(list);
    EXPECT_EQ(bytes, Hex("0100 0100 0300 4980 0000 44E1"))
        << FirstDifference(bytes, Hex("0100 0100 0300 4980 0000 44E1"));

    CToolbarButtonList read;
    Load(read, bytes);
    EXPECT_EQ(read.m_nButtonSize, 1);
    EXPECT_EQ(Layout(read), (std::vector<int>{0, -1, 40}));
}

// In the version 0 row, 0x8051 is index 26 and reading puts 25 in front, so two stored entries
// become three. In the last row 0x3039 is 12345, which is not in the table and so reads as index
// 0.
TEST(ToolbarButtonListTest, ReadsOlderAndForeignLayouts)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::vector<int> layout;
    } cases[] = {
        // Version 0 had no express button: it comes before each "next".
        {"version 0", "0000 0000 0200 5180 0000", {25, 26, -1}},
        {"version 1 keeps next alone", "0100 0000 0100 5180", {26}},
        {"the old mail id", "0100 0000 0100 0C80", {3}},
        {"an id not in the table", "0100 0000 0200 3930 0D80", {0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolbarButtonList list;
        Load(list, Hex(c.bytes));
        EXPECT_EQ(Layout(list), c.layout);
    }
}

TEST(ToolbarButtonListTest, KeepsAtMost64EntriesAndSurvivesATruncatedFile)
{
    Bytes bytes = Hex("0100 0000 4600"); // 70 entries
    for (int i = 0; i < 70; ++i) {
        bytes.push_back(0x49);
        bytes.push_back(0x80);
    }
    CToolbarButtonList list;
    Load(list, bytes);
    EXPECT_EQ(list.m_nLayoutCount, 64);

    CToolbarButtonList damaged;
    damaged.SetDefaultLayout();
    // The header promises five entries but only two follow. It also says size 1, yet the size
    // stays 0 and the default count stays, so a failed read must take over nothing, not even the
    // header.
    EXPECT_THROW(Load(damaged, Hex("0100 0100 0500 4980 4980")), CArchiveException);
    EXPECT_EQ(damaged.m_nLayoutCount, CToolbarButtonList::kDefaultLayoutCount);
    EXPECT_EQ(damaged.m_nButtonSize, 0);
}

TEST(ToolbarButtonListTest, FallsBackToTheDefaultLayoutAndSavesToTheDataFolder)
{
    CTestFolder folder;
    auto app = std::make_unique<CQuilvexApp>();
    app->m_strDataFolder = folder.Root().c_str();
    CMessageBoxResponder boxes;

    CToolbarButtonList list;
    list.m_nButtonSize = 1;
    // The folder is still empty, so the default layout is used. The button size set before the
    // call is kept.
    list.LoadOrDefault();
    EXPECT_EQ(Layout(list), (std::vector<int>{0,  -1, 15, 16, 17, -1, 20, 21, 22, 23, 24, -1, 25,
                                              26, 27, 28, 29, 32, -1, 33, 34, 35, 37, 38, -1, 40}));
    EXPECT_EQ(list.m_nButtonSize, 1);

    list.m_nLayoutCount = 2;
    ASSERT_TRUE(list.Save());
    // The length 10 is given because the data contains zero bytes: six bytes of header and two
    // entries of two bytes each.
    EXPECT_EQ(folder.Read("TOOLBAR.DAT"), std::string("\x01\x00\x01\x00\x02\x00\x49\x80\x00\x00", 10));
    CToolbarButtonList read;
    read.LoadOrDefault();
    EXPECT_EQ(Layout(read), (std::vector<int>{0, -1}));
    EXPECT_EQ(read.m_nButtonSize, 1);
}

TEST(ToolbarButtonListTest, ASaveThatFailsIsReportedAndKeepsTheFile)
{
    CTestFolder folder;
    auto app = std::make_unique<CQuilvexApp>();
    app->m_strDataFolder = folder.Root().c_str();
    folder.Write("TOOLBAR.DAT", "kept");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10123, IDOK);
    CFileFaults faults;
    faults.m_bFailRename = TRUE;
    CToolbarButtonList list;
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(folder.Read("TOOLBAR.DAT"), "kept");
    // Besides the old content being kept, no temporary file may stay behind in the folder when the
    // rename fails.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"TOOLBAR.DAT"});
    EXPECT_EQ(boxes.Shown().size(), 1u);
}
