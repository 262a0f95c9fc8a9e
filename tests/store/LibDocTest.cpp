// The library document: captures of title lists, title-and-contents entries and downloaded entries
// taken into Lnn.TXT and the 14-byte index, the index read and written back byte for byte, the two
// display orders, the list line's limits, and damaged input.
#include "store/LibDoc.h"

#include "areas/LibDownloadDlg.h"
#include "browser/ArticleNumberDlg.h"
#include "browser/MarkPainter.h"
#include "editor/LibUploadDlg.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "platform/win/CView.h"
#include "platform/win/RecordingDC.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/OutputFile.h"
#include "store/RecordFields.h"
#include "store/RoomNameList.h"
#include "store/SortedStringArray.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Year, month, day, hour, minute and second in 14 digits. The title list test expects a record's
// time to equal CTime(2026, 12, 20, 10, 30, 0), so a change here must be made there too.
constexpr char kStamp[] = "20261220103000";

// Each test works on library L01 of a folder FORUMX made for it. g_wKeptRecordFlags is a global
// that one of the tests changes, so the value found in SetUp is put back in TearDown and cannot
// reach the next test.
class LibDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("FORUMX"));
        m_lists.pUnReadList = &m_unread;
        m_savedKept = g_wKeptRecordFlags;
    }
    void TearDown() override { g_wKeptRecordFlags = m_savedKept; }

    std::string IndexPath() const { return m_folder.Path("FORUMX/L01.LIX"); }
    std::string Header() const
    {
        const std::string header = CArticleDoc::HeaderLineText;
        return header.substr(0, header.size() - 1) + "\r\n";
    }
    // Writes a capture: marker lines and the host lines between them ("" for none).
    void WriteCapture(const std::vector<std::pair<std::string, std::string>>& blocks)
    {
        COutputFile out;
        ASSERT_TRUE(out.Open("FORUMX\\L01.NE$", TRUE));
        for (const auto& [marker, text] : blocks) {
            // An empty marker puts its text into the capture with no marker line above it, which
            // is how a test supplies lines that belong to no block.
            if (!marker.empty())
                out.WriteMarkerLine(marker.c_str());
            out.WriteString(text.c_str());
        }
        // The capture has to be closed before ImportCaptureFile reads it by name.
        out.Close();
    }
    // For tests that run several cases in one folder. Index and text go together because the
    // records hold offsets into the text file; a number left from the previous case would also
    // make the next import drop its entry. Removing a file that does not exist is no error.
    void RemoveLibrary()
    {
        std::filesystem::remove(m_folder.Path("FORUMX/L01.TXT"));
        std::filesystem::remove(m_folder.Path("FORUMX/L01.LIX"));
    }
    // The index need not exist: most tests open a fresh folder and start with an empty table. A
    // failed assertion here leaves this helper, not the calling test.
    void Open(CLibDoc& doc) { ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str())); }
    // Writes the capture and takes it in at once. A test may call this repeatedly on one document,
    // and each import then meets the records the earlier ones left.
    void Import(CLibDoc& doc, const std::vector<std::pair<std::string, std::string>>& blocks)
    {
        WriteCapture(blocks);
        doc.ImportCaptureFile();
    }
    // Takes a display position, not a record index. With three records shown newest first,
    // position 0 gives the text of record 2.
    static std::string Text(CLibDoc& doc, int position)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, position).str();
    }
    // Reads the numbers straight from the table, so they come in stored order whatever display
    // order is set.
    static std::vector<int> Numbers(CLibDoc& doc)
    {
        std::vector<int> numbers;
        for (int i = 0; i < doc.GetRecordCount(); ++i)
            numbers.push_back(ReadRecordWord(doc.GetTable().GetAt(i), CLibDoc::kNumberOffset));
        return numbers;
    }
    // Takes a record index, unlike GetRecordFlags, which takes a display position. Tests that set
    // a flag through one and check it through the other must convert between the two.
    static WORD Flags(CLibDoc& doc, int record)
    {
        return ReadRecordWord(doc.GetTable().GetAt(record), CLibDoc::kFlagsOffset);
    }

    // Receives the forum and library name when an import brings something new. SetUp hooks it into
    // m_lists, through which the document finds it.
    CUnReadList m_unread;
    CTestStoreLists m_lists;
    WORD m_savedKept = 0;
};

