// The read-only text pane in a frame: texts cut into display lines (hostile ones too), the caret
// and selection by keys and by a mouse drag on the manual clock, the selected text, copy to the
// clipboard, paging, the input method, the line height of any spacing, and mails.
#include "browser/StaticTextView.h"

#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "mail/MimeMessage.h"
#include "platform/base/CFile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Mbcs.h"
#include "platform/os/Clock.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinNls32.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/browser/TitleWindowFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr UINT kCmdEditCopy = 57634;
constexpr UINT kCmdEditSelectAll = 57642;
constexpr UINT kCmdFileAttachment = 32897;

// One display line as the tests compare it. continued is 0 when a line feed ended the line, and 1
// when it was cut at the width or the text simply stopped there.
struct Line {
    std::string text;
    int continued;
    bool operator==(const Line&) const = default;
};

// Lets Google Test print a readable line when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '"' << line.text << "\" " << line.continued;
}

// Cuts a text the way the view does and returns the lines as plain values. On the way it checks
// what must hold for each record whatever the input: a length from 0 to 80, a NUL behind the text,
// and no character cut in half.
std::vector<Line> Split(const std::string& text)
{
    CTextLineArray lines;
    // The length is passed along, so a NUL inside the text does not end it early.
    lines.AppendText(text.data(), int(text.size()));
    std::vector<Line> result;
    for (LONG i = 0; i < lines.GetCount(); ++i) {
        const TextLineRecord* record = lines.GetLine(i);
        const int length = record->length; // records are packed: no reference to the field
        EXPECT_GE(length, 0);
        EXPECT_LE(length, 80);
        EXPECT_EQ(record->text[length], '\0') << "NUL after the text of line " << i;
        // Whole characters only: stepping character by character lands on the end exactly, so
        // no caret or selection end can stand inside one.
        int column = 0;
        while (column < length) {
            EXPECT_FALSE(_ismbblead(BYTE(record->text[column])) && column + 1 == length)
                << "a lead byte ends line " << i;
            column = CharEnd(record->text, length, column);
        }
        EXPECT_EQ(column, length);
        result.push_back({std::string(record->text, size_t(length)), record->continued});
    }
    return result;
}

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// The width is counted in columns. A kanji takes two, so after 79 letters it would end at column
// 81 and moves whole to the next line, while after 78 it ends exactly at 80. In the same way 40
// kanji fill a line, but behind one letter only 39 fit.
TEST(TextLineArrayTest, TextsAreCutIntoLinesOfEightyColumns)
{
    const std::string a80(80, 'a');
    const std::string x79(79, 'x');
    const std::string x78(78, 'x');
    // A tab runs to the next multiple of eight columns. From column 76 it fills the line up to 80
    // and y starts a new one, and ten tabs fill a line of just ten bytes. A tab at column 80 finds
    // the line full and opens the next.
    struct Case {
        const char* name;
        // A CR and a NUL are dropped wherever they stand. A lead byte without a valid trail byte
        // becomes "?", so later code never pairs it with the byte that follows.
        std::string text;
        // A lone lead byte at column 79 is first given the two columns of a whole character. It
        // therefore moves to the next line, although the "?" shown for it would have fitted. Of
        // three lead bytes in a row, the first two form one character and the third is alone.
        std::vector<Line> lines;
    } cases[] = {
        {"200 letters", std::string(200, 'a'), {{a80, 1}, {a80, 1}, {std::string(40, 'a'), 1}}},
        {"200 letters and LF", std::string(200, 'a') + "\n", {{a80, 1}, {a80, 1}, {std::string(40, 'a'), 0}}},
        {"kanji at column 79", x79 + "漢", {{x79, 1}, {"漢", 1}}},
        {"kanji at column 78", x78 + "漢", {{x78 + "漢", 1}}},
        {"tab at column 76", std::string(76, 't') + "\ty", {{std::string(76, 't') + "\t", 1}, {"y", 1}}},
        {"CR LF as LF", "ab\r\ncd\r\n", {{"ab", 0}, {"cd", 0}}},
        {"a lone CR", "a\rb", {{"ab", 1}}},
        {"empty", "", {}},
        {"empty lines", "\n\n", {{"", 0}, {"", 0}}},
        {"forty kanji and more", Repeat("漢", 45), {{Repeat("漢", 40), 1}, {Repeat("漢", 5), 1}}},
        {"kanji from an odd column",
         "x" + Repeat("字", 45),
         {{"x" + Repeat("字", 39), 1}, {Repeat("字", 6), 1}}},
        {"eleven tabs", std::string(11, '\t'), {{std::string(10, '\t'), 1}, {"\t", 1}}},
        // Hostile texts.
        {"a lone lead byte at the end", "ab\x83", {{"ab?", 1}}},
        {"a lead byte before LF", "ab\x83\ncd", {{"ab?", 0}, {"cd", 1}}},
        {"a lead byte before CR LF", "\x83\r\nz", {{"?", 0}, {"z", 1}}},
        {"a lead byte before a tab", "\x83\tz", {{"?\tz", 1}}},
        {"a lead byte before a byte that is no trail byte", "\x83\xFD", {{"?\xFD", 1}}},
        {"a lead byte at column 79 before LF", x79 + "\x83\n", {{x79, 1}, {"?", 0}}},
        {"NUL", std::string("a\0b", 3), {{"ab", 1}}},
        {"a lead byte before NUL", std::string("\x83\0b", 3), {{"?b", 1}}},
        {"^Z",
         "a\x1a"
         "b\n\x1a",
         {{"a\x1a"
           "b",
           0},
          {"\x1a", 1}}},
        {"a tab at column 79", x79 + "\tz", {{x79 + "\t", 1}, {"z", 1}}},
        {"a tab at column 80", a80 + "\tz", {{a80, 1}, {"\tz", 1}}},
        {"lead bytes as trail bytes", "\x83\x83\x83", {{"\x83\x83?", 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text), c.lines) << c.name;
}

// ---- The view in a frame ----

class StaticTextViewTest : public ::testing::Test {
protected:
    // The manual clock is in force before the application and the view exist, so timers move only
    // as far as a test pumps them.
    StaticTextViewTest() : m_scopedClock(m_clock) {}

    void SetUp() override
    {
        // The settings are made before the view is created, so the view never sees the application
        // without them.
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.IMEControl = 1;
        m_app.HideEncodedText = 1;
        RegisterInternalNotification();
        ResetClipboard();
        CreateView(CRect(0, 0, 800, 300));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the frame may be missing or may have no
        // window. Destroying the window comes before the discarding, so messages posted while it
        // closes are dropped as well.
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        DiscardPendingMessages();
        ResetClipboard();
    }

    void CreateView(const CRect& rect)
    {
        // The create context names the view's class, and the frame makes the view itself as its
        // first pane. That is why the view is then looked up by pane ID and not constructed here.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CStaticTextView);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, nullptr, nullptr,
                                    0, &context));
        m_view = static_cast<CStaticTextView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        ASSERT_NE(m_view, nullptr);
        // Key messages go to the window with the focus, so Press would miss the view without this.
        m_view->SetFocus();
        PumpPending();
    }

    // Presses a key and handles everything it posted, so a test can look at the caret straight
    // afterwards.
    static void Press(UINT vk, UINT modifiers = 0)
    {
        PressKey(vk, modifiers);
        PumpPending();
    }
    CPoint Caret() const { return m_view->GetCaretPosition(); }
    CPoint Anchor() const { return m_view->GetAnchorPosition(); }
    // The client point in the middle of the cell (column, row of the page).
    LPARAM At(int column, int row) const
    {
        // The text starts 8 pixels from the left edge and a column is 8 wide, so column 3 gives 8
        // + 24 + 4 = 36. The row counts from the top of the page and equals the line number only
        // while the top line is 0.
        return MAKELPARAM(8 + column * 8 + 4, row * m_view->GetLineHeight() + 2);
    }
    // Both points are (column, row). The button press sets the anchor, the move carries the caret
    // along, and the release ends the drag. Each message is sent, not posted, so the selection is
    // complete on return.
    void Drag(CPoint from, CPoint to)
    {
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
        m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, At(to.x, to.y));
    }
    std::string Selected()
    {
        // The starting text shows up in the result when nothing is selected, which proves that
        // GetSelectedText then leaves its argument alone.
        CString text("unchanged");
        if (!m_view->GetSelectedText(text))
            return "<none:" + text.str() + ">";
        return text.str();
    }
    std::string ClipboardText()
    {
        std::string text = "<none>";
        if (!::OpenClipboard(nullptr))
            return "<closed>";
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            // The handle stays the clipboard's own, so the text is copied while it is locked and
            // is never freed here.
            text = static_cast<const char*>(::GlobalLock(HGLOBAL(data)));
            ::GlobalUnlock(HGLOBAL(data));
        }
        ::CloseClipboard();
        return text;
    }
    BOOL IsEnabled(UINT id)
    {
        struct CRecorder : CCmdUI {
            void Enable(BOOL on) override { enabled = on; }
            // -1 means that no handler called Enable. It is not zero, so EXPECT_FALSE does not
            // mistake an unhandled command for a disabled one.
            BOOL enabled = -1;
        } ui;
        ui.m_nID = id;
        // FALSE keeps DoUpdate from disabling a command that has no handler, so what is recorded
        // comes from the view itself.
        ui.DoUpdate(m_view, FALSE);
        return ui.enabled;
    }
    // A text of count numbered lines.
    static std::string Numbered(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }

    // Members are built in this order and destroyed in reverse. The clock must come before the
    // object that installs it, and both before the application.
    CTestFolder m_folder;
    CManualClock m_clock{100000};
    CScopedClock m_scopedClock;
    CQuilvexApp m_app;
    CFrameWnd* m_frame = nullptr;
    CStaticTextView* m_view = nullptr;
};

