// The login-script interpreter on an in-memory line: a script per statement kind, the wait
// conditions, sections, the trace, the run time limit, the errors it logs, enciphered scripts and
// the script names it accepts.
#include "autopilot/LoginScript.h"
#include "autopilot/LoginScriptCipher.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs scripts through CCustomScriptAP with a memory line, a controlled clock and a temporary data
// folder. Start writes NET.LSC, begins a fresh interpreter and delivers one empty event, which
// carries the script up to its first unmet wait or to its end. Event and EventAfter then play the
// host, and the tests compare the result, the bytes taken from the line and the error log. Output
// and log entries pile up across several Start calls in one test unless they are taken or cleared.
class LoginScriptTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
    }
    std::string ScriptPath() const { return m_folder.Path("NET.LSC"); }
    // The script is written and begun; its first statements run at the first event.
    AutoPilotResult Start(const std::string& script, const char* label = "")
    {
        m_folder.Write("NET.LSC", script);
        m_ap = std::make_unique<CCustomScriptAP>(ScriptPath().c_str(), label);
        // Begin reports running even for a script that cannot be loaded or lacks the label; such
        // errors surface as AP_ABORT from the event that follows.
        EXPECT_EQ(m_ap->Begin(m_doc->GetLineSlot(), m_doc.get()), AP_RUNNING);
        return Event("");
    }
    AutoPilotResult Event(const char* text, bool line = false)
    {
        // EV_LINE delivers a finished line, EV_PARTIAL the text of a line still being received.
        // Conditions treat the two differently.
        return m_ap->OnEvent(line ? EV_LINE : EV_PARTIAL, text);
    }
    AutoPilotResult EventAfter(DWORD ms, const char* text = "")
    {
        // The clock moves first, so the event already sees the new time.
        m_clock.Advance(ms);
        return Event(text);
    }
    static std::string Message(UINT id) { return std::string(LoadStringResource(id)); }
    // The log's entries, message and details, in order, without the time stamps.
    std::vector<std::string> LogEntries() const
    {
        std::vector<std::string> entries;
        const std::string log = ErrorLogText();
        for (size_t pos = 0; pos < log.size();) {
            size_t end = log.find("\r\n", pos);
            // A last line without a line end runs to the end of the log; pos then lands beyond the
            // size and ends the loop.
            if (end == std::string::npos)
                end = log.size();
            const std::string line = log.substr(pos, end - pos);
            // Detail lines are indented by two blanks. Message lines lose the nine characters of
            // their time stamp, and lines starting with "---" or too short to hold a message are
            // dropped.
            if (line.rfind("  ", 0) == 0)
                entries.push_back(line.substr(2));
            else if (line.size() > 9 && line.rfind("---", 0) != 0)
                entries.push_back(line.substr(9));
            pos = end + 2;
        }
        return entries;
    }
    std::string SyntaxDetail(int line) const
    {
        return "文法エラー " + ScriptPath() + "(" + std::to_string(line) + ")";
    }

    CMemoryLine* m_line = nullptr;
    std::unique_ptr<CCustomScriptAP> m_ap;
};

