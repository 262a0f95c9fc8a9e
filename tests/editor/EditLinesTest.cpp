// The editor's text: splitting a text into lines, writing it back, and the soft-break flag file
// read and written byte for byte, damaged ones included.
#include "editor/EditLines.h"

#include "platform/base/SafeSave.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The lines as text: each line's bytes, then "|" after a soft break or "\n" after a hard one.
std::string Shape(const CEditLines& lines)
{
    std::string shape;
    for (int i = 0; i < lines.GetSize(); ++i)
        shape += lines.GetLineText(i).str() + (lines.GetLine(i)->IsSoft() ? "|" : "\n");
    return shape;
}

std::string Repeat(size_t count, char c = 'a')
{
    return std::string(count, c);
}

// A line holds at most 10000 bytes when a text is split. Longer text goes on after a soft break,
// so 25000 bytes give 10000, 10000 and 5000, and only the last one ends hard.
TEST(EditLinesSetText, SplitsIntoLines)
{
    const std::string a10k = Repeat(10000);
    // Where a double-byte character would straddle the 10000-byte limit, the line ends one byte
    // early at 9999 and the pair stays together. A full line followed by a real line end becomes
    // one hard line, without an extra empty one. A lead byte with no trail byte is dropped and
    // must not swallow the line end after it; a CR without LF is dropped as well.
    struct Case {
        const char* name;
        std::string text;
        std::string shape;
    } cases[] = {
        {"empty text has no lines", "", ""},
        {"no line end", "abc", "abc\n"},
        {"CR LF", "abc\r\n", "abc\n"},
        {"two line ends", "abc\r\n\r\n", "abc\n\n"},
        {"LF alone", "a\nb", "a\nb\n"},
        {"25000 bytes", Repeat(25000), a10k + "|" + a10k + "|" + Repeat(5000) + "\n"},
        {"lead byte at 10000", Repeat(9999) + "\x82\xA0" + "b",
         Repeat(9999) + "|\x82\xA0"
                        "b\n"},
        {"exactly 10000 bytes keep their line end", a10k + "\r\nb", a10k + "\nb\n"},
        {"exactly 10000 bytes at the end", a10k, a10k + "\n"},
        {"lone lead byte before CR LF", "ab\x82\r\ncd", "ab\ncd\n"},
        {"lone lead byte before LF", "ab\x82\ncd", "ab\ncd\n"},
        {"lone lead byte before CR", "ab\x82\rcd", "abcd\n"},
        {"lone lead byte at the end", "ab\x82", "ab\n"},
        {"lead byte whose trail looks like a lead", "\x82\x82\r\n", "\x82\x82\n"},
        {"double-byte characters", "日本語\r\n", "日本語\n"},
    };
    for (const Case& c : cases) {
        CEditLines lines;
        lines.SetText(c.text.c_str());
        EXPECT_EQ(Shape(lines), c.shape) << c.name;
    }
}

TEST(EditLinesSetText, KeepsAtMost10001LinesAndSaysSoOnce)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "x\r\n";
    CMessageBoxResponder boxes;
    // One answer is enough for the 9999 lines left out, because the message must come once for the
    // whole text and not for each line.
    boxes.OnMessage(IDS_10392, IDOK);
    CEditLines lines;
    lines.SetText(text.c_str());
    EXPECT_EQ(lines.GetSize(), 10001);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(EditLinesSetText, LeavesTheHistoryAlone)
{
    CEditLines lines;
    // The step is created here and handed to the history by AddStep; the test does not delete it.
    auto* step = new CEditUndoStep;
    lines.InsertLines(0, 1, nullptr, step);
    lines.m_history.AddStep(step);
    // Replacing the text neither records a step nor clears the steps already there, so a caller
    // that wants a fresh history has to see to that itself.
    lines.SetText("new");
    EXPECT_TRUE(lines.m_history.CanUndo());
}

TEST(EditLinesText, SavesEveryLineWithCrLf)
{
    CEditLines lines;
    lines.SetText("a\r\nb");
    // The last line is saved with CR LF although the text was set without one.
    EXPECT_EQ(Store([&](CArchive& ar) { lines.SaveText(ar); }), Hex("'a' 0D0A 'b' 0D0A"));
    // 10001 bytes split into a soft line of 10000 and a hard line of 1. Both get CR LF on saving,
    // hence the 4 extra bytes, so the text alone cannot tell soft from hard; the flag file carries
    // that difference.
    lines.SetText((Repeat(10001) + "\r\n").c_str());
    EXPECT_EQ(Store([&](CArchive& ar) { lines.SaveText(ar); }).size(), 10001u + 4u);
}

TEST(EditLinesText, LoadsTheWholeFileInPieces)
{
    std::string text;
    // Each line takes 16 bytes of text and 2 of line end, 54000 bytes in all, so reading in pieces
    // can cut a character or a CR LF in two. The round trip below would show any byte lost at such
    // a cut.
    for (int i = 0; i < 3000; ++i)
        text += "日本語のテキスト\r\n";
    CEditLines lines;
    Load(Bytes(text.begin(), text.end()), [&](CArchive& ar) { lines.LoadText(ar); });
    ASSERT_EQ(lines.GetSize(), 3000);
    EXPECT_EQ(lines.GetLineText(2999), "日本語のテキスト");
    EXPECT_EQ(Store([&](CArchive& ar) { lines.SaveText(ar); }), Bytes(text.begin(), text.end()));
}