TEST_F(StaticTextViewTest, SetTextShowsTheLinesFromTheTop)
{
    m_view->SetText((std::string(100, 'a') + "\nb\n").c_str());
    ASSERT_EQ(m_view->GetLineCount(), 3);
    EXPECT_EQ(m_view->GetLine(0).str(), std::string(80, 'a'));
    EXPECT_EQ(m_view->GetLineWithBreak(0).str(), std::string(80, 'a'));
    EXPECT_EQ(m_view->GetLineWithBreak(1).str(), std::string(20, 'a') + "\r\n");
    EXPECT_EQ(m_view->GetLineWithBreak(2).str(), "b\r\n");
    // An index past the end or below zero gives an empty text.
    EXPECT_EQ(m_view->GetLine(3).str(), "");
    EXPECT_EQ(m_view->GetLineWithBreak(-1).str(), "");

    // The caret is moved away from the start first, or the return to (0, 0) would prove nothing.
    Press(VK_END, kControl);
    m_view->SetText("new");
    EXPECT_EQ(Caret(), CPoint(0, 0));
    EXPECT_EQ(m_view->GetTopLine(), 0);
    EXPECT_EQ(m_view->GetLineCount(), 1);
}

TEST_F(StaticTextViewTest, KeysMoveTheCaretAndShiftExtendsTheSelection)
{
    m_view->SetText(("a漢b\nxy\n" + std::string(100, 'z')).c_str());
    struct Case {
        UINT key;
        UINT modifiers;
        CPoint caret; // (column, line)
        CPoint anchor;
    } cases[] = {
        {VK_RIGHT, 0, {1, 0}, {1, 0}},
        {VK_RIGHT, 0, {3, 0}, {3, 0}}, // over the whole kanji
        {VK_LEFT, 0, {1, 0}, {1, 0}},
        {VK_RIGHT, kShift, {3, 0}, {1, 0}},
        {VK_RIGHT, kShift, {4, 0}, {1, 0}},
        {VK_RIGHT, kShift, {0, 1}, {1, 0}}, // the end of a line goes on to the next
        {VK_LEFT, 0, {4, 0}, {4, 0}},
        {VK_DOWN, 0, {2, 1}, {2, 1}},
        {VK_UP, 0, {1, 0}, {1, 0}}, // column 2 would split the kanji
        {VK_END, 0, {4, 0}, {4, 0}},
        {VK_HOME, kShift, {0, 0}, {4, 0}},
        {VK_END, kControl, {0, 4}, {0, 4}}, // the empty position after the last line
        {VK_RIGHT, 0, {0, 4}, {0, 4}},
        {VK_DOWN, 0, {0, 4}, {0, 4}},
        {VK_LEFT, 0, {20, 3}, {20, 3}},
        {VK_HOME, kControl | kShift, {0, 0}, {20, 3}},
        {VK_LEFT, 0, {0, 0}, {20, 3}}, // nothing to move to: the selection stays
    };
    // The cases form one walk: each starts where the one before it left the caret and the anchor,
    // so a new row changes what the rows below it must expect.
    for (const Case& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_EQ(Caret(), c.caret) << "key " << c.key << " modifiers " << c.modifiers;
        // Without Shift the anchor follows the caret, and with Shift it stays. Only a key that
        // cannot move the caret leaves the selection standing.
        EXPECT_EQ(Anchor(), c.anchor) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

TEST_F(StaticTextViewTest, TheTopFollowsTheCaretMovedByKeys)
{
    m_view->SetText(Numbered(50).c_str());
    // Asked of the view, because the number depends on the font and the frame's size.
    const int visible = m_view->GetVisibleLines();
    struct Case {
        UINT key;
        UINT modifiers;
        int caretLine;
        // With the caret at 50 on the bottom row, the top is 50 - visible + 1. The next page down
        // cannot move the caret, but it still takes the top on to 49, the last real line.
        int top;
    } cases[] = {
        {VK_NEXT, 0, visible, visible},
        {VK_UP, 0, visible - 1, visible - 1}, // above the top: the top follows
        {VK_PRIOR, 0, 0, 0},
        {VK_END, kControl, 50, 50 - visible + 1}, // the empty position after the last line
        {VK_NEXT, 0, 50, 49},                     // the top goes no further than the maximum
        {VK_HOME, kControl, 0, 0},
    };
    for (const Case& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_EQ(Caret().y, c.caretLine) << "key " << c.key;
        EXPECT_EQ(m_view->GetTopLine(), c.top) << "key " << c.key;
    }
    for (int i = 0; i < visible; ++i)
        Press(VK_DOWN);
    EXPECT_EQ(m_view->GetTopLine(), 1) << "below the page: one line on";
}

TEST_F(StaticTextViewTest, SelectedTextJoinsWrappedLinesAndBreaksAtLineFeeds)
{
    // The line has 75 + 3 + 5 + 4 = 87 characters, so it is cut at 80. Its first part ends in
    // "ENDvv" and its second is "vvvtail", which makes four lines with the first and the last.
    const std::string wrapped = std::string(75, 'w') + "END" + std::string(5, 'v') + "tail\n";
    m_view->SetText(("first line\n" + wrapped + "last\n").c_str());
    ASSERT_EQ(m_view->GetLineCount(), 4);
    EXPECT_EQ(Selected(), "<none:unchanged>");

    Drag({6, 0}, {10, 0});
    EXPECT_EQ(Selected(), "line") << "one line";
    Drag({75, 1}, {4, 2});
    EXPECT_EQ(Selected(), wrapped.substr(75, 9)) << "over the wrap, without CR LF";
    Drag({6, 0}, {2, 3});
    EXPECT_EQ(Selected(), "line\r\n" + wrapped.substr(0, 87) + "\r\nla");

    m_view->SendMessage(WM_COMMAND, kCmdEditSelectAll);
    // The caret stands on the empty position after the last line, so the final line break belongs
    // to the selection.
    EXPECT_EQ(Caret(), CPoint(0, 4));
    EXPECT_EQ(Anchor(), CPoint(0, 0));
    EXPECT_EQ(Selected(), "first line\r\n" + wrapped.substr(0, 87) + "\r\nlast\r\n");
    // Without a line feed at the end of the text, none may be added to the selection.
    m_view->SetText("no break at the end");
    m_view->SendMessage(WM_COMMAND, kCmdEditSelectAll);
    EXPECT_EQ(Selected(), "no break at the end");
}

TEST_F(StaticTextViewTest, ASelectionTooLargeForASearchIsRefusedAndLeavesNoText)
{
    m_view->SetText(Numbered(4000).c_str()); // about 40000 bytes
    m_view->SendMessage(WM_COMMAND, kCmdEditSelectAll);
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10140, IDOK);
    // The text starts filled, because a refused selection must empty it. With no selection at all,
    // the argument would keep its old value.
    CString text("previous search");
    EXPECT_FALSE(m_view->GetSelectedText(text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(boxes.UnusedRules(), 0);

    // Copy has no such limit.
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    std::string expected = Numbered(4000);
    // After the replacement the line feed sits at at + 1, so the search goes on from at + 2.
    // Starting at at + 1 would find the same one again and never end.
    for (size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
        expected.replace(at, 1, "\r\n");
    EXPECT_EQ(ClipboardText(), expected);
}

TEST_F(StaticTextViewTest, CopyPutsTheSelectionOnTheClipboardAsText)
{
    EXPECT_FALSE(IsEnabled(kCmdEditCopy)) << "an empty view";
    EXPECT_TRUE(IsEnabled(kCmdEditSelectAll));
    m_view->SendMessage(WM_COMMAND, kCmdEditSelectAll);
    EXPECT_FALSE(IsEnabled(kCmdEditCopy)) << "select all of nothing selects nothing";

    m_view->SetText("漢字の行\nsecond\n");
    EXPECT_FALSE(IsEnabled(kCmdEditCopy));
    // Each kanji is two columns wide, so column 2 is the start of the second one.
    Drag({2, 0}, {3, 1});
    EXPECT_TRUE(IsEnabled(kCmdEditCopy));
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    EXPECT_EQ(ClipboardText(), "字の行\r\nsec");

    // A clipboard that another window holds open.
    HWND other =
        ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The clipboard is held by another window, so the view cannot open it. Copy must report this
    // with a message box and leave the contents alone.
    ASSERT_TRUE(::OpenClipboard(other));
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10323, IDOK);
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    ::CloseClipboard();
    ::DestroyWindow(other);
    EXPECT_EQ(boxes.UnusedRules(), 0);
    EXPECT_EQ(ClipboardText(), "字の行\r\nsec") << "the clipboard keeps what it had";
}

TEST_F(StaticTextViewTest, AClickOnTheSecondHalfOfAKanjiStandsBeforeIt)
{
    m_view->SetText("a漢b\n\x83\n");
    // The kanji covers the pixels 16 to 31, and x is 28. The caret goes to column 1, because
    // column 2 would be inside the character.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8 + 8 + 12, 2)); // right half of 漢
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8 + 8 + 12, 2));
    EXPECT_EQ(Caret(), CPoint(1, 0));
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 0));
    m_view->SendMessage(WM_LBUTTONUP, 0, At(5, 0));
    EXPECT_EQ(Caret(), CPoint(4, 0)) << "past the end of the line";
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(0, 1));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(3, 1));
    // The drag runs to column 3, but the line holds a single "?", so the selection ends behind
    // that.
    m_view->SendMessage(WM_LBUTTONUP, 0, At(3, 1));
    EXPECT_EQ(Selected(), "?") << "the lone lead byte as shown";
}

