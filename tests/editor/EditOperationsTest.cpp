// The editor's editing operations without a window: inserting text at the caret (line ends, TABs,
// limits, quoted pastes, broken double-byte characters), deleting ranges, and wrapping paragraphs
// with kinsoku, as the lines, the caret and the repaint requests show them.
#include "editor/EditOperations.h"

#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/HeadlessBackend.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The editing half with the view's repaint requests kept.
class CTestEdit : public CEditOperations {
public:
    using CEditOperations::CEditOperations;
    // Each request as first and last line, in the order made, so a test can also see which lines
    // were left alone.
    std::vector<std::pair<int, int>> m_repaints;

protected:
    void RepaintLines(int first, int last) override { m_repaints.emplace_back(first, last); }
};

// Takes a string and not a char, so that double-byte characters can be repeated too.
std::string Repeat(const char* piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The tests work on the lines and the caret directly. A column counts bytes, so one double-byte
// character advances it by 2. The caret may also stand at column 0 of the line index just past the
// last line, called the end position here.
class EditOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.MesEditColumns = 72;
        m_app.MesEditExtraColumns = 2;
        m_app.MesEditTab = 2;
        m_app.MesEditFormMode = 1;
        m_edit = std::make_unique<CTestEdit>(m_app);
        // Builds the tables of characters that may not begin or end a line. A test that changes
        // those settings has to call this again.
        m_edit->BuildKinsokuTables();
        // The backend is reached through a global function and keeps its beeps, so those of an
        // earlier test would otherwise be counted here.
        HeadlessBackend().ClearBeeps();
    }
    CEditLines& Lines() { return m_edit->GetLines(); }
    // Each line's bytes, then "|" after a soft break or "/" after a hard one.
    std::string Shape()
    {
        std::string shape;
        for (int i = 0; i < Lines().GetSize(); ++i)
            shape += Lines().GetLineText(i).str() + (Lines().GetLine(i)->IsSoft() ? "|" : "/");
        return shape;
    }
    void SetText(const std::string& text)
    {
        Lines().SetText(text.c_str());
        // The old caret could lie beyond the new text, so it goes back to the start.
        Caret(0, 0);
    }
    // Moves the anchor along with the caret, which leaves nothing selected.
    void Caret(int line, int column)
    {
        m_edit->m_nCaretLine = m_edit->m_nAnchorLine = line;
        m_edit->m_nCaretColumn = m_edit->m_nAnchorColumn = column;
    }
    std::pair<int, int> CaretAt() const { return {m_edit->m_nCaretLine, m_edit->m_nCaretColumn}; }
    // Typing at the caret as one user action.
    void Type(const std::string& text, BOOL quoted = FALSE)
    {
        auto* step = new CEditUndoStep;
        // Changes are recorded in the step that is open during InsertText. It must be closed again
        // before the step is given away or deleted, or the edit would keep a pointer it may no
        // longer use.
        m_edit->m_pOpenStep = step;
        m_edit->InsertText(text.c_str(), quoted);
        m_edit->m_pOpenStep = nullptr;
        // An insertion that changed nothing must not become an undo step. The step is deleted here
        // in that case; otherwise the history takes it over.
        if (step->IsEmpty())
            delete step;
        else
            Lines().m_history.AddStep(step);
    }
    void Reflow(int first, int last)
    {
        // The caret goes in as local copies and the results are dropped, so this helper serves to
        // check the lines and not where the caret ends up.
        int caretLine = m_edit->m_nCaretLine, caretColumn = m_edit->m_nCaretColumn, from = 0, to = 0;
        m_edit->ReflowRange(first, last, caretLine, caretColumn, from, to);
    }

    // Declared before m_edit, which is built on it; members are destroyed in reverse order, so the
    // settings outlive the edit.
    CQuilvexApp m_app;
    std::unique_ptr<CTestEdit> m_edit;
};

