// What a transfer leaves behind: BPLUS.LOG, the trace BPLUSTR.TXT and the transfer bar's panes.
#include "tests/comm/BPlusWire.h"

// Runs completed and failing transfers against a scripted host, then reads what they left: the
// log, the trace and the pane texts. Each test takes a host from NewHost, tells it what to send or
// ask for, calls Run, and looks at the folder or at m_engine, whose panes can still be read once
// the transfer has ended. Files stay in the folder from one run to the next, so a single test can
// check what is appended.
class BPlusLogTest : public BPlusWire {};

TEST_F(BPlusLogTest, EachCompletedTransferAppendsOneLine)
{
    m_folder.Write("UPLOAD/UP.TXT", std::string(1234, 'u'));
    CBPlusHost& down = NewHost();
    down.StartDownload("LOG.BIN", "seven b");
    Run();
    CBPlusHost& up = NewHost();
    up.StartUpload("UP.TXT");
    Run(CBPlus::armSend);
    // This host gives up after one block. Only the comparison of the whole log below shows that
    // the run adds no line.
    CBPlusHost& failed = NewHost();
    failed.SetFailAfter(1);
    failed.StartDownload("FAILED.BIN", std::string(5000, 'f'));
    Run();

    // The manual clock's wall time is 2000-01-01 00:00 UTC.
    const std::string expected = std::string("日付       時刻  転送     サイズ ファイル名\r\n") +
                                 "2000/01/01 00:00 DOWN          7 " + m_folder.Path("DOWNLOAD/LOG.BIN") +
                                 "\r\n" + "2000/01/01 00:00 UP         1234 " +
                                 m_folder.Path("UPLOAD/UP.TXT") + "\r\n";
    // Direction and size together fill 15 columns: DOWN, ten blanks and 7, or UP, nine blanks and
    // 1234.
    EXPECT_EQ(m_folder.Read("BPLUS.LOG"), expected);

    // An existing log gets no second header; a final ^Z goes first.
    m_folder.Write("BPLUS.LOG", "old line\r\n\x1A");
    CBPlusHost& again = NewHost();
    again.StartDownload("AGAIN.BIN", "x");
    Run();
    EXPECT_EQ(m_folder.Read("BPLUS.LOG"),
              "old line\r\n2000/01/01 00:00 DOWN          1 " + m_folder.Path("DOWNLOAD/AGAIN.BIN") + "\r\n");
}

TEST_F(BPlusLogTest, TheTraceRecordsTheSessionOnlyWhenAskedFor)
{
    CBPlusHost& quiet = NewHost();
    quiet.StartDownload("QUIET.BIN", "q");
    Run();
    EXPECT_FALSE(m_folder.Exists("BPLUSTR.TXT"));

    // One transfer has already run without a trace, so the next one has to pick the level up from
    // the profile.
    m_folder.Write("profile.ini", "[BPLUS]\r\nTraceLevel=1\r\n");
    m_folder.Write("BPLUSTR.TXT", "earlier\r\n\x1A");
    CBPlusHost& traced = NewHost();
    traced.StartDownload("TRACED.BIN", "t");
    Run();
    const std::string trace = m_folder.Read("BPLUSTR.TXT");
    // The end line is matched with the present tick, which works because the clock does not move
    // between the end of the session and this call.
    const std::string prefix = "**** 000000 " + std::to_string(GetTickCount()) + " ";
    EXPECT_EQ(trace.rfind("earlier\r\n**** 000000 ", 0), 0u) << trace;
    // The bytes 36 54 43 are the closing packet: digit '6', then "TC".
    for (const std::string& line : {
             std::string(" --- SESSION START -----------------------\r\n"),
             std::string(" Sending ACK 0\r\n"),
             std::string("\r\nChangeState(CBPStateTransfer)\r\n"),
             "\r\nDOWNLOAD: type=B filename=" + m_folder.Path("DOWNLOAD/TRACED.BIN") + "\r\n",
             std::string("\r\nChangeState(CBPStateDownLoad)\r\n"),
             std::string(" Packet Received: 3 bytes\r\n36 54 43 \r\n"),
             std::string("\r\nWindow 0 being used\r\n"),
             prefix + "--- SESSION END -------------------------\r\n",
         })
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    EXPECT_EQ(trace.substr(trace.size() - 2), "\r\n");
}

TEST_F(BPlusLogTest, ThePanesShowStateSizeAndProgress)
{
    CBPlusHost& host = NewHost();
    // Block byte 4 means 512 bytes, so the file takes four blocks. The second is damaged and sent
    // again: that is the one retry in pane 4, and the repeat does not push the percentage past
    // 100.
    host.SetParameters({0, 0, 4, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1});
    host.SetFault(CBPlusHost::faultCorrupt, 2);
    host.StartDownload("PANES.BIN", std::string(2048, 'p'));
    Run();
    EXPECT_EQ(
        m_engine.GetPaneText(0),
        CString(("B-PLUS " + m_folder.Path("DOWNLOAD/PANES.BIN") + "(2048ﾊﾞｲﾄ) ﾀﾞｳﾝﾛｰﾄﾞ中...").c_str()));
    EXPECT_EQ(m_engine.GetPaneText(1), "100.0%");
    EXPECT_EQ(m_engine.GetPaneText(4), "1回");
}

TEST_F(BPlusLogTest, TheRateAppearsFromTheSecondProgressUpdate)
{
    CBPlusHost& one = NewHost();
    // 1000 bytes fit in one block, so there is a single progress update and no interval to measure
    // a rate over.
    one.StartDownload("ONE.BIN", std::string(1000, 'o'));
    Run();
    EXPECT_EQ(m_engine.GetPaneText(1), "100.0%");
    EXPECT_TRUE(m_engine.GetPaneText(2).IsEmpty());
    EXPECT_TRUE(m_engine.GetPaneText(3).IsEmpty());

    CBPlusHost& host = NewHost();
    host.SetParameters({1, 1, 4, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1});
    // The first block at once, the other three twelve seconds later.
    host.SetFault(CBPlusHost::faultDelay, 2, 12000);
    host.StartDownload("RATE.BIN", std::string(2048, 'r'));
    Run();
    EXPECT_EQ(m_engine.GetPaneText(1), "100.0%");
    // The first update only sets the starting point, so its 512 bytes are left out; counting all
    // 2048 would give 170.7.
    EXPECT_EQ(m_engine.GetPaneText(2), "128.0CPS"); // 1536 bytes in 12 s
    EXPECT_EQ(m_engine.GetPaneText(3), "0'00\"");
    EXPECT_EQ(m_folder.Read("DOWNLOAD/RATE.BIN"), std::string(2048, 'r'));
}