TEST_F(StaticTextViewTest, ADragHeldBelowTheWindowKeepsScrollingOnTheTimer)
{
    m_view->SetText(Numbered(100).c_str());
    const int visible = m_view->GetVisibleLines();
    ASSERT_GT(visible, 3);
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 1));
    EXPECT_EQ(::GetCapture(), m_view->m_hWnd);
    // The page has rows 0 to visible - 1, so this point is two rows below the last one. The mouse
    // stays there for the whole test.
    const LPARAM below = MAKELPARAM(8 + 3 * 8 + 4, (visible + 1) * m_view->GetLineHeight() + 2);
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, below);
    // The caret goes to line visible + 1. For it to be on the bottom row, the top must become 2.
    EXPECT_EQ(Caret().y, visible + 1);
    EXPECT_EQ(m_view->GetTopLine(), 2);
    EXPECT_EQ(Anchor(), CPoint(2, 1));

    // Each tick of timer 106 moves on as if the mouse moved again.
    PumpFor(CStaticTextView::kDragMs);
    // Each step adds two lines: the same point is now row visible + 1 of a page that starts at 2,
    // so the caret goes to visible + 3 and the top to 4. Three more ticks give 10.
    EXPECT_EQ(m_view->GetTopLine(), 4);
    EXPECT_EQ(Caret().y, visible + 3);
    PumpFor(3 * CStaticTextView::kDragMs);
    EXPECT_EQ(m_view->GetTopLine(), 10);

    m_view->SendMessage(WM_LBUTTONUP, 0, below);
    EXPECT_EQ(m_view->GetTopLine(), 12);
    EXPECT_EQ(::GetCapture(), nullptr);
    // Time for five more ticks passes without a change, so releasing the button must have ended
    // the timer along with the capture.
    PumpFor(5 * CStaticTextView::kDragMs);
    EXPECT_EQ(m_view->GetTopLine(), 12) << "the timer has stopped";
    EXPECT_EQ(Anchor(), CPoint(2, 1));
    EXPECT_EQ(Caret(), CPoint(3, visible + 11));
}

