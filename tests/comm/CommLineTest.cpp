// The statistics every line keeps and the ACCESS.LOG line each connection leaves, on a line that
// only counts what it is told to.
#include "comm/CommLine.h"

#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Carries no data: reads return nothing and writes claim success without counting. Tests put in
// the figures through Receive, Send and AddErrors, and drive the connection through SetConnected.
class CCountingLine : public CCommLine {
public:
    explicit CCountingLine(CCommStatistics* pStatistics) : CCommLine(pStatistics) { m_strDevice = "COM3"; }

    void Receive(DWORD n) { CountReceived(n); }
    void Send(DWORD n) { CountSent(n); }
    void AddErrors(DWORD framing, DWORD overruns, DWORD receiveOverflows, DWORD sendOverflows)
    {
        m_dwFramingErrors += framing;
        m_dwOverruns += overruns;
        m_dwReceiveOverflows += receiveOverflows;
        m_dwSendOverflows += sendOverflows;
    }

    void Close() override {}
    int Read(BYTE*, int) override { return 0; }
    int WriteRaw(const BYTE*, int n) override { return n; }
    void UnreadByte(BYTE) override {}
    BOOL IsOpen() override { return TRUE; }
    BOOL IsConnected() override { return m_bConnected; }
    // Calls the base class only when the state really changes, so repeating the same state does
    // nothing. The flag is set first, so code that asks IsConnected from within OnConnected or
    // OnDisconnected already sees the new state.
    void SetConnected(BOOL on) override
    {
        const BOOL was = m_bConnected;
        m_bConnected = on;
        if (was && !on)
            OnDisconnected();
        else if (!was && on)
            OnConnected();
    }
    void HangUp() override { SetConnected(FALSE); }
    void SendBreak(DWORD) override {}
    void SetWriteTimeout(DWORD) override {}

private:
    BOOL m_bConnected = FALSE;
};

// Ten columns separated by tabs, in the order the expected log lines use: sent bytes come before
// received ones, and the four error counts follow in the order of AddErrors' parameters.
constexpr const char* kHeader =
    "日付\t接続時刻\t番号\t時間(秒)\t送信(B)\t受信(B)\tﾌﾚｰﾐﾝｸﾞｴﾗｰ\tｵｰﾊﾞｰﾗﾝ\t受信ｷｭｰｵｰﾊﾞｰ\t送信ｷｭｰｵｰﾊﾞｰ\r\n";

// 2000-01-01 00:00:00 UTC on the manual clock, shown in Japan time.
class CommLineTest : public ::testing::Test {
protected:
    CommLineTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    // A connection of the given length that carried the given bytes.
    void Connect(CCountingLine& line, DWORD ms, DWORD sent, DWORD received)
    {
        // Connecting must come first, since bytes counted before it are not part of the
        // connection. The line is left connected, so callers can still add errors before they end
        // it.
        line.SetConnected(TRUE);
        line.Send(sent);
        line.Receive(received);
        m_clock.Advance(ms);
    }

    CTestFolder m_folder;
    // The POSIX form has its sign reversed: JST-9 is nine hours ahead of UTC, so midnight UTC is
    // logged as 09:00. Zone and clock are declared before the application, so they are in place
    // when it is built and outlive it.
    CScopedEnv m_zone{"TZ", "JST-9"};
    CManualClock m_clock{5000};
    CScopedClock m_useClock{m_clock};
    CQuilvexApp m_app;
    CCommStatistics m_record;
};

TEST_F(CommLineTest, CountsOnlyWhileConnectedAndReportsTheConnection)
{
    CCountingLine line(&m_record);
    // These 40 and 12 bytes must not turn up in the report below, which expects exactly 7000 and
    // 300.
    line.Receive(40); // modem answers while dialling
    line.Send(12);
    EXPECT_EQ(line.GetConnectedTime(), 0u);

    Connect(line, 2500, 300, 7000);
    line.AddErrors(1, 2, 3, 4);
    EXPECT_EQ(line.GetConnectedTime(), 2500u);
    line.SetConnected(FALSE);
    m_clock.Advance(9000);
    EXPECT_EQ(line.GetConnectedTime(), 2500u); // final once the connection ended

    line.ReportStatistics();
    EXPECT_EQ(m_record.m_dwConnectedTime, 2500u);
    EXPECT_EQ(m_record.m_dwReceivedBytes, 7000u);
    EXPECT_EQ(m_record.m_dwSentBytes, 300u);
    EXPECT_EQ(m_record.m_dwFramingErrors, 1u);
    EXPECT_EQ(m_record.m_dwOverruns, 2u);
    EXPECT_EQ(m_record.m_dwReceiveOverflows, 3u);
    EXPECT_EQ(m_record.m_dwSendOverflows, 4u);
    EXPECT_EQ(m_record.m_dwNotifications, 0u);

    // A new connection starts its figures from zero.
    Connect(line, 1000, 5, 0);
    EXPECT_EQ(line.GetConnectedTime(), 1000u);
    // Reported while still connected. The record is overwritten and not added to: sent bytes go
    // from 300 to 5, not to 305.
    line.ReportStatistics();
    EXPECT_EQ(m_record.m_dwReceivedBytes, 0u);
    EXPECT_EQ(m_record.m_dwSentBytes, 5u);
    EXPECT_EQ(m_record.m_dwFramingErrors, 0u);
}

