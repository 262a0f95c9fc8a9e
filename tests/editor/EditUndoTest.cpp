// The editor's undo history: the records a step keeps in the order of the changes, undo and redo
// over them, the redo tail cut by a new step, the 500-line budget that keeps the newest steps, and
// a step that could not be recorded whole clearing the history.
#include "editor/EditLines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The lines as text, with "|" after a soft break and "/" after a hard one, so that a lost flag
// shows as well as a lost line.
std::string Texts(const CEditLines& lines)
{
    std::string texts;
    for (int i = 0; i < lines.GetSize(); ++i)
        texts += lines.GetLineText(i).str() + (lines.GetLine(i)->IsSoft() ? "|" : "/");
    return texts;
}

std::unique_ptr<CEditLine> Line(const char* text, BYTE flag = 0)
{
    return std::make_unique<CEditLine>(text, flag);
}

// The numbers of one undo record in comparable form: its type, place and line count, and how many
// lines it holds as removed and as inserted. The comparison is defaulted so that whole vectors can
// be checked in one go.
struct Kind {
    int type, index, count, removed, inserted;
    bool operator==(const Kind&) const = default;
};

std::vector<Kind> Kinds(const CEditUndoStep& step)
{
    std::vector<Kind> kinds;
    // Starts at the head, so the result has the order in which the changes were recorded. GetNext
    // moves pos on and leaves it null after the last record.
    for (POSITION pos = step.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CEditUndoRecord*>(step.GetNext(pos));
        kinds.push_back(
            {r->m_nType, r->m_nIndex, r->m_nCount, r->m_removed.GetSize(), r->m_inserted.GetSize()});
    }
    return kinds;
}

class EditUndoTest : public ::testing::Test {
protected:
    // Seven numbered lines make it plain which one moved. SetText records nothing, so each test
    // begins with an empty history.
    void SetUp() override { m_lines.SetText("l0\nl1\nl2\nl3\nl4\nl5\nl6\n"); }

    // One user action: what change does, recorded in a step that remembers the caret line as
    // given before and after.
    template <class Change> CEditUndoStep* Step(int before, int after, Change change)
    {
        auto* step = new CEditUndoStep;
        step->m_before.caretLine = before;
        change(step);
        step->m_after.caretLine = after;
        // From here on the history holds the step. The returned pointer is for looking at it while
        // it is kept there, not for deleting it.
        m_lines.m_history.AddStep(step);
        return step;
    }
    int UndoAll()
    {
        int undone = 0;
        EditUndoPlace place;
        // Undo returns false once nothing is left, which ends the loop.
        while (m_lines.m_history.Undo(m_lines, place))
            ++undone;
        return undone;
    }

    CEditLines m_lines;
};

TEST_F(EditUndoTest, RecordsEachChangeInTheOrderMade)
{
    const std::string original = Texts(m_lines);
    CEditUndoStep* step = Step(5, 6, [&](CEditUndoStep* s) {
        m_lines.DeleteLines(5, 1, s);
        m_lines.InsertLines(5, 2, nullptr, s);
        m_lines.SetLine(0, Line("new", 1), s);
        m_lines.InsertLine(7, Line("end"), s);
    });
    EXPECT_EQ(Kinds(*step),
              (std::vector<Kind>{{2, 5, 1, 1, 0}, {1, 5, 2, 0, 2}, {3, 0, 1, 1, 1}, {0, 7, 1, 0, 1}}));
    // Removed and inserted lines both count: 1 deleted, 2 inserted, 2 for the replacement, which
    // keeps the old line and the new one, and 1 more inserted.
    EXPECT_EQ(step->GetSavedLineCount(), 6);
    const std::string changed = Texts(m_lines);
    EXPECT_EQ(changed, "new|l1/l2/l3/l4///end/l6/");

    EditUndoPlace place;
    ASSERT_TRUE(m_lines.m_history.Undo(m_lines, place));
    EXPECT_EQ(Texts(m_lines), original);
    // Undo reports the place saved before the step and Redo the place saved after it, so the caret
    // returns to 5 and then goes to 6.
    EXPECT_EQ(place.caretLine, 5);
    EXPECT_FALSE(m_lines.m_history.CanUndo());
    ASSERT_TRUE(m_lines.m_history.Redo(m_lines, place));
    EXPECT_EQ(Texts(m_lines), changed);
    EXPECT_EQ(place.caretLine, 6);
    EXPECT_FALSE(m_lines.m_history.CanRedo());
}

TEST_F(EditUndoTest, WithoutAStepNothingIsRecorded)
{
    m_lines.DeleteLines(0, 2, nullptr);
    m_lines.InsertLines(0, 1, nullptr, nullptr);
    EXPECT_FALSE(m_lines.m_history.CanUndo());
    EXPECT_EQ(Texts(m_lines), "/l2/l3/l4/l5/l6/");
}

