// The terminal view over a terminal document on an in-memory line: typing, the rows as painted,
// selection and copy, scrolling, and the pump driven by the view's timer on the manual clock.
#include "comm/TerminalView.h"

#include "browser/ContextMenuBuilder.h"
#include "core/InternalNotification.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

// Drives a terminal view inside a real frame window and checks what reaches the line, what is
// painted and what lands on the clipboard. Host bytes are fed to the in-memory line and reach the
// document when the view polls, on its timer or on a posted message. Keys travel the other way,
// through the message queue and the view to the bytes the line has written. The fixture builds the
// frame, view and line anew for each test, and the inherited document must be ready before the
// view is created on it.
constexpr UINT kCmdEditCopy = 57634;

class TerminalViewTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        // The inherited set-up runs before anything here touches m_doc or attaches the line.
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        // The notification test sends g_nInternalNotification, so the message has to be registered
        // before a test body runs.
        RegisterInternalNotification();
        ResetClipboard();
        m_app.TerminalSpacing = 0.0;
        // m_doc owns the document. With this flag set, an MFC document deletes itself when its
        // last view goes, and it would then be freed twice.
        m_doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTerminalView);
        context.m_pCurrentDoc = m_doc.get();
        // An MFC frame deletes itself once its window is destroyed, so it lives on the heap and
        // TearDown destroys the window instead of deleting the object.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 800, 400), nullptr, nullptr, 0, &context));
        // This makes the new view the frame's active view; GetActiveView on the next line depends
        // on it.
        m_frame->InitialUpdateFrame(m_doc.get(), TRUE);
        m_view = static_cast<CTerminalView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        m_view->SetFocus();
        PumpPending();
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed assertion in SetUp, so the frame may still be
        // null or have no window.
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        // Messages left in the queue would otherwise be handled by the next test's loop.
        DiscardPendingMessages();
        ResetClipboard();
    }

    // Input goes through the queue: each call runs the loop until it is handled.
    static void Press(UINT vk, UINT modifiers = 0)
    {
        PressKey(vk, modifiers);
        PumpPending();
    }
    static void Type(const char* text)
    {
        TypeKeys(text);
        PumpPending();
    }
    static void TypeBytes(const char* text)
    {
        TypeChars(text);
        PumpPending();
    }

    // Host text, taken in by the view's own timer.
    void Receive(const std::string& bytes)
    {
        // Feeding only stores the bytes; the document sees them once the clock has moved by a full
        // poll interval.
        m_line->Feed(bytes);
        PumpFor(CTerminalView::kPollMs);
    }
    // Each text the view painted, by its top.
    std::map<int, const DrawRecord*> PaintedRows()
    {
        // Clearing first leaves just the records of the full repaint forced below. The returned
        // pointers lead into the recording, so use them before it is cleared or painted to again.
        // Pieces that share a top overwrite each other, so a row split by a selection keeps only
        // its last piece here.
        CRecordingDC* recording = HeadlessBackend().Recording(m_view->m_hWnd);
        recording->Clear();
        m_view->Invalidate();
        m_view->UpdateWindow();
        std::map<int, const DrawRecord*> rows;
        for (const DrawRecord& record : recording->Records())
            if (record.IsText() && !record.text.empty())
                rows[record.pt.y] = &record;
        return rows;
    }
    std::string ClipboardText()
    {
        std::string text;
        // A marker instead of an empty string, so that a failed open cannot pass for an empty
        // clipboard.
        if (!::OpenClipboard(nullptr))
            return "<closed>";
        // The clipboard owns this handle, so the text is copied out before the clipboard is closed
        // and the handle is never freed here.
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(::GlobalLock(HGLOBAL(data)));
            ::GlobalUnlock(HGLOBAL(data));
        }
        ::CloseClipboard();
        return text;
    }

    CMemoryLine* m_line = nullptr;
    CFrameWnd* m_frame = nullptr;
    CTerminalView* m_view = nullptr;
};

TEST_F(TerminalViewTest, TypedKeysReachTheLineThroughTheSendFilter)
{
    m_doc->SetKanjiCode("EUC");
    Type("ls\r");
    TypeBytes("漢");
    // The literal holds the kanji as Shift-JIS 8A BF, and the line gets B4 C1. TakeWritten also
    // empties the store, so each later check sees only what was written since.
    EXPECT_EQ(m_line->TakeWritten(), "ls\r\xB4\xC1"); // EUC-JP of the kanji
    // The carriage return ends the typed line without being part of it, and the kanji typed
    // afterwards belongs to the next one.
    EXPECT_EQ(m_doc->GetLastTypedLine(), "ls");

    // Esc is the view's own key; while something runs the keys are dropped.
    Press(VK_ESCAPE);
    m_doc->BeginBusy();
    Type("x");
    m_doc->EndBusy();
    EXPECT_EQ(m_line->TakeWritten(), "");

    // A key typed while scrolled back first returns to the newest text, then goes out.
    Receive("login:\r\n");
    // Two rows fit in the window, so nothing really scrolls; moving the caret to the start is
    // enough to stop following.
    Press(VK_HOME, kControl);
    EXPECT_FALSE(m_view->IsFollowing());
    Type("y");
    EXPECT_TRUE(m_view->IsFollowing());
    EXPECT_EQ(m_line->TakeWritten(), "y");
}