TEST_F(LoginScriptTest, SendDecodesItsStringExactly)
{
    // Covers a comment after the string, a doubled quote, hex and octal escapes, an unknown
    // escape, a leading tab, and "sendx", which works as "send". In Shift JIS the second byte of 表
    // is a backslash, which must not be taken for an escape.
    const AutoPilotResult result = Start("// a note\r\n"
                                         "send \"LOGIN\\r\"\r\n"
                                         "send \"a\"\"b\"   // only the string goes\r\n"
                                         "\tsend \"\\x1b\\101\\q\\\\\"\r\n"
                                         "send \"表\"\r\n"
                                         "sendx \"P\"\r\n"
                                         "end\r\n"
                                         "send \"never\"\r\n");
    EXPECT_EQ(result, AP_DONE);
    // "\\101" is octal 65, an "A", and "\\q" gives plain "q". The literal is split after \x1b
    // because the compiler would otherwise read the "A" as another hex digit.
    EXPECT_EQ(m_line->TakeWritten(), "LOGIN\ra\"b\x1b"
                                     "Aq\\表P");
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LoginScriptTest, DialogueThroughTheTerminalsPump)
{
    m_folder.Write("NET.LSC", ":login\r\n"
                              "wait right == \"ID:\"\r\n"
                              "send \"user\\r\"\r\n"
                              "wait right == \"Password:\"\r\n"
                              "send \"pw\\r\"\r\n"
                              "wait mid == \"WELCOME\" goto in\r\n"
                              "or left == \"NG\"\r\n"
                              "abort \"refused\"\r\n"
                              ":in\r\n"
                              "end\r\n");
    // The document takes over the autopilot and drops it when the run ends, so the test watches
    // GetAutoPilot and keeps no pointer of its own.
    m_doc->StartAutoPilot(new CCustomScriptAP(ScriptPath().c_str(), "login"), FALSE);
    Pump();
    m_line->Feed("PAD\r\nID:");
    Pump();
    EXPECT_EQ(m_line->TakeWritten(), "user\r");
    m_line->Feed("user\r\nPassword:");
    Pump();
    EXPECT_EQ(m_line->TakeWritten(), "pw\r");
    EXPECT_NE(m_doc->GetAutoPilot(), nullptr);
    // The match jumps to ":in" and so past the abort, which is where the "or" line without a goto
    // would have led.
    m_line->Feed("\r\n*** WELCOME ***\r\n");
    Pump();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LoginScriptTest, WaitConditionsAgainstPartialAndCompleteLines)
{
    struct Case {
        // "mid" looks only at the first occurrence and wants it after the start: "ID: ID" fails
        // because "ID" is first found at 0, while in "User ID:" it is found at 5. With "and" both
        // parts must hold for the same text.
        const char* condition;
        const char* received;
        // True delivers the text as a finished line, which conditions see with "\r" at its end. So
        // "OK" equals "OK\r" but not "OK", and a prompt's last character is no longer rightmost.
        bool line;
        bool holds;
    } cases[] = {
        {"mid == \"ID\"", "ID:", false, false},
        {"mid == \"ID\"", "ID: ID", false, false},
        {"mid == \"ID\"", "User ID:", false, true},
        {"right == \"：\"", "パスワード：", false, true},
        {"right == \"：\"", "パスワード：", true, false},
        {"exact == \"OK\"", "OK", true, false},
        {"exact == \"OK\\r\"", "OK", true, true},
        {"left == \"Wel\"", "Welcome", true, true},
        {"left == \"Welcome!!\"", "Wel", false, false},
        {"left == \"a\" and mid == \"x\"", "ax", false, true},
        {"left == \"a\" and mid == \"x\"", "xa", false, false},
    };
    for (const Case& c : cases) {
        // The empty first event meets none of the conditions, so the script is still waiting when
        // the case's text arrives.
        ASSERT_EQ(Start(std::string("wait ") + c.condition + "\nsend \"T\"\nend\n"), AP_RUNNING)
            << c.condition;
        EXPECT_EQ(Event(c.received, c.line), c.holds ? AP_DONE : AP_RUNNING)
            << c.condition << " / " << c.received;
        EXPECT_EQ(m_line->TakeWritten(), c.holds ? "T" : "") << c.condition;
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LoginScriptTest, ElapsedMakesAWaitATimer)
{
    ASSERT_EQ(Start("wait elapsed 5000\nsend \"T\"\n"), AP_RUNNING);
    EXPECT_EQ(EventAfter(4999), AP_RUNNING);
    // The time counts from the start of the wait: 4999 ms is too early, 5000 is enough. Without an
    // "end", running off the last line also finishes the run.
    EXPECT_EQ(EventAfter(1), AP_DONE) << "past the last statement";
    EXPECT_EQ(m_line->TakeWritten(), "T");
}

TEST_F(LoginScriptTest, OrLinesAndJumps)
{
    ASSERT_EQ(Start("wait left == \"A\"\nor left == \"B\"\nor left == \"C\"\nsend \"1\"\nend\n"), AP_RUNNING);
    // A match on any line of the group without a goto continues after its last "or" line, so "C"
    // leads to the send.
    EXPECT_EQ(Event("C"), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "1");

    const std::string jumps = "wait left == \"A\" goto a\n"
                              "or left == \"B\" goto b\n"
                              "end\n"
                              ":a\nsend \"a\"\nend\n"
                              ":b\nsend \"b\"\ngoto a\n";
    ASSERT_EQ(Start(jumps), AP_RUNNING);
    EXPECT_EQ(Event("x"), AP_RUNNING);
    EXPECT_EQ(Event("B"), AP_DONE);
    // "B" jumps forward to ":b", which sends "b" and then jumps back to ":a"; hence "b" before
    // "a".
    EXPECT_EQ(m_line->TakeWritten(), "ba");
}

TEST_F(LoginScriptTest, SectionsRunFromTheirLabelAndFallThrough)
{
    // The two lines above the first label belong to no section, and they take effect although the
    // run starts at "login". A label does not end the section before it, so "login" runs on into
    // "logout".
    const std::string script = "timeout 0\ncode EUC\n:login\nsend \"in\"\n:logout\nsend \"out\"\nend\n";
    EXPECT_EQ(Start(script, "login"), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "inout");
    EXPECT_EQ(m_ap->GetKanjiCode(), "EUC");
    EXPECT_EQ(Start(script, "logout"), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "out");

    CCustomScriptAP probe(ScriptPath().c_str(), "");
    EXPECT_EQ(probe.GetKanjiCode(), "SJIS");
    // Loading alone is enough to pick up the script's code, with no line and no run; until then
    // the answer is the default "SJIS".
    EXPECT_TRUE(probe.Load());
    EXPECT_EQ(probe.GetKanjiCode(), "EUC");
}

TEST_F(LoginScriptTest, DisconnectHangsUpAndGoesOn)
{
    // The send after the hang-up meets a closed line and still does not turn the run into an
    // error.
    EXPECT_EQ(Start("disconnect\nsend \"x\"\n"), AP_DONE);
    EXPECT_FALSE(m_line->IsConnected());
}

TEST_F(LoginScriptTest, AbortLogsItsText)
{
    EXPECT_EQ(Start("abort \"回線が違います\"\n"), AP_ABORT);
    // The abort message comes first, then the script's own text as its detail, and last the entry
    // that closes every aborted run here.
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{Message(IDS_10241), "回線が違います", Message(IDS_10210)}));
}

