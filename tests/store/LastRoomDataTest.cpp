// ROOMDB.DAT: the room's line replaced in place of its first copy, other lines kept as they stand,
// the rewrite through a temporary file; the pointer check against ROOMLIST.DAT and a group forum's
// title line.
#include "store/LastRoomData.h"

#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "platform/base/SafeSave.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/KiosaList.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

namespace {

// Columns 0-4 the room number, 5-9 the newest number, 11 "(", 12-15 the unread count, 16 ")".
std::string RoomListLine(int room, int newest, int unread, const std::string& title)
{
    // The fixed part is 17 characters, 5 + 5 + 1 + 1 + 4 + 1, and the title starts right behind
    // it. The widths are minimums: a room or newest number above 99999, or an unread count above
    // 9999, would push the later columns to the right.
    char head[32];
    std::snprintf(head, sizeof head, "%-5d%5d (%4d)", room, newest, unread);
    return head + title;
}

class LastRoomDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Forum names such as FX are looked up below this folder, so the tests work on files of
        // their own.
        m_app.m_strDataFolder = m_folder.Root().c_str();
        ASSERT_TRUE(m_folder.MakeFolder("FX"));
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(LastRoomDataTest, SaveReplacesTheFirstLineOfTheRoomAndKeepsTheRest)
{
    m_folder.Write("FX/ROOMDB.DAT", "ROOM01\t1\t10\t7\told title\r\n"
                                    "no tab here\r\n"
                                    "ROOM02\t1\t3\t0\t\r\n"
                                    "ROOM01\t0\t99\t0\tduplicate\r\n"
                                    "ROOM03\t1\t4\t0\tlast, no line end");
    CLastRoomData room("FX", "ROOM01");
    ASSERT_TRUE(room.Load());
    // A line has five fields parted by tabs: room, pointer state, last number read, the closed
    // field and the title.
    EXPECT_EQ(room.m_wLastRead, 10);
    EXPECT_EQ(room.GetTitle(), "old title");
    // The largest WORD, which has to be written as 65535 and not as a negative number.
    room.m_wLastRead = 65535;
    ASSERT_TRUE(room.Save());
    // The second ROOM01 line is dropped, since the new text stands in place of the first one. The
    // line without tabs and the last one without a line end are copied unchanged.
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01\t1\t65535\t0\told title\r\n" // field 4 always 0
                                              "no tab here\r\n"
                                              "ROOM02\t1\t3\t0\t\r\n"
                                              "ROOM03\t1\t4\t0\tlast, no line end");
    CLastRoomData added("FX", "ROOM04");
    added.m_strRoomListLine = "title\twith tab";
    ASSERT_TRUE(added.Save());
    // The first save adds the line, the second finds and replaces it, so ROOM04 appears once. The
    // addition also has to end the open last line first, or the two rooms would run together in
    // one line.
    ASSERT_TRUE(added.Save());
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01\t1\t65535\t0\told title\r\n"
                                              "no tab here\r\n"
                                              "ROOM02\t1\t3\t0\t\r\n"
                                              "ROOM03\t1\t4\t0\tlast, no line end\r\n"
                                              "ROOM04\t1\t0\t0\ttitle\twith tab\r\n");
    CLastRoomData reread("FX", "ROOM04");
    ASSERT_TRUE(reread.Load());
    // Only the first four tabs separate fields; a later one belongs to the title.
    EXPECT_EQ(reread.GetTitle(), "title\twith tab");
    // The temporary file has taken the place of the old one and none is left over.
    EXPECT_EQ(m_folder.Names("FX"), std::set<std::string>{"ROOMDB.DAT"});
}

TEST_F(LastRoomDataTest, AFailingDiskIsReportedAndLeavesTheFile)
{
    const std::string before = "ROOM01\t1\t10\t7\told title\r\n";
    struct Case {
        const char* what;
        // Counts writes from 1, and 0 lets all of them through, so each case breaks just one step
        // of the save.
        int failingWrite;
        BOOL failFlush;
        BOOL failRename;
    } cases[] = {
        {"the write", 1, FALSE, FALSE},
        {"the flush", 0, TRUE, FALSE},
        {"the rename", 0, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("FX/ROOMDB.DAT", before);
        CMessageBoxResponder boxes;
        boxes.OnHelpId(AFX_IDP_FAILED_TO_SAVE_DOC, IDOK);
        // The faults last as long as this object, so the next case can write its starting file
        // again.
        CFileFaults faults;
        faults.m_nFailingWrite = c.failingWrite;
        faults.m_bFailFlush = c.failFlush;
        faults.m_bFailRename = c.failRename;
        CLastRoomData room("FX", "ROOM01");
        // Save needs no Load before it. The value 11 differs from the stored 10, so a new line
        // that reached the file would be noticed.
        room.m_wLastRead = 11;
        EXPECT_FALSE(room.Save());
        EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), before);
        // The half-made temporary file must be gone, too, and the user sees one message per failed
        // save, not one for each step that follows the fault.
        EXPECT_EQ(m_folder.Names("FX"), std::set<std::string>{"ROOMDB.DAT"});
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
}

