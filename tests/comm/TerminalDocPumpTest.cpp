// The receive pump: line cutting, control bytes, the partial line, ENQ, NO CARRIER and time-outs.
#include "autopilot/ByeAP.h"
#include "comm/BPlus.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <random>

// Defines the runtime class data for the recorder once for the program. It has to stand outside
// the unnamed namespace, as members of a global class cannot be defined in there.
IMPLEMENT_DYNAMIC(CRecordingAP, CAutoPilot)

namespace {

using Lines = std::vector<std::string>;

// Bytes in, finished lines and the unfinished rest out. The line kind decides which byte ends a
// line: LF on a modem line, where CR is dropped, and CR on a telnet line, where LF is ignored.
struct CutCase {
    const char* name;
    BOOL telnet;
    // May hold zeros: the case of the other control bytes gives its length by hand. Its 10 take in
    // the literal's own final zero, which is dropped after the LF like the first one.
    std::string bytes;
    Lines lines;
    // A lead byte without its trail is held back and not shown here, so "ab\x82" leaves "ab".
    std::string pending;
} cutCases[] = {
    {"modem LF ends, CR dropped", FALSE, "abc\r\ndef", {"abc"}, "def"},
    {"modem lone CR", FALSE, "a\rb\n", {"ab"}, ""},
    {"telnet CR ends, LF ignored", TRUE, "abc\r\ndef", {"abc"}, "def"},
    {"telnet lone LF", TRUE, "a\nb\r", {"ab"}, ""},
    {"ESC loses only the ESC", FALSE, "\x1b[2Jx\n", {"[2Jx"}, ""},
    {"BS and TAB stay", FALSE, "a\bb\tc\n", {"a\bb\tc"}, ""},
    {"other control bytes dropped",
     FALSE,
     std::string("a\0\x07\x0b\x0c\x1a\x1f"
                 "b\n",
                 10),
     {"ab"},
     ""},
    {"DEL and katakana kept", FALSE, "\x7f\xb1\xdf\n", {"\x7f\xb1\xdf"}, ""},
    {"double-byte character", FALSE, "\x82\xa0\x88\x9f\n", {"\x82\xa0\x88\x9f"}, ""},
    {"modem: LF after a lead byte is its trail", FALSE, "\x82\n\n", {"\x82\n"}, ""},
    {"telnet: CR after a lead byte stays and ends", TRUE, "\x82\rX\r", {"\x82\r", "X"}, ""},
    {"lead byte held at the end", FALSE, "ab\x82", {}, "ab"},
};

} // namespace

using TerminalDocPumpTest = TerminalDocFixture;

TEST_F(TerminalDocPumpTest, CutsLinesByLineKindInOneOrManyPumps)
{
    for (const CutCase& c : cutCases) {
        // A byte a pump parts CR from LF and lead from trail, so what the cutter remembers has to
        // last from one pump to the next.
        for (bool bytewise : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bytewise ? ", a byte a pump" : ", one pump"));
            NewDoc();
            CMemoryLine* line = AttachLine(c.telnet);
            CRecordingAP* ap = StartRecorder();
            if (bytewise) {
                for (char b : c.bytes) {
                    line->Feed(std::string(1, b));
                    Pump();
                }
            } else {
                line->Feed(c.bytes);
                Pump();
            }
            EXPECT_EQ(ap->Lines(), c.lines);
            EXPECT_EQ(m_doc->GetPendingLine().str(), c.pending);
        }
    }
}