// Counts the document's calls to redraw its views.
class CCountingView : public CView {
public:
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    void OnDraw(CDC*) override {}
    int updates = 0;
};

// The marker line as the capture holds it: the stamp follows the opening parenthesis directly, and
// no closing one is written.
std::string Title()
{
    return "/)$TITLE(" + std::string(kStamp);
}

// Columns of a list line: number 0-3, ID 6-13, date 15-22, size 23-30, count 31-35, type 37, name
// from 39. The asterisks in place of an ID in kLine9 matter to the sender ID test.
const char kLine3[] = "   3  AAA00001 98/12/20   12345    2 B PICTURE.LZH\n";
const char kLine5[] = "   5  BBB00002 98/12/21     100    0 T README.TXT\n";
const char kLine9[] = "   9  ******** 98/12/22    2048   17 J PHOTO.JPG\n";

// Checks which lines of a capture become records, that the table is sorted by number while the
// display runs backwards, and that a repeated list or an unchanged option has no effect.
TEST_F(LibDocTest, TitleListInNumberOrderShownNewestFirst)
{
    CLibDoc doc;
    Open(doc);
    // Entry 5 comes before 3 so that the import has to sort. Three lines must give no record: one
    // without a number, one numbered 0, and 70000, which does not fit the 16-bit number field.
    const std::string list = std::string(kLine5) + kLine3 + "no number here\n" + "   0  zero\n" +
                             "70000 past the number field\n" + kLine9;
    Import(doc, {{"", "before any block\n"}, {Title(), list}, {"/)$OTHER(1)", "   7  other block\n"}});
    EXPECT_EQ(Numbers(doc), (std::vector<int>{3, 5, 9}));
    ASSERT_EQ(doc.GetListOrder(), 0);
    // sizeof counts the newline and the terminating zero, so subtracting 2 leaves the bare line.
    const std::string crlf9 = std::string(kLine9, sizeof kLine9 - 2) + "\r\n";
    EXPECT_EQ(Text(doc, 0), crlf9);
    // Newest first mirrors the index: of three records, position 0 is record 2 and position 2 is
    // record 0.
    EXPECT_EQ(doc.MapIndex(0), 2);
    EXPECT_EQ(doc.MapIndex(2), 0);
    // 0x40 marks an entry known from its title line alone; once its description has been taken in,
    // the flags read 0x41.
    EXPECT_EQ(Flags(doc, 0), 0x40);
    EXPECT_EQ(ReadRecordDWord(doc.GetTable().GetAt(0), 0), DWORD(CTime(2026, 12, 20, 10, 30, 0).GetTime()));
    EXPECT_TRUE(m_unread.Contains("FORUMX", "L01"));

    // The same list again changes nothing.
    const std::string text = m_folder.Read("FORUMX/L01.TXT");
    const std::string index = m_folder.Read("FORUMX/L01.LIX");
    // Both files are compared, since a known number must neither add text to L01.TXT nor alter the
    // index.
    Import(doc, {{Title(), list}});
    EXPECT_EQ(m_folder.Read("FORUMX/L01.TXT"), text);
    EXPECT_EQ(m_folder.Read("FORUMX/L01.LIX"), index);

    // Number order: the same positions name the records themselves. Only a changed order redraws.
    CCountingView view;
    doc.m_bAutoDelete = FALSE; // the document lives on the stack
    doc.AddView(&view);
    // The option still equals the document's own order here, so no redraw may be asked for.
    doc.OnBrowserOptionsChanged();
    EXPECT_EQ(view.updates, 0);
    m_app.LibOrder = 1;
    doc.OnBrowserOptionsChanged();
    EXPECT_EQ(view.updates, 1);
    // The view is declared after the document and so destroyed before it; it must be off the
    // document's list by then.
    doc.RemoveView(&view);
    EXPECT_EQ(doc.MapIndex(0), 0);
    EXPECT_EQ(Text(doc, 0).substr(0, 4), "   3");
    m_app.LibOrder = 0;
    doc.OnBrowserOptionsChanged();
    EXPECT_EQ(Text(doc, 0).substr(0, 4), "   9");
}