TEST_F(StaticTextViewTest, PageDownAndPageUpSayWhetherTheyMoved)
{
    m_view->SetText(Numbered(30).c_str());
    const int visible = m_view->GetVisibleLines();
    ASSERT_LT(visible, 30);
    // Pages down to the end: the scroll maximum is the last line.
    int pages = 0;
    // Pages until the view says that it did not move. The limit on pages ends the test if PageDown
    // never returns false.
    while (m_view->PageDown())
        ASSERT_LT(++pages, 30);
    EXPECT_GT(m_view->GetTopLine() + visible, 29);
    // The caret moves on by a page each time and stops at 30, the empty position after the last
    // line.
    EXPECT_EQ(Caret().y, std::min(30, pages * visible));
    EXPECT_FALSE(m_view->PageDown()) << "the last page with the caret on it";

    // A caret scrolled out of the page comes back, even at the end.
    Press(VK_HOME, kControl);
    EXPECT_EQ(m_view->GetTopLine(), 0);
    m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 29));
    EXPECT_EQ(m_view->GetTopLine(), 29);
    EXPECT_TRUE(m_view->PageDown());
    EXPECT_EQ(Caret().y, visible);
    EXPECT_LE(m_view->GetTopLine(), visible);
    EXPECT_GT(m_view->GetTopLine() + visible, visible);

    // pages still holds the count from the way down, which is why the limit is higher here.
    while (m_view->PageUp())
        ASSERT_LT(++pages, 60);
    EXPECT_EQ(m_view->GetTopLine(), 0);
    EXPECT_EQ(Caret().y, 0);
    EXPECT_FALSE(m_view->PageUp());

    // Everything fits: nothing to page.
    m_view->SetText("short\n");
    EXPECT_FALSE(m_view->PageDown());
    EXPECT_FALSE(m_view->PageUp());
}