TEST_F(TerminalDocPumpTest, HowTheBytesArriveChangesNoLine)
{
    // Host text of every kind (plain and double-byte runs, lead bytes before control bytes, lone
    // CR and LF, BS, TAB, ESC, a line past 30000 bytes), taken in one pump and in pieces of random
    // size: the lines, the pending line and the log are the same.
    std::mt19937 rng(7);
    std::string bytes;
    const std::vector<std::string> pieces = {
        "abc ",   "\x82\xa0", "\x88\x9f\x82", "\r\n",     "\n",
        "\r",     "\b",       "\t",           "\x1b[0m",  "\x82\r",
        "\x82\n", "\xb1\xdf", "\x7f",         "\x82\x0a", std::string(1, '\0')};
    while (bytes.size() < 60000) {
        // Pieces are joined at random, so a lead byte at the end of one takes the first byte of
        // the next as its trail, even a CR or LF.
        bytes += pieces[rng() % pieces.size()];
        // Met exactly once: a piece has at most 4 bytes and cannot jump over the nine sizes from
        // 20001 to 20009, and the long run then lifts the size past 51000. Its final lead byte
        // pairs with whatever comes next.
        if (bytes.size() > 20000 && bytes.size() < 20010)
            bytes += std::string(31000, 'L') + "\x82";
    }
    for (BOOL telnet : {FALSE, TRUE}) {
        std::vector<std::string> lines[2], logs[2], pending[2];
        for (int pass = 0; pass < 2; ++pass) {
            NewDoc();
            CMemoryLine* line = AttachLine(telnet);
            CRecordingAP* ap = StartRecorder();
            for (size_t at = 0; at < bytes.size();) {
                // The first pass hands over everything at once, the second 1 to 700 bytes a pump.
                // A last piece reaching past the end is cut by substr.
                const size_t piece = pass == 0 ? bytes.size() : 1 + rng() % 700;
                line->Feed(bytes.substr(at, piece));
                at += piece;
                Pump();
            }
            lines[pass] = ap->Lines();
            pending[pass] = {m_doc->GetPendingLine().str()};
            // Closes the log before it is read; the next pass starts the same file empty.
            m_doc.reset();
            logs[pass] = {m_folder.Read("QUILVEX.LOG")};
        }
        SCOPED_TRACE(telnet ? "telnet" : "modem");
        // Guards the comparisons below, which two empty results would pass as well.
        EXPECT_GT(lines[0].size(), 1000u);
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_EQ(pending[0], pending[1]);
        EXPECT_EQ(logs[0], logs[1]);
    }
}

TEST_F(TerminalDocPumpTest, OffersThePartialLineAfterEveryPump)
{
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    Pump();
    line->Feed("x\nFORUM>");
    Pump();
    Pump();
    // The first pump has no bytes and still offers an empty partial line. The second gives the
    // finished "x" and then "FORUM>", the third offers "FORUM>" again though nothing new came.
    // TRUE marks a finished line.
    const std::vector<ReceivedEvent> expected = {
        {false, ""}, {true, "x"}, {false, "FORUM>"}, {false, "FORUM>"}};
    EXPECT_EQ(ap->events, expected);
}

TEST_F(TerminalDocPumpTest, ForcesALineAt30000Bytes)
{
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    line->Feed(std::string(40000, 'x'));
    Pump();
    ASSERT_EQ(ap->Lines().size(), 1u);
    EXPECT_EQ(ap->Lines()[0], std::string(30000, 'x'));
    // 40000 bytes without a line end: the first 30000 are forced out and 10000 wait.
    EXPECT_EQ(m_doc->GetPendingLine().GetLength(), 10000);

    // A double-byte character is never split: the line may reach 30001 bytes.
    line->Feed("\n" + std::string(29999, 'y') +
               "\x82\xa0"
               "z");
    Pump();
    ASSERT_EQ(ap->Lines().size(), 3u);
    EXPECT_EQ(ap->Lines()[2], std::string(29999, 'y') + "\x82\xa0");
    EXPECT_EQ(m_doc->GetPendingLine().str(), "z");
}