TEST_F(EditOperationsTest, WrapsWithKinsoku)
{
    // With 72 columns, 36 double-byte characters fill a line. A following "。" ends at column 74,
    // within the 2 extra columns, and hangs; "、。" would reach 76, so the break moves back one
    // character and the line keeps 35. An opening bracket may not end a line, so it moves on even
    // where it would just fit. Fourteen "abcd " take 70 columns and a fifteenth word would need
    // 74. Nine TABs reach column 72 exactly.
    struct Case {
        const char* name;
        int columns, extra;
        std::string text;
        std::string shape;
    } cases[] = {
        {"100 double-byte characters", 72, 2, Repeat("あ", 100),
         Repeat("あ", 36) + "|" + Repeat("あ", 36) + "|" + Repeat("あ", 28) + "/"},
        {"a full stop hangs into the extra columns", 72, 2, Repeat("一", 36) + "。" + "二",
         Repeat("一", 36) + "。|二/"},
        {"without extra columns it takes the character before it along", 72, 0, Repeat("一", 36) + "。",
         Repeat("一", 35) + "|一。/"},
        {"two that would hang past the extra columns", 72, 2, Repeat("一", 36) + "、。",
         Repeat("一", 35) + "|一、。/"},
        {"an opening bracket moves on", 72, 2, Repeat("一", 35) + "「" + Repeat("二", 5),
         Repeat("一", 35) + "|「二二二二二/"},
        {"a line without a break position is cut after a bracket", 72, 2, Repeat("「", 40),
         Repeat("「", 36) + "|" + Repeat("「", 4) + "/"},
        {"an ASCII run goes whole to the next line", 72, 2, Repeat("あ", 30) + "abcdefghijklmnop",
         Repeat("あ", 30) + "|abcdefghijklmnop/"},
        {"a run longer than the line is split where it no longer fits", 72, 2, std::string(100, 'x'),
         std::string(72, 'x') + "|" + std::string(28, 'x') + "/"},
        {"words break after their blanks, which hang", 72, 2, Repeat("abcd ", 20),
         Repeat("abcd ", 14) + "|" + Repeat("abcd ", 6) + "/"},
        {"TABs run to multiples of 8 and never hang", 72, 2, std::string(10, '\t'),
         std::string(9, '\t') + "|\t/"},
        {"a width below 32 wraps at 32", 10, 2, Repeat("あ", 20),
         Repeat("あ", 16) + "|" + Repeat("あ", 4) + "/"},
        {"a width above 78 wraps at 78", 200, 2, Repeat("あ", 40), Repeat("あ", 39) + "|あ/"},
        {"negative extra columns hang nothing", 72, -5, Repeat("一", 36) + "。", Repeat("一", 35) + "|一。/"},
    };
    for (const Case& c : cases) {
        // The width is held between 32 and 78 whatever the setting: 10 gives 16 double-byte
        // characters a line and 200 gives 39. Extra columns below zero act like zero.
        m_app.MesEditColumns = c.columns;
        m_app.MesEditExtraColumns = c.extra;
        SetText(c.text);
        Reflow(0, 0);
        EXPECT_EQ(Shape(), c.shape) << c.name;
    }
}

TEST_F(EditOperationsTest, TheKinsokuCharactersAreTheSettings)
{
    // With no characters forbidden at the start of a line, "。" neither hangs nor pulls its
    // neighbour along; it simply begins the second line.
    m_app.MesEditBadForBegin = "";
    m_edit->BuildKinsokuTables();
    SetText(Repeat("一", 36) + "。");
    Reflow(0, 0);
    EXPECT_EQ(Shape(), Repeat("一", 36) + "|。/");
    // A missing table counts as empty, so no character is found in it.
    EXPECT_TRUE(CEditOperations::IsInCharTable("「", nullptr) == FALSE);
}

TEST_F(EditOperationsTest, ReflowJoinsSoftLinesAndStopsAtQuotedLines)
{
    m_edit->m_strQuotePrefix = "> ";
    Lines().SetText("> quoted line\r\nshort\r\nrest\r\n");
    Lines().SetLine(0, std::make_unique<CEditLine>("> quoted line", BYTE(1)), nullptr);
    Lines().SetLine(1, std::make_unique<CEditLine>("short", BYTE(1)), nullptr);
    Reflow(1, 1);
    EXPECT_EQ(Shape(), "> quoted line/shortrest/");

    // A quoted line is never wrapped, however long.
    SetText("> " + Repeat("え", 50));
    Reflow(0, 0);
    EXPECT_EQ(Shape(), "> " + Repeat("え", 50) + "/");
}

