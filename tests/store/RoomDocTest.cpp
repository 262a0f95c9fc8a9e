// The conference room's captures, records and reply tree: header layouts, title and message captures
// in their modes, the error file, the index file byte for byte and what a damaged one opens as.
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "store/OutputFile.h"
#include "tests/store/ReplyTreeCheck.h"
#include "tests/store/RoomDocFixture.h"
#include <filesystem>

using namespace roomtest;

namespace {

class RoomDocTest : public RoomDocTestBase {};

// The result goes in as the body of a Message, which supplies the line end itself, so that a whole
// header line can stand as the last line of a message's text.
std::string NoLineEnd(const std::string& line)
{
    return line.substr(0, line.size() - 1);
}

// Takes out the character in front of the "\n", so "ab\n" becomes "a\n". The line needs at least
// two characters: with fewer the subtraction wraps round and erase throws.
std::string Cut(std::string line)
{
    line.erase(line.size() - 2, 1); // one character shorter, the "\n" kept
    return line;
}

// Kinds 1 and 2 are Header1 and Header2 lines, 3 and 4 are Title5 and Title3 lines, and 0 is no
// header at all. With headersOnly set the two title kinds are turned down, while a Header1 line
// still passes.
TEST(RoomDocHeaderTest, KindsAtTheirMinimumLengthAndOneShorter)
{
    // Cut back to the shortest length accepted: 38 characters and the "\n" make the 39 asserted
    // below.
    const std::string k1 = Header1(12, "ABC12345", "", "").substr(0, 38) + "\n";
    const std::string k2 = Header2(7, "ABC12345", "", "").substr(0, 37) + "\n";
    const std::string k3 = Title5(12345, "ABC12345", 0, "");
    const std::string k4 = Title3(123, "ABC12345", 45, "x");
    // The lengths count the "\n". They have to hold first, as a Cut case proves the limit only
    // when the uncut line sits exactly on it: k4 passes with 36 characters and fails with 35.
    ASSERT_EQ(k1.size(), 39u);
    ASSERT_EQ(k2.size(), 38u);
    ASSERT_EQ(k3.size(), 39u);
    ASSERT_EQ(k4.size(), 36u);
    // Eight asterisks pass as a user ID in the four kinds, while seven, a user ID in lower-case
    // letters or a letter within the number gives kind 0, as does an empty line.
    struct Case {
        std::string line;
        BOOL headersOnly;
        int kind;
    } cases[] = {
        {k1, FALSE, 1},
        {Cut(k1), FALSE, 0},
        {k2, FALSE, 2},
        {Cut(k2), FALSE, 0},
        {k3, FALSE, 3},
        {Cut(k3), FALSE, 0},
        {k4, FALSE, 4},
        {Cut(k4), FALSE, 0},
        {k3, TRUE, 0},
        {k4, TRUE, 0},
        {k1, TRUE, 1},
        {Header1(99999, "********", "hidden", "t"), FALSE, 1},
        {Header2(5, "********", "hidden", "t"), FALSE, 2},
        {Title5(1, "********", 3, "t"), FALSE, 3},
        {Title3(1, "********", 0, "t"), FALSE, 4},
        {Header1(12, "ab123456", "h", "not a user ID"), FALSE, 0},
        {Header1(12, "*******", "h", "seven stars"), FALSE, 0},
        {"0001a/00001 ABC12345  handle           title\n", FALSE, 0},
        {"", FALSE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRoomDoc::ClassifyHeaderLine(c.line.c_str(), c.headersOnly), c.kind) << c.line;
}

// Blanks are allowed in front of the digits, and only with the second argument TRUE: " 12" depends
// on it, "12 " and "1 2" fail even then. An empty field passes, and so does one of nothing but
// blanks when they are allowed.
TEST(RoomDocHeaderTest, NumberFields)
{
    struct Case {
        const char* field;
        BOOL blanks;
        BOOL result;
    } cases[] = {
        {"", FALSE, TRUE},   {"123", FALSE, TRUE}, {" 12", FALSE, FALSE}, {" 12", TRUE, TRUE},
        {"   ", TRUE, TRUE}, {"1 2", TRUE, FALSE}, {"12 ", TRUE, FALSE},  {"1a", TRUE, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumberField(c.field, c.blanks), c.result) << "'" << c.field << "'";
    EXPECT_TRUE(IsUserIdField("********"));
    EXPECT_TRUE(IsUserIdField("ABC12345"));
    EXPECT_FALSE(IsUserIdField("*******"));
}

TEST_F(RoomDocTest, TitleCaptureTakesLinesWhoseNumberEndsAfterFourOrSixCharacters)
{
    // Seven lines for three records: " 1234" ends after five characters, the number 0 and a line
    // without a number make no title, and the second 12 finds its number taken by the first.
    WriteCapture(".TT$", "/)$TITLE(20261224103000\n" + Title3(12, "ABC12345", 0, "four") +
                             Title5(70003, "ABC12345", 12, "six, wrapped") + " 1234 five characters\n" +
                             "   0 ABC12345 the number 0\n" + "no number at all\n" +
                             Title3(15, "ABC12345", 15, "own") + Title3(12, "ABC12345", 0, "again"));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();

    // A row is number, reply number, flags and parent, and the rows go by number. 70003 does not
    // fit the 16-bit number and is kept as 70003 - 65536 = 4467. Title 15 names itself as its
    // target and becomes a root with reply number 0.
    const std::vector<RecordView> expected = {
        {12, 0, 0x40, 0}, {15, 0, 0x40, 0}, {70003 % 65536, 12, 0x40, 12}};
    EXPECT_EQ(Records(doc), expected);
    // Written as level:number in thread order, so 4467 follows its parent 12 and comes ahead of
    // 15, though it is last in the table.
    EXPECT_EQ(Threads(doc), "0:12 1:4467 0:15");
    // The time comes from the stamp in the capture's marker line, 20261224103000.
    EXPECT_EQ(*doc.GetRecordTime(0, 0), LONG(CTime(2026, 12, 24, 10, 30, 0).GetTime()));
    EXPECT_EQ(Text(doc, 0, 0), Crlf(Title3(12, "ABC12345", 0, "four")));
    // A capture that was taken in is removed, so the next import does not meet it again.
    EXPECT_FALSE(m_folder.Exists("FORUMX/ROOM01.TT$"));
    EXPECT_TRUE(m_unread.Contains("FORUMX", "ROOM01"));
    // Each text is followed by the record separator, one before the first.
    const std::string header = CArticleDoc::HeaderLineText;
    // The five bytes past the header line are the separator's four (blank, \b, CR, LF) and the
    // blank that opens the first title line, its number 12 being padded on the left.
    EXPECT_EQ(m_folder.Read("FORUMX/ROOM01.TXT").substr(0, Crlf(header).size() + 5),
              Crlf(header) + " \b\r\n" + " ");
}

// The marker line decides how messages are parted. After /)$MESDLM( a header line or even a
// /)$MES( line inside a message stays text. After /)$MES( the next header line ends the message
// before it, and so does a /)$MESDLM( line, which also switches the mode for what follows.
TEST_F(RoomDocTest, CapturesDelimitedUndelimitedAndSwitching)
{
    struct Case {
        const char* name;
        std::string capture;
        std::vector<int> numbers;
        // A message split in the wrong place shows here: in the delimited case header 9 has to end
        // the text of message 1 and not open a record of its own.
        std::vector<std::string> lastLines; // the last line of each message's text
    } cases[] = {
        {"delimited",
         "/)$MESDLM(20261224100000\n" +
             Message(Header1(1, "ABC12345", "h", "one"), 0, NoLineEnd(Header1(9, "ABC12345", "h", "in"))) +
             Message(Header1(2, "ABC12345", "h", "two"), 1, "/)$MES(20260101000000"),
         {1, 2},
         {Header1(9, "ABC12345", "h", "in"), "/)$MES(20260101000000\n"}},
        {"undelimited",
         "/)$MES(20261224100000\n" + Header1(1, "ABC12345", "h", "one") + SecondLine(0) + "body\n" +
             Header2(2, "ABC12345", "h", "two") + SecondLine(1) + "tail\n",
         {1, 2},
         {"body\n", "tail\n"}},
        {"switching",
         "/)$MES(20261224100000\n" + Header1(1, "ABC12345", "h", "one") + SecondLine(0) + "body\n" +
             "/)$MESDLM(20261224110000\n" +
             Message(Header1(2, "ABC12345", "h", "two"), 1, NoLineEnd(Header1(8, "ABC12345", "h", "x"))),
         {1, 2},
         {"body\n", Header1(8, "ABC12345", "h", "x")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one room and the numbers 1 and 2. Without the removal the second case
        // would find both numbers taken and its messages would be duplicates.
        std::filesystem::remove(m_folder.Path("FORUMX/ROOM01.TXT"));
        std::filesystem::remove(IndexPath());
        WriteCapture(".ME$", c.capture);
        CRoomDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        doc.ImportCaptureFile();
        ASSERT_EQ(doc.GetRecordCount(), int(c.numbers.size()));
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            EXPECT_EQ(doc.GetTable().GetRecord(LONG(i))->wNumber, c.numbers[i]);
            // 0x40 is what a title-only record carries; 0x01 is added for a record that has its
            // message.
            EXPECT_EQ(doc.GetTable().GetRecord(LONG(i))->wFlags, 0x41);
            const std::string text = Text(doc, 0, int(i));
            const std::string last = Crlf(c.lastLines[i]);
            ASSERT_GE(text.size(), last.size());
            EXPECT_EQ(text.substr(text.size() - last.size()), last);
        }
        EXPECT_EQ(doc.GetTable().GetRecord(1)->wParent, 1);
        EXPECT_FALSE(m_folder.Exists("FORUMX/ROOM01.ERR"));
    }
}

// The first import takes number 1, which makes the same number in the second capture a duplicate.
// It goes to the error file whole, with header, second line and body, behind the stray lines and
// in capture order. Message 2 after it is still taken in.
TEST_F(RoomDocTest, DuplicatesAndStrayLinesGoToTheErrorFileNamedAtTheEnd)
{
    WriteCapture(".ME$", "/)$MESDLM(20261224100000\n" + Message(Header1(1, "ABC12345", "h", "one"), 0));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 1);

    // The first line that begins with a dash is dropped without a trace; the one after the stray
    // CCS(1)> goes to the error file along with it.
    WriteCapture(".ME$",
                 "/)$MESDLM(20261225100000\n- a line of dashes alone\nCCS(1)>\n- after a stray line\n" +
                     Message(Header1(1, "ABC12345", "h", "one again"), 0) +
                     Message(Header1(2, "ABC12345", "h", "two"), 0));
    const std::string errorPath = m_folder.Path("FORUMX/ROOM01.ERR");
    m_boxes.OnHelpId(IDS_10297, [&](const MessageBoxRequest& box) {
        EXPECT_EQ(box.text.str(), std::string(LoadStringResource(IDS_10297)) + "\r\n" + errorPath);
        return IDOK;
    });
    doc.ImportCaptureFile();
    // A box that never came would leave its rule unused, and the check inside the handler would
    // never have run.
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(m_folder.Read("FORUMX/ROOM01.ERR"),
              Crlf("CCS(1)>\n- after a stray line\n" + Header1(1, "ABC12345", "h", "one again") +
                   SecondLine(0) + "end\n"));
}

// Record 12 starts as a root because its target 11 is not there yet. The second capture brings 11
// as a reply to 10, and 12 then moves to level 2 below it, although that capture does not mention
// 12.
TEST_F(RoomDocTest, TitleOnlyRecordIsReplacedByItsMessageAndReplyMovesUnderItsLateTarget)
{
    WriteCapture(".TT$", "/)$TITLE(20261224100000\n" + Title3(10, "ABC12345", 0, "title only") +
                             Title3(12, "ABC12345", 11, "reply before its target"));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    *doc.GetRecordFlags(0, 0) |= 0x04; // checked: kept over the replacement while PreserveCheckMark is on
    // The mask is a global that outlives this test, so it is put back below. Keep the checks in
    // between to EXPECT: an ASSERT that fails there returns from the test and leaves 0x1004 in
    // force.
    const WORD kept = g_wKeptRecordFlags;
    g_wKeptRecordFlags = 0x1004;
    EXPECT_EQ(Threads(doc), "0:10 0:12");

    WriteCapture(".ME$", "/)$MESDLM(20261224110000\n" + Message(Header2(10, "ABC12345", "h", "whole"), 0) +
                             Message(Header2(11, "ABC12345", "h", "target"), 10));
    doc.ImportCaptureFile();
    g_wKeptRecordFlags = kept;
    // Record 10 ends with 0x40 | 0x01 for its message | 0x04 kept through the mask = 0x45. Record
    // 12 still has no message, hence 0x40.
    const std::vector<RecordView> expected = {{10, 0, 0x45, 0}, {11, 10, 0x41, 10}, {12, 11, 0x40, 11}};
    EXPECT_EQ(Records(doc), expected);
    EXPECT_EQ(Threads(doc), "0:10 1:11 2:12");
    EXPECT_EQ(Text(doc, 0, 0).substr(0, 7), "010/001");
}

TEST_F(RoomDocTest, LongMessageKeepsLinesUntilThirtyThousandBytes)
{
    // 400 lines of 100 bytes make 40000, enough to pass the limit.
    std::string body;
    const std::string line(98, 'x');
    for (int i = 0; i < 400; ++i)
        body += line + "\n"; // 100 bytes each in the text file
    WriteCapture(".ME$", "/)$MESDLM(20261224100000\n" + Header1(1, "ABC12345", "h", "long") + SecondLine(0) +
                             body + "last \b\n");
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    // The header and second line count towards the limit, measured with CR LF as the text file
    // holds them.
    const int head = int(Crlf(Header1(1, "ABC12345", "h", "long") + SecondLine(0)).size());
    // Lines go in while the length is below 30000: the one that reaches it is the last.
    const int lines = (30000 - head + 99) / 100;
    // The 99 rounds the division up. A head of 150 bytes, for instance, would give 29949 / 100 =
    // 299 lines: after 298 the length is 29950, still below the limit, so one more goes in and the
    // text ends at 30050. The closing line is left out.
    EXPECT_EQ(doc.GetTable().GetRecord(0)->wTextLength, head + lines * 100);
}

TEST_F(RoomDocTest, TruncatedCaptureTakesInItsLastMessage)
{
    // "half a li" is added outside Crlf, so the file stops in mid-line with message 2 still open.
    // The end of the file has to close that message as its delimiter would.
    m_folder.Write("FORUMX/ROOM01.ME$",
                   Crlf("/)$MESDLM(20261224100000\n" + Message(Header1(1, "ABC12345", "h", "one"), 0) +
                        Header1(2, "ABC12345", "h", "cut") + SecondLine(1)) +
                       "half a li");
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(doc.GetTable().GetRecord(1)->wParent, 1);
    EXPECT_NE(Text(doc, 0, 1).find(Crlf(SecondLine(1)) + "half a li"), std::string::npos);
}

// While the import names its error file, an autopilot's retry gets the capture and appends: what
// it appends is the next import's, not removed with what was taken in.
TEST_F(RoomDocTest, CaptureAppendedDuringTheErrorBoxSurvives)
{
    // The stray line is there to bring up the error box, whose handler plays the other writer.
    WriteCapture(".ME$",
                 "/)$MESDLM(20261224100000\nstray\n" + Message(Header1(1, "ABC12345", "h", "one"), 0));
    BOOL appended = FALSE;
    m_boxes.OnHelpId(IDS_10297, [&](const MessageBoxRequest&) {
        COutputFile out;
        // Opening works only if the import has let go of the capture before it shows the box.
        appended = out.Open("FORUMX\\ROOM01.ME$", TRUE);
        if (appended) {
            out.WriteMarkerLine("/)$MESDLM(20261224120000");
            out.WriteString((Message(Header1(2, "ABC12345", "h", "late"), 0)).c_str());
            out.Close();
        }
        return IDOK;
    });
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    ASSERT_TRUE(appended);
    EXPECT_EQ(doc.GetRecordCount(), 1);
    doc.ImportCaptureFile();
    EXPECT_EQ(doc.GetRecordCount(), 2);
}

TEST_F(RoomDocTest, CaptureOpenElsewhereIsLeftForTheNextImport)
{
    WriteCapture(".ME$", "/)$MESDLM(20261224100000\n" + Message(Header1(1, "ABC12345", "h", "one"), 0));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    {
        // While the writer holds the capture, the import makes no record and must leave the file
        // whole. The end of the block closes the writer, and the same capture then yields its one
        // record.
        COutputFile writer;
        ASSERT_TRUE(writer.Open("FORUMX\\ROOM01.ME$", TRUE));
        doc.ImportCaptureFile();
        EXPECT_EQ(doc.GetRecordCount(), 0);
    }
    doc.ImportCaptureFile();
    EXPECT_EQ(doc.GetRecordCount(), 1);
}

// ---- The index file ----

// Records 3, 5 (reply to 3), 7 and 9 (reply to 5): links, text extents, times; then the thread order.
Bytes RoomIndex(WORD version, DWORD time)
{
    struct R {
        // Links name records by number, 0 for none. The roots 3 and 7 point at each other as
        // siblings; child is the first child.
        WORD n, reply, flags, prev, next, parent, child;
    } rs[] = {{3, 0, 0x41, 0, 7, 0, 5},
              {5, 3, 0x41, 0, 0, 3, 9},
              {7, 0, 0x40, 3, 0, 0, 0},
              {9, 5, 0x45, 0, 0, 5, 0}};
    Bytes bytes = W(version) + D(2) + W(1) + W(24) + D(4);
    DWORD offset = 4;
    for (const R& r : rs) {
        bytes += W(r.n) + W(r.reply) + W(r.flags) + W(r.prev) + W(r.next) + W(r.parent) + W(r.child) + W(10) +
                 D(offset) + D(time);
        // Texts of 10 bytes lie 14 apart, at 4, 18, 32 and 46, which leaves room for a 4-byte
        // separator between them.
        offset += 14;
    }
    bytes += D(0x12345678);
    // The pairs of level and number walk the tree depth first: 3, its reply 5, that one's reply 9,
    // then the root 7.
    bytes += W(4) + D(4) + W(0) + W(3) + W(1) + W(5) + W(2) + W(9) + W(0) + W(7);
    return bytes;
}

TEST_F(RoomDocTest, IndexFileReadAndWrittenBackIdentically)
{
    const DWORD time = DWORD(CTime(2026, 12, 24, 9, 0, 0).GetTime());
    WriteFile("FORUMX/ROOM01.IDX", RoomIndex(2, time));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(doc.m_nCurrentPosition, 2);
    EXPECT_EQ(doc.m_nViewLevel, 1);
    EXPECT_EQ(Threads(doc), "0:3 1:5 2:9 0:7");
    // Reading a file whose links agree must not mark the document as changed.
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/ROOM01.IDX"), RoomIndex(2, time)), "equal");

    // Version 1 kept no times: 1980-01-01 00:00 local; written back as version 2.
    const DWORD old = DWORD(CTime(1980, 1, 1, 0, 0, 0).GetTime());
    // The version 1 bytes carry this time as well, yet the 1980 one is expected back: for that
    // version the field has to be ignored, whatever it holds.
    WriteFile("FORUMX/ROOM01.IDX", RoomIndex(1, time));
    CRoomDoc first;
    ASSERT_TRUE(first.OnOpenDocument(IndexPath().c_str()));
    ASSERT_TRUE(first.OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/ROOM01.IDX"), RoomIndex(2, old)), "equal");
}

TEST_F(RoomDocTest, DamagedIndexRelinksFromTheReplyNumbersWithoutHanging)
{
    struct Change {
        size_t offset; // a field of the fixture changed
        WORD value;
    };
    // Thread entries start at 14 + 4 * 24 + 4 + 6 = 120. Within a record the reply number is at
    // byte 2, the next sibling at 8, the parent at 10 and the first child at 12; record 5 begins
    // 24 bytes after record 3.
    constexpr size_t kRecords = 14, kThreads = 14 + 96 + 4 + 6;
    // In the thread table case the third entry names 7 in place of 9. In the last case 3 answers
    // 9, 9 answers 5 and 5 answers 3; the broken sibling link beside it forces a relink from those
    // numbers, which has to end all the same.
    struct Case {
        const char* name;
        std::vector<Change> changes;
    } cases[] = {
        {"next sibling names an absent number", {{kRecords + 8, 8}}},
        {"first child is the record itself", {{kRecords + 12, 3}}},
        {"parent names an absent number", {{kRecords + 24 + 10, 4}}},
        {"thread table disagrees", {{kThreads + 8 + 2, 7}}},
        {"replies in a circle", {{kRecords + 2, 9}, {kRecords + 8, 8}}},
    };
    const DWORD time = DWORD(CTime(2026, 12, 24, 9, 0, 0).GetTime());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = RoomIndex(2, time);
        for (const Change& change : c.changes) {
            // Low byte first, as the file stores its words.
            bytes[change.offset] = BYTE(change.value);
            bytes[change.offset + 1] = BYTE(change.value >> 8);
        }
        WriteFile("FORUMX/ROOM01.IDX", bytes);
        CRoomDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
        ASSERT_EQ(doc.GetRecordCount(), 4);
        EXPECT_EQ(doc.GetThreadCount(), 4);
        std::vector<TreeLinks> links;
        for (int i = 0; i < 4; ++i) {
            const IdxRecord* r = doc.GetTable().GetRecord(i);
            links.push_back({r->wNumber, r->wPrevSibling, r->wNextSibling, r->wParent, r->wFirstChild});
        }
        // The links are checked against one another and not against a fixed tree, so the test
        // leaves open where the circle is broken. The counts above show that no record got lost.
        EXPECT_TRUE(CheckReplyTree(links));
    }
}

TEST_F(RoomDocTest, CutIndexOpensItsWholeRecords)
{
    const Bytes whole = RoomIndex(2, 1000);
    // 14 + 48 + 7 = 69 bytes: seven bytes of record 7 remain and no thread table. The partial
    // record is dropped, and the order is made anew from 3 and 5, whose links still name the lost
    // 7 and 9.
    WriteFile("FORUMX/ROOM01.IDX", Bytes(whole.begin(), whole.begin() + 14 + 24 * 2 + 7));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    const std::vector<RecordView> expected = {{3, 0, 0x41, 0}, {5, 3, 0x41, 3}};
    EXPECT_EQ(Records(doc), expected);
    EXPECT_EQ(Threads(doc), "0:3 1:5");
}

// The record at position 0 may hang under a later one (a reply to a higher number): the thread order
// still lists every record.
TEST_F(RoomDocTest, ThreadOrderStartsAtTheFirstRoot)
{
    // Captured as 5, 1, 2 but kept by number as 1, 2, 5, which puts the reply at position 0. The
    // order has to begin at 2, the first record without a parent, and reaches 1 under 5.
    WriteCapture(".TT$", "/)$TITLE(20261224100000\n" + Title3(5, "ABC12345", 0, "r") +
                             Title3(1, "ABC12345", 5, "reply to a higher number") +
                             Title3(2, "ABC12345", 0, "root"));
    CRoomDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    doc.ImportCaptureFile();
    EXPECT_EQ(doc.GetTable().GetRecord(0)->wParent, 5);
    EXPECT_EQ(Threads(doc), "0:2 0:5 1:1");
    // Positions past the thread order hold no record.
    EXPECT_EQ(doc.ToRecordIndex(1, 3), -1);
    EXPECT_EQ(doc.ToRecordIndex(1, -1), -1);
    // The flags are reached through a pointer, so even a position without a record must give one
    // that can be read, with 0 behind it.
    EXPECT_EQ(*doc.GetRecordFlags(1, 3), 0);
    EXPECT_EQ(Text(doc, 1, 3), "");
}

} // namespace