TEST_F(TerminalDocPumpTest, NoCarrierWithThreeSecondsOfQuietEndsTheRun)
{
    struct Case {
        const char* name;
        std::string after;
        bool ends;
    } cases[] = {{"quiet", "", true}, {"a byte after it", "x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        CMemoryLine* line = AttachLine();
        StartRecorder();
        line->Feed("NO CARRIER\r\n");
        Pump();
        line->Feed(c.after);
        Pump();
        // One millisecond beyond the three seconds. In the second case the byte that followed has
        // already called the end off.
        Pump(3001);
        if (c.ends) {
            EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
            // Marked not connected, nothing runs: the line is gone.
            EXPECT_EQ(m_doc->GetCommLine(), nullptr);
            EXPECT_NE(ErrorLogText().find(LoadStringResource(IDS_10244)), std::string::npos);
        } else {
            EXPECT_NE(m_doc->GetAutoPilot(), nullptr);
            EXPECT_TRUE(line->IsConnected());
        }
        m_folder.Write("ERRORLOG.TXT", "");
    }
}

TEST_F(TerminalDocPumpTest, EnqStartsBPlusAfterQuietOrAtOnceWhenArmed)
{
    struct Case {
        const char* name;
        bool armed;
        std::string after;
        DWORD firstWait;
        bool runningAfterFirst;
        DWORD secondWait;
        bool runningAfterSecond;
    } cases[] = {
        {"3000 ms are not enough", false, "", 2990, false, 1, true},
        {"bytes after ENQ", false, "x", 2991, false, 5000, false},
        {"armed: the next pump", true, "", 0, true, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        CMemoryLine* line = AttachLine();
        if (c.armed)
            m_doc->ArmBPlus(CBPlus::armReceive, "DOWNLOAD/A.TXT");
        // The ENQ is read on its own, 10 ms before the byte that may follow it, so that byte
        // arrives in a later pump.
        line->Feed("\x05");
        m_clock.Advance(10);
        m_doc->PollGuarded();
        line->Feed(c.after);
        Pump(10);
        // Together with the 10 ms before, the first case stands at exactly 3000 ms, which is not
        // enough; one more millisecond starts the engine. In the second case the "x" cancels the
        // ENQ, and even 5000 ms more do nothing.
        Pump(c.firstWait);
        EXPECT_EQ(m_doc->IsBPlusRunning() != FALSE, c.runningAfterFirst);
        if (!m_doc->IsBPlusRunning())
            Pump(c.secondWait);
        EXPECT_EQ(m_doc->IsBPlusRunning() != FALSE, c.runningAfterSecond);
        if (m_doc->IsBPlusRunning()) {
            EXPECT_EQ(m_doc->GetBusyCount(), 1);
            // What was armed is handed to the engine when it starts; unarmed, it gets armNone and
            // an empty path.
            EXPECT_EQ(m_doc->GetBPlus()->m_nArmValue, c.armed ? CBPlus::armReceive : CBPlus::armNone);
            EXPECT_EQ(m_doc->GetBPlus()->m_strArmedPath, c.armed ? "DOWNLOAD/A.TXT" : "");
        }
    }
}

TEST_F(TerminalDocPumpTest, EnqOnAnUnconnectedLineIsIgnored)
{
    CMemoryLine* line = AttachLine();
    line->SetConnected(FALSE);
    line->Feed("\x05");
    Pump();
    // Longer than the quiet an ENQ needs on a connected line, so only the missing connection can
    // hold the engine back.
    Pump(5000);
    EXPECT_FALSE(m_doc->IsBPlusRunning());
}

TEST_F(TerminalDocPumpTest, TimeOutsStopTheRun)
{
    struct Case {
        const char* name;
        UINT message;
        bool bplus;
        bool lost;
    } cases[] = {
        {"no traffic", IDS_10243, false, false},
        {"no B Plus progress", IDS_10249, true, false},
        {"connection lost", IDS_10244, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a message found below belongs to this one.
        m_folder.Write("ERRORLOG.TXT", "");
        // In seconds, while Pump takes milliseconds.
        m_app.TimeOut = 180;
        m_app.BPlusTimeOut = 600;
        NewDoc();
        CMemoryLine* line = AttachLine();
        StartRecorder();
        m_doc->SetAccessEstablished(TRUE);
        if (c.bplus) {
            // Long enough that the line's own no-traffic time-out comes later.
            m_app.TimeOut = 1000;
            m_doc->ArmBPlus(CBPlus::armReceive, "A.TXT");
            line->Feed("\x05");
            Pump();
            Pump();
            ASSERT_TRUE(m_doc->IsBPlusRunning());
            Pump(600 * 1000 + 1);
        } else if (c.lost) {
            // No waiting is needed here: the next pump notices the loss.
            line->SetConnected(FALSE);
            Pump();
        } else {
            // Exactly at the time-out the run goes on; it takes one millisecond more to stop it.
            Pump(180 * 1000);
            ASSERT_NE(m_doc->GetAutoPilot(), nullptr) << "not beyond the time-out yet";
            Pump(1);
        }
        EXPECT_FALSE(m_doc->IsBPlusRunning());
        EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
        EXPECT_EQ(m_doc->GetBusyCount(), 0);
        EXPECT_NE(ErrorLogText().find(LoadStringResource(c.message)), std::string::npos);
    }
}

// The host's last lines before it closed reach the autopilot before the loss is noticed: one that
// ends on them ends for its own reason, one that goes on is stopped as the line is gone.
TEST_F(TerminalDocPumpTest, TheLastLinesBeforeALostConnectionReachTheAutopilotFirst)
{
    for (bool endsOnTheLine : {true, false}) {
        SCOPED_TRACE(endsOnTheLine);
        m_folder.Write("ERRORLOG.TXT", "");
        NewDoc();
        CMemoryLine* line = AttachLine();
        CRecordingAP* ap = StartRecorder();
        // Ends the run on "farewell" in one pass and never in the other.
        ap->onStep = [endsOnTheLine](CRecordingAP& self) {
            return endsOnTheLine && self.events.back().text == "farewell" ? AP_DONE : AP_RUNNING;
        };
        m_doc->SetAccessEstablished(TRUE);
        line->Feed("farewell\r\n");
        // Set before the pump, so the same pump finds both the waiting bytes and the loss and has
        // to take the bytes first.
        line->SetConnected(FALSE);
        Pump();
        EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
        // The loss is logged just when it was what stopped the run.
        EXPECT_EQ(ErrorLogText().find(LoadStringResource(IDS_10244)) != std::string::npos, !endsOnTheLine);
    }
}

TEST_F(TerminalDocPumpTest, ResultOfZeroOrLessEndsTheRunAlsoFromInsideAStep)
{
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    ap->onStep = [](CRecordingAP& self) { return self.events.back().text == "end" ? AP_DONE : AP_RUNNING; };
    // The run ends at the second of three lines in one pump, so the loop has to go on with "b"
    // without an autopilot.
    line->Feed("a\nend\nb\n");
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(m_doc->GetBusyCount(), 0);

    // A step that stops its own run keeps running until it returns.
    CRecordingAP* second = StartRecorder();
    CTerminalDoc* doc = m_doc.get();
    // The recorder is still used after it stopped its own run, so it may not be deleted before the
    // step returns. Returning AP_RUNNING must not bring the run back.
    second->onStep = [doc](CRecordingAP& self) {
        doc->StopAutoPilot();
        self.events.push_back({false, "after stop"});
        return AP_RUNNING;
    };
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(m_doc->GetBusyCount(), 0);
}

TEST_F(TerminalDocPumpTest, ExceptionInThePumpHangsUpAndLogs)
{
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    // The return type is spelled out because the body only throws; a lambda deduced as void would
    // not fit onStep.
    ap->onStep = [](CRecordingAP&) -> AutoPilotResult { AfxThrowMemoryException(); };
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_FALSE(line->IsConnected());
    EXPECT_NE(ErrorLogText().find(LoadStringResource(IDS_10337)), std::string::npos);
    // The failure goes to the error log only. No message box may wait for an answer from inside
    // the pump.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TerminalDocPumpTest, TypedLogoffWatchesForTheLoginBanner)
{
    CMemoryLine* line = AttachLine();
    // The host gets the bytes as typed, backspace included, while the remembered line has the
    // correction applied: X goes, E follows, "BYE" remains. That line starts the watch.
    const std::string typed = "BYX\bE\r";
    m_doc->Send(reinterpret_cast<const BYTE*>(typed.data()), int(typed.size()));
    EXPECT_EQ(line->TakeWritten(), typed);
    EXPECT_EQ(m_doc->GetLastTypedLine(), "BYE");
    EXPECT_EQ(m_doc->GetLogoffWatch(), CTerminalDoc::kLogoffWatchLines);

    line->Feed("one\ntwo\n");
    Pump();
    EXPECT_EQ(m_doc->GetLogoffWatch(), 2);
    // Looked at once a byte after the banner's last character arrives.
    m_app.m_strCurrentNetwork = "ZOND1";
    // Sent without a line end, so the watch has to look at the partial line too.
    line->Feed("        LOG IN  －－－ 1");
    Pump();
    EXPECT_EQ(m_doc->GetLogoffWatch(), 0);
    // The host logged the user off: the logoff takes the network down without another "BYE".
    ASSERT_NE(m_doc->GetAutoPilot(), nullptr);
    EXPECT_TRUE(m_doc->GetAutoPilot()->IsKindOf(RUNTIME_CLASS(CByeAP)));
    line->Feed("\r\n01+\r\n");
    Pump();
    // Nothing was written since the typed line, so no second "BYE" went out before the hang-up.
    EXPECT_EQ(line->TakeWritten(), "");
    EXPECT_FALSE(line->IsConnected());

    const std::string other = "READ\r";
    m_doc->Send(reinterpret_cast<const BYTE*>(other.data()), int(other.size()));
    // Another typed line leaves the watch off.
    EXPECT_EQ(m_doc->GetLogoffWatch(), 0);
}

TEST_F(TerminalDocPumpTest, KanjiCodeOfTheHostIsConvertedBeforeCutting)
{
    m_doc->SetKanjiCode("EUC");
    CMemoryLine* line = AttachLine();
    CRecordingAP* ap = StartRecorder();
    // In CP932 these two bytes would be two half-width katakana, so the conversion has to come
    // before lead bytes are looked for. In Shift JIS the character is 82 A0, and sending turns it
    // back.
    line->Feed("\xa4\xa2\r\n");
    Pump();
    EXPECT_EQ(ap->Lines(), Lines{"\x82\xa0"});
    const std::string sjis = "\x82\xa0";
    m_doc->Send(reinterpret_cast<const BYTE*>(sjis.data()), 2);
    EXPECT_EQ(line->TakeWritten(), "\xa4\xa2");
}

TEST_F(TerminalDocPumpTest, EndedConnectionDeletesTheLineAndFlushesTheLog)
{
    CMemoryLine* line = AttachLine();
    line->Feed("hello\r\n");
    Pump();
    EXPECT_NE(m_doc->GetCommLine(), nullptr);
    // The pump that follows deletes the line, so the local pointer must not be used after it.
    line->HangUp();
    Pump();
    EXPECT_EQ(m_doc->GetCommLine(), nullptr);
    // The document is still open here: the text is in the file because the end of the connection
    // flushed it.
    EXPECT_EQ(m_folder.Read("QUILVEX.LOG"), "hello\r\n");
}

namespace {

// Stands for the terminal frame: it records the status line; its frame is only compared, never used.
class CRecordingWindowLink : public CTerminalWindowLink {
public:
    // Gives the address of an int as a frame that is not null and belongs to this link alone.
    // Following the pointer would read that int as a window.
    CTerminalFrame* GetTerminalFrame() override { return reinterpret_cast<CTerminalFrame*>(&frameStandIn); }
    CStatusBar* GetTransferBar() override { return nullptr; }
    void SetStatusLine(const CString& text) override { statusLines.push_back(text.str()); }

    int frameStandIn = 0;
    std::vector<std::string> statusLines;
};

} // namespace

TEST_F(TerminalDocPumpTest, StatusLineAndCloseAfterTheConnectionEnded)
{
    CRecordingWindowLink link;
    m_doc->SetWindowLink(&link);
    // Closing is asked for only after a connection has ended; the two pumps without a line must
    // not set it off.
    m_app.CloseTerminalWindow = TRUE;
    Pump();
    Pump();
    EXPECT_FALSE(m_doc->IsCloseRequested()) << "nothing has ended yet";
    CMemoryLine* line = AttachLine();
    Pump();
    line->HangUp();
    Pump();
    EXPECT_TRUE(m_doc->IsCloseRequested());
    Pump();
    ASSERT_GE(link.statusLines.size(), 3u);
    // Two pumps ran without a line, yet the second entry is already the line's description: an
    // unchanged text is not set again.
    EXPECT_EQ(link.statusLines[0], "ｵﾌﾗｲﾝ");
    EXPECT_NE(link.statusLines[1], "ｵﾌﾗｲﾝ") << "the line's description";
    EXPECT_EQ(link.statusLines.back(), "ｵﾌﾗｲﾝ");
}
