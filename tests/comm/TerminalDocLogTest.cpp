// The session log, the display rows made from it, the selection copy and SENDDATA.TR.
#include "comm/SendDataTrace.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"

namespace {

struct Row {
    std::string text;
    // TRUE when the logged line goes on in the next row.
    BOOL more;
    // Needed to compare whole vectors of rows.
    bool operator==(const Row&) const = default;
};

// Stands in the namespace of Row so that the test library finds it and prints rows readably.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << '"' << row.text << "\" more=" << row.more;
}

} // namespace

using TerminalDocLogTest = TerminalDocFixture;

TEST_F(TerminalDocLogTest, SessionLogHoldsEveryLineAsReceived)
{
    CMemoryLine* line = AttachLine();
    // Four lines for a modem line: 0x82 is a lead byte and takes the LF after it as its trail, so
    // "\x82\nZ" is one line and "last" becomes row 3.
    line->Feed("abc\r\n\x82\xa0\tx\b\r\n\x82\nZ\r\nlast\r\n");
    Pump();
    m_doc->ShowLocalText("ATDT123");
    line->HangUp();
    Pump();
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), "abc\r\n\x82\xa0\tx\b\r\n\x82\nZ\r\nlast\r\nATDT123\r\n");
    // The LF inside a line is one byte in the file too: later rows are found where they are.
    EXPECT_EQ(m_doc->GetLine(3, nullptr).str(), "last");
    EXPECT_EQ(m_doc->GetLine(4, nullptr).str(), "ATDT123");
}

TEST_F(TerminalDocLogTest, RowsReadBetweenLinesLeaveTheNextLineAtTheEnd)
{
    // Lines are appended without a seek while the file stands at its end; a row read moves it.
    CMemoryLine* line = AttachLine();
    line->Feed("one\r\ntwo\r\n");
    Pump();
    // Moves the file position back to the first row. If the next append did not return to the end,
    // "three" would land on top of earlier lines.
    EXPECT_EQ(m_doc->GetLine(0, nullptr).str(), "one");
    line->Feed("three\r\n");
    Pump();
    EXPECT_EQ(m_doc->GetLine(1, nullptr).str(), "two");
    // Typed text takes its own way into the log and has to find the end after a read as well.
    m_doc->ShowLocalText("four");
    EXPECT_EQ(m_doc->GetLine(2, nullptr).str(), "three");
    EXPECT_EQ(m_doc->GetLine(3, nullptr).str(), "four");
    // Each pump's lines are in the file when it ends.
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(TerminalDocLogTest, FixedLogStartsEmptyDailyLogIsAppended)
{
    m_folder.Write("QUILVEX.LOG", "old\r\n");
    NewDoc();
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), "");

    m_app.KeepRawLog = TRUE;
    const CTime today = CTime::GetCurrentTime();
    CString name;
    // Two digits each for year, month and day: 2 January 2026 gives 260102.LOG.
    name.Format("%02d%02d%02d.LOG", today.GetYear() % 100, today.GetMonth(), today.GetDay());
    // The final 0x1A, the old DOS end-of-file mark, must be gone after the append, or the new
    // lines would stand behind it.
    m_folder.Write(name.str(), "earlier\r\n\x1a");
    // Two documents one after the other on the same file: each appends, and each counts only its
    // own row.
    for (const char* text : {"first", "second"}) {
        NewDoc();
        m_doc->ShowLocalText(text);
        // Rows of earlier runs are not shown.
        EXPECT_EQ(m_doc->GetLoggedRowCount(), 1);
        EXPECT_EQ(m_doc->GetLine(0, nullptr).str(), text);
    }
    // The document goes first, so that its log is closed when the file is read.
    m_doc.reset();
    EXPECT_EQ(m_folder.Read(name.str()), "earlier\r\nfirst\r\nsecond\r\n");
}

TEST_F(TerminalDocLogTest, SessionLogThatCannotBeOpenedMeansNoDocument)
{
    // The folder is not created, so the log cannot be either, and the document has to refuse to
    // open.
    m_app.m_strDataFolder = m_folder.Path("missing").c_str();
    CTerminalDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
}