TEST_F(StaticTextViewTest, TheScrollBarScrollsByLinesAndPages)
{
    m_view->SetText(Numbered(50).c_str());
    const int visible = m_view->GetVisibleLines();
    // Starting at -1 makes sure that the 0 below was written by the call.
    int low = -1;
    int high = -1;
    ::GetScrollRange(m_view->m_hWnd, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 49);
    struct Case {
        UINT code;
        UINT position;
        // The cases run on from each other. SB_THUMBTRACK to 10 leaves the top at 45, since only
        // the released thumb scrolls, and moves past either end stop at 0 or 49.
        int top;
    } cases[] = {
        {SB_LINEUP, 0, 0},       {SB_LINEDOWN, 0, 1},  {SB_PAGEDOWN, 0, 1 + visible},
        {SB_PAGEUP, 0, 1},       {SB_PAGEUP, 0, 0},    {SB_THUMBPOSITION, 45, 45},
        {SB_THUMBTRACK, 10, 45}, {SB_PAGEDOWN, 0, 49}, {SB_LINEDOWN, 0, 49},
    };
    for (const Case& c : cases) {
        m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.position));
        EXPECT_EQ(m_view->GetTopLine(), c.top) << "code " << c.code;
        EXPECT_EQ(::GetScrollPos(m_view->m_hWnd, SB_VERT), c.top);
    }
}