// Insertion in the middle of the table must move whole records, so each number is checked together
// with its text and not by the numbers alone.
TEST_F(LibDocTest, ListsInAnyOrderJoinTheTableInNumberOrder)
{
    // A second list brings numbers before, between and after the stored ones, one of them twice;
    // a stored entry keeps its record and text.
    CLibDoc doc;
    Open(doc);
    m_app.LibOrder = 1;
    doc.OnBrowserOptionsChanged();
    auto line = [](int number, const char* name) {
        return CLibDoc::LibraryListLine(number, "AAA00001", "98/12/20", 10, 0, "T", name).str();
    };
    Import(doc, {{Title(), line(20, "twenty") + line(10, "ten")}});
    // With 10 and 20 stored, 5 goes in front, 15 between and 30 at the end. The second 5 and the
    // new 10 are dropped, so "again" and "changed" must not turn up below.
    Import(doc, {{Title(), line(30, "thirty") + line(5, "five") + line(15, "fifteen") + line(5, "again") +
                               line(10, "changed")}});
    EXPECT_EQ(Numbers(doc), (std::vector<int>{5, 10, 15, 20, 30}));
    const char* names[] = {"five", "ten", "fifteen", "twenty", "thirty"};
    // In number order MapIndex returns its argument, so i serves as record index and display
    // position alike.
    for (int i = 0; i < 5; ++i) {
        const std::string text = Text(doc, doc.MapIndex(i));
        EXPECT_NE(text.find(names[i]), std::string::npos) << i << ": " << text;
    }
    m_app.LibOrder = 0;
}

// Fixes the layout of the index file. No L01.TXT is written, as opening and saving are expected to
// work from the index alone.
TEST_F(LibDocTest, IndexBytesReadAndWrittenBackIdentically)
{
    // Version 1, position 1, view level 0, then the table: record size, count, two records.
    auto record = [](DWORD time, WORD number, WORD flags, DWORD offset, WORD length) {
        // 4 + 2 + 2 + 4 + 2 = 14 bytes, the record size that the table header states.
        return D(time) + W(number) + W(flags) + D(offset) + W(length);
    };
    // The number 0x8000 has the top bit of its 16-bit field set and must read back as 32768, not
    // as a negative value.
    const Bytes index = W(1) + D(1) + W(0) + W(14) + D(2) + record(0x5F000000, 3, 0x41, 100, 52) +
                        record(0x5F000100, 0x8000, 0x1044, 152, 49);
    WriteFile("FORUMX/L01.LIX", index);
    CLibDoc doc;
    Open(doc);
    ASSERT_EQ(Numbers(doc), (std::vector<int>{3, 0x8000}));
    EXPECT_EQ(doc.m_nCurrentPosition, 1);
    ASSERT_TRUE(doc.OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/L01.LIX"), index), "equal");

    // A view level in the file is read as 0; the version is taken without a check.
    Bytes levelled = W(7) + D(1) + W(3) + W(14) + D(0);
    WriteFile("FORUMX/L01.LIX", levelled);
    CLibDoc other;
    Open(other);
    EXPECT_EQ(other.m_nViewLevel, 0);
    ASSERT_TRUE(other.OnSaveDocument(IndexPath().c_str()));
    EXPECT_EQ(FirstDifference(ReadFile("FORUMX/L01.LIX"), W(1) + D(1) + W(0) + W(14) + D(0)), "equal");
}

// A failed open must show its message, leave the table empty rather than half filled, and not
// write to the file.
TEST_F(LibDocTest, DamagedOrTruncatedIndexOpensNothingAndStaysAsItWas)
{
    // 28 bytes: 8 of document header, 6 of record size and count, and 14 for one record, although
    // the count says 2.
    const Bytes whole = W(1) + D(0) + W(0) + W(14) + D(2) + D(1) + W(3) + W(0x41) + D(0) + W(10);
    const std::vector<Bytes> damaged = {
        Bytes(whole.begin(), whole.begin() + 5),                  // inside the header
        Bytes(whole.begin(), whole.end() - 3),                    // inside the second record's place
        W(1) + D(0) + W(0) + W(14) + D(0x7FFFFFFF) + Bytes(14, 0) // a count the file cannot hold
    };
    for (const Bytes& bytes : damaged) {
        WriteFile("FORUMX/L01.LIX", bytes);
        // The rule answers the message box. UnusedRules returning 0 at the end of the pass proves
        // that the box did appear.
        m_boxes.OnMessage(AFX_IDP_FAILED_TO_OPEN_DOC, IDOK);
        CLibDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(IndexPath().c_str()));
        EXPECT_EQ(doc.GetRecordCount(), 0);
        EXPECT_EQ(ReadFile("FORUMX/L01.LIX"), bytes);
        EXPECT_EQ(m_boxes.UnusedRules(), 0);
    }
}

