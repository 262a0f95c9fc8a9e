// The bill document: monthly and daily tables of a capture filed by the keep-latest setting, their
// header lines, the index file byte for byte, and headings and tables that do not fit.
#include "store/BillDoc.h"

#include "platform/base/CTime.h"
#include "store/AutoDeleteList.h"
#include "store/BillList.h"
#include "store/RoomNameList.h"
#include "tests/store/CaptureWriter.h"
#include "tests/store/StoreListBytes.h"
#include "tests/store/TestStoreLists.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Every "\n" gets a "\r" in front without a check for one already there, so pass only text with
// bare "\n": "a\nb\n" becomes "a\r\nb\r\n".
std::string Crlf(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// The heading of a monthly table: three months of eight bytes at columns 31, 49 and 67.
std::string Heading(const std::string& m1, const std::string& m2, const std::string& m3)
{
    // The label is 8 bytes and each resize pads up to the next column: months start at offsets 30,
    // 48 and 66, so the line is 74 bytes before its "\n". A month longer than its column gap would
    // be cut by the next resize.
    std::string line = "利用年月";
    line.resize(30, ' ');
    line += m1;
    line.resize(48, ' ');
    line += m2;
    line.resize(66, ' ');
    line += m3;
    return line + "\n";
}

class BillDocTest : public StoreListTest {
protected:
    void SetUp() override
    {
        // The folder has to exist before a test opens the index or writes a capture below it.
        ASSERT_TRUE(m_folder.MakeFolder("BILL"));
        m_rules.AddMissingDefaults();
        m_lists.pAutoDeleteList = &m_rules;
        m_lists.pUnReadList = &m_unread;
        // A new list for each test, so that no ID or keep-latest setting carries over from another
        // test.
        m_app.m_pBillList = std::make_unique<CBillList>();
    }
    std::string IndexPath() const { return m_folder.Path("BILL/BILL.BIX"); }
    std::string Text(CBillDoc& doc, int index)
    {
        CString text;
        return doc.GetArticleText(text, nullptr, 0, index).str();
    }
    // Reads the stored bytes instead of asking the document, because GetArticleText leaves the
    // header line out. The record's offset and length cover that line too, and it ends at the
    // first "\r".
    std::string Title(CBillDoc& doc, int index)
    {
        const BillRecord* record = doc.GetRecord(index);
        const std::string text = m_folder.Read("BILL/BILL.TXT").substr(record->dwTextOffset, record->wTextLength);
        return text.substr(0, text.find('\r'));
    }
    // ImportCaptureFile takes no path, so the capture has to be complete under the board's own
    // name before the call.
    void Import(CBillDoc& doc, const std::string& capture)
    {
        WriteCaptureLines("BILL\\BILL.NE$", capture);
        doc.ImportCaptureFile();
    }

    // m_lists holds pointers to the two lists above it. Members are destroyed in reverse order, so
    // the lists outlive the object that points to them.
    CAutoDeleteList m_rules;
    CUnReadList m_unread;
    CTestStoreLists m_lists;
};

TEST_F(BillDocTest, MonthlyAndDailyTablesAndTheIndexBytes)
{
    const std::string heading = Heading("96年10月", "96年11月", "96年12月");
    const std::string table = "ご利用状況\n" + heading + "利用料金    1,200\n";
    const std::string daily = "12/01  3回  25分\n12/02  1回   5分\n";
    CBillDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // The monthly marker is an 8-byte ID and a 14-digit time, here 1996-12-15 09:30:05. The daily
    // marker has the six digits 199612 between the two. The line before the first marker and the
    // one after the unknown marker must end up in no record.
    Import(doc, "stray\n/)$MON(ABC1234519961215093005\n" + table + "/)$DAY(ABC1234519961219961215093500\n" +
                    daily + "/)$XYZ(\nignored\n");
    ASSERT_EQ(doc.GetRecordCount(), 2);
    const BillRecord* monthly = doc.GetRecord(0);
    EXPECT_EQ(+monthly->wKind, 0);
    // The record is packed: its fields are compared as copies.
    EXPECT_EQ(int(monthly->wYear), 1996);
    // The table's month comes from the third month of the heading, which need not be the first
    // line of the table: here another line stands before it.
    EXPECT_EQ(int(monthly->wMonth), 12);
    EXPECT_EQ(LONG(monthly->lTime), LONG(CTime(1996, 12, 15, 9, 30, 5).GetTime()));
    // The ID is compared by length, as its eight characters fill the field and no terminator is
    // relied on.
    EXPECT_EQ(std::string(monthly->achUserID, 8), "ABC12345");
    EXPECT_EQ(Title(doc, 0), "ABC12345 月毎（96年10月,96年11月,96年12月） 12/15 09:30");
    EXPECT_EQ(Text(doc, 0), Crlf(table));
    const BillRecord* day = doc.GetRecord(1);
    EXPECT_EQ(+day->wKind, 1);
    EXPECT_EQ(+day->wYear, 1996);
    EXPECT_EQ(+day->wMonth, 12);
    EXPECT_EQ(Title(doc, 1), "ABC12345 日毎（1996年12月） 12/15 09:35");
    EXPECT_EQ(Text(doc, 1), Crlf(daily));
    // Texts lie end to end in BILL.TXT, header lines included, so one record's end is the next
    // one's offset.
    EXPECT_EQ(+day->dwTextOffset, monthly->dwTextOffset + monthly->wTextLength);
    // FALSE only looks up, so a result other than null shows that the import itself added the ID.
    EXPECT_NE(m_app.m_pBillList->FindOrAdd("ABC12345", FALSE), nullptr);

    // Version 1, the position, the level, then the 26-byte records.
    doc.OnSaveDocument(IndexPath().c_str());
    // A 14-byte header: version, position, level, record size 26 and record count 2. With two
    // records the file is 66 bytes.
    Bytes expected = W(1) + D(0) + W(0) + W(26) + D(2);
    for (int i = 0; i < 2; ++i) {
        // The index holds the records just as they lie in memory, so a change to the layout of
        // BillRecord changes the file format.
        const BYTE* r = reinterpret_cast<const BYTE*>(doc.GetRecord(i));
        expected += Bytes(r, r + 26);
    }
    const Bytes saved = ReadFile("BILL/BILL.BIX");
    EXPECT_EQ(FirstDifference(saved, expected), "equal");
    CBillDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(IndexPath().c_str()));
    EXPECT_EQ(Text(reopened, 1), Crlf(daily));
    // Saving an index that was only read must give the same bytes again.
    reopened.OnSaveDocument(IndexPath().c_str());
    EXPECT_EQ(FirstDifference(ReadFile("BILL/BILL.BIX"), saved), "equal");
}

