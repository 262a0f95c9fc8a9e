// The bill read against the simulated service's bill area on an in-memory line: the statement into
// BILL\BILL.NE$ and the ID's bill record, the daily lists of the months still to read with a
// refused month logged and passed over, no usage logged; and the statement rules and month ranges.
#include "areas/BillReadAP.h"

#include "platform/base/CodePage.h"
#include "platform/base/CTime.h"
#include "res/resource.h"
#include "store/BillList.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Checks the bill read in two ways: whole sessions against the simulated service, comparing keys
// typed, capture file, bill record and error log, and direct calls of the statement and month
// rules. The helpers build statement lines by byte column, because the rules find their figures by
// position. Months are handled as a running index, year times 12 plus month less one, so that
// going back two months works across a new year.
std::string Padded(std::string text, size_t column)
{
    text.resize(column, ' ');
    return text;
}

// A figure row: the label, the figure right-aligned in bytes 68-75.
std::string FigureRow(const std::string& label, const std::string& figure)
{
    return Padded(label, 76 - figure.size()) + figure;
}

std::string FeeRow(const std::string& label, const std::string& fee)
{
    // The label starts at byte 62 and the fee ends at byte 75: 2,001 takes bytes 71 to 75.
    return Padded(Padded("", 62) + label, 76 - fee.size()) + fee;
}

std::string Heading(const CTime& month)
{
    char last[16];
    std::snprintf(last, sizeof last, "%02d年%02d月", month.GetYear() % 100, month.GetMonth());
    // The month that counts starts at byte 66. The xx and yy columns are filler, so a reader
    // taking the wrong column finds no month.
    return Padded(Padded(Padded("利用年月", 30) + "xx年xx月", 48) + "yy年yy月", 66) + last;
}

class BillReadAPTest : public HostLineSession {
protected:
    void SetUp() override
    {
        HostLineSession::SetUp();
        m_app.m_pBillList = std::make_unique<CBillList>();
        m_folder.MakeFolder("BILL");
        // Taken once, so the fixture and the expected values start from the same time.
        m_now = CTime::GetCurrentTime();
    }
    void Bill(const std::string& cp932)
    {
        m_folder.MakeFolder("fixture/bills");
        // The fixture file is UTF-8, while the statement is built in CP932, where a kanji takes
        // two bytes and the columns come out right.
        m_folder.Write("fixture/bills/QVX00001.txt", Cp932ToUtf8(cp932));
    }
    // The month index's number, 1-12.
    static int MonthOf(int index) { return index % 12 + 1; }
    // December 2026 gives 24323; dividing by 12 gives back 2026, and MonthOf gives 12.
    static int Index(const CTime& t) { return t.GetYear() * 12 + t.GetMonth() - 1; }

    CTime m_now;
};

