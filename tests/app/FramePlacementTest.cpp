/*
 * Checks how the frame's position and bar states go to a text file of KEY=value lines and come
 * back. One test saves and compares the exact bytes before loading them into a fresh object, one
 * feeds hand-written files to Load, and one covers a missing file and a missing folder. Each test
 * works in its own temporary folder, so no run sees another's FRAME.DAT.
 */
#include "app/FramePlacement.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

TEST(FramePlacementTest, WritesTheNineKeysInOrderAndReadsThemBack)
{
    CTestFolder folder;
    CFramePlacement placement;
    // A negative edge has to keep its sign in the file and on the way back.
    placement.m_nLeft = -4;
    placement.m_nTop = 10;
    placement.m_nRight = 1204;
    placement.m_nBottom = 810;
    placement.m_nIconic = 1;
    placement.m_nMaximized = 1;
    placement.m_nToolBar = 0;
    placement.m_nStatusBar = 1;
    placement.m_nWalkBar = 0;
    placement.m_nButtonSize = 1; // never written
    ASSERT_TRUE(placement.Save(folder.Path("FRAME.DAT").c_str()));
    // Text mode: the lines end as text files of the program always have.
    EXPECT_EQ(folder.Read("FRAME.DAT"), "LEFT=-4\r\nTOP=10\r\nRIGHT=1204\r\nBOTTOM=810\r\nICONIC=1\r\n"
                                        "MAXIMIZED=1\r\nTOOLBAR=0\r\nSTATUSBAR=1\r\nWALKBAR=0\r\n");

    CFramePlacement read;
    ASSERT_TRUE(read.Load(folder.Path("FRAME.DAT").c_str()));
    EXPECT_EQ(read.m_nLeft, -4);
    EXPECT_EQ(read.m_nTop, 10);
    EXPECT_EQ(read.m_nRight, 1204);
    EXPECT_EQ(read.m_nBottom, 810);
    EXPECT_EQ(read.m_nIconic, 1);
    EXPECT_EQ(read.m_nMaximized, 1);
    EXPECT_EQ(read.m_nToolBar, 0);
    EXPECT_EQ(read.m_nStatusBar, 1);
    EXPECT_EQ(read.m_nWalkBar, 0);
    // The saved object held 1, but the file has no such key, so the fresh object keeps its initial
    // 0.
    EXPECT_EQ(read.m_nButtonSize, 0);
}

TEST(FramePlacementTest, ReadsKnownKeysAndKeepsTheRest)
{
    // Keys not in the file keep their initial values, as the empty file shows: 0, 1, 0 and 1.
    // BUTTONSIZE is read although Save leaves it out. Lower-case "left=7" is not recognised, text
    // after a number is ignored, and the second LEFT line still takes effect after one with no
    // value, giving -12.
    struct Case {
        const char* file;
        LONG left, walkBar, buttonSize, toolBar;
    } cases[] = {
        {"BUTTONSIZE=1\n", 0, 1, 1, 1},
        {"LEFT=25\r\nWALKBAR=0\r\n", 25, 0, 0, 1},
        {"# comment\nleft=7\nTOOLBAR=0 trailing\n", 0, 1, 0, 0},
        {"LEFT=\nLEFT=-12\n", -12, 1, 0, 1},
        {"", 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CTestFolder folder;
        folder.Write("FRAME.DAT", c.file);
        CFramePlacement placement;
        ASSERT_TRUE(placement.Load(folder.Path("FRAME.DAT").c_str()));
        EXPECT_EQ(placement.m_nLeft, c.left);
        EXPECT_EQ(placement.m_nWalkBar, c.walkBar);
        EXPECT_EQ(placement.m_nButtonSize, c.buttonSize);
        EXPECT_EQ(placement.m_nToolBar, c.toolBar);
    }
}

TEST(FramePlacementTest, FailsWithoutTheFileOrItsFolder)
{
    CTestFolder folder;
    CFramePlacement placement;
    // 33 differs from the initial 0, so a failed Load that reset the fields would be caught.
    placement.m_nLeft = 33;
    EXPECT_FALSE(placement.Load(folder.Path("FRAME.DAT").c_str()));
    EXPECT_EQ(placement.m_nLeft, 33);
    // Save does not create the folder; it reports failure instead.
    EXPECT_FALSE(placement.Save(folder.Path("missing/FRAME.DAT").c_str()));
}
