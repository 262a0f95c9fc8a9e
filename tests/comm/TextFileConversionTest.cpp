// Text files from other systems made readable: the code guess, the work and backup names, and the
// conversion itself against nkf and glibc iconv.
#include "comm/TextFileConversion.h"

#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The status pane, kept in memory.
class CPaneApp : public CQuilvexApp {
public:
    CString GetStatusPaneText() override { return m_strPane; }
    void SetStatusPaneText(const char* text) override
    {
        m_strPane = text;
        // m_strPane holds just the latest text, so the sequence of texts is kept here for the
        // progress test.
        m_shown.push_back(text);
    }
    // A known starting text, which the conversion has to put back when it is done.
    CString m_strPane = "レディ";
    std::vector<std::string> m_shown;
};

// Plain literals in this source are CP932 bytes, so UTF-8 text has to come from u8 literals. The
// cast changes only the pointer type, not the bytes.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

using Command = std::vector<std::string>;

// A tool's standard output for bytes on its standard input; a tool that fails fails the test.
std::string RunTool(const Command& command, const std::string& input)
{
    return RunReferenceTool(command, {.input = input}).value_or("");
}

std::string WithCrLf(const std::string& text)
{
    std::string result;
    // Expects bare line feeds: a text that already had CR LF would come out with CR CR LF.
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

class TextFileConversionTest : public ::testing::Test {
protected:
    TextFileConversionTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    std::string PathOf(const char* name) const { return m_folder.Path(name); }
    // Converts name with the mode and expects the message that the conversion is done.
    void ConvertExpectingSuccess(const char* name, int mode, const char* backup)
    {
        // Shown() keeps growing during a test that converts several files, so the check is for one
        // box more than before.
        const size_t shownBefore = m_boxes.Shown().size();
        m_boxes.OnMessage(IDS_10326, IDOK);
        ConvertTextFile(PathOf(name).c_str(), mode);
        ASSERT_EQ(m_boxes.Shown().size(), shownBefore + 1);
        const std::string text = m_boxes.Shown().back().text.GetString();
        // The message must end with a blank line and the backup's full path; the 4 is the length
        // of the two CR LF pairs.
        EXPECT_EQ(text.substr(text.size() - PathOf(backup).size() - 4), "\r\n\r\n" + PathOf(backup));
    }

    CTestFolder m_folder;
    CPaneApp m_app;
    CMessageBoxResponder m_boxes; // a box no rule expects fails the test
};

TEST_F(TextFileConversionTest, WorkNamesTakeTheFirstFreeCandidate)
{
    // Together with the loop this takes the whole series of candidates: $AK first, then $00 to
    // $99, 101 names in all.
    std::vector<std::string> allTaken = {"FULL.$AK"};
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FULL.$%02d", i);
        allTaken.push_back(name);
    }
    struct Case {
        const char* path;
        std::vector<std::string> present;
        // The letter starts the new extension: "B" gives BAK, then B00, B01 and so on, while "$"
        // gives $AK, then $00. A three-letter or shorter extension is replaced, but NOTES.TEXT
        // keeps its longer one and gets the new one appended.
        const char* letter;
        std::string expected; // relative to the folder; "-" for none
    } cases[] = {
        {"README.TXT", {}, "B", "README.BAK"},
        {"README.TXT", {"README.BAK"}, "B", "README.B00"},
        {"README.TXT", {"readme.bak", "README.B00"}, "B", "README.B01"}, // names compare ignoring case
        {"NOTES.TEXT", {}, "$", "NOTES.TEXT.$AK"},
        {"NOTES.TEXT", {}, "B", "NOTES.TEXT.BAK"},
        {"FOO", {}, "B", "FOO.BAK"},
        {"FOO.", {}, "B", "FOO.BAK"},
        {"a.b/FOO", {}, "B", "a.b/FOO.BAK"}, // a dot in a folder name is no extension
        {"a.b\\FOO", {}, "$", "a.b\\FOO.$AK"},
        {"A.表", {}, "B", "A.BAK"}, // 表 ends in the byte of "\"
        {"FULL.TXT", allTaken, "$", "-"},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so that files present for one case do not take names
        // away from another.
        CTestFolder folder;
        folder.MakeFolder("a.b");
        for (const std::string& name : c.present)
            folder.Write(name, "x");
        const CString result = MakeWorkFileName((folder.Root() + "/" + c.path).c_str(), c.letter);
        // When no candidate is free the result is an empty string, written as "-" in the table.
        EXPECT_EQ(result.GetString(), c.expected == "-" ? std::string() : folder.Root() + "/" + c.expected)
            << c.path;
    }
    // Without a folder the whole name may start with the dot.
    EXPECT_EQ(MakeWorkFileName(".TXT", "B"), ".TXT.BAK");
}