TEST_F(LoginScriptTest, ErrorsEndTheRunAndNameTheLine)
{
    const std::string undefined = "未定義のラベルを参照しました";
    struct Case {
        const char* what;
        const char* script;
        const char* label;
        int line;                       // of the syntax error, 0 for none
        std::vector<std::string> after; // entries after the first
    } cases[] = {
        {"string not closed", "end\nsend \"open\n", "", 2, {Message(IDS_10240), Message(IDS_10210)}},
        {"timeout not a number", "timeout 1x\n", "", 1, {Message(IDS_10240), Message(IDS_10210)}},
        {"code in quotes", "code \"EUC\"\n", "", 1, {Message(IDS_10240), Message(IDS_10210)}},
        {"unknown code", "code XYZ\n", "", 1, {Message(IDS_10240), Message(IDS_10210)}},
        {"code alone", "\ncode\n", "", 2, {Message(IDS_10210)}},
        {"or out of place", "or left == \"a\"\n", "", 1, {Message(IDS_10210)}},
        {"unknown keyword", "send \"a\"\nbogus\n", "", 2, {Message(IDS_10210)}},
        {"send without string", "send word\n", "", 1, {Message(IDS_10210)}},
        {"goto without label", "goto\n", "", 1, {Message(IDS_10210)}},
    };
    for (const Case& c : cases) {
        // Each case compares the whole log, so the entries of the case before must go.
        m_folder.Write("ERRORLOG.TXT", "");
        EXPECT_EQ(Start(c.script, c.label), AP_ABORT) << c.what;
        std::vector<std::string> expected = {Message(IDS_10240), SyntaxDetail(c.line)};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(LogEntries(), expected) << c.what;
    }

    m_folder.Write("ERRORLOG.TXT", "");
    EXPECT_EQ(Start("goto nowhere\n"), AP_ABORT);
    // A jump to an unknown label is found only when the goto runs, so the second IDS_10240 is
    // missing here, unlike the start label below, which is looked up while loading.
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{Message(IDS_10240), undefined + "nowhere", Message(IDS_10210)}));

    m_folder.Write("ERRORLOG.TXT", "");
    EXPECT_EQ(Start(":login\nend\n", "logout"), AP_ABORT);
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{Message(IDS_10240), undefined + "logout",
                                                      Message(IDS_10240), Message(IDS_10210)}));

    // A condition's fault is found when the wait first looks at a text.
    m_folder.Write("ERRORLOG.TXT", "");
    ASSERT_EQ(Start("wait left \"a\"\n"), AP_RUNNING);
    EXPECT_EQ(Event("a"), AP_ABORT);
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{Message(IDS_10240), SyntaxDetail(1), Message(IDS_10210)}));

    // A wrong trace line is reported and the run goes on.
    m_folder.Write("ERRORLOG.TXT", "");
    // Throws away the "a" that the unknown keyword case sent before it reached its bad line.
    m_line->TakeWritten();
    EXPECT_EQ(Start("trace\nsend \"x\"\n"), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "x");
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{Message(IDS_10240), SyntaxDetail(1)}));
}