TEST_F(EditOperationsTest, ParagraphsPast65535LinesWrapInPlace)
{
    Lines().InsertLines(0, 70000, nullptr, nullptr);
    // 200 bytes wrap into 72, 72 and 56, so two lines are added to the 70000.
    Lines().SetLine(66000, std::make_unique<CEditLine>(Repeat("あ", 100).c_str(), BYTE(0)), nullptr);
    Caret(66001, 0);
    Reflow(66000, 66000);
    ASSERT_EQ(Lines().GetSize(), 70002);
    EXPECT_EQ(Lines().GetLineText(66000).GetLength(), 72);
    EXPECT_EQ(Lines().GetLineText(66002).GetLength(), 56);
    // 464 is 66000 minus 65536, where the text would land if a line number were cut to 16 bits.
    EXPECT_TRUE(Lines().GetLineText(464).IsEmpty());
    EXPECT_TRUE(Lines().GetLineText(65999).IsEmpty());
}

TEST_F(EditOperationsTest, TabsInInsertedText)
{
    // A setting of 2 fills with blanks up to the next multiple of 8: "abc" ends at column 3 and
    // gets 5 blanks. A setting of 1 puts in a single blank, and 0 keeps the TAB itself.
    struct Case {
        int tab;
        std::string line;
    } cases[] = {{2, "abc     z"}, {1, "abc z"}, {0, "abc\tz"}};
    m_app.MesEditFormMode = 0;
    for (const Case& c : cases) {
        m_app.MesEditTab = c.tab;
        SetText("");
        Type("abc\tz");
        EXPECT_EQ(Shape(), c.line + "/") << c.tab;
    }
    m_app.MesEditTab = 2;
    SetText("");
    // Columns count display width: "あ" takes 2, so 6 blanks lead to column 8, and after "z" at 9
    // another 7 lead to 16.
    Type("あ\tz\t");
    EXPECT_EQ(Shape(), "あ      z       /");
}

TEST_F(EditOperationsTest, InsertingSplitsAndJoinsLines)
{
    // Without automatic formatting, the line breaks in the results come from the typed line ends
    // alone.
    m_edit->m_bAutoFormat = FALSE;
    // After "abc\r\n" the caret is at (1, 0) although there is one line: that is the end position,
    // and no empty line is stored for it. A broken lead byte is dropped without taking the
    // following LF or the "Y" behind the caret with it. In the last case the first two bytes form
    // a character, the third is a broken lead byte, and the LF still ends the line.
    struct Case {
        const char* name;
        std::string text;
        int line, column;
        std::string typed;
        std::string shape;
        std::pair<int, int> caret;
    } cases[] = {
        {"into an empty text", "", 0, 0, "abc", "abc/", {0, 3}},
        {"a line end at the end position adds no line", "", 0, 0, "abc\r\n", "abc/", {1, 0}},
        {"Enter in the middle", "abcd", 0, 2, "\n", "ab/cd/", {1, 0}},
        {"a CR alone is no line end", "abcd", 0, 2, "\r", "abcd/", {0, 2}},
        {"lines in the middle", "abcd", 0, 2, "1\r\n2\r\n3", "ab1/2/3cd/", {2, 1}},
        {"at the end of a line", "ab\r\ncd", 0, 2, "X", "abX/cd/", {0, 3}},
        {"at the end position", "ab", 1, 0, "cd", "ab/cd/", {1, 2}},
        {"broken lead byte before LF", "", 0, 0, "ab\x82\ncd", "ab/cd/", {1, 2}},
        {"broken lead byte before CR LF", "", 0, 0, "ab\x82\r\ncd", "ab/cd/", {1, 2}},
        {"broken lead byte at the end keeps the rest of the line", "XY", 0, 1, "ab\x82", "XabY/", {0, 3}},
        {"a trail byte that looks like a lead", "", 0, 0, "\x82\x82\x82\x0A", "\x82\x82/", {1, 0}},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        Caret(c.line, c.column);
        Type(c.typed);
        EXPECT_EQ(Shape(), c.shape) << c.name;
        EXPECT_EQ(CaretAt(), c.caret) << c.name;
        // A line end that slipped in as part of a character would stay hidden inside a line, so
        // each line is searched for one.
        for (int i = 0; i < Lines().GetSize(); ++i)
            EXPECT_EQ(Lines().GetLineText(i).Find('\n'), -1) << c.name;
    }
}