TEST_F(TerminalViewTest, NotificationSevenSendsALineWithCarriageReturn)
{
    EXPECT_EQ(m_view->SendMessage(g_nInternalNotification, kNotifySendLine, LPARAM("LOG")), TRUE);
    EXPECT_EQ(m_line->TakeWritten(), "LOG\r");
    m_doc->BeginBusy();
    EXPECT_EQ(m_view->SendMessage(g_nInternalNotification, kNotifySendLine, LPARAM("BYE")), FALSE);
    m_doc->EndBusy();
    EXPECT_EQ(m_line->TakeWritten(), "");
    // An unknown code returns 0, the same value as a line refused while busy.
    EXPECT_EQ(m_view->SendMessage(g_nInternalNotification, 99, 0), 0);
}

TEST_F(TerminalViewTest, ThePumpRunsOnTheViewsTimerAndOnCommNotify)
{
    CRecordingAP* ap = StartRecorder();
    m_line->Feed("hello\r\nwor");
    EXPECT_EQ(m_doc->GetLoggedRowCount(), 0);
    PumpFor(CTerminalView::kPollMs);
    // The finished row goes to the auto pilot, while "wor" has no line end yet and stays pending.
    EXPECT_EQ(ap->Lines(), std::vector<std::string>{"hello"});
    EXPECT_EQ(m_doc->GetPendingLine(), "wor");

    // The telnet line's data-arrived message polls at once, without the clock moving.
    m_line->Feed("ld\r\n");
    // PumpPending leaves the clock alone, so only this message can bring in "ld", which completes
    // the pending "wor" to "world".
    m_view->PostMessage(WM_COMMNOTIFY);
    PumpPending();
    EXPECT_EQ(ap->Lines(), (std::vector<std::string>{"hello", "world"}));
    m_doc->StopAutoPilot();
}

TEST_F(TerminalViewTest, RowsArePaintedInTheirColumns)
{
    Receive("ab\b\bcd\r\n" + std::string(79, 'x') + "漢y\r\na\tb\r\nzz");
    const std::map<int, const DrawRecord*> rows = PaintedRows();
    // Three finished lines, one extra row from the wrap and the pending row make five.
    ASSERT_EQ(rows.size(), 5u);
    std::vector<const DrawRecord*> byRow;
    // The map is ordered by top, so this lists the rows from the top of the window down.
    for (const auto& [top, record] : rows)
        byRow.push_back(record);
    // Row 1 starts with a single-byte character, so its first advance is the width of one column.
    const int cell = byRow[1]->advances[0];
    struct Case {
        std::string text;
        int columns;
    } cases[] = {
        {"cd", 2},                  // the backspaces took "ab" away
        {std::string(79, 'x'), 79}, // the double-byte character does not fit at column 79 ...
        {"漢y", 3},                 // ... and opens the next row
        {"a       b", 9},           // the tab expanded to the next multiple of 8
        {"zz", 2},                  // the pending line
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(byRow[i]->text, cases[i].text);
        EXPECT_EQ(byRow[i]->pt.x, cell); // after a margin of one character
        // The width counts columns, not characters: "漢y" has two characters but takes 2 + 1 = 3
        // cells.
        EXPECT_EQ(byRow[i]->TextBox().right - byRow[i]->TextBox().left, cases[i].columns * cell);
        EXPECT_EQ(byRow[i]->state.textColor, m_app.TerminalColor[0]);
    }
    EXPECT_LT(byRow[0]->pt.y, byRow[1]->pt.y);
}