TEST_F(LoginScriptTest, RunTimeLimitCoversTheWholeRun)
{
    ASSERT_EQ(Start("timeout 2\nwait left == \"never\"\n"), AP_RUNNING);
    // The limit is in seconds and is passed only beyond it: at 2000 ms the run goes on, at 2001 it
    // aborts. The "x" received in between does not start the time again.
    EXPECT_EQ(EventAfter(2000, "x"), AP_RUNNING);
    EXPECT_EQ(EventAfter(1, "x"), AP_ABORT);
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{Message(IDS_10422), ScriptPath(), Message(IDS_10210)}));
}

// Numbers too big for the counters mean longer than any run, not what is left after they wrap.
TEST_F(LoginScriptTest, HugeNumbersDoNotWrapIntoShortTimes)
{
    const char* const scripts[] = {
        "timeout 4294968\nwait left == \"never\"\n",    // seconds that wrap as milliseconds
        "timeout 4294967297\nwait left == \"never\"\n", // a number that wraps to 1
        "wait elapsed 4294967297 goto out\nend\n:out\nsend \"early\"\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ASSERT_EQ(Start(script), AP_RUNNING);
        // Two seconds exceed every wrapped value: 4294968 s is 4294968000 ms, which would wrap to
        // 704 ms, and 4294967297 would wrap to 1, a second for the timeout or a millisecond for
        // the wait.
        EXPECT_EQ(EventAfter(2000, "x"), AP_RUNNING);
        EXPECT_EQ(m_line->TakeWritten(), "");
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(LoginScriptTest, EndlessJumpsYieldToTheNextEvent)
{
    // That Start returns at all shows that one event runs a bounded number of statements. The loop
    // goes on at the next event, where the limit is checked: 500 + 501 ms is past one second.
    ASSERT_EQ(Start("timeout 1\n:a\ngoto a\n"), AP_RUNNING);
    EXPECT_EQ(EventAfter(500), AP_RUNNING);
    EXPECT_EQ(EventAfter(501), AP_ABORT);
    EXPECT_EQ(LogEntries().front(), Message(IDS_10422));
}

TEST_F(LoginScriptTest, TraceRecordsStatementsAndEveryEvaluation)
{
    // The \x1a is an old end-of-file mark. It has to be removed before new lines are added, or
    // they would stand behind the end of the text.
    m_folder.Write("SCRIPTTR.TXT", "old\r\n\x1a");
    ASSERT_EQ(Start("trace on\nwait left == \"X\"\nor elapsed 100\nsend \"T\"\ntrace off\nsend \"U\"\n"),
              AP_RUNNING);
    EXPECT_EQ(EventAfter(50, "a\tb\x01\"表"), AP_RUNNING);
    EXPECT_EQ(EventAfter(50, "X"), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "TU");
    EXPECT_EQ(m_folder.Read("SCRIPTTR.TXT"), "old\r\n"
                                             "line: 2\r\n"
                                             "line:2 buffer=\"a\\tb\\x01\"表\" time=50 result=FALSE\r\n"
                                             "line:3 buffer=\"a\\tb\\x01\"表\" time=50 result=FALSE\r\n"
                                             "line:2 buffer=\"X\" time=100 result=TRUE\r\n"
                                             "line: 4\r\n"
                                             "line: 5\r\n");
}

TEST_F(LoginScriptTest, EncipheredScriptRunsOnlyWithTheKeyHeld)
{
    CStringArray lines;
    lines.Add("send \"secret\\r\"\n");
    lines.Add("end\n");
    const CString key("鍵");
    CString error;
    ASSERT_TRUE(EncipherTextFile(lines, ScriptPath().c_str(), &key, error));
    // Kept because Start writes the script itself: the second run gets these same enciphered bytes
    // back.
    const std::string enciphered = m_folder.Read("NET.LSC");

    m_ap = std::make_unique<CCustomScriptAP>(ScriptPath().c_str(), "");
    m_ap->Begin(m_doc->GetLineSlot(), m_doc.get());
    EXPECT_EQ(Event(""), AP_ABORT);
    // The reason for the failed reading comes first, with the path joined to it, followed by the
    // two entries that a script failing to load leaves.
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{Message(IDS_10242),
                                        "暗号化されたファイルを解読できません。おそらくキーが違います。" +
                                            ScriptPath(),
                                        Message(IDS_10240), Message(IDS_10210)}));
    EXPECT_EQ(m_line->TakeWritten(), "");

    // The interpreter takes the key from the application object, so setting it here is all that
    // separates the second run from the first.
    m_app.ScriptKey = "鍵";
    EXPECT_EQ(Start(enciphered), AP_DONE);
    EXPECT_EQ(m_line->TakeWritten(), "secret\r");
}

TEST_F(LoginScriptTest, ScriptNamesFromANetworkStayInTheDataFolder)
{
    struct Case {
        // A script is named by "*" and a bare file name. Without the "*", with nothing after it,
        // with a separator or with "..", the name is refused. 表 must pass although its second
        // Shift JIS byte equals a backslash, so separators have to be looked for by character, not
        // by byte.
        const char* network;
        const char* file; // null: refused
    } cases[] = {
        {"*NET", "NET.LSC"}, {"*表", "表.LSC"}, {"*../NET", nullptr}, {"*a/b", nullptr},
        {"*a\\b", nullptr},  {"*..", nullptr},  {"*", nullptr},       {"NET", nullptr},
    };
    for (const Case& c : cases) {
        CString path;
        EXPECT_EQ(MakeLoginScriptPath(c.network, path), c.file != nullptr) << c.network;
        if (c.file) {
            EXPECT_EQ(path, (m_folder.Root() + "/" + c.file).c_str()) << c.network;
        }
    }
}

} // namespace