TEST_F(StaticTextViewTest, TheSelectionIsPaintedInItsColours)
{
    m_view->SetText("hello world\na\tb\n");
    Drag({6, 0}, {1, 1});
    CRecordingDC* recording = HeadlessBackend().Recording(m_view->m_hWnd);
    // Drops what the drag itself painted, so the records hold one repaint of the finished
    // selection.
    recording->Clear();
    m_view->Invalidate();
    m_view->UpdateWindow();
    std::vector<std::pair<std::string, COLORREF>> pieces;
    for (const DrawRecord& record : recording->Records())
        if (record.IsText() && !record.text.empty())
            pieces.emplace_back(record.text, record.state.textColor);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF selected = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Each of the two lines is drawn in two pieces, split where the selection begins or ends.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], std::make_pair(std::string("hello "), text));
    EXPECT_EQ(pieces[1], std::make_pair(std::string("world"), selected));
    EXPECT_EQ(pieces[2], std::make_pair(std::string("a"), selected));
    // The tab runs from column 1 to column 8, so it is drawn as seven spaces, and it does not take
    // the selected colour of the a before it.
    EXPECT_EQ(pieces[3], std::make_pair(std::string("       b"), text)) << "the tab from column 1";
}

TEST_F(StaticTextViewTest, TheCaretShowsOnlyWithoutASelection)
{
    m_view->SetText("abc\ndef\n");
    Press(VK_RIGHT);
    CaretState caret = GetCaretState();
    EXPECT_EQ(caret.hwnd, m_view->m_hWnd);
    EXPECT_TRUE(caret.visible);
    // The left margin of 8 plus one column of 8.
    EXPECT_EQ(caret.position.x, 8 + 8);
    EXPECT_EQ(caret.size.cy, 16);
    // A selection hides the caret, and the Down key without Shift drops the selection and shows it
    // again.
    Press(VK_RIGHT, kShift);
    EXPECT_FALSE(GetCaretState().visible);
    Press(VK_DOWN);
    caret = GetCaretState();
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.position.y, m_view->GetLineHeight());

    // A new font while the view has the focus makes a new caret of its height.
    CFont font;
    // The size is in tenths of a point: 18 points at 96 pixels per inch are 18 * 96 / 72 = 24
    // pixels, the caret height expected below.
    ASSERT_TRUE(font.CreatePointFont(180, "ＭＳ ゴシック"));
    m_view->SendMessage(WM_SETFONT, WPARAM(HFONT(font)), TRUE);
    caret = GetCaretState();
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.size.cx, 2);
    EXPECT_EQ(caret.size.cy, 24);
    EXPECT_EQ(caret.position.y, m_view->GetLineHeight());
    // Takes the font away from the view before the local CFont is destroyed, because the view
    // would otherwise go on using a deleted font.
    m_view->SendMessage(WM_SETFONT, 0, FALSE);
}