TEST_F(LastRoomDataTest, LoadTakesTheFirstWellFormedLine)
{
    m_folder.Write("FX/ROOMDB.DAT", "ROOM1\t1\t5\t0\tother key\r\n"
                                    "ROOM01\t0\t6\r\n" // three tabs short
                                    "ROOM01\t0\t7\t0\tgood\r\n"
                                    "ROOM01\t1\t8\t0\tlater\r\n");
    CLastRoomData room("FX", "ROOM01");
    // The key has to match up to its tab, so ROOM1 is another room. The ROOM01 line with too few
    // fields is passed over and the next one taken; the later line with 8 is no longer looked at.
    ASSERT_TRUE(room.Load());
    EXPECT_EQ(room.m_nPointerValid, 0);
    EXPECT_EQ(room.m_wLastRead, 7);
    EXPECT_EQ(room.GetTitle(), "good");

    CLastRoomData missing("FX", "ROOM09");
    missing.m_wLastRead = 3;
    // A failed load leaves the members alone: the 3 set before is still there.
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.m_wLastRead, 3);
    CLastRoomData noFile("FY", "ROOM01");
    EXPECT_FALSE(noFile.Load());
}

TEST_F(LastRoomDataTest, RemoveDropsEveryLineOfTheRoom)
{
    const std::string before =
        "ROOM01\t1\t1\t0\ta\r\nROOM01 no tab\r\nROOM02\t1\t2\t0\tb\r\nROOM01\t1\t3\t0\tc\r\n";
    m_folder.Write("FX/ROOMDB.DAT", before);
    // Here both ROOM01 lines go, not just the first. The line "ROOM01 no tab" stays, because
    // without a tab after it the name is no key.
    EXPECT_TRUE(CLastRoomData::Remove("FX", "ROOM01"));
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01 no tab\r\nROOM02\t1\t2\t0\tb\r\n");
    // A missing forum folder means there is nothing to remove, which counts as success, and the
    // call must not create the folder.
    EXPECT_TRUE(CLastRoomData::Remove("FY", "ROOM01"));
    EXPECT_FALSE(m_folder.Exists("FY"));
    EXPECT_TRUE(CLastRoomData::Remove("..", "ROOM01"));
}

TEST_F(LastRoomDataTest, SaveMakesTheFolderButNeverLosesTheFile)
{
    CLastRoomData fresh("FNEW", "ROOM01");
    ASSERT_TRUE(fresh.Save());
    // These are the values of a fresh object: pointer state 1, nothing read, not closed, no title.
    EXPECT_EQ(m_folder.Read("FNEW/ROOMDB.DAT"), "ROOM01\t1\t0\t0\t\r\n");

    // Names that would leave the data folder are refused.
    for (const char* forum : {"", "..", "../FX", "A/B"}) {
        // Any path separator is enough for a refusal: A/B would stay inside the data folder and is
        // refused as well.
        CLastRoomData bad(forum, "ROOM01");
        EXPECT_FALSE(bad.Save()) << forum;
    }

    // A file open elsewhere in the program is not recreated empty.
    const std::string before = "ROOM02\t1\t2\t0\tkept\r\n";
    m_folder.Write("FX/ROOMDB.DAT", before);
    CLastRoomData room("FX", "ROOM01");
    {
        // While this file is open, Save cannot read the existing lines. Taking that for a missing
        // file would write a new one with only ROOM01 and lose ROOM02, so it has to give up. The
        // inner block closes the holder before the file is read back.
        CTextFile holder;
        ASSERT_TRUE(holder.Open(m_folder.Path("FX/ROOMDB.DAT").c_str(), CFile::modeRead));
        EXPECT_FALSE(room.Save());
    }
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), before);

    // A new file that cannot be written leaves the old one whole.
    ASSERT_TRUE(m_folder.MakeFolder("FX/ROOMDB.$$$"));
    // A folder now holds the name of the temporary file, so the new contents cannot be written
    // anywhere and the old file must not have been touched by then.
    EXPECT_FALSE(room.Save());
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), before);
}