TEST_F(BillReadAPTest, StatementAndDailyListsOfTheMonthsStillToRead)
{
    const int now = Index(m_now);
    const std::string statement = Heading(m_now) + "\n" + FigureRow("利用回数", "1,234") + "\n" +
                                  FigureRow("利用分数", "567") + "\n" + FigureRow("接続料金", "12,345") + "\n" +
                                  FeeRow("基本料金", "2,001") + "\n" + "備考\n";
    // Sections exist for this month and the one two back. The month between has none, which makes
    // the host refuse it.
    std::string fixture = "[monthly]\n" + statement;
    fixture += "[daily " + std::to_string(MonthOf(now - 2)) + "]\n01  3回  25分\n";
    fixture += "[daily " + std::to_string(MonthOf(now)) + "]\n02  1回   5分\n";
    Bill(fixture);
    CBillData* bill = m_app.m_pBillList->FindOrAdd("QVX00001", TRUE);
    // Its daily lists were last read two months ago; the month between is refused by the host.
    bill->m_nReserved1 = (now - 2) / 12;
    // The month last read is read again, so three months are asked for.
    bill->m_nReserved2 = MonthOf(now - 2);
    StartAtMain();
    EXPECT_EQ(RunAP(new CBillReadAP("QVX00001", "日毎")), 0);

    // A 1 is typed between the first list and the next month. After the refused month the next
    // number follows directly.
    const std::string typed = "GO BILL\r2\r1\r" + std::to_string(MonthOf(now - 2)) + "\r1\r" +
                              std::to_string(MonthOf(now - 1)) + "\r" + std::to_string(MonthOf(now)) + "\r";
    EXPECT_EQ(TypedText(), typed);
    const std::string capture = File("BILL/BILL.NE$");
    const std::string stamp = "/)$MON(QVX00001";
    ASSERT_EQ(capture.rfind(stamp, 0), 0u) << capture;
    std::string expectedBody;
    // Turns each line feed into CR LF, as the capture has it. The statement must end in a line
    // feed, or the search would fail and the loop start over without end.
    for (size_t at = 0; at < statement.size();) {
        const size_t lf = statement.find('\n', at);
        expectedBody += statement.substr(at, lf - at) + "\r\n";
        at = lf + 1;
    }
    EXPECT_NE(capture.find(expectedBody), std::string::npos) << capture;
    char day1[32], day3[32];
    std::snprintf(day1, sizeof day1, "/)$DAY(QVX00001%04d%02d", (now - 2) / 12, MonthOf(now - 2));
    std::snprintf(day3, sizeof day3, "/)$DAY(QVX00001%04d%02d", now / 12, MonthOf(now));
    EXPECT_NE(capture.find(std::string(day1)), std::string::npos);
    EXPECT_NE(capture.find(std::string(day3)), std::string::npos);
    EXPECT_NE(capture.find("01  3回  25分\r\n"), std::string::npos);
    EXPECT_EQ(capture.find("表示情報選択"), std::string::npos);

    EXPECT_EQ(bill->m_nValid, 1);
    EXPECT_EQ(bill->m_lCount, 1234);
    EXPECT_EQ(bill->m_lMinutes, 567);
    EXPECT_EQ(bill->m_lCharge, 12345);
    EXPECT_EQ(bill->m_lFixedFee, 2001);
    // Not a figure of the statement: it follows from the basic fee of 2,001.
    EXPECT_EQ(bill->m_lIncludedMinutes, 3000);
    // The record moves on to this month although one month was refused.
    EXPECT_EQ(bill->m_nReserved1, now / 12);
    EXPECT_EQ(bill->m_nReserved2, MonthOf(now));
    const std::vector<std::string> logged = ErrorLogMessages(ErrorLogText());
    // The refused month makes the only entry.
    ASSERT_EQ(logged.size(), 1u) << ErrorLogText();
    EXPECT_NE(ErrorLogText().find(std::to_string(MonthOf(now - 1)) + "月分"), std::string::npos);
    EXPECT_TRUE(Walked("BILL", "QVX00001"));
    EXPECT_TRUE(Done("BILL", "BILL"));
}

TEST_F(BillReadAPTest, NoUsageIsLoggedAndWritesNothing)
{
    // The no-news mark makes the host answer that there was no usage.
    m_folder.Write("fixture/users.txt", "QVX00001 pw1 no-news\n");
    CBillData* bill = m_app.m_pBillList->FindOrAdd("QVX00001", TRUE);
    bill->m_nValid = 1;
    StartAtMain();
    // No usage still counts as a successful run.
    EXPECT_EQ(RunAP(new CBillReadAP("QVX00001", "月毎")), 0);
    EXPECT_EQ(TypedText(), "GO BILL\r2\r");
    EXPECT_EQ(File("BILL/BILL.NE$").find("/)$MON("), std::string::npos);
    EXPECT_EQ(bill->m_nValid, 1); // the record keeps its values
    EXPECT_NE(ErrorLogText().find("　あなたのご利用はありません"), std::string::npos);
    EXPECT_TRUE(Done("BILL", "BILL"));
}