TEST_F(TerminalViewTest, MouseSelectionIsPaintedAndCopied)
{
    Receive("hello world\r\nsecond\r\n" + std::string(100, 'a') + "\r\n");
    const std::map<int, const DrawRecord*> rows = PaintedRows();
    ASSERT_GE(rows.size(), 2u);
    const int cell = rows.begin()->second->advances[0];
    const int rowHeight = std::next(rows.begin())->first - rows.begin()->first;
    // A point just inside a cell, past the one-character margin. With cells 8 wide and rows 16
    // high, column 3 of row 1 gives x = 8 + 24 + 1 = 33 and y = 17. It holds while the top row is
    // 0.
    auto at = [&](int col, int row) { return MAKELPARAM(cell + col * cell + 1, row * rowHeight + 1); };

    // The drag runs from the "w" in column 6 to column 3 of the next row. The end column is
    // exclusive, which gives "world", a line break and "sec".
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(6, 0));
    EXPECT_FALSE(m_view->IsFollowing());
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(3, 1));
    m_view->SendMessage(WM_LBUTTONUP, 0, at(3, 1));
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    EXPECT_EQ(ClipboardText(), "world\r\nsec");

    // The selected piece is drawn in the selected colours, the rest of its row in the normal ones.
    CRecordingDC* recording = HeadlessBackend().Recording(m_view->m_hWnd);
    recording->Clear();
    m_view->Invalidate();
    m_view->UpdateWindow();
    // Kept in paint order, because the pieces of one row share a top and PaintedRows would lose
    // some of them.
    std::vector<std::pair<std::string, COLORREF>> pieces;
    for (const DrawRecord& record : recording->Records())
        if (record.IsText() && !record.text.empty())
            pieces.emplace_back(record.text, record.state.textColor);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], std::make_pair(std::string("hello "), m_app.TerminalColor[0]));
    EXPECT_EQ(pieces[1], std::make_pair(std::string("world"), m_app.TerminalColor[2]));
    EXPECT_EQ(pieces[2], std::make_pair(std::string("sec"), m_app.TerminalColor[2]));
    EXPECT_EQ(pieces[3], std::make_pair(std::string("ond"), m_app.TerminalColor[0]));

    // Two rows of one wrapped line copy without a line break between them; new text leaves the
    // selection where it is.
    Press(VK_DOWN);
    // The 100 letters wrap into rows 2 and 3, with 80 and 20 columns. The caret goes from (3, 2)
    // to (0, 2), then with Shift to (0, 3) and (1, 3), so the selection holds 80 + 1 = 81 letters.
    Press(VK_HOME);
    Press(VK_DOWN, kShift);
    Press(VK_RIGHT, kShift);
    Receive("more\r\n");
    EXPECT_EQ(m_view->GetCaretCell(), CPoint(1, 3));
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    EXPECT_EQ(ClipboardText(), std::string(81, 'a'));

    // Esc returns to the newest text.
    Press(VK_ESCAPE);
    EXPECT_TRUE(m_view->IsFollowing());
    EXPECT_EQ(m_view->GetCaretCell(), CPoint(0, m_doc->GetRowCount() - 1));
}

TEST_F(TerminalViewTest, CursorKeysKeepTheCaretOffTheSecondByte)
{
    // In row 0 "a" is column 0, the kanji columns 1 and 2, "b" column 3, and the row ends at 4.
    // Row 2 is the empty pending row.
    Receive("a漢b\r\nxy\r\n");
    Press(VK_HOME, kControl);
    struct Case {
        UINT key;
        UINT modifiers;
        CPoint caret; // (column, row)
    } cases[] = {
        {VK_RIGHT, 0, {1, 0}},      {VK_RIGHT, 0, {3, 0}}, {VK_LEFT, 0, {1, 0}}, {VK_RIGHT, 0, {3, 0}},
        {VK_RIGHT, 0, {4, 0}},      {VK_RIGHT, 0, {0, 1}}, {VK_LEFT, 0, {4, 0}}, {VK_UP, 0, {4, 0}},
        {VK_END, kControl, {0, 2}}, {VK_UP, 0, {0, 1}},    {VK_END, 0, {2, 1}},  {VK_UP, 0, {1, 0}},
    };
    // The cases form one chain, each starting where the last left the caret, so their order
    // matters. The final step goes up from column 2, which is the kanji's second byte, and lands
    // on column 1.
    for (const Case& c : cases) {
        Press(c.key, c.modifiers);
        EXPECT_EQ(m_view->GetCaretCell(), c.caret) << "key " << c.key;
    }
}