TEST_F(CommLineTest, LastActivityIsTheCurrentTickWhileNotConnected)
{
    CCountingLine line(&m_record);
    m_clock.Advance(700);
    // The clock starts at 5000, so this is 5700. Connecting at that moment sets the activity tick,
    // which then stays until a byte arrives at 6000; 50 ms later the line still reports 6000, and
    // after the disconnect the current 6050.
    EXPECT_EQ(line.GetLastActivityTick(), 5700u);
    line.SetConnected(TRUE);
    m_clock.Advance(300);
    line.Receive(0); // nothing arrived: no activity
    EXPECT_EQ(line.GetLastActivityTick(), 5700u);
    line.Receive(1);
    m_clock.Advance(50);
    EXPECT_EQ(line.GetLastActivityTick(), 6000u);
    line.SetConnected(FALSE);
    EXPECT_EQ(line.GetLastActivityTick(), 6050u);
}

TEST_F(CommLineTest, DescriptionIsDeviceStatusAndNumber)
{
    CCountingLine line(&m_record);
    line.SetNumber("03-1234-5678");
    // No status text is set here, so the spaces on either side of it stand together.
    EXPECT_STREQ(line.GetDescription(), "COM3  03-1234-5678");
}

TEST_F(CommLineTest, AccessLogHasTheHeaderOnlyWhenItStartsEmpty)
{
    // A trailing 0x1A is an end-of-file mark and has to give way to the new line, or that line
    // would stand behind the end. The last row has no header before it and gets none: what decides
    // is whether anything but the mark is in the file.
    struct Case {
        const char* name;
        bool present;
        std::string before; // the file's bytes before the connection
        std::string kept;   // what of them stays in front of the new line
    } cases[] = {
        {"missing file", false, "", kHeader},
        {"empty file", true, "", kHeader},
        {"lone end-of-file mark", true, "\x1a", kHeader},
        {"earlier lines", true, std::string(kHeader) + "x\r\n", std::string(kHeader) + "x\r\n"},
        {"earlier lines and an end-of-file mark", true, "x\r\n\x1a", "x\r\n"},
    };
    for (const Case& c : cases) {
        if (c.present)
            m_folder.Write("ACCESS.LOG", c.before);
        else
            std::filesystem::remove(m_folder.Path("ACCESS.LOG"));
        CCountingLine line(&m_record);
        line.SetNumber("0570-01");
        // 61999 ms is logged as 61, cut and not rounded. The connection ends after 09:01, yet the
        // line shows 09:00, the time it began.
        Connect(line, 61999, 1234, 56789);
        line.AddErrors(1, 0, 2, 0);
        line.SetConnected(FALSE);
        EXPECT_EQ(m_folder.Read("ACCESS.LOG"),
                  c.kept + "2000/01/01\t09:00\t0570-01\t61\t1234\t56789\t1\t0\t2\t0\r\n")
            << c.name;
        m_clock.SetWallSeconds(946684800); // every case connects at the same moment
    }
}

TEST_F(CommLineTest, EachConnectionWritesOneLine)
{
    CCountingLine line(&m_record);
    line.SetNumber("111");
    Connect(line, 1000, 1, 2);
    line.SetConnected(FALSE);
    // Called directly, past the state check in SetConnected, so the base class itself has to
    // ignore an end it has already logged.
    line.OnDisconnected(); // a second report of the same end
    // Together with the 1000 ms of the first connection this makes a full minute, so the second
    // line reads 09:01.
    m_clock.Advance(59000);
    Connect(line, 2000, 3, 4);
    line.HangUp();
    line.SetConnected(FALSE);
    EXPECT_EQ(m_folder.Read("ACCESS.LOG"), std::string(kHeader) +
                                               "2000/01/01\t09:00\t111\t1\t1\t2\t0\t0\t0\t0\r\n" +
                                               "2000/01/01\t09:01\t111\t2\t3\t4\t0\t0\t0\t0\r\n");
}

TEST_F(CommLineTest, ACallThatNeverConnectedLeavesNoTrace)
{
    // Figures of an earlier connection, which a failed call must leave standing even though it
    // reports its statistics.
    m_record.m_dwConnectedTime = 90500;
    m_record.m_dwReceivedBytes = 1000;
    m_record.m_dwSentBytes = 500;
    m_record.m_dwOverruns = 3;
    {
        // The inner block destroys the line before the checks, so a trace left by its destruction
        // would be noticed too.
        CCountingLine line(&m_record);
        line.Receive(25); // the modem's NO CARRIER
        line.SetConnected(FALSE);
        line.ReportStatistics();
    }
    EXPECT_FALSE(m_folder.Exists("ACCESS.LOG"));
    EXPECT_EQ(m_record.m_dwConnectedTime, 90500u);
    EXPECT_EQ(m_record.m_dwReceivedBytes, 1000u);
    EXPECT_EQ(m_record.m_dwSentBytes, 500u);
    EXPECT_EQ(m_record.m_dwOverruns, 3u);
}

} // namespace