TEST_F(EditOperationsTest, AnInsertionIsOneUndoStep)
{
    SetText("first\r\nsecond");
    Caret(0, 5);
    Type(" line\r\n" + Repeat("い", 50));
    EXPECT_EQ(Shape(), "first line/" + Repeat("い", 36) + "|" + Repeat("い", 14) + "/second/");
    EditUndoPlace place;
    // A single undo must take back the typed text, the split of the line and the wrapping it
    // caused. Nothing is left to undo afterwards because SetText records no step.
    ASSERT_TRUE(Lines().m_history.Undo(Lines(), place));
    EXPECT_EQ(Shape(), "first/second/");
    EXPECT_FALSE(Lines().m_history.CanUndo());
}

TEST_F(EditOperationsTest, AQuotedPasteIsNotWrappedAndDropsABarePrefixLine)
{
    m_edit->m_strQuotePrefix = "> ";
    SetText("");
    // The second line holds nothing but the prefix and is dropped, which leaves the caret at the
    // end position. The first is 102 columns wide and still stays in one piece.
    Type("> " + Repeat("う", 50) + "\r\n> ", TRUE);
    EXPECT_EQ(Shape(), "> " + Repeat("う", 50) + "/");
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
}

TEST_F(EditOperationsTest, LimitsOfALineAndOfTheText)
{
    m_edit->m_bAutoFormat = FALSE;
    SetText("");
    Type(std::string(12000, 'a'));
    // Typing stops at 10001 bytes, one more than SetText puts in a line, and the 1999 bytes left
    // over cause a single beep.
    EXPECT_EQ(Lines().GetLineText(0).GetLength(), 10001);
    EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{MB_ICONHAND});

    // A stop never leaves half a character behind.
    HeadlessBackend().ClearBeeps();
    SetText("");
    Type(std::string(10001, 'a') + "あ");
    EXPECT_EQ(Lines().GetLineText(0).GetLength(), 10001);

    SetText("");
    // The number of lines has a limit of its own, also 10001; the last four are refused with a
    // beep.
    Type(Repeat("x\n", 10005));
    EXPECT_EQ(Lines().GetSize(), 10001);
    EXPECT_FALSE(HeadlessBackend().Beeps().empty());

    // With automatic formatting a long line becomes soft lines of the width.
    m_edit->m_bAutoFormat = TRUE;
    SetText("");
    Type(std::string(12000, 'a'));
    // Rounds up: 12000 / 72 is 166 and a remainder, so 167 lines. The long line never builds up,
    // so its limit is not reached.
    EXPECT_EQ(Lines().GetSize(), (12000 + 71) / 72);
    EXPECT_EQ(Lines().GetLineText(0).GetLength(), 72);
}

TEST_F(EditOperationsTest, WithoutFormattingOnlyThePrefixAndTheInsertionAreCounted)
{
    m_edit->m_bAutoFormat = FALSE;
    SetText(std::string(9000, 'a'));
    Caret(0, 4000);
    // The limit is held against the 4000 bytes before the caret plus the 3000 inserted, 7000 in
    // all. The 5000 bytes behind the caret are not counted, so the line may grow to 12000 without
    // a beep.
    Type(std::string(3000, 'b'));
    EXPECT_EQ(Lines().GetLineText(0).GetLength(), 12000);
    EXPECT_TRUE(HeadlessBackend().Beeps().empty());
    EXPECT_EQ(CaretAt(), std::make_pair(0, 7000));
}