// Holds three size lines on purpose: 0 is passed over, 12345 is taken, and 999 comes too late. The
// resulting list line must therefore equal kLine3.
const char kDescription[] = "データ名：PICTURE.LZH\n"
                            "　　　ID：AAA00001\n"
                            "登録日付：98/12/20\n"
                            "    属性：バイナリ\n"
                            "　バイト：0\n"
                            "　バイト：12345\n"
                            "　バイト：999\n"
                            "　　参照：2\n"
                            "説明 line\n";

// An entry first seen in a title list is completed by its download: the record gains text, while
// those user marks that g_wKeptRecordFlags names survive.
TEST_F(LibDocTest, DownloadedEntryReplacesItsTitleLineAndKeepsMarks)
{
    // The entry is given both mark bits, 0x1004. With 0x1000 kept the result is 0x1041; with
    // 0x1004 kept it is 0x1045.
    for (const WORD kept : {WORD(0x1000), WORD(0x1004)}) {
        SCOPED_TRACE(kept);
        g_wKeptRecordFlags = kept;
        RemoveLibrary();
        CLibDoc doc;
        Open(doc);
        Import(doc, {{Title(), std::string(kLine3) + kLine5}});
        // Number 3 stands at display position 1 (newest first): selected and checked.
        *doc.GetRecordFlags(0, 1) |= 0x1004;
        // This marker carries the entry number in five digits, directly followed by the stamp.
        Import(doc, {{"/)$CONTENT(00003" + std::string(kStamp), kDescription}});
        ASSERT_EQ(Numbers(doc), (std::vector<int>{3, 5}));
        EXPECT_EQ(Flags(doc, 0), WORD(0x41 | kept));
        const std::string listLine = "   3  AAA00001 98/12/20   12345    2 B PICTURE.LZH\r\n";
        std::string body = kDescription;
        // Stepping on by 2 passes the inserted pair; a smaller step would find the same newline
        // again and never end.
        for (size_t at = 0; (at = body.find('\n', at)) != std::string::npos; at += 2)
            body.replace(at, 1, "\r\n");
        // The stored text is a list line built from the description's fields, followed by the
        // description itself.
        EXPECT_EQ(Text(doc, 1), listLine + body);

        // A second description of a number with text is dropped.
        const std::string text = m_folder.Read("FORUMX/L01.TXT");
        Import(doc, {{"/)$CONTENT(00003" + std::string(kStamp), "データ名：OTHER\n"}});
        EXPECT_EQ(m_folder.Read("FORUMX/L01.TXT"), text);
    }
}

// A description and the fields its list line must show; an empty string or 0 stands for a field
// that stays blank or zero.
struct FieldCase {
    const char* lines;
    const char* id;
    const char* date;
    long size;
    long count;
    const char* type;
    const char* name;
};

