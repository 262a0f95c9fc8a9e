// COLORS.DAT, the colour dialog's custom colours: what each kind of line reads as, the sixteen
// lines written back byte for byte, and the backup questions for a missing or empty file.
#include "browser/CustomColors.h"

#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/TestDataServiceHost.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks reading and writing of the colour file against real files in a temporary folder. The test
// host's data folder points at that folder, so LoadCustomColors and SaveCustomColors need no path.
// A test writes the file, loads sixteen colours and compares them with a list that is white
// wherever no valid line stands; the save tests also look at the backup COLORS.OLD.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class CustomColorsTest : public ::testing::Test {
protected:
    // The body runs after both members have been built, so the folder already exists when the host
    // is told its path.
    CustomColorsTest() { m_host.m_strDataFolder = m_folder.Root().c_str(); }

    std::vector<COLORREF> Load()
    {
        COLORREF colors[kCustomColorCount];
        for (COLORREF& color : colors)
            color = RGB(1, 2, 3); // every entry must be set by the load
        LoadCustomColors(colors);
        return std::vector<COLORREF>(colors, colors + kCustomColorCount);
    }
    // Pads the given colours with white up to the full count, so a case lists only the entries up
    // to its last coloured one.
    static std::vector<COLORREF> White(std::vector<COLORREF> first = {})
    {
        first.resize(kCustomColorCount, kWhite);
        return first;
    }

    CTestFolder m_folder;
    CTestDataServiceHost m_host;
    // It has no rules, so a load or save that asks something unexpected shows up here.
    CMessageBoxResponder m_boxes;
};

TEST_F(CustomColorsTest, EachLineIsOneColourAndAnythingElseStaysWhite)
{
    const std::string longLine(300, '7');
    // A bad line still uses up its entry. In the case with bad lines in between, six of them fill
    // entries 0 to 5 with white, including the blank line, and 5,6,7 lands in entry 6. An overlong
    // line likewise counts once, even when it begins with a valid colour, so the line after it is
    // entry 1.
    struct Case {
        const char* name;
        std::string file;
        std::vector<COLORREF> expected;
    } cases[] = {
        {"three lines", "1,2,3\r\n40,50,60\r\n255,255,0\r\n",
         White({RGB(1, 2, 3), RGB(40, 50, 60), RGB(255, 255, 0)})},
        {"no line end at the end", "0,0,0\r\n9,8,7", White({RGB(0, 0, 0), RGB(9, 8, 7)})},
        {"bare line feeds and blanks", "0,0,0\n 10 , 20 ,30\n", White({RGB(0, 0, 0), RGB(10, 20, 30)})},
        {"bad lines in between", "abc\r\n1,2\r\n256,0,0\r\n1,2,3,4\r\n\r\n-1,0,0\r\n5,6,7\r\n",
         White({kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, RGB(5, 6, 7)})},
        {"a line far too long is one bad line", longLine + "\r\n1,1,1\r\n", White({kWhite, RGB(1, 1, 1)})},
        {"a long line of a valid start", "1,2,3" + std::string(200, ' ') + "\r\n4,5,6\r\n",
         White({kWhite, RGB(4, 5, 6)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("COLORS.DAT", c.file);
        EXPECT_EQ(Load(), c.expected);
    }
}

TEST_F(CustomColorsTest, OnlySixteenLinesAreRead)
{
    std::string file;
    std::vector<COLORREF> expected;
    // Twenty lines are written but only the first sixteen are expected; the line number is the red
    // value, so a shifted or wrapped entry would be noticed.
    for (int i = 0; i < 20; ++i) {
        file += std::to_string(i) + ",0,0\r\n";
        if (i < kCustomColorCount)
            expected.push_back(RGB(i, 0, 0));
    }
    m_folder.Write("COLORS.DAT", file);
    EXPECT_EQ(Load(), expected);
}

TEST_F(CustomColorsTest, WithoutAFileAllAreWhiteAndNothingIsAsked)
{
    EXPECT_EQ(Load(), White());
    // With neither the file nor a backup there is nothing to offer, so no box may appear.
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(CustomColorsTest, ThreeLinesAreSavedBackAsSixteenAndTheOldFileKept)
{
    const std::string three = "1,2,3\r\n40,50,60\r\n255,255,0\r\n";
    m_folder.Write("COLORS.DAT", three);
    COLORREF colors[kCustomColorCount];
    LoadCustomColors(colors);
    colors[15] = RGB(0, 128, 7);
    ASSERT_TRUE(SaveCustomColors(colors));
    std::string expected = three;
    // Entries 3 to 14 were white from the load and entry 15 was changed, so 3 lines, 12 white ones
    // and the last one make sixteen.
    for (int i = 3; i < 15; ++i)
        expected += "255,255,255\r\n";
    expected += "0,128,7\r\n";
    EXPECT_EQ(m_folder.Read("COLORS.DAT"), expected);
    // The backup holds the three-line text exactly as it was, not the padded sixteen lines.
    EXPECT_EQ(m_folder.Read("COLORS.OLD"), three);
    std::vector<COLORREF> roundTrip(colors, colors + kCustomColorCount);
    EXPECT_EQ(Load(), roundTrip);
}

TEST_F(CustomColorsTest, AMissingOrEmptyFileOffersItsBackup)
{
    struct Case {
        const char* name;
        bool emptyFile; // else missing
        bool backup;
        UINT question;
        // The answer given to the box. With an empty file and no backup the box only informs, so
        // OK is the answer and all colours stay white.
        int answer;
        std::vector<COLORREF> expected;
    } cases[] = {
        {"missing, backup taken", false, true, IDS_10186, IDYES, White({RGB(7, 7, 7)})},
        {"missing, backup refused", false, true, IDS_10186, IDNO, White()},
        {"empty, backup taken", true, true, IDS_10188, IDYES, White({RGB(7, 7, 7)})},
        {"empty, backup refused", true, true, IDS_10188, IDNO, White()},
        {"empty, no backup", true, false, IDS_10187, IDOK, White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed first because the previous case may have left either behind;
        // removing a file that does not exist is no error here.
        std::filesystem::remove(m_folder.Path("COLORS.DAT"));
        std::filesystem::remove(m_folder.Path("COLORS.OLD"));
        if (c.emptyFile)
            m_folder.Write("COLORS.DAT", "");
        if (c.backup)
            m_folder.Write("COLORS.OLD", "7,7,7\r\n");
        // A responder for this case alone, so that the counts below cover one load: the expected
        // question came, and no second one.
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.question, c.answer);
        EXPECT_EQ(Load(), c.expected);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
}

TEST_F(CustomColorsTest, AFileThatCannotBeWrittenLeavesTheOldOne)
{
    m_folder.Write("COLORS.DAT", "1,2,3\r\n");
    // The temporary file's name taken by a folder: nothing can be written beside the file.
    ASSERT_TRUE(m_folder.MakeFolder("COLORS.DAT.$$$"));
    // The inner folder keeps the blocking one from being empty, as a folder with contents cannot
    // be removed by a plain delete.
    std::filesystem::create_directory(m_folder.Path("COLORS.DAT.$$$/x"));
    COLORREF colors[kCustomColorCount];
    LoadCustomColors(colors);
    EXPECT_FALSE(SaveCustomColors(colors));
    EXPECT_EQ(m_folder.Read("COLORS.DAT"), "1,2,3\r\n");
    // A failed save must not have moved the old file to its backup name either.
    EXPECT_FALSE(m_folder.Exists("COLORS.OLD"));
}

} // namespace