TEST_F(TerminalDocLogTest, LoggedLinesBecomeRowsOf80Columns)
{
    const std::string a79(79, 'a');
    // A double-byte character is never parted: at column 79 it would need columns 79 and 80, so it
    // moves down whole and leaves a row of 79; at 78 it just fits. Backspaces can undo a row
    // break: of 81 characters the first one takes the 81st, the second the 80th, and the X then
    // ends a single row.
    struct Case {
        const char* name;
        std::string line;
        std::vector<Row> rows;
    } cases[] = {
        {"200 columns",
         std::string(200, 'a'),
         {{std::string(80, 'a'), TRUE}, {std::string(80, 'a'), TRUE}, {std::string(40, 'a'), FALSE}}},
        {"exactly two rows",
         std::string(160, 'b'),
         {{std::string(80, 'b'), TRUE}, {std::string(80, 'b'), FALSE}}},
        {"double-byte at column 79", a79 + "\x82\xa0", {{a79, TRUE}, {"\x82\xa0", FALSE}}},
        {"double-byte at column 78",
         std::string(78, 'a') + "\x82\xa0"
                                "c",
         {{std::string(78, 'a') + "\x82\xa0", TRUE}, {"c", FALSE}}},
        {"backspaces", "ab\b\bcd", {{"cd", FALSE}}},
        {"tab to 8", "\tx", {{"\tx", FALSE}}},
        {"backspace back into the row before", std::string(81, 'a') + "\b\bX", {{a79 + "X", FALSE}}},
        {"empty", "", {{"", FALSE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that its rows count from 0.
        NewDoc();
        m_doc->ShowLocalText(CString(c.line));
        std::vector<Row> rows;
        for (int r = 0; r < m_doc->GetLoggedRowCount(); ++r) {
            // Neither TRUE nor FALSE, so a GetLine that fails to set it shows up in the
            // comparison.
            BOOL more = -1;
            const CString text = m_doc->GetLine(r, &more);
            rows.push_back({text.str(), more});
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(TerminalDocLogTest, LinesOfManyBlocksReachTheLogInOrderAndReadBack)
{
    // More lines than one write of the log takes, in one pump and cut across reads: record
    // markers, a CP932 trail byte 0x5C, tabs and backspaces behind 8-byte steps, a line forced at
    // 30000 bytes that ends in a whole double-byte character.
    std::string bytes;
    std::vector<std::string> expected;
    // Three kinds of text take turns. The loop counts expected lines and not rounds, because round
    // 4000 adds two more.
    for (int i = 0; expected.size() < 12000; ++i) {
        const std::string text = i % 3 == 0   ? "/)$ANN(20260102030405" + std::to_string(i)
                                 : i % 3 == 1 ? "\x95\x5c" + std::string(size_t(i % 70), 'x') + "\\"
                                              : std::string(size_t(8 + i % 9), 'y') + (i % 2 ? "\t" : "\b") + "z";
        bytes += text + "\r\n";
        expected.push_back(text);
        if (i == 4000) {
            // 29999 bytes and a two-byte character: the line is forced at 30000 but finishes the
            // character, so it has 30001. No line end is fed before "tail", yet the log gets one
            // there.
            bytes += std::string(29999, 'L') + "\x82\xa0" + "tail\r\n";
            expected.push_back(std::string(29999, 'L') + "\x82\xa0");
            expected.push_back("tail");
        }
    }
    bytes += "end\r\n";
    expected.push_back("end");
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    // The cuts at 100000 bytes take no notice of line ends or characters; all pieces are queued
    // before the single pump.
    for (size_t at = 0; at < bytes.size(); at += 100000)
        line->Feed(bytes.substr(at, 100000));
    Pump();
    EXPECT_EQ(ap->Lines(), expected);
    std::string log;
    for (const std::string& text : expected)
        log += text + "\r\n";
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), log);
    // Rows of lines on both sides of a block's end, and one typed after the pump, read back.
    const int rows = m_doc->GetLoggedRowCount();
    m_doc->ShowLocalText("typed");
    EXPECT_EQ(m_doc->GetLine(rows, nullptr).str(), "typed");
    EXPECT_EQ(m_doc->GetLine(rows - 1, nullptr).str(), expected.back());
    EXPECT_EQ(m_doc->GetLine(0, nullptr).str(), expected[0]);
    EXPECT_EQ(m_doc->GetLine(1, nullptr).str(), expected[1]);
    m_doc.reset();
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), log + "typed\r\n");
}

TEST_F(TerminalDocLogTest, PendingLineAddsRowsAfterTheLoggedOnes)
{
    m_doc->ShowLocalText("logged");
    CMemoryLine* line = AttachLine();
    // No line end, so all of it stays pending: 79 columns, a double-byte character that moves to
    // the next row, and an x rubbed out again. With the logged row that makes three.
    line->Feed(std::string(79, 'p') + "\x82\xa0"
                                      "x\b");
    Pump();
    EXPECT_EQ(m_doc->GetRowCount(), 3);
    BOOL more = FALSE;
    EXPECT_EQ(m_doc->GetLine(1, &more).str(), std::string(79, 'p'));
    EXPECT_TRUE(more);
    // The last pending row also reports more, since its line has not ended yet.
    EXPECT_EQ(m_doc->GetLine(2, &more).str(), "\x82\xa0");
    EXPECT_TRUE(more);
    EXPECT_EQ(m_doc->GetLine(3, &more).str(), "");
    EXPECT_TRUE(more);
    // A row before the first gives an empty text and sets the flag back to FALSE.
    EXPECT_EQ(m_doc->GetLine(-1, &more).str(), "");
    EXPECT_FALSE(more);

    CStringList rows;
    NewDoc();
    // Nothing pending still makes one empty row, never an empty list.
    m_doc->SplitPendingLine(&rows);
    EXPECT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.GetHead(), "");
}

TEST_F(TerminalDocLogTest, SelectionCopiesRowsWithLineEndsOnlyWhereLinesEnd)
{
    m_doc->ShowLocalText("hello world");
    m_doc->ShowLocalText("second line");
    m_doc->ShowLocalText(CString(std::string(100, 'w')));
    // The end column is not included: 0 to 5 gives "hello". A column past the end, such as 500,
    // stops at the text. Rows 2 and 3 are one line of 100 characters, so no line end is copied
    // between them.
    struct Case {
        int row1, col1, row2, col2;
        std::string text;
    } cases[] = {
        {0, 6, 1, 6, "world\r\nsecond"},
        {0, 0, 0, 5, "hello"},
        {0, 6, 0, 500, "world"},
        {2, 78, 3, 2, "wwww"},
        {0, 6, 3, 1, "world\r\nsecond line\r\n" + std::string(80, 'w') + "w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int length = m_doc->GetSelectionLength(c.row1, c.col1, c.row2, c.col2);
        // The length counts the terminating zero.
        EXPECT_EQ(length, int(c.text.size()) + 1);
        // Eight spare bytes, all filled with '#': a missing terminator would show as '#' behind
        // the text.
        std::vector<char> out(size_t(length) + 8, '#');
        m_doc->CopySelection(out.data(), c.row1, c.col1, c.row2, c.col2);
        EXPECT_EQ(std::string(out.data()), c.text);
    }
}

TEST_F(TerminalDocLogTest, SentDataTraceRecordsSenderAndMissingRecords)
{
    const std::string bye = "BYE\r";
    const BYTE* bytes = reinterpret_cast<const BYTE*>(bye.data());
    // The literal is split after \x01 because the 'a' would otherwise be read as another hex
    // digit.
    TraceSentData(reinterpret_cast<const BYTE*>("\x01"
                                                "a\x1f\x20\x82\xa0"),
                  6);
    // Calls made while suspended are counted, not written: the two give one "Missing 2 record(s)"
    // line ahead of the next record.
    SuspendSendTrace();
    TraceSentData(bytes, 4);
    TraceSentData(bytes, 4);
    ResumeSendTrace();
    AttachLine();
    StartRecorder();
    TraceSentData(bytes, 4);
    // Written as it is, without the sender's class name that the data records carry while an
    // autopilot runs.
    TraceSentLine("Skipping more> prompt:");
    TraceSentData(bytes, 4);
    EXPECT_EQ(m_folder.Read("SENDDATA.TR"), "-> \\x01a\\x1F \x82\xa0\r\n"
                                            "Missing 2 record(s)\r\n"
                                            "CRecordingAP-> BYE\\x0D\r\n"
                                            "Skipping more> prompt:\r\n"
                                            "CRecordingAP-> BYE\\x0D\r\n");
}