// The first line with a label wins, even an empty ID line before a filled one. Size and count
// differ: a 0 does not count as found, so 0 followed by 5 gives 5. ID and date are cut to 8
// characters.
TEST_F(LibDocTest, DescriptionFieldsByLabel)
{
    const FieldCase cases[] = {
        {"    属性：バイナリ\n", "", "", 0, 0, "B", ""},
        {"　　属性：テキスト\n", "", "", 0, 0, "T", ""},
        {"　　属性：NAPLPS\n　　属性：JPEG\n", "", "", 0, 0, "N", ""},
        {"　　属性：JPEG\n", "", "", 0, 0, "J", ""},
        {"　　属性：バ\n", "", "", 0, 0, "B", ""},
        {"　バイト：12\n　バイト：34\n　　参照：0\n　　参照：5\n", "", "", 12, 5, "", ""},
        {"データ名：A.TXT\nデータ名：B.TXT\n", "", "", 0, 0, "", "A.TXT"},
        {"　　　ID：ABC12345XYZ\n登録日付：98/01/02ZZ\n", "ABC12345", "98/01/02", 0, 0, "", ""},
        {"　　　ID：\n　　　ID：SECOND01\n", "", "", 0, 0, "", ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.lines);
        RemoveLibrary();
        CLibDoc doc;
        Open(doc);
        Import(doc, {{"/)$CONTENT(00007" + std::string(kStamp), c.lines}});
        ASSERT_EQ(doc.GetRecordCount(), 1);
        char line[300];
        // The expected line in the column layout of a title list. The precisions cut ID, date and
        // type to their widths, while the name runs to the end.
        std::snprintf(line, sizeof line, "   7  %-8.8s %-8.8s%8ld%5ld %-1.1s %s\r\n", c.id, c.date, c.size,
                      c.count, c.type, c.name);
        // Just the front is compared, because the description follows the list line in the same
        // text.
        EXPECT_EQ(Text(doc, 0).substr(0, std::strlen(line)), line);
    }
}

// For this kind of block the marker has no entry number: it comes from the header line, and the
// data name from the third line.
TEST_F(LibDocTest, TitleAndContentsEntry)
{
    // Header: number 0-3, ID 6-13, type 16, size from 29, count from 43, date 54-61.
    std::string header(62, ' ');
    header.replace(0, 4, "  12");
    header.replace(6, 8, "CCC00003");
    header[16] = 'J';
    header.replace(29, 5, "54321");
    header.replace(43, 2, "11");
    header.replace(54, 8, "98/12/23");
    const std::string body = header + "\nsecond line\n3rd: name   SUNSET.JPG\nmore\n";
    CLibDoc doc;
    Open(doc);
    // The second block's header is too short and has no number, so it must add no record and leave
    // the first entry alone.
    Import(doc, {{"/)$T&C(" + std::string(kStamp), body},
                 {"/)$T&C(" + std::string(kStamp), "  no number header line, far too short\n"}});
    ASSERT_EQ(Numbers(doc), (std::vector<int>{12}));
    EXPECT_EQ(Flags(doc, 0), 0x41);
    EXPECT_EQ(Text(doc, 0), "  12  CCC00003 98/12/23   54321   11 J SUNSET.JPG\r\n" + header +
                                "\r\nsecond line\r\n3rd: name   SUNSET.JPG\r\nmore\r\n");
}

// Number and text length are 16-bit fields, so values that do not fit must be refused or cut
// instead of wrapping round.
TEST_F(LibDocTest, LimitsOfTheRecordFields)
{
    CLibDoc doc;
    Open(doc);
    // A downloaded entry numbered past 65535 would land on 4464; a text past 65535 bytes stops at
    // its last whole line within them; a data name past the list line's 255 bytes stops at a whole
    // character.
    std::string many;
    // 2000 lines of 48 characters and a line end make 100000 bytes in the file, well past the
    // limit.
    for (int i = 0; i < 2000; ++i)
        many += std::string(48, 'x') + "\n";
    std::string longName = "データ名：";
    for (int i = 0; i < 200; ++i)
        longName += "漢";
    Import(doc, {{"/)$CONTENT(70000" + std::string(kStamp), "データ名：WRAPPED\n"},
                 {"/)$CONTENT(00004" + std::string(kStamp), many},
                 {"/)$CONTENT(00006" + std::string(kStamp), longName + "\n"}});
    ASSERT_EQ(Numbers(doc), (std::vector<int>{4, 6}));
    const std::string four = Text(doc, 1);
    EXPECT_LE(four.size(), 65535u);
    // A stored line takes 50 bytes here, so a text cut at the last line that fits cannot fall
    // further below the limit than that.
    EXPECT_GT(four.size(), 65535u - 51);
    EXPECT_EQ(four.substr(four.size() - 2), "\r\n");
    // The record must describe exactly the text that was kept, or the entry would be read short or
    // run into the next one.
    EXPECT_EQ(ReadRecordWord(doc.GetTable().GetAt(0), CLibDoc::kTextLengthOffset), four.size());

    const std::string six = Text(doc, 0);
    const std::string listLine = six.substr(0, six.find("\r\n"));
    EXPECT_LE(listLine.size() + 1, 255u);
    // 39 columns and 107 two-byte characters make 253 bytes, 254 with the newline; a further
    // character would make 256.
    EXPECT_GE(listLine.size() + 1, 254u);
    EXPECT_EQ((listLine.size() - 39) % 2, 0u); // whole two-byte characters after column 39

    // The list line's own rule for a name that fits.
    EXPECT_EQ(CLibDoc::LibraryListLine(1, "ID", "98/01/01", 5, 6, "T", "N").str(),
              "   1  ID       98/01/01       5    6 T N\n");
}

