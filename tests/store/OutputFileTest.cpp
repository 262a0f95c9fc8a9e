// The output file: append and create, the two-machine journal's records, the single-open rule, and
// the escape that keeps host lines from forging record markers, read back through the capture reader.
#include "store/OutputFile.h"

#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "store/CaptureLineReader.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These tests write through COutputFile and compare the exact bytes on disk. Open takes names
// relative to the data folder, and a "\n" written by the caller reaches the file as "\r\n". With
// WhatsNew set, the same output is also recorded in WHATSNEW.OUT, a single journal that one output
// file at a time can hold. ReadBack completes the circle by running a written capture through
// CCaptureLineReader, which must undo the escaping and tell true markers from host text.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        // Open fails when the folder is missing and does not create it, so the tests need this one
        // first.
        ASSERT_TRUE(m_folder.MakeFolder("NEW"));
    }

    // The lines of a capture as the reader gives them, each marked "M " (marker) or "- " (text).
    std::vector<std::string> ReadBack(const std::string& name)
    {
        std::vector<std::string> lines;
        CCaptureLineReader reader;
        // A fatal ASSERT works only in functions returning void, so a failed open is recorded here
        // and the helper carries on.
        EXPECT_TRUE(reader.Open(m_folder.Path(name).c_str()));
        // IsMarkerLine describes the line just read, so it is asked after each ReadLine and before
        // the next.
        CString line;
        while (reader.ReadLine(line))
            lines.push_back((reader.IsMarkerLine() ? "M " : "- ") + line.str());
        return lines;
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(OutputFileTest, AppendKeepsTheTextAndCreateEmptiesTheFile)
{
    struct Case {
        BOOL append;
        const char* before;
        const char* expected;
    } cases[] = {
        {TRUE, "old\r\n\x1A", "old\r\nnew\r\n"},     // the final ^Z goes, the new text follows directly
        {TRUE, "old\x1A\r\n", "old\x1A\r\nnew\r\n"}, // only a final one
        {FALSE, "old\r\n", "new\r\n"},
        {TRUE, nullptr, "new\r\n"}, // a missing file is created
    };
    for (const Case& c : cases) {
        // The cases share one path. A null "before" therefore has to delete what the previous case
        // left, or the missing-file case would append to it.
        if (c.before)
            m_folder.Write("NEW/NEW.NE$", c.before);
        else
            std::remove(m_folder.Path("NEW/NEW.NE$").c_str());
        COutputFile file;
        ASSERT_TRUE(file.Open("NEW\\NEW.NE$", c.append));
        EXPECT_TRUE(file.IsOpen());
        file.WriteString("new\n");
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), c.expected) << c.append << " " << (c.before ? c.before : "");
    }
    // WhatsNew was not set in this test, so no journal may appear.
    EXPECT_FALSE(m_folder.Exists("WHATSNEW.OUT"));
}

TEST_F(OutputFileTest, AppendingAfterACutOffLineStartsTheMarkerOnALineOfItsOwn)
{
    m_folder.Write("NEW/NEW.NE$", "/)$ART(1)\r\ntext cut off mid");
    COutputFile file;
    ASSERT_TRUE(file.Open("NEW/NEW.NE$", TRUE));
    // A marker counts only at the start of a line. The old text ends in "mid" without a break, so
    // one is put in first; otherwise the marker would be buried in that line. The closing break is
    // supplied too, as the argument has none.
    file.WriteMarkerLine("/)$ART(2)");
    file.WriteString("more\n");
    file.Close();
    EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), "/)$ART(1)\r\ntext cut off mid\r\n/)$ART(2)\r\nmore\r\n");
}

TEST_F(OutputFileTest, JournalHoldsHeaderBytesAndEndRecord)
{
    // The clock is fixed so that the end record's time is known: 10:20:30 on 5 March 2024 becomes
    // 20240305102030.
    CManualClock clock(0, CTime(2024, 3, 5, 10, 20, 30).GetTime());
    CScopedClock scoped(clock);
    m_app.WhatsNew = TRUE;
    m_folder.Write("WHATSNEW.OUT", "earlier");
    {
        COutputFile file;
        ASSERT_TRUE(file.Open("NEW\\NEW.NE$", TRUE));
        file.WriteString("abc\n");
    } // the destructor closes
    const std::string first = m_folder.Read("WHATSNEW.OUT");
    // The journal keeps "earlier" and gains a header with A for append and the path, the file's
    // bytes, and an end record with the time. The literals are split after \x05 because a hex
    // escape takes in every hex digit that follows, and F, A, a, b and C would be swallowed.
    EXPECT_EQ(first, "earlier\x05"
                     "FANEW\\NEW.NE$\x05"
                     "abc\r\n\x05"
                     "C20240305102030\\");

    COutputFile file;
    ASSERT_TRUE(file.Open("NEW\\NEW.NE$", FALSE));
    file.Close();
    EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), "");
    // Skipping the first record's length leaves just the second one. It has C for create, and two
    // \x05 in a row because nothing was written between header and end.
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT").substr(first.size()), "\x05"
                                                                  "FCNEW\\NEW.NE$\x05\x05"
                                                                  "C20240305102030\\");
}