TEST_F(BillDocTest, KeepLatestReplacesTheSameMonthKeepingTheSelection)
{
    const std::string heading = Heading("96年10月", "96年11月", "96年12月");
    CBillDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    Import(doc, "/)$MON(ABC1234519961215093005\n" + heading + "first\n");
    doc.SelectRange(nullptr, 0, 0, 0);
    // Same ID and same heading month, one day later: this table takes the place of the first. The
    // daily table is for the same ID and month too, but is of the other kind.
    Import(doc, "/)$MON(ABC1234519961216093005\n" + heading + "second\n/)$DAY(ABC1234519961219961216093500\n");
    ASSERT_EQ(doc.GetRecordCount(), 2); // the daily table does not replace the monthly one
    EXPECT_EQ(Text(doc, 0), Crlf(heading + "second\n"));
    // The new table stands at the old index and is still selected, although the selection was made
    // before it arrived.
    EXPECT_TRUE(doc.IsSelected(0, 0));
    EXPECT_EQ(Text(doc, 1), ""); // the daily table without lines: its header line alone

    // With the setting off, both stand.
    m_app.m_pBillList->FindOrAdd("XYZ98765", TRUE)->m_nKeepLatest = 0;
    // The setting belongs to the ID and is read at import, so it is cleared beforehand. Both
    // XYZ98765 tables are for December 1996 and both are added: 2 + 2 = 4 records.
    Import(doc, "/)$MON(XYZ9876519961215093005\n" + heading + "/)$MON(XYZ9876519961216093005\n" + heading);
    EXPECT_EQ(doc.GetRecordCount(), 4);
}