TEST_F(LibDocTest, SenderIdsTitleLinesAndArticleNumbers)
{
    CLibDoc doc;
    Open(doc);
    // The last line has a valid number but ends before the ID column is filled, so it becomes a
    // record without a sender ID.
    Import(doc, {{Title(), std::string(kLine3) + kLine5 + kLine9 + "  11  SHORT\n"}});
    for (int i = 0; i < 4; ++i)
        *doc.GetRecordFlags(0, i) |= CArticleDoc::kSelected;
    CSortedStringArray ids;
    ASSERT_TRUE(doc.GetSelectedSenderIDs(&ids));
    ASSERT_EQ(ids.GetSize(), 2); // "********" and the short line give none
    // Each ID comes with a backspace character appended, which is not part of the list line.
    EXPECT_EQ(ids.GetAt(0)->str(), "AAA00001\b");
    EXPECT_EQ(ids.GetAt(1)->str(), "BBB00002\b");

    *doc.GetRecordFlags(0, 0) &= WORD(~CArticleDoc::kSelected);
    CDC dc;
    // The recording context keeps the drawing calls, so texts, colours and positions can be
    // checked without a screen.
    ASSERT_TRUE(dc.Attach(CreateRecordingDC(600, 100)));
    CBrush selection(RGB(0, 0, 128));
    CMarkPainter painter;
    ASSERT_TRUE(painter.Init(&dc, 6, 12));
    // Three of the four entries are asked for. The one at position 0 was deselected just before,
    // so it must show the normal colour and the other two the selection colour and a fill.
    doc.DrawTitleLines(&dc, &painter, POINT{2, 4}, SIZE{6, 12}, 0, 0, 3, 500, RGB(0, 0, 0), RGB(1, 1, 1),
                       RGB(255, 255, 255), &selection, 0);
    const auto texts = GetRecording(dc.m_hDC)->OfKind(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "  11  SHORT");
    EXPECT_EQ(texts[0]->state.textColor, RGB(0, 0, 0));
    EXPECT_EQ(texts[1]->text, std::string(kLine9, sizeof kLine9 - 2));
    EXPECT_EQ(texts[1]->state.textColor, RGB(255, 255, 255));
    EXPECT_EQ(texts[1]->pt.x, 32);
    EXPECT_EQ(GetRecording(dc.m_hDC)->OfKind(DrawKind::FillRect).size(), 2u);
    dc.DeleteDC();

    CDialogResponder dialogs;
    for (const char* typed : {"5", "4"}) {
        // The rule must be in place before AskArticleNumber runs, because the dialog is modal and
        // returns after it has been answered.
        dialogs.OnHelpId(CArticleNumberDlg::IDD, [typed](HWND dialog) {
            TypeInto(dialog, 159, typed);
            ClickNow(dialog, IDOK);
        });
        if (std::string(typed) == "4")
            m_boxes.OnMessage(IDS_10154, IDOK);
        int index = -1;
        EXPECT_EQ(doc.AskArticleNumber(0, 0, index), std::string(typed) == "5");
        if (std::string(typed) == "5") {
            // The result is a display position: entry 5 is third in the newest-first order, though
            // it is record 1 of the table.
            EXPECT_EQ(index, 2); // 11, 9, 5, 3
        }
    }
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

// Creates the document through its runtime class, the way a document template does. The list order
// must already match the option, before any document is opened.
TEST_F(LibDocTest, TheTemplateCreatesLibraryDocuments)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CLibDoc)->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CArticleDoc)));
    auto* doc = static_cast<CLibDoc*>(made.get());
    EXPECT_TRUE(doc->HasArticleNumbers());
    // The order comes from the application's option when the object is constructed.
    EXPECT_EQ(doc->GetListOrder(), m_app.LibOrder);
}