TEST(BillReadRules, StatementLines)
{
    const CTime start(2026, 12, 10, 9, 0, 0);
    struct Case {
        std::string line;
        LONG fee, included, count;
    } cases[] = {
        {FeeRow("基本料金", "2,000"), 2000, 900, 0},
        {FeeRow("基本料金", "2001"), 2001, 3000, 0},
        {FeeRow("月額料金", "3,000"), 3000, 2147483647, 0},
        {FeeRow("管理費", "500"), 500, 0, 0},
        {FeeRow("基本料金", "2,001").substr(0, 75), 0, -1, 0}, // under 76 bytes: no change
        {FigureRow("利用回数", "1,2,3"), 0, -1, 123},
        {FigureRow("利用回数", "abc"), 0, -1, 0},
    };
    for (const Case& c : cases) {
        CBillData bill;
        // Minus one shows whether a line touched the field, since 0 is a real result for some
        // fees.
        bill.m_lIncludedMinutes = -1;
        CBillReadAP::ApplyStatementLine(c.line.c_str(), start, bill);
        EXPECT_EQ(bill.m_lFixedFee, c.fee) << c.line;
        EXPECT_EQ(bill.m_lIncludedMinutes, c.included) << c.line;
        // Commas are dropped wherever they stand, so 1,2,3 reads 123; text without digits reads 0.
        EXPECT_EQ(bill.m_lCount, c.count) << c.line;
    }
    // The heading of an earlier month leaves the month invalid; a 72-byte heading too.
    CBillData bill;
    CBillReadAP::ApplyStatementLine(Heading(CTime(2026, 11, 1, 0, 0, 0)).c_str(), start, bill);
    EXPECT_EQ(bill.m_nValid, 0);
    // The full heading has 74 bytes; cut to 72 it loses its closing kanji.
    CBillReadAP::ApplyStatementLine(Heading(start).substr(0, 72).c_str(), start, bill);
    EXPECT_EQ(bill.m_nValid, 0);
    // Comes last on the same record, so the zeros before it show that the other headings were
    // refused. The record takes the start time itself, hour included.
    CBillReadAP::ApplyStatementLine(Heading(start).c_str(), start, bill);
    EXPECT_EQ(bill.m_nValid, 1);
    EXPECT_EQ(bill.m_DataTime, start);
}

TEST(BillReadRules, MonthRanges)
{
    struct Case {
        int lastYear, lastMonth;
        CTime start;
        int firstYear, firstMonth;
    } cases[] = {
        {-1, -1, CTime(2026, 12, 10, 9, 0, 0), 2026, 10},    // never read: two months back
        {2026, 12, CTime(2026, 12, 10, 9, 0, 0), 2026, 12},  // this month again
        {2026, 10, CTime(2026, 12, 10, 9, 0, 0), 2026, 10},  // two months ago: three months
        {2026, 11, CTime(2027, 1, 10, 9, 0, 0), 2026, 11},   // November to January
        {2027, 5, CTime(2027, 1, 10, 9, 0, 0), 2026, 11},    // ahead of now
    };
    for (const Case& c : cases) {
        CBillData bill;
        bill.m_nReserved1 = c.lastYear;
        bill.m_nReserved2 = c.lastMonth;
        int first = 0, last = 0;
        CBillReadAP::DailyMonths(bill, c.start, first, last);
        // The range always ends with the month of the start time.
        EXPECT_EQ(last, c.start.GetYear() * 12 + c.start.GetMonth() - 1);
        // For January 2027 the last index is 24324. A record at May 2027 lies ahead of it, so the
        // range falls back to 24322, November 2026.
        EXPECT_EQ(first, c.firstYear * 12 + c.firstMonth - 1) << c.lastYear << "/" << c.lastMonth;
    }
}

} // namespace