TEST_F(StaticTextViewTest, TheInputMethodIsOffWhileTheViewHasTheFocus)
{
    // A second window gives the focus somewhere to go, so both getting and losing it can be
    // tested.
    HWND other = ::CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    struct Case {
        int imeControl;
        BOOL inView;
    } cases[] = {{1, FALSE}, {0, TRUE}};
    for (const Case& c : cases) {
        m_app.IMEControl = c.imeControl;
        ::SetFocus(other);
        // Switched on before the view gets the focus, so an off state afterwards can only come
        // from the view.
        WINNLSEnableIME(m_view->m_hWnd, TRUE);
        m_view->SetFocus();
        EXPECT_EQ(WINNLSGetEnableStatus(m_view->m_hWnd), c.inView) << "IMEControl " << c.imeControl;
        // Set to off for the opposite check: with IMEControl 1 the view must switch the input
        // method on again when it loses the focus, and with 0 it must leave it off.
        WINNLSEnableIME(other, FALSE);
        ::SetFocus(other);
        EXPECT_EQ(WINNLSGetEnableStatus(other), !c.inView) << "IMEControl " << c.imeControl;
    }
    ::DestroyWindow(other);
}

TEST_F(StaticTextViewTest, ALineSpacingOfMinusOneOrLessStillGivesLinesOnePixelHigh)
{
    // The height is 16 * (1 + spacing), so 0.5 gives 24 and -0.5 gives 8. Results below 1 are
    // raised to 1, huge ones are held at 0x7FFF, and a spacing that is not a number gives 1.
    m_view->SetText(Numbered(20).c_str());
    struct Case {
        double spacing;
        int height;
    } cases[] = {{0.0, 16}, {0.5, 24}, {-0.5, 8}, {-1.0, 1}, {-3.0, 1}, {1e300, 0x7FFF}, {std::nan(""), 1}};
    for (const Case& c : cases) {
        m_view->SetLineSpacing(c.spacing);
        EXPECT_EQ(m_view->GetLineHeight(), c.height) << c.spacing;
        // Holds even when a single line is far taller than the window.
        EXPECT_GE(m_view->GetVisibleLines(), 1);
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 100));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 100));
        EXPECT_LE(Caret().y, 20);
        // Painting has to get through each height too, the extreme ones included.
        m_view->Invalidate();
        m_view->UpdateWindow();
    }
}

// ---- Mails ----

std::string Crlf(const std::vector<std::string>& lines)
{
    // Ends each line with CR LF, the last one as well, so the number of strings is the number of
    // lines in the mail.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A mail of 26 lines with four parts. The first has no name and is the text. The other three are
// named and count as files, even b.txt, which is plain text itself.
const std::string kMailWithFiles = Crlf({"TITLE LINE",
                                         "    差出人：ABC12345 山田",
                                         "    題名：テスト",
                                         "",
                                         "MIME-Version: 1.0",
                                         "Content-Type: multipart/mixed; boundary=b",
                                         "",
                                         "--b",
                                         "Content-Type: text/plain",
                                         "",
                                         "body text",
                                         "--b",
                                         "Content-Type: application/octet-stream; name=\"a.bin\"",
                                         "Content-Transfer-Encoding: base64",
                                         "",
                                         "aGVsbG8=",
                                         "--b",
                                         "Content-Type: text/plain; name=\"b.txt\"",
                                         "",
                                         "bee",
                                         "--b",
                                         "Content-Type: image/gif; name=\"c.gif\"",
                                         "Content-Transfer-Encoding: base64",
                                         "",
                                         "R0lG",
                                         "--b--"});

TEST_F(StaticTextViewTest, AMailShowsItsTextAsTheSettingSaysAndOffersItsFiles)
{
    const std::string prefix = "skipped";
    // Text stands before and after the mail in the same file, so a wrong offset or length would
    // show in the lines.
    m_folder.Write("MAIL.TXT", prefix + kMailWithFiles + "next mail");
    CFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
    EXPECT_FALSE(IsEnabled(kCmdFileAttachment));

    m_view->SetMailMessage(&file, DWORD(prefix.size()), DWORD(kMailWithFiles.size()));
    ASSERT_NE(m_view->GetMimeMessage(), nullptr);
    EXPECT_EQ(m_view->GetMimeMessage()->GetAttachmentCount(), 3);
    EXPECT_EQ(CStaticTextView::FormatAttachmentNotice(*m_view->GetMimeMessage()),
              "3 個の添付ﾌｧｲﾙがあります。ここをﾀﾞﾌﾞﾙｸﾘｯｸすると取り出せます。\r\na.bin  b.txt  c.gif  ");
    EXPECT_TRUE(IsEnabled(kCmdFileAttachment));
    const int shownHidden = m_view->GetLineCount();
    EXPECT_EQ(m_view->GetLine(0).str(), "TITLE LINE");
    // Fewer lines than the 26 stored, because HideEncodedText is on and the encoded parts are left
    // out.
    EXPECT_LT(shownHidden, 26);

    m_app.HideEncodedText = 0;
    // Moves the caret off the start, so the return to (0, 0) is seen to come from the refresh. The
    // changed setting has no effect until RefreshMessage builds the text again.
    Press(VK_DOWN);
    m_view->RefreshMessage();
    EXPECT_EQ(m_view->GetLineCount(), 26) << "the mail as stored";
    EXPECT_EQ(m_view->GetLine(15).str(), "aGVsbG8=");
    EXPECT_EQ(Caret(), CPoint(0, 0));
    CDialogResponder dialogs;
    int listed = -1;
    dialogs.OnHelpId(367, [&](HWND dialog) {
        // Counted while the dialog is open, since the list box is gone once it closes.
        listed = int(SendDlgItemMessage(dialog, 1263, LB_GETCOUNT, 0, 0));
        Click(dialog, IDCANCEL);
    });
    m_view->SendMessage(WM_COMMAND, kCmdFileAttachment);
    EXPECT_EQ(listed, 3) << "the attachment dialog lists the mail's files";

    // A plain text drops the mail, and the attachment command goes with it.
    m_view->SetText("plain");
    EXPECT_EQ(m_view->GetMimeMessage(), nullptr);
    EXPECT_FALSE(IsEnabled(kCmdFileAttachment));
    // With no mail to read again, the refresh still reports success and keeps the text.
    EXPECT_TRUE(m_view->RefreshMessage());
    EXPECT_EQ(m_view->GetLine(0).str(), "plain") << "no mail to show again";
}

TEST_F(StaticTextViewTest, AMailWithoutFilesHasNoNotice)
{
    const std::string mail = Crlf({"TITLE LINE", "    差出人：ABC12345 山田", "    題名：テスト", "",
                                   "From: a@example.jp", "", "just text"});
    m_folder.Write("MAIL.TXT", mail);
    CFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
    m_view->SetMailMessage(&file, 0, DWORD(mail.size()));
    EXPECT_EQ(CStaticTextView::FormatAttachmentNotice(*m_view->GetMimeMessage()), "");
    EXPECT_FALSE(IsEnabled(kCmdFileAttachment));
    // Three title lines, a blank one, the From line and another blank one come first, so the body
    // is at index 6.
    EXPECT_EQ(m_view->GetLine(6).str(), "just text");
}

} // namespace

