// The text uploads on an in-memory line: the pacing by the host's echo, the line sources, the lines
// that would end the host's input, the copies of what was sent, and the clipboard's long lines cut
// on whole characters.
#include "autopilot/TextUpAP.h"

#include "store/OutputFile.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/TerminalDocFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL MakeBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

class TextUploadTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
    }
    // Starts the upload under a root that keeps the line; nothing is sent before the first event.
    void Start(CAutoPilot* upload)
    {
        m_result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(upload, m_result), FALSE);
    }
    // Polls without anything from the host; what went out meanwhile.
    std::string Idle(int polls = 8)
    {
        for (int i = 0; i < polls; ++i)
            Pump();
        return m_line->TakeWritten();
    }
    // The host echoes lines; what went out after them.
    std::string Echo(const std::string& lines)
    {
        m_line->Feed(lines);
        return Idle();
    }
    // Runs the started upload to its end (20 rounds at most), the host echoing a line after each
    // round; what each round that sent anything sent.
    std::vector<std::string> RunEchoed()
    {
        std::vector<std::string> sends;
        for (int i = 0; i < 20 && m_result == kStillRunning; ++i) {
            const std::string out = Idle(2);
            if (!out.empty())
                sends.push_back(out);
            m_line->Feed("echo\r\n");
        }
        return sends;
    }

    CMemoryLine* m_line = nullptr;
    int m_result = kStillRunning;
};

} // namespace

// The window: none ahead waits for each echo; a window of n lets n + 1 lines go before the first
// echo, and each echo lets one more go.
TEST_F(TextUploadTest, LinesWaitForTheirEchoBeyondTheWindow)
{
    m_folder.Write("UP.TXT", "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\n");
    struct Case {
        UINT window;
        const char* first;
        const char* afterOneEcho;
    } cases[] = {
        {0, "l1\r", "l2\r"},
        {3, "l1\rl2\rl3\rl4\r", "l5\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        m_app.FlyingTextUp = c.window;
        auto* upload = new CTextUpAP(m_folder.Path("UP.TXT").c_str(), TRUE, nullptr, nullptr, nullptr);
        EXPECT_EQ(upload->GetWindow(), int(c.window));
        Start(upload);
        EXPECT_EQ(Idle(), c.first);
        EXPECT_EQ(Echo("l1\r\n"), c.afterOneEcho);
        m_line->Feed("l2\r\nl3\r\nl4\r\nl5\r\n");
        Idle();
        EXPECT_EQ(m_result, kStillRunning) << "the last echo is still out";
        m_line->Feed("l6\r\n");
        Idle();
        EXPECT_EQ(m_result, AP_DONE);
        m_line->TakeWritten();
    }
}

// What each line source sends, as the host receives it, the upload's copies, and its result.
TEST_F(TextUploadTest, FileLinesGoOutAsTheyStand)
{
    struct Case {
        const char* name;
        std::string file;
        BOOL stopAtEnd;
        std::string sent;
    } cases[] = {
        {"no end on the last line", "a\r\nb", TRUE, "a\rb\r"},
        {"LF and CR alone", "a\nb\r", TRUE, "a\rb\r"},
        {"empty lines", "\r\n\r\nx\r\n", TRUE, "\r\rx\r"},
        {"host input ends passed over", "SUB:t\r\n/E\r\nbody\r\n/POST\r\n．．\r\nend\r\n", TRUE,
         "SUB:t\rbody\rend\r"},
        {"and sent without stop-at-end", "/E\r\nbody\r\n", FALSE, "/E\rbody\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("UP.TXT", c.file);
        COutputFile echo;
        ASSERT_TRUE(echo.Open("ECHO.TXT", FALSE));
        CStringList list;
        CString text = "before:";
        Start(new CTextUpAP(m_folder.Path("UP.TXT").c_str(), c.stopAtEnd, &echo, &list, &text));
        std::string sent;
        for (const std::string& out : RunEchoed())
            sent += out;
        EXPECT_EQ(m_result, AP_DONE);
        EXPECT_EQ(sent, c.sent);
        echo.Close();
        std::string copy, onDisk;
        for (char ch : c.sent) {
            copy += ch == '\r' ? '\n' : ch;
            onDisk += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
        }
        EXPECT_EQ(m_folder.Read("ECHO.TXT"), onDisk);
        EXPECT_EQ(text, ("before:" + copy).c_str());
        std::string joined;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            joined += list.GetNext(pos).str();
        EXPECT_EQ(joined, copy);
        EXPECT_EQ(list.GetCount(), int(std::count(copy.begin(), copy.end(), '\n')));
    }
}

TEST_F(TextUploadTest, AFileThatCannotBeOpenedFailsBeforeAnything)
{
    Start(new CTextUpAP(m_folder.Path("MISSING.TXT").c_str(), TRUE, nullptr, nullptr, nullptr));
    EXPECT_EQ(Idle(), "");
    EXPECT_EQ(m_result, AP_FAILED);
}

// The caller's open file is read from where it stands and stays open; an array's elements lose one
// line end each.
TEST_F(TextUploadTest, CallersFileAndStringArray)
{
    m_folder.Write("UP.TXT", "one\r\ntwo\r\n");
    CTextFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("UP.TXT").c_str(), CFile::modeRead | CFile::typeText));
    CString skipped;
    ASSERT_TRUE(file.ReadLine(skipped, 100));
    Start(new CTextFileUpAP(&file, TRUE, nullptr, nullptr, nullptr));
    EXPECT_EQ(Idle(), "two\r");
    Echo("two\r\n");
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_FALSE(file.ReadLine(skipped, 100)) << "still open, at its end";

    CStringArray lines;
    lines.Add("first\r\n");
    lines.Add("/EX");
    lines.Add("third\r");
    lines.Add("fourth\n\n");
    COutputFile echo;
    ASSERT_TRUE(echo.Open("ARRAY.TXT", FALSE));
    Start(new CStringArrayUpAP(&lines, TRUE, &echo));
    std::string sent;
    for (int i = 0; i < 10 && m_result == kStillRunning; ++i) {
        sent += Idle(2);
        m_line->Feed("x\r\n");
    }
    echo.Close();
    EXPECT_EQ(m_result, AP_DONE);
    EXPECT_EQ(sent, "first\rthird\rfourth\n\r");
    EXPECT_EQ(m_folder.Read("ARRAY.TXT"), "first\r\nthird\r\nfourth\r\n\r\n") << "CR LF on disk";
}