TEST_F(OutputFileTest, SecondFileFailsWhileTheJournalIsHeld)
{
    m_app.WhatsNew = TRUE;
    COutputFile first;
    COutputFile second;
    ASSERT_TRUE(first.Open("NEW/A.NE$", TRUE));
    // The paths differ, so it is the journal held by the first file that makes this fail.
    EXPECT_FALSE(second.Open("NEW/B.NE$", TRUE));
    EXPECT_FALSE(second.IsOpen());
    // Its data file was closed again: the path is free.
    CTextFile probe;
    EXPECT_TRUE(probe.Open(m_folder.Path("NEW/B.NE$").c_str(), CFile::modeRead));
    probe.Close();
    // The same path cannot be opened twice.
    m_app.WhatsNew = FALSE;
    // With the journal switched off, the refusal can come only from the data file that the first
    // object still has open.
    EXPECT_FALSE(second.Open("NEW/A.NE$", TRUE));
    first.Close();
    // The same object has failed twice by now, so a failed Open must leave it fit for another try.
    EXPECT_TRUE(second.Open("NEW/A.NE$", TRUE));
}

TEST_F(OutputFileTest, RefusesNamesOutsideTheDataFolderAndMissingFolders)
{
    // Covers an empty name, absolute paths, a parent step at the start and in the middle, a drive
    // prefix, a doubled separator and a missing folder.
    const char* names[] = {"",        "/etc/X.NE$", "\\X.NE$",       "..\\X.NE$", "NEW/../../X.NE$",
                           "C:X.NE$", "NEW//X.NE$", "MISSING\\X.NE$"};
    for (const char* name : names) {
        COutputFile file;
        EXPECT_FALSE(file.Open(name, TRUE)) << name;
        EXPECT_FALSE(file.IsOpen()) << name;
    }
    EXPECT_FALSE(m_folder.Exists("MISSING"));
}

TEST_F(OutputFileTest, HostLinesThatLookLikeMarkersAreEscapedAndReadBackAsText)
{
    m_app.WhatsNew = TRUE;
    {
        COutputFile file;
        ASSERT_TRUE(file.Open("NEW\\NEW.NE$", TRUE));
        file.WriteMarkerLine("/)$TITLE(20240305102030\n");
        file.WriteString("/)$TITLE(20990101000000\n"); // a forged marker
        // A host line that already starts with the escape gets another one. The reader strips just
        // one, so without this the host's own "/)!" would be lost on reading.
        file.WriteString("/)!already escaped\n");
        // The escape is decided on the line as put together, not per call: "/", ")" and
        // "$CONTENTS(" come out as "/)!/)$CONTENTS(". In the next line "/)$" stands after "x " and
        // is left alone.
        file.WriteString("/"); // a forged marker in pieces
        file.WriteString(")");
        file.WriteString("$CONTENTS(\nx /)$ inside\n");
        file.WriteString("/)"); // too short to be one, then a marker line
        file.WriteMarkerLine("/)$CONTENTS(20240305102031");
        // The counted Write goes through the same escape as WriteString; 7 is the length including
        // the line feed.
        file.Write("/)$bin\n", 7);
        file.WriteString("/"); // left at the close
    }
    const std::string expected = "/)$TITLE(20240305102030\r\n"
                                 "/)!/)$TITLE(20990101000000\r\n"
                                 "/)!/)!already escaped\r\n"
                                 "/)!/)$CONTENTS(\r\n"
                                 "x /)$ inside\r\n"
                                 "/)\r\n"
                                 "/)$CONTENTS(20240305102031\r\n"
                                 "/)!/)$bin\r\n"
                                 "/";
    EXPECT_EQ(m_folder.Read("NEW/NEW.NE$"), expected);
    // The journal carries the same bytes.
    EXPECT_NE(m_folder.Read("WHATSNEW.OUT")
                  .find("\x05"
                        "FANEW\\NEW.NE$\x05" +
                        expected +
                        "\x05"
                        "C"),
              std::string::npos);

    // Each "\r\n" comes back as "\n", and the last "/" gets a "\n" although the file ends without
    // a break.
    EXPECT_EQ(ReadBack("NEW/NEW.NE$"), (std::vector<std::string>{
                                           "M /)$TITLE(20240305102030\n",
                                           "- /)$TITLE(20990101000000\n",
                                           "- /)!already escaped\n",
                                           "- /)$CONTENTS(\n",
                                           "- x /)$ inside\n",
                                           "- /)\n",
                                           "M /)$CONTENTS(20240305102031\n",
                                           "- /)$bin\n",
                                           "- /\n",
                                       }));
}

} // namespace