TEST_F(LibDocTest, ReservationsTakeTheSelectionAndTheForum)
{
    CLibDoc doc;
    Open(doc);
    Import(doc, {{Title(), "   3  A\n   4  B\n   5  C\n   7  D\n   9  E\n"}});
    for (const int number : {3, 4, 5, 7}) {
        LONG position = 0;
        // BinarySearch yields a record index, but GetRecordFlags wants a display position, hence
        // MapIndex. With five records newest first, number 3 is record 0 and stands at position 4.
        ASSERT_TRUE(doc.GetTable().BinarySearch(WORD(number), position));
        *doc.GetRecordFlags(0, doc.MapIndex(int(position))) |= CArticleDoc::kSelected;
    }
    CString numbers, sample;
    doc.CollectDownloadNumbers(numbers, sample);
    // Numbers are collected in display order. Descending neighbours are listed singly; in
    // ascending order 3, 4 and 5 join to "3-5". The sample is the list line of the first selected
    // entry in that order.
    EXPECT_EQ(numbers.str(), "7,5,4,3");
    EXPECT_EQ(sample.str(), "   7  D\n");
    m_app.LibOrder = 1;
    doc.OnBrowserOptionsChanged();
    doc.CollectDownloadNumbers(numbers, sample);
    EXPECT_EQ(numbers.str(), "3-5,7");
    EXPECT_EQ(sample.str(), "   3  A\n");

    // Without the forum in the forum database no dialog opens; with it, the upload dialog does.
    CDialogResponder dialogs;
    doc.OnUploadReservation();
    m_app.m_pForumList = std::make_unique<CForumList>();
    auto* forum = new CForumData;
    // Has to equal the library's folder name, by which the document looks up its forum.
    forum->m_strName = "FORUMX";
    forum->m_strID1 = "ABC12345";
    ASSERT_TRUE(m_app.m_pForumList->AddSorted(forum));
    int shown = 0;
    dialogs.OnHelpId(CLibUploadDlg::IDD, [&shown](HWND dialog) {
        ++shown;
        // Cancelling closes the dialog without making a reservation.
        ClickNow(dialog, IDCANCEL);
    });
    doc.OnUploadReservation();
    EXPECT_EQ(shown, 1);
    m_app.m_pForumList.reset();
}

// The download command (32790) opens dialog 148 on the library with the selected numbers; one
// entry proposes its data name as the file in DOWNLOAD.
TEST_F(LibDocTest, TheDownloadCommandOpensTheDialogWithTheSelection)
{
    CLibDoc doc;
    Open(doc);
    Import(doc, {{Title(), std::string(kLine3) + kLine5}});
    LONG position = 0;
    ASSERT_TRUE(doc.GetTable().BinarySearch(WORD(3), position));
    *doc.GetRecordFlags(0, doc.MapIndex(int(position))) |= CArticleDoc::kSelected;
    CDialogResponder dialogs;
    int shown = 0;
    dialogs.OnHelpId(CLibDownloadDlg::IDD, [&](HWND dialog) {
        ++shown;
        // The 1 after the sign is the library number, taken from the file name L01.
        EXPECT_EQ(ControlText(dialog, 233), "FORUMX ﾗｲﾌﾞﾗﾘ#1");
        EXPECT_EQ(ControlText(dialog, 244), "3");
        EXPECT_EQ(IsDlgButtonChecked(dialog, 280), UINT(BST_CHECKED));
        EXPECT_EQ(ControlText(dialog, 102), m_folder.Path("DOWNLOAD/PICTURE.LZH"));
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_TRUE(doc.OnCmdMsg(CLibDoc::kCmdDownloadReservation, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(shown, 1);
}

} // namespace