TEST_F(TextFileConversionTest, GuessesTheCode)
{
    const std::string sjis = "日本語のテキスト\r"; // CP932 bytes
    // The ESC is byte 1024 and "$B" follows it, so with blocks of 1024 bytes the escape is cut
    // after its first byte and the matcher must carry its state over.
    std::string blockEdge(1023, 'a');
    blockEdge += "\x1b$B";
    // A complete JIS escape wins even after bytes that look like EUC. Without one, Shift-JIS must
    // have the stronger evidence: plain ASCII and an empty file have none either way and fall to
    // EUC, as a tie does.
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    } cases[] = {
        {"Shift-JIS", sjis + sjis, kTextCodeShiftJis},
        {"EUC", "\xC6\xFC\xCB\xDC\xB8\xEC\x8E\xB6\r\n", kTextCodeEuc},
        {"ASCII", "plain text\r\n", kTextCodeEuc},
        {"empty", "", kTextCodeEuc},
        {"JIS new", "\x1b$B%F%-%9%H\x1b(B\n", kTextCodeJis},
        {"JIS old", "\x1b$@%F\x1b(J\n", kTextCodeJis},
        {"JIS escape among EUC-like bytes", "\xC6\xFC\xCB\xDC\xC6\xFC\x1b$B", kTextCodeJis},
        {"escape restarted by ESC", "\x1b\x1b(H", kTextCodeJis},
        {"no JIS escape",
         "\x1b$A\x1b(Z\x1b"
         "B",
         kTextCodeEuc},
        {"escape across blocks", blockEdge, kTextCodeJis},
        {"a tie goes to EUC", "\xB6\xC0\xB6\xC5", kTextCodeEuc}, // ｶﾀｶﾅ is valid in both
    };
    for (const Case& c : cases) {
        m_folder.Write("GUESS.TXT", c.bytes);
        EXPECT_EQ(DetectTextKanjiCode(PathOf("GUESS.TXT").c_str()), c.code) << c.what;
    }

    // A folder under a file's name cannot be read either, and must give the same message and
    // result as a missing file.
    for (const char* unreadable : {"MISSING.TXT", "FOLDER.TXT"}) {
        m_folder.MakeFolder("FOLDER.TXT");
        m_boxes.OnMessage(IDS_10123, IDOK);
        EXPECT_EQ(DetectTextKanjiCode(PathOf(unreadable).c_str()), kTextCodeUnreadable) << unreadable;
        // The rule is used up only if the box really appeared, so zero left proves the message was
        // shown.
        EXPECT_EQ(m_boxes.UnusedRules(), 0) << unreadable;
    }
}

TEST_F(TextFileConversionTest, MatchesNkfAndIconvBothWays)
{
    struct Case {
        const char* what;
        // In the Shift-JIS case the code stays the same and just the line ends change.
        int mode;
        Command nkf, iconv; // from UTF-8 to the file's code
    } cases[] = {
        {"JIS", kTextCodeJis, {"nkf", "-W", "-j"}, {"iconv", "-f", "UTF-8", "-t", "ISO-2022-JP"}},
        {"EUC", kTextCodeEuc, {"nkf", "-W", "-e"}, {"iconv", "-f", "UTF-8", "-t", "EUC-JP"}},
        {"Shift-JIS", kTextCodeShiftJis, {"nkf", "-W", "-s"}, {"iconv", "-f", "UTF-8", "-t", "CP932"}},
    };
    const std::string texts[] = {
        Utf8(u8"日本語のテキストファイル\nＡＢＣ全角と ASCII mixed.\n"),
        Utf8(u8"第一行\n\n「括弧」、句読点。記号※〒\n末尾に改行なし"),
        Utf8(u8"漢字表示能力十分\n"), // 表, 能, 十 end in the byte of "\"
    };
    for (const Case& c : cases) {
        for (const std::string& text : texts) {
            const std::string input = RunTool(c.nkf, text);
            ASSERT_FALSE(input.empty()) << c.what;
            // The sample counts only if both tools encode it to the same bytes, so the test does
            // not rest on the habits of one.
            ASSERT_EQ(input, RunTool(c.iconv, text)) << c.what << ": the tools differ";
            m_folder.Write("SAMPLE.TXT", input);
            // Made straight from the UTF-8 text, without passing through the file's code, so it is
            // independent of the input bytes.
            const std::string expected = RunTool({"iconv", "-f", "UTF-8", "-t", "CP932"}, WithCrLf(text));

            ConvertExpectingSuccess("SAMPLE.TXT", c.mode, "SAMPLE.BAK");
            EXPECT_EQ(m_folder.Read("SAMPLE.TXT"), expected) << c.what;
            EXPECT_EQ(m_folder.Read("SAMPLE.BAK"), input) << c.what;
            const std::string converted = m_folder.Read("SAMPLE.TXT");
            // Going back to UTF-8 with both tools shows that the result is readable as Shift-JIS
            // and lost no character.
            EXPECT_EQ(RunTool({"nkf", "-S", "-w"}, converted), WithCrLf(text)) << c.what;
            EXPECT_EQ(RunTool({"iconv", "-f", "CP932", "-t", "UTF-8"}, converted), WithCrLf(text)) << c.what;
            // With the backup still there, the next round would choose SAMPLE.B00 and the expected
            // name would be wrong.
            std::filesystem::remove(m_folder.Path("SAMPLE.BAK"));
        }
    }
}