TEST_F(TerminalViewTest, TheScrollBarSpansAFixedRangeHoweverManyRows)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Receive(text);
    int low = -1;
    int high = -1;
    ::GetScrollRange(m_view->m_hWnd, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32000);
    const int maxTop = m_doc->GetRowCount() - m_view->GetVisibleRows();
    EXPECT_EQ(m_view->GetTopRow(), maxTop);
    EXPECT_EQ(::GetScrollPos(m_view->m_hWnd, SB_VERT), 32000);

    // The thumb position travels in 16 bits of the message, which is why the range is fixed and
    // scaled to rows. With a maxTop of 480, 12345 * 480 / 32000 = 185.2, so row 185 comes to the
    // top.
    const int position = 12345;
    m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position));
    EXPECT_FALSE(m_view->IsFollowing());
    EXPECT_EQ(m_view->GetTopRow(), int(std::lround(position * maxTop / 32000.0)));
    m_view->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(m_view->GetTopRow(), 0);
    m_view->SendMessage(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(m_view->GetTopRow(), 0);
    m_view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(m_view->GetTopRow(), m_view->GetVisibleRows());
}

TEST_F(TerminalViewTest, ACaretOnThePendingRowIsPulledBackWhenTheRowShrinks)
{
    Receive("done\r\nabcdef");
    Press(VK_END, kControl);
    Press(VK_END);
    // The caret is on the last row, yet the view does not follow, so following cannot be what
    // moves the caret below.
    EXPECT_FALSE(m_view->IsFollowing());
    EXPECT_EQ(m_view->GetCaretCell(), CPoint(6, 1));
    // Three backspaces shorten the pending row to "abc"; column 6 no longer exists and the caret
    // moves to the new end, 3.
    Receive("\b\b\b");
    EXPECT_EQ(m_view->GetCaretCell(), CPoint(3, 1));
}

TEST_F(TerminalViewTest, CopyReportsAClipboardThatCannotBeOpened)
{
    Receive("hello\r\n");
    Press(VK_HOME, kControl);
    Press(VK_END, kShift);
    // While another window holds the clipboard open, OpenClipboard fails for the view. This window
    // exists just to be that holder.
    HWND other =
        ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(::OpenClipboard(other));
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    ::CloseClipboard();
    ::DestroyWindow(other);
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10323});
    // Empty rather than "<closed>": the clipboard opens again here and the failed copy put nothing
    // on it.
    EXPECT_EQ(ClipboardText(), "");
    // The selection outlives the failed copy, so the same command now works without selecting
    // again.
    m_view->SendMessage(WM_COMMAND, kCmdEditCopy);
    EXPECT_EQ(ClipboardText(), "hello");
}

TEST_F(TerminalViewTest, PasteHandsACopyOfTheClipboardTextToTheDocument)
{
    constexpr UINT kCmdEditPaste = 57637;
    const char text[] = "LINE1\r\nLINE2";
    // CF_TEXT needs the closing null, which sizeof includes, and a movable block. SetClipboardData
    // hands the block to the system, so it is not freed here.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(::GlobalLock(block), text, sizeof text);
    ::GlobalUnlock(block);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();

    m_doc->BeginBusy(); // nothing is pasted while something runs
    m_view->SendMessage(WM_COMMAND, kCmdEditPaste);
    m_doc->EndBusy();
    // While busy, the command stops before the question is even asked.
    EXPECT_TRUE(m_messages.empty());

    m_answer = IDNO;
    m_view->SendMessage(WM_COMMAND, kCmdEditPaste);
    EXPECT_EQ(m_messages, std::vector<UINT>{IDS_10202});
    EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);

    m_answer = IDYES;
    m_view->SendMessage(WM_COMMAND, kCmdEditPaste);
    // Pasting goes through an auto pilot: answering No left none, answering Yes starts one.
    EXPECT_NE(m_doc->GetAutoPilot(), nullptr);
    m_doc->StopAutoPilot();
    EXPECT_EQ(ClipboardText(), text); // the clipboard keeps its own block
}

TEST_F(TerminalViewTest, TheContextMenuTakesItsTextsFromTheMainMenu)
{
    CMenu bar;
    CMenu popup;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 57634, "コピー(&C)\tCtrl+C");
    popup.AppendMenu(MF_STRING, 32770, "回線切断(&D)");
    // Detach gives the popup to the bar; otherwise both CMenu objects would destroy the same menu.
    bar.AppendMenu(MF_POPUP, UINT_PTR(popup.Detach()), "編集(&E)");
    ::SetMenu(m_frame->m_hWnd, bar.Detach());
    m_app.m_pMainWnd = m_frame;

    // The id 0 asks for a separator; the others are looked up in the main window's menu.
    const UINT ids[] = {57634, 0, 32770};
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, ids, 3));
    // The app must not keep pointing at a frame that TearDown is about to destroy.
    m_app.m_pMainWnd = nullptr;
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    // The mnemonic "(&C)" and the shortcut after the tab are both dropped.
    EXPECT_EQ(text, "コピー");
    EXPECT_EQ(menu.GetMenuItemID(1), 0u); // the separator
    menu.GetMenuString(32770, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "回線切断");
}

} // namespace