TEST(EditLinesText, ANulByteDoesNotCutOffTheRest)
{
    CEditLines lines;
    Load(Hex("'ab' 00 'c' 0D0A 'd' 0D0A"), [&](CArchive& ar) { lines.LoadText(ar); });
    // The NUL byte comes back as a blank, which keeps "c" and the next line in the text.
    EXPECT_EQ(Shape(lines), "ab c\nd\n");
}

class EditLinesFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_lines.SetText("one\r\ntwo\r\nthree\r\n");
        // Marks the middle line as ending in a soft break, which makes the expected flags 00 01
        // 00. SetText could not produce this, as each of its short lines ends hard.
        m_lines.SetLine(1, std::make_unique<CEditLine>("two", BYTE(1)), nullptr);
    }
    std::string FlagPath() const { return m_folder.Path("26010101.ST$"); }
    std::string Flags() const
    {
        std::string flags;
        for (int i = 0; i < m_lines.GetSize(); ++i)
            flags += char(m_lines.GetLineFlag(i));
        return flags;
    }

    CTestFolder m_folder;
    CEditLines m_lines;
};

TEST_F(EditLinesFlagsTest, WritesOneByteALineAndReadsThemBack)
{
    ASSERT_TRUE(m_lines.WriteFlags(FlagPath().c_str()));
    // The length is given because the first byte is NUL and a plain C string would end there.
    EXPECT_EQ(m_folder.Read("26010101.ST$"), std::string("\x00\x01\x00", 3));
    // The temporary file beside the target must be gone after a successful write.
    EXPECT_FALSE(m_folder.Exists("26010101.ST$.$$$"));

    CEditLines again;
    // The text has to be in place before the flags are read, since the file is accepted only with
    // one byte for each line.
    again.SetText("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(again.ReadFlags(FlagPath().c_str()));
    EXPECT_EQ(Shape(again), "one\ntwo|three\n");
}

TEST_F(EditLinesFlagsTest, AMessageAndItsFlagFileComeBackIdentically)
{
    // A wrapped paragraph, a hard line and an empty last line, as the document stores them.
    const std::string stx = "長い段落の一行目\r\n二行目\r\n次の行\r\n\r\n";
    const std::string flags("\x01\x00\x00\x00", 4);
    m_folder.Write("IN.STX", stx);
    m_folder.Write("IN.ST$", flags);
    CEditLines lines;
    Load(Bytes(stx.begin(), stx.end()), [&](CArchive& ar) { lines.LoadText(ar); });
    ASSERT_TRUE(lines.ReadFlags(m_folder.Path("IN.ST$").c_str()));
    const Bytes saved = Store([&](CArchive& ar) { lines.SaveText(ar); });
    EXPECT_EQ(std::string(saved.begin(), saved.end()), stx);
    ASSERT_TRUE(lines.WriteFlags(m_folder.Path("OUT.ST$").c_str()));
    EXPECT_EQ(m_folder.Read("OUT.ST$"), flags);
}

TEST_F(EditLinesFlagsTest, AFileThatDoesNotFitTheLinesChangesNothing)
{
    // The whole file must be checked before a flag is changed. In "a byte beyond bit 0" the first
    // byte, 01, is valid and differs from the current 00, so a reader that applied bytes as it
    // went would be caught.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"too short", std::string("\x01\x01", 2)},
        {"too long", std::string("\x01\x01\x01\x01", 4)},
        {"empty", ""},
        {"a byte beyond bit 0", std::string("\x01\x03\x01", 3)},
        {"a byte of another file", std::string("\x00\xFF\x00", 3)},
    };
    for (const Case& c : cases) {
        m_folder.Write("26010101.ST$", c.bytes);
        EXPECT_FALSE(m_lines.ReadFlags(FlagPath().c_str())) << c.name;
        EXPECT_EQ(Flags(), std::string("\x00\x01\x00", 3)) << c.name;
    }
    EXPECT_FALSE(m_lines.ReadFlags(m_folder.Path("MISSING.ST$").c_str()));
    EXPECT_EQ(Flags(), std::string("\x00\x01\x00", 3));
}

TEST_F(EditLinesFlagsTest, AFailedWriteKeepsThePreviousFile)
{
    m_folder.Write("26010101.ST$", std::string("\x01\x01\x01", 3));
    {
        CFileFaults faults;
        // Makes the first write fail. The inner block ends the fault before the files are looked
        // at and before the next WriteFlags, which has to fail by itself because its folder does
        // not exist.
        faults.m_nFailingWrite = 1;
        EXPECT_FALSE(m_lines.WriteFlags(FlagPath().c_str()));
    }
    EXPECT_EQ(m_folder.Read("26010101.ST$"), std::string("\x01\x01\x01", 3));
    EXPECT_FALSE(m_folder.Exists("26010101.ST$.$$$"));
    EXPECT_FALSE(m_lines.WriteFlags(m_folder.Path("NO/SUCH/FOLDER.ST$").c_str()));
}

TEST(EditLinesFlags, NoLinesWriteAnEmptyFile)
{
    CTestFolder folder;
    CEditLines lines;
    ASSERT_TRUE(lines.WriteFlags(folder.Path("E.ST$").c_str()));
    EXPECT_TRUE(folder.Exists("E.ST$"));
    EXPECT_EQ(folder.DiskSize("E.ST$"), 0);
    // An empty file fits zero lines and is accepted, while the same file is refused above for
    // three lines.
    EXPECT_TRUE(lines.ReadFlags(folder.Path("E.ST$").c_str()));
}

} // namespace