TEST_F(TextFileConversionTest, EveryLineEndBecomesCrLf)
{
    // The CR is byte 1024 and the LF opens the next block. The pair must still count as one line
    // end, not two.
    std::string splitPair(1023, 'x');
    splitPair += "\r\ny";
    // CR LF counts as one end and a lone CR or LF as one each. "\r\n\n\r\r\n" therefore splits
    // into CR LF, LF, CR and CR LF, four ends, while in "a\n\rb" the LF and CR are separate. A
    // last line without an end gets none added.
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"Mac", "一\r二\r", "一\r\n二\r\n"},
        {"UNIX", "一\n二", "一\r\n二"},
        {"DOS", "一\r\n二\r\n", "一\r\n二\r\n"},
        {"mixed and empty lines", "\r\n\n\r\r\n", "\r\n\r\n\r\n\r\n"},
        {"LF CR is two line ends", "a\n\rb", "a\r\n\r\nb"},
        {"CR LF across two blocks", splitPair, std::string(1023, 'x') + "\r\ny"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        m_folder.Write("MAC.TXT", c.in);
        ConvertExpectingSuccess("MAC.TXT", kTextCodeShiftJis, "MAC.BAK");
        EXPECT_EQ(m_folder.Read("MAC.TXT"), c.out) << c.what;
        EXPECT_EQ(m_folder.Read("MAC.BAK"), c.in) << c.what;
        // The work file must not be left behind once the conversion is done.
        EXPECT_FALSE(m_folder.Exists("MAC.$AK")) << c.what;
        std::filesystem::remove(m_folder.Path("MAC.BAK"));
    }
}

TEST_F(TextFileConversionTest, ShowsProgressAndPutsThePaneBack)
{
    // Progress is shown after each block of 1024 bytes, with the percentage cut off, not rounded.
    // For 2500 bytes, 1024 / 2500 is 40.96 and shows 40, 2048 / 2500 is 81.92 and shows 81, and
    // the last block shows 100. An empty file has no block, so the pane is just put back.
    struct Case {
        size_t size;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"レディ"}},
        {100, {"変換中です(100%)...", "レディ"}},
        {2500, {"変換中です(40%)...", "変換中です(81%)...", "変換中です(100%)...", "レディ"}},
    };
    for (const Case& c : cases) {
        // The list would otherwise still hold the texts of the case before.
        m_app.m_shown.clear();
        m_folder.Write("BIG.TXT", std::string(c.size, 'z'));
        ConvertExpectingSuccess("BIG.TXT", kTextCodeShiftJis, "BIG.BAK");
        EXPECT_EQ(m_app.m_shown, c.shown) << c.size;
        std::filesystem::remove(m_folder.Path("BIG.BAK"));
    }
}

TEST_F(TextFileConversionTest, KeepsAnEarlierBackup)
{
    m_folder.Write("README.TXT", "new\n");
    m_folder.Write("README.BAK", "older backup");
    ConvertExpectingSuccess("README.TXT", kTextCodeShiftJis, "README.B00");
    EXPECT_EQ(m_folder.Read("README.TXT"), "new\r\n");
    // The new backup holds the original bytes, with the bare line feed.
    EXPECT_EQ(m_folder.Read("README.B00"), "new\n");
    EXPECT_EQ(m_folder.Read("README.BAK"), "older backup");
}

TEST_F(TextFileConversionTest, FailuresLeaveTheFileAlone)
{
    // No source: nothing to open.
    m_boxes.OnMessage(IDS_10123, IDOK);
    ConvertTextFile(PathOf("MISSING.TXT").c_str(), kTextCodeShiftJis);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    // A source that cannot be opened must not leave an empty work file.
    EXPECT_FALSE(m_folder.Exists("MISSING.$AK"));

    // Every backup name taken.
    m_folder.Write("FULL.TXT", "a\rb\r");
    m_folder.Write("FULL.BAK", "x");
    // With FULL.BAK this takes B00 to B99 as well, so no backup name remains.
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FULL.B%02d", i);
        m_folder.Write(name, "x");
    }
    m_boxes.OnMessage(IDS_10324, IDOK);
    ConvertTextFile(PathOf("FULL.TXT").c_str(), kTextCodeShiftJis);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    // Without a backup the original must not be replaced, so even its CR line ends are still
    // there.
    EXPECT_EQ(m_folder.Read("FULL.TXT"), "a\rb\r");
    EXPECT_FALSE(m_folder.Exists("FULL.$AK"));
}

} // namespace