TEST_F(LastRoomDataTest, FormatCutsALongRoomListLineAtAWholeCharacter)
{
    CLastRoomData room("FX", "ROOM01");
    // "ROOM01\t1\t0\t0\t" is 13 bytes; 511 in all either ends after a whole character or one byte
    // short of half of one.
    room.m_strRoomListLine = CString('x', 496) + "日本語";
    // 13 + 496 = 509 bytes leave room for one character of two bytes, which fills the 511 exactly.
    EXPECT_EQ(room.Format(), "ROOM01\t1\t0\t0\t" + CString('x', 496) + "日");
    room.m_strRoomListLine = CString('x', 497) + "日本語";
    // With one more x only one byte is left. Half a character would spoil the text, so it is left
    // out and the line ends at 510.
    EXPECT_EQ(room.Format(), "ROOM01\t1\t0\t0\t" + CString('x', 497));
    room.m_strRoomListLine = CString('y', 600);
    // Single-byte text uses the full length: 13 + 498 of the 600 characters.
    EXPECT_EQ(room.Format().GetLength(), 511);
}

TEST_F(LastRoomDataTest, AClosedRoomsLineCarriesOneInItsFourthFieldUntilTheNextSave)
{
    m_folder.Write("FX/ROOMDB.DAT", "ROOM01\t0\t7\t0\tline one\r\nROOM02\t1\t3\t0\tline two\r\n");
    CLastRoomData closed("FX", "ROOM01");
    ASSERT_TRUE(closed.Load());
    EXPECT_EQ(closed.m_nClosed, 0);
    closed.m_wLastRead = 0;
    closed.m_strRoomListLine.Empty();
    closed.m_nPointerValid = 1;
    closed.m_nClosed = 1;
    // The closed mark goes into the fourth field, and the emptied title leaves nothing behind the
    // last tab. The other room's line is not affected.
    ASSERT_TRUE(closed.Save());
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01\t1\t0\t1\t\r\nROOM02\t1\t3\t0\tline two\r\n");

    // The field is not read back: the room's next save writes 0 again.
    CLastRoomData reopened("FX", "ROOM01");
    ASSERT_TRUE(reopened.Load());
    EXPECT_EQ(reopened.m_nClosed, 0);
    reopened.m_wLastRead = 12;
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01\t1\t12\t0\t\r\nROOM02\t1\t3\t0\tline two\r\n");
}