// ---- In a title window: the frame's attachment bar ----

class StaticTextViewInTitleWindowTest : public TitleWindowTest {
protected:
    void SetUp() override
    {
        // The base class prepares the application that OpenTree needs, so it must run first.
        TitleWindowTest::SetUp();
        m_doc = OpenTree(Lines(2));
        ASSERT_NE(m_doc, nullptr);
        m_frame = FrameOf(m_doc);
        m_text = m_frame->GetTextPane();
        ASSERT_NE(m_text, nullptr);
    }
    // Each call rewrites MAIL.TXT and shows the whole file as one mail. The CFile is closed when
    // the helper returns. The pending messages are handled first, so the bar is up to date when
    // the caller looks.
    void ShowMail(const std::string& mail)
    {
        m_folder.Write("MAIL.TXT", mail);
        CFile file;
        ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
        m_text->SetMailMessage(&file, 0, DWORD(mail.size()));
        PumpPending();
    }
    BOOL BarShown() { return m_frame->GetAttachmentBar().IsWindowVisible(); }
    std::string Notice()
    {
        return WindowText(m_frame->GetAttachmentBar().GetDlgItem(IDC_ATTACHMENT_NOTICE)->m_hWnd).str();
    }

    CTreeTestDoc* m_doc = nullptr;
    CTitleFrame* m_frame = nullptr;
    CTextView* m_text = nullptr;
};

TEST_F(StaticTextViewInTitleWindowTest, AMailWithFilesShowsItsNoticeInTheBarUntilTheNextText)
{
    EXPECT_FALSE(BarShown());
    ShowMail(kMailWithFiles);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(Notice(),
              "3 個の添付ﾌｧｲﾙがあります。ここをﾀﾞﾌﾞﾙｸﾘｯｸすると取り出せます。\r\na.bin  b.txt  c.gif  ");

    // Follows a mail that had files, so the bar must be hidden again and not merely stay hidden.
    ShowMail(Crlf({"TITLE LINE", "    差出人：ABC12345 山田", "    題名：テスト", "", "no files"}));
    EXPECT_FALSE(BarShown()) << "a mail without files";
    // Brings the bar back, so its disappearance below is due to SetText. No messages are pumped
    // after that call, so the bar must go within it.
    ShowMail(kMailWithFiles);
    m_text->SetText("an article");
    EXPECT_FALSE(BarShown()) << "a plain text";
}