TEST_F(EditOperationsTest, WholeLinesTypedInFrontOfALineLeaveItAlone)
{
    SetText("x");
    // 80 columns are more than the width allows, so reformatting this line would show at once. The
    // typed text ends with a line end and does not touch it.
    Lines().SetLine(0, std::make_unique<CEditLine>(Repeat("お", 40).c_str(), BYTE(0)), nullptr);
    Caret(0, 0);
    Type("new\n");
    EXPECT_EQ(Shape(), "new/" + Repeat("お", 40) + "/");
    EXPECT_EQ(CaretAt(), std::make_pair(1, 0));
}

TEST_F(EditOperationsTest, DeletingInAWrappedParagraphPullsTheTextUp)
{
    SetText(Repeat("あ", 100));
    Reflow(0, 0);
    // Drops the requests from the first wrapping, so that the list holds those of the deletion
    // alone.
    m_edit->m_repaints.clear();
    // Removes one double-byte character from the second line. One moves up from the third line to
    // fill the gap, which leaves 36, 36 and 27.
    m_edit->DeleteRange(1, 0, 1, 2);
    EXPECT_EQ(Shape(), Repeat("あ", 36) + "|" + Repeat("あ", 36) + "|" + Repeat("あ", 27) + "/");
    // At the very end of a soft line the caret stays on that line.
    EXPECT_EQ(CaretAt(), std::make_pair(0, 72));
    // The first line came out as it was: it is not repainted.
    EXPECT_EQ(m_edit->m_repaints, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(EditOperationsTest, DeletingRanges)
{
    m_edit->m_bAutoFormat = FALSE;
    // The range ends just before (l2, c2), and l2 may be the index past the last line. Deleting
    // from (0, 1) to (2, 2) in abc, def, ghi keeps "a" and "i" and joins them. A range that
    // reaches the end position from inside a line leaves that line standing, while one that starts
    // at column 0 takes the line away.
    struct Case {
        const char* name;
        std::string text;
        int l1, c1, l2, c2;
        std::string shape;
        std::pair<int, int> caret;
    } cases[] = {
        {"within a line", "abcdef", 0, 1, 0, 3, "adef/", {0, 1}},
        {"across lines", "abc\r\ndef\r\nghi", 0, 1, 2, 2, "ai/", {0, 1}},
        {"a line end joins lines", "ab\r\ncd", 0, 2, 1, 0, "abcd/", {0, 2}},
        {"an empty last line goes", "ab\r\n\r\n", 1, 0, 2, 0, "ab/", {1, 0}},
        {"whole lines", "a\r\nb\r\nc", 0, 0, 2, 0, "c/", {0, 0}},
        {"to the end position", "a\r\nb", 0, 1, 2, 0, "a/", {0, 1}},
        {"on the end position nothing", "a", 1, 0, 1, 0, "a/", {0, 0}},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        m_edit->DeleteRange(c.l1, c.c1, c.l2, c.c2);
        EXPECT_EQ(Shape(), c.shape) << c.name;
        EXPECT_EQ(CaretAt(), c.caret) << c.name;
    }
}

TEST_F(EditOperationsTest, EnterAtTheEndAndDeletingItLeavesTheText)
{
    SetText("abc");
    Caret(1, 0);
    Type("\n");
    EXPECT_EQ(Shape(), "abc//");
    EXPECT_EQ(CaretAt(), std::make_pair(2, 0));
    m_edit->DeleteRange(1, 0, 2, 0);
    EXPECT_EQ(Shape(), "abc/");
}

TEST_F(EditOperationsTest, AJoinTooLongWithoutFormattingChangesNothing)
{
    m_edit->m_bAutoFormat = FALSE;
    SetText(std::string(6000, 'a') + "\r\n" + std::string(6000, 'b'));
    // The joined line would have 12000 bytes, above the limit, so the deletion is refused as a
    // whole: both lines stay and the user hears one beep.
    m_edit->DeleteRange(0, 6000, 1, 0);
    EXPECT_EQ(Lines().GetSize(), 2);
    EXPECT_EQ(HeadlessBackend().Beeps(), std::vector<UINT>{MB_ICONHAND});
}

} // namespace