TEST_F(BillDocTest, YearsAndHeadingsThatDoNotFit)
{
    CBillDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // Two-digit years from 80 up belong to the 1900s and those below to the 2000s; 79 and 80 are
    // the two sides of that border.
    struct {
        const char* yy;
        WORD year;
    } years[] = {{"05", 2005}, {"79", 2079}, {"80", 1980}};
    // The three markers are identical and the first two months have no digits for a year, so the
    // year can only come from the third. As the tables differ in that year, keep-latest does not
    // merge them.
    std::string capture;
    for (const auto& y : years)
        capture += "/)$MON(ABC1234519961215093005\n" + Heading("xx年10月", "xx年11月", std::string(y.yy) + "年01月");
    // No heading, and a heading one byte short of the three months: nothing filed for the first,
    // the second read only within its line.
    const std::string shortHeading = Heading("96年10月", "96年11月", "96年12月").substr(0, 72) + "\n";
    capture += "/)$MON(ABC1234519961215093005\nno heading here\n";
    // The cut at 72 leaves six of the third month's eight bytes, offsets 66 to 71: year and month
    // number are there, the last character is not.
    capture += "/)$MON(QQQ1234519961215093005\n" + shortHeading;
    Import(doc, capture);
    // Three tables from the loop, none for the capture without a heading, one for the short
    // heading.
    ASSERT_EQ(doc.GetRecordCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(+doc.GetRecord(i)->wYear, years[i].year) << years[i].yy;
    EXPECT_EQ(Title(doc, 3), "QQQ12345 月毎（96年10月,96年11月,96年12） 12/15 09:30");
    EXPECT_EQ(+doc.GetRecord(3)->wMonth, 12);
    EXPECT_NE(m_app.m_pBillList->FindOrAdd("QQQ12345", FALSE), nullptr);
}

TEST_F(BillDocTest, TableBeyondTheLengthFieldIsCutAtALineEnd)
{
    std::string daily;
    // Stored with CR LF, each line takes 100 bytes, so the table needs 80,000 while the length
    // field ends at 65,535.
    for (int i = 0; i < 800; ++i)
        daily += std::string(98, 'd') + "\n";
    CBillDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(IndexPath().c_str()));
    // The second table is for 199611, not 199612, so keep-latest leaves the big one in place.
    Import(doc, "/)$DAY(ABC1234519961219961215093500\n" + daily + "/)$DAY(ABC1234519961119961215093500\nnext\n");
    ASSERT_EQ(doc.GetRecordCount(), 2);
    const BillRecord* big = doc.GetRecord(0);
    // At least 65,436 bytes are kept: the cut gives up less than one whole line of the room there
    // is.
    EXPECT_GT(+big->wTextLength, 65535 - 100);
    const std::string stored = m_folder.Read("BILL/BILL.TXT").substr(big->dwTextOffset, big->wTextLength);
    EXPECT_EQ(stored.substr(stored.size() - 2), "\r\n");
    // The lines cut off are not left in the text file as a gap, and the next table starts right
    // behind the kept part.
    EXPECT_EQ(DWORD(doc.GetRecord(1)->dwTextOffset), DWORD(big->dwTextOffset + big->wTextLength));
    EXPECT_EQ(Text(doc, 1), "next\r\n");
}

} // namespace