TEST_F(EditUndoTest, ANewStepCutsOffWhatCouldBeRedone)
{
    for (int i = 0; i < 3; ++i)
        Step(i, i, [&](CEditUndoStep* s) { m_lines.SetLine(i, Line("x"), s); });
    EditUndoPlace place;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_lines.m_history.Undo(m_lines, place));
    // The place comes from the step undone last, which is the first one made.
    EXPECT_EQ(place.caretLine, 0);
    EXPECT_FALSE(m_lines.m_history.Undo(m_lines, place));
    EXPECT_TRUE(m_lines.m_history.CanRedo());

    Step(6, 6, [&](CEditUndoStep* s) { m_lines.SetLine(6, Line("y"), s); });
    EXPECT_FALSE(m_lines.m_history.CanRedo());
    EXPECT_FALSE(m_lines.m_history.Redo(m_lines, place));
    // Only the new step is left; the three undone ones were dropped when it was added, and their
    // changes stay undone in the text.
    EXPECT_EQ(m_lines.m_history.GetCount(), 1);
    EXPECT_EQ(Texts(m_lines), "l0/l1/l2/l3/l4/l5/y/");
}

TEST_F(EditUndoTest, RedoAfterUndoingEverythingStartsAtTheFirstStep)
{
    Step(0, 1, [&](CEditUndoStep* s) { m_lines.SetLine(0, Line("a"), s); });
    Step(1, 2, [&](CEditUndoStep* s) { m_lines.SetLine(1, Line("b"), s); });
    EXPECT_EQ(UndoAll(), 2);
    EditUndoPlace place;
    ASSERT_TRUE(m_lines.m_history.Redo(m_lines, place));
    EXPECT_EQ(place.caretLine, 1);
    EXPECT_EQ(Texts(m_lines), "a/l1/l2/l3/l4/l5/l6/");
}

TEST_F(EditUndoTest, TheBudgetKeepsTheNewestSteps)
{
    // The step just added does not push out the one before it: in {10, 600} both can be undone.
    // Once another step follows, as in {10, 10, 600, 1}, the 600 lines use up the budget and the
    // two tens go.
    struct Case {
        const char* name;
        std::vector<int> stepLines; // lines each step saves, oldest first
        int undoable;
    } cases[] = {
        {"all fit", {100, 100, 100}, 3},
        // Newest first: 200, 400, 600 passes 500 at the second step, which stays; older ones go.
        {"four of 200 then one more", {200, 200, 200, 200, 1}, 4},
        {"the newest stays however big", {10, 600}, 2},
        {"a big step is the last kept", {10, 10, 600, 1}, 2},
        {"exactly 500 does not pass", {250, 250, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        CEditLines lines;
        for (int n : c.stepLines) {
            auto* step = new CEditUndoStep;
            // Inserting n empty lines makes the step save n lines, which is how each case sets the
            // size of its steps.
            lines.InsertLines(0, n, nullptr, step);
            lines.m_history.AddStep(step);
        }
        int undone = 0;
        EditUndoPlace place;
        while (lines.m_history.Undo(lines, place))
            ++undone;
        EXPECT_EQ(undone, c.undoable) << c.name;
    }
}

TEST_F(EditUndoTest, AnIncompleteStepClearsTheHistoryButKeepsTheText)
{
    Step(0, 0, [&](CEditUndoStep* s) { m_lines.SetLine(0, Line("a"), s); });
    Step(1, 1, [&](CEditUndoStep* s) { m_lines.SetLine(1, Line("b"), s); });
    EditUndoPlace place;
    // Leaves one step to undo and one to redo, so the checks below show that both sides are
    // cleared.
    ASSERT_TRUE(m_lines.m_history.Undo(m_lines, place));
    Step(2, 2, [&](CEditUndoStep* s) {
        m_lines.SetLine(2, Line("c"), s);
        // The flag has to be set before the step reaches AddStep, which is where the history
        // decides to clear itself.
        s->m_bIncomplete = TRUE;
    });
    EXPECT_FALSE(m_lines.m_history.CanUndo());
    EXPECT_FALSE(m_lines.m_history.CanRedo());
    EXPECT_TRUE(m_lines.m_history.IsEmpty());
    EXPECT_EQ(Texts(m_lines), "a/l1/c/l3/l4/l5/l6/");

    // The history goes on working after it was cleared: this step is recorded and can be undone,
    // and nothing older comes back with it.
    Step(3, 3, [&](CEditUndoStep* s) { m_lines.SetLine(3, Line("d"), s); });
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(Texts(m_lines), "a/l1/c/l3/l4/l5/l6/");
}

TEST_F(EditUndoTest, UndoRevertsRecordsFromTheLast)
{
    // Deleting line 5 and then inserting two lines there: undo takes out the two lines before it
    // puts line 5 back.
    Step(0, 0, [&](CEditUndoStep* s) {
        m_lines.DeleteLines(5, 1, s);
        m_lines.InsertLines(5, 2, nullptr, s);
        // This changes the first of the two inserted lines. Undo therefore has to restore it while
        // the line is still there, then remove both, and only then put l5 back at index 5.
        m_lines.SetLine(5, Line("a"), s);
    });
    EXPECT_EQ(Texts(m_lines), "l0/l1/l2/l3/l4/a//l6/");
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(Texts(m_lines), "l0/l1/l2/l3/l4/l5/l6/");
}

} // namespace