// Clipboard texts: CR LF, LF and a lone CR end lines; a text without a final line end sends its
// last line without CR and ends when the lines before it are echoed.
TEST_F(TextUploadTest, ClipboardLines)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> sends; // one a line the host echoes
    } cases[] = {
        {"CR LF then no end", "one\r\ntwo", {"one\r", "two"}},
        {"lone CRs", "a\rb\rc\r", {"a\r", "b\r", "c\r"}},
        {"CR LF, LF, CR mixed", "a\r\n\nb\r\r\nc", {"a\r", "\r", "b\r", "\r", "c"}},
        {"a slash E is sent", "/E\r\n", {"/E\r"}},
        {"no text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.FlyingTextUp = 0;
        Start(new CMemoryUpAP(MakeBlock(c.text)));
        const std::vector<std::string> sends = RunEchoed();
        EXPECT_EQ(m_result, AP_DONE);
        EXPECT_EQ(sends, c.sends);
    }
}

// A clipboard line beyond 30000 bytes goes out in pieces of at most 30000 bytes, each with CR, the
// last without; a piece never ends on the lead byte of a double-byte character.
TEST_F(TextUploadTest, LongClipboardLinesArePiecedOnWholeCharacters)
{
    const std::string kanji = "\x82\xa0"; // one CP932 character
    const std::string x29999(29999, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> sends;
    } cases[] = {
        {"a character across the cut", x29999 + kanji + "yy", {x29999 + "\r", kanji + "yy"}},
        {"a character before the cut",
         std::string(29998, 'x') + kanji + "z",
         {std::string(29998, 'x') + kanji + "\r", "z"}},
        {"exactly the piece and a line end",
         std::string(30000, 'x') + "\r\nz",
         {std::string(30000, 'x') + "\r", "z"}},
        {"two whole pieces",
         std::string(60000, 'x'),
         {std::string(30000, 'x') + "\r", std::string(30000, 'x')}},
        {"kanji all through",
         [] {
             std::string s;
             for (int i = 0; i < 20000; ++i)
                 s += "\x88\x9f";
             return s;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(new CMemoryUpAP(MakeBlock(c.text)));
        const std::vector<std::string> sends = RunEchoed();
        EXPECT_EQ(m_result, AP_DONE);
        if (!c.sends.empty()) {
            EXPECT_EQ(sends, c.sends);
            continue;
        }
        std::string joined;
        for (const std::string& piece : sends) {
            std::string body = piece;
            if (!body.empty() && body.back() == '\r')
                body.pop_back();
            EXPECT_LE(body.size(), 30000u);
            EXPECT_EQ(body.size() % 2, 0u) << "cut inside a character";
            joined += body;
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(sends.size(), 2u);
    }
}

// The block is the upload's: freed at its end, also when it is stopped midway.
TEST_F(TextUploadTest, ClipboardBlockIsFreedWhenTheUploadIsStopped)
{
    m_app.FlyingTextUp = 0;
    Start(new CMemoryUpAP(MakeBlock("a\r\nb\r\n")));
    EXPECT_EQ(Idle(), "a\r");
    m_doc->StopAutoPilot();
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
    EXPECT_EQ(m_result, kStillRunning);
    Start(new CMemoryUpAP(nullptr));
    Idle();
    EXPECT_EQ(m_result, AP_FAILED) << "no block, no text";
}