TEST_F(LastRoomDataTest, RoomListNumbersNeedMoreThanTheMinimumLine)
{
    struct Case {
        std::string list;
        BOOL ok;
        WORD newest;
        WORD unread;
    } cases[] = {
        {RoomListLine(1, 120, 5, "ABCDEFGHIJKL") + "\r\n", FALSE, 0, 0}, // 29 characters
        {RoomListLine(1, 120, 5, "ABCDEFGHIJKLM") + "\r\n", TRUE, 120, 5},
        {RoomListLine(1, 120, 5, "first title..") + "\r\n" + RoomListLine(1, 130, 6, "second title!") +
             "\r\n",
         TRUE, 130, 6},
        {RoomListLine(1, 120, 5, "first title..") + "\r\n" + RoomListLine(1, 130, 6, "second title") + "\r\n",
         FALSE, 0, 0}, // the last line counts, however short
        {RoomListLine(2, 120, 5, "another room!") + "\r\n", FALSE, 0, 0},
        {"1    120 [   5] not the columns\r\n", FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        m_folder.Write("FX/ROOMLIST.DAT", c.list);
        CLastRoomData room("FX", "ROOM01");
        // Preset to 0, and 0 is expected wherever the call fails: the numbers come out only when
        // it succeeds, also in the case where an earlier line of the room was good.
        WORD newest = 0;
        WORD unread = 0;
        CString line;
        // The shortest line accepted is 30 characters, 17 plus a title of 13. Among several lines
        // of room 1 the last decides: 130 and 6 win over 120 and 5, and if that last line has only
        // 29 characters, the good one before it does not help. ROOM01 is matched with the number 1
        // in the first columns, so the line of room 2 is ignored.
        EXPECT_EQ(room.GetRoomListNumbers(&newest, &unread, &line), c.ok) << c.list;
        EXPECT_EQ(newest, c.newest) << c.list;
        EXPECT_EQ(unread, c.unread) << c.list;
    }
    std::remove(m_folder.Path("FX/ROOMLIST.DAT").c_str());
    CLastRoomData room("FX", "ROOM01");
    // Null is allowed for outputs the caller does not want; without a room list the answer is
    // FALSE.
    EXPECT_FALSE(room.GetRoomListNumbers(nullptr, nullptr, nullptr));
    CLastRoomData special("MAIL", "ROOM01");
    EXPECT_FALSE(special.GetRoomListNumbers(nullptr, nullptr, nullptr));
}

TEST_F(LastRoomDataTest, PointerCheckAgainstTheHostsReadPosition)
{
    const std::string line = RoomListLine(1, 120, 5, "room title here");
    m_folder.Write("FX/ROOMLIST.DAT", line + "\r\n");
    struct Case {
        BOOL checkSetting;
        WORD lastRead;
        BOOL passes;
    } cases[] = {{TRUE, 116, FALSE}, {TRUE, 115, TRUE}, {FALSE, 116, TRUE}};
    for (const Case& c : cases) {
        // The host has read up to newest minus unread, 120 - 5 = 115. A last number of 116 lies
        // beyond that and fails, 115 just passes, and with the setting off 116 passes as well.
        m_app.CheckLastMesNumber = c.checkSetting;
        // Without the previous case's file, the comparison below sees only what this case wrote.
        std::remove(m_folder.Path("FX/ROOMDB.DAT").c_str());
        CLastRoomData room("FX", "ROOM01");
        room.m_wLastRead = c.lastRead;
        room.m_strRoomListLine = "stale";
        // The call does more than answer: it sets the pointer state and saves the room in both
        // outcomes. Only a passed check takes the room list line as the new title; a failed one
        // keeps the stale title.
        EXPECT_EQ(room.HasUnread(), c.passes) << c.lastRead;
        EXPECT_EQ(room.m_nPointerValid, c.passes ? 1 : 0);
        const std::string title = c.passes ? line : "stale";
        EXPECT_EQ(room.GetTitle().str(), title);
        EXPECT_EQ(m_folder.Read("FX/ROOMDB.DAT"), "ROOM01\t" + std::to_string(c.passes ? 1 : 0) + "\t" +
                                                      std::to_string(c.lastRead) + "\t0\t" + title + "\r\n");
    }
    // No room list: the check passes and nothing is written.
    std::remove(m_folder.Path("FX/ROOMDB.DAT").c_str());
    std::remove(m_folder.Path("FX/ROOMLIST.DAT").c_str());
    CLastRoomData room("FX", "ROOM01");
    room.m_wLastRead = 500;
    // There is nothing to compare 500 with, so it passes, and the room's stored state is left
    // alone.
    EXPECT_TRUE(room.HasUnread());
    EXPECT_FALSE(m_folder.Exists("FX/ROOMDB.DAT"));
}

TEST_F(LastRoomDataTest, GroupForumUsesItsTitleLine)
{
    ASSERT_TRUE(m_folder.MakeFolder("KIOSA"));
    CKiosaList kiosas;
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "GRP";
    // A group's title has the same columns as a room list line, so its numbers can be read in the
    // same way. The 7 in the room column plays no part: the group is found by its name.
    kiosa->m_strTitle = RoomListLine(7, 50, 10, "group forum name").c_str();
    ASSERT_TRUE(kiosas.AddSorted(kiosa));
    // A decoy: if this file were read for a group, the newest number would come out as 999.
    m_folder.Write("KIOSA/ROOMLIST.DAT", RoomListLine(0, 999, 0, "not read for groups") + "\r\n");

    CLastRoomData room("KIOSA", "GRP");
    // The room only points to the list, which therefore has to outlive it.
    room.m_pKiosaList = &kiosas;
    WORD newest = 0;
    WORD unread = 0;
    ASSERT_TRUE(room.GetRoomListNumbers(&newest, &unread, nullptr));
    EXPECT_EQ(newest, 50);
    EXPECT_EQ(unread, 10);
    room.m_wLastRead = 41;
    // 50 - 10 = 40 is the host's position here, so 41 fails and 40 passes.
    EXPECT_FALSE(room.HasUnread());
    room.m_wLastRead = 40;
    EXPECT_TRUE(room.HasUnread());
    // Saved under the group's name like any room, with the group's whole title line as the title.
    EXPECT_EQ(m_folder.Read("KIOSA/ROOMDB.DAT"), "GRP\t1\t40\t0\t" + kiosa->m_strTitle.str() + "\r\n");

    CLastRoomData unknown("KIOSA", "NONE");
    unknown.m_pKiosaList = &kiosas;
    // A group missing from the list gives FALSE; ROOMLIST.DAT in the same folder is not used in
    // its place.
    EXPECT_FALSE(unknown.GetRoomListNumbers(nullptr, nullptr, nullptr));
}

} // namespace
