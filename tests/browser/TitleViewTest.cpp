// The article list of the title window, driven headless: scrolling by every code over lists of
// several lengths, bringing a line into view, clicks with and without Ctrl and Shift and on the
// mark cells, deletion, the empty list, the tree order, and next-article browsing in every browse
// mode across two announcement areas through the application's hand-over.
#include "browser/MarkPainter.h"
#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/PopupMenuResponder.h"
#include "tests/browser/TitleWindowFixture.h"

#include <set>

namespace {

using Record = CTreeTestDoc::Record;

// Drives the list view directly and by clicks on computed points. OpenLines opens the document and
// sets the page size, TitlePoint and CellPoint turn a line into client coordinates for the present
// scroll position, ClickWith sends the click, and Selected reads the outcome back from the
// document's flags. m_doc is the last document opened and is not cleared when its window closes.
class TitleViewTest : public TitleWindowTest {
protected:
    // The tree document with n lines, its upper pane showing five of them.
    CTitleView* OpenLines(int n, int visible = 5)
    {
        m_doc = OpenTree(Lines(n));
        if (!m_doc)
            return nullptr;
        ShowLines(FrameOf(m_doc), visible);
        CTitleView* view = ViewOf(m_doc);
        // The tables in the tests below are worked out for an exact page size, so a pane of
        // another height is reported here and not as a puzzling scroll result.
        EXPECT_EQ(view->GetVisibleLines(), visible);
        return view;
    }
    // Scrolls so that top is the first line shown, through the thumb as a person drags it.
    static void ScrollTop(CTitleView* view, int top)
    {
        // Going to the top first makes the result independent of where the last case left the
        // list. The wanted top must lie in 0 to GetMaxTopLine().
        view->OnVScroll(SB_TOP, 0, nullptr);
        if (top > 0) {
            const double scale = double(CTitleView::kScrollUnits) / view->GetMaxTopLine();
            view->OnVScroll(SB_THUMBPOSITION, UINT(top * scale), nullptr);
        }
        ASSERT_EQ(view->GetTopLine(), top);
    }
    // The middle of a line's title, right of its mark cells.
    static CPoint TitlePoint(CTitleView* view, int line)
    {
        return CPoint(12 * view->GetCharWidth(),
                      (line - view->GetTopLine()) * view->GetLineHeight() + view->GetLineHeight() / 2);
    }
    // A point inside mark cell 0, 1 or 2 of a line in number order.
    static CPoint CellPoint(CTitleView* view, int line, int cell)
    {
        CMarkPainter* painter = CTitleView::GetMarkPainter();
        const int width = CTitleView::kMarkColumns * view->GetCharWidth();
        const int y = view->GetLineHeight() / 2;
        // The cell borders are asked from the painter, pixel by pixel, so the point stays right if
        // the cells are laid out differently. The first hit may lie on a border, hence the x + 1.
        for (int x = 0; x < width; ++x)
            if (painter->HitTest(x, y, width, view->GetLineHeight()) == cell)
                return CPoint(x + 1, (line - view->GetTopLine()) * view->GetLineHeight() + y);
        // The failure is recorded but does not stop the test; the point returned is just there to
        // have a value.
        ADD_FAILURE() << "no cell " << cell;
        return CPoint(0, 0);
    }
    void ClickWith(CTitleView* view, CPoint point, UINT modifiers)
    {
        m_clock.Advance(1000); // two clicks in a row are two clicks, not a double click
        if (modifiers & kControl)
            KeyDown(VK_CONTROL);
        if (modifiers & kShift)
            KeyDown(VK_SHIFT);
        Click(view->m_hWnd, point);
        // Pumped while the keys are still held down, so that a handler that runs from the queue
        // sees the same Ctrl and Shift state as the click had.
        PumpPending();
        if (modifiers & kShift)
            KeyUp(VK_SHIFT);
        if (modifiers & kControl)
            KeyUp(VK_CONTROL);
        PumpPending();
    }
    std::set<int> Selected() const
    {
        // The set holds record numbers. In tree order these differ from the rows on the screen.
        std::set<int> selected;
        for (int i = 0; i < m_doc->GetRecordCount(); ++i)
            if (m_doc->Flags(i) & CArticleDoc::kSelected)
                selected.insert(i);
        return selected;
    }

    CTreeTestDoc* m_doc = nullptr;
};

TEST_F(TitleViewTest, EveryScrollCodeKeepsTheTopLineInsideTheList)
{
    struct Step {
        UINT code;
        int pos; // for SB_THUMBPOSITION, in scroll units
    };
    // The steps run in turn on a new window, and top is where they end. With twenty lines, page
    // downs go 5, 10, 15, and the fourth stays at 15. Dragging the thumb leaves the top alone; it
    // is the final thumb position that scrolls.
    struct Case {
        int count;
        std::vector<Step> steps;
        int top;
    } cases[] = {
        // Shorter than the page, and exactly one page: nothing scrolls.
        {3, {{SB_LINEDOWN, 0}}, 0},
        {3, {{SB_PAGEDOWN, 0}, {SB_BOTTOM, 0}}, 0},
        {5, {{SB_BOTTOM, 0}, {SB_LINEDOWN, 0}}, 0},
        {5, {{SB_THUMBPOSITION, 32000}}, 0},
        // Twenty lines, five shown: the top runs 0..15.
        {20, {{SB_LINEDOWN, 0}}, 1},
        {20, {{SB_LINEUP, 0}}, 0},
        {20, {{SB_PAGEDOWN, 0}}, 5},
        {20, {{SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}}, 15},
        {20, {{SB_BOTTOM, 0}, {SB_LINEDOWN, 0}}, 15},
        {20, {{SB_BOTTOM, 0}, {SB_PAGEUP, 0}}, 10},
        {20, {{SB_LINEDOWN, 0}, {SB_PAGEUP, 0}}, 0},
        {20, {{SB_BOTTOM, 0}, {SB_TOP, 0}}, 0},
        {20, {{SB_THUMBPOSITION, 16100}}, 8}, // 7.55 lines, rounded
        {20, {{SB_THUMBPOSITION, 32000}}, 15},
        {20, {{SB_LINEDOWN, 0}, {SB_THUMBTRACK, 30000}, {SB_ENDSCROLL, 0}}, 1},
    };
    for (const Case& c : cases) {
        CTitleView* view = OpenLines(c.count);
        ASSERT_NE(view, nullptr);
        // The handler is called directly, so each code and position arrives exactly as the table
        // gives it.
        for (const Step& step : c.steps)
            view->OnVScroll(step.code, UINT(step.pos), nullptr);
        EXPECT_EQ(view->GetTopLine(), c.top) << c.count << " lines, " << c.steps.size() << " steps";
        int low = -1, high = -1;
        ::GetScrollRange(view->m_hWnd, SB_VERT, &low, &high);
        const int maxTop = std::max(c.count - 5, 0);
        // When all lines fit on the page the range is 0, which is how a list that cannot scroll
        // shows itself.
        EXPECT_EQ(high, maxTop > 0 ? CTitleView::kScrollUnits : 0);
        const double scale = maxTop > 0 ? double(CTitleView::kScrollUnits) / maxTop : 1.0;
        EXPECT_EQ(::GetScrollPos(view->m_hWnd, SB_VERT), int(c.top * scale));
        FrameOf(m_doc)->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

TEST_F(TitleViewTest, ALineComesIntoViewWithTheLeastScrollOrAtTheTopForExpress)
{
    struct Case {
        BOOL express;
        BOOL topAlign;
        int top;
        int index;
        int expectedTop;
    } cases[] = {
        {FALSE, FALSE, 0, 7, 3},   // below: the last fully shown row
        {FALSE, FALSE, 10, 2, 2},  // above: the top row
        {FALSE, FALSE, 5, 7, 5},   // shown: nothing moves
        {FALSE, FALSE, 0, 19, 15}, // the last line
        {FALSE, FALSE, 4, 20, 4},  // past the end: nothing
        {FALSE, FALSE, 4, -1, 4},
        {FALSE, TRUE, 0, 7, 3},  // top alignment without the express flag: the least scroll
        {TRUE, FALSE, 0, 7, 3},  // the express flag without top alignment: the least scroll
        {TRUE, TRUE, 0, 7, 7},   // express: to the top
        {TRUE, TRUE, 0, 18, 15}, // but never past the last page
        {TRUE, TRUE, 5, 7, 5},   // a line already shown stays where it is
        {TRUE, TRUE, 10, 2, 2},
    };
    CTitleView* view = OpenLines(20);
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        // One view serves all rows, because each row sets its own starting top and express flag
        // here.
        ScrollTop(view, c.top);
        m_app.m_bExpressNext = c.express;
        view->EnsureVisible(c.index, TRUE, c.topAlign);
        EXPECT_EQ(view->GetTopLine(), c.expectedTop)
            << c.express << c.topAlign << " " << c.top << "->" << c.index;
    }
    // Indexes 20 and -1 were among the rows. The count shows that they were turned away before the
    // document was asked for such a line.
    EXPECT_EQ(m_doc->m_nOutOfRange, 0);
}

TEST_F(TitleViewTest, ClicksSelectAsAPersonExpects)
{
    struct Click {
        int line;
        UINT modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        int current;
        std::set<int> selected;
        int shown; // the article the text pane got last
    } cases[] = {
        {"plain", {{3, 0}}, 3, {3}, 3},
        {"plain moves", {{3, 0}, {6, 0}}, 6, {6}, 6},
        {"ctrl adds", {{3, 0}, {5, kControl}}, 5, {3, 5}, 5},
        {"ctrl takes away", {{3, 0}, {5, kControl}, {3, kControl}}, 3, {5}, 3},
        {"shift from a selected current", {{2, 0}, {6, kShift}}, 2, {2, 3, 4, 5, 6}, 6},
        {"shift upwards", {{6, 0}, {2, kShift}}, 6, {2, 3, 4, 5, 6}, 2},
        // The current article was deselected: the range is cleared and nothing stays selected.
        {"shift from an unselected current", {{2, 0}, {2, kControl}, {6, kShift}}, 2, {}, 6},
        {"past the end", {{3, 0}, {12, 0}}, 3, {3}, 3},
    };
    for (const Case& c : cases) {
        CTitleView* view = OpenLines(10, 10);
        ASSERT_NE(view, nullptr);
        for (const Click& click : c.clicks)
            ClickWith(view, TitlePoint(view, click.line), click.modifiers);
        EXPECT_EQ(view->GetCurrent(), c.current) << c.name;
        // The document keeps its own copy of the current position, which has to follow the view
        // after each click.
        EXPECT_EQ(m_doc->m_nCurrentPosition, c.current) << c.name;
        EXPECT_EQ(Selected(), c.selected) << c.name;
        ASSERT_FALSE(m_doc->m_shown.empty()) << c.name;
        EXPECT_EQ(m_doc->m_shown.back(), c.shown) << c.name;
        EXPECT_EQ(m_doc->m_nOutOfRange, 0) << c.name;
        FrameOf(m_doc)->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

TEST_F(TitleViewTest, ARightClickKeepsASelectionForTheMenuAndOtherwiseSelectsTheLine)
{
    CTitleView* view = OpenLines(10, 10);
    ASSERT_NE(view, nullptr);
    CPopupMenuResponder menus;
    // The context menu is recognised by its first item, 32820, and the rule repeats because two
    // menus open in this test.
    menus.OnFirstItem(32820, 0u, CPopupMenuResponder::Repeat::Always);
    ClickWith(view, TitlePoint(view, 2), 0);
    ClickWith(view, TitlePoint(view, 4), kControl);
    m_clock.Advance(1000);
    RightClick(view->m_hWnd, TitlePoint(view, 2));
    PumpPending();
    EXPECT_EQ(Selected(), (std::set<int>{2, 4}));
    EXPECT_EQ(view->GetCurrent(), 4);
    EXPECT_EQ(menus.Shown().size(), 1u) << "the context menu opened on the selection";

    m_clock.Advance(1000);
    RightClick(view->m_hWnd, TitlePoint(view, 7));
    PumpPending();
    EXPECT_EQ(Selected(), (std::set<int>{7}));
    EXPECT_EQ(view->GetCurrent(), 7);
    EXPECT_EQ(menus.Shown().size(), 2u);
}

TEST_F(TitleViewTest, EachMarkCellTogglesTheMarkOfTheModeItShows)
{
    // The bit that flips depends on the mode the cell shows, not on the cell: mode 3 flips
    // checked, 0 unread and 4 the delete mark. Modes 1 and 2 have no flag of their own, and cell 2
    // is not a mark, so these rows expect one beep and no change.
    struct Case {
        int first, second; // the modes of the first and second cell
        int cell;
        WORD bit;                          // 0: only a beep
        CRoomNameList* CQuilvexApp::*list; // the area list that takes the area when the bit is set
    } cases[] = {
        {3, 0, 0, CArticleDoc::kChecked, nullptr},
        {3, 0, 1, CArticleDoc::kUnread, nullptr},
        {0, 4, 1, CArticleDoc::kAutoDelete, nullptr},
        {4, 3, 0, CArticleDoc::kAutoDelete, nullptr},
        {1, 2, 0, 0, nullptr}, // new articles: no flag to toggle
        {1, 2, 1, 0, nullptr}, // search results
        {3, 0, 2, 0, nullptr}, // the text cell
    };
    for (const Case& c : cases) {
        CTitleView* view = OpenLines(10, 10);
        ASSERT_NE(view, nullptr);
        SetModes(0, c.first, c.second);
        ClickWith(view, TitlePoint(view, 1), 0);
        // The area lists and the beeps are emptied after the selecting click, so what is found
        // below comes from the mark click alone.
        m_app.m_pUnReadList->RemoveAll();
        m_app.m_pCheckedList->RemoveAll();
        HeadlessBackend().ClearBeeps();
        const WORD before = m_doc->Flags(4);
        ClickWith(view, CellPoint(view, 4, c.cell), 0);
        EXPECT_EQ(WORD(m_doc->Flags(4) ^ before), c.bit) << c.first << c.second << " cell " << c.cell;
        EXPECT_EQ(HeadlessBackend().Beeps().size(), c.bit ? 0u : 1u);
        EXPECT_EQ(view->GetCurrent(), 1) << "a mark click moves nothing";
        EXPECT_EQ(Selected(), (std::set<int>{1}));
        // Setting the unread or the checked mark also puts the area on the list for that mark. The
        // delete mark puts it on neither.
        EXPECT_EQ(m_app.m_pUnReadList->Contains("FTEST", "ROOM01"), c.bit == CArticleDoc::kUnread);
        EXPECT_EQ(m_app.m_pCheckedList->Contains("FTEST", "ROOM01"), c.bit == CArticleDoc::kChecked);
        // A second click takes the mark away again and adds nothing.
        ClickWith(view, CellPoint(view, 4, c.cell), 0);
        // Equality with the flags from before the first click shows that two toggles cancel out
        // and leave no other bit behind.
        EXPECT_EQ(m_doc->Flags(4), before);
        FrameOf(m_doc)->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

TEST_F(TitleViewTest, DeletingArticlesAboveTheCurrentKeepsItOnTheSameArticle)
{
    CTitleView* view = OpenLines(10, 10);
    ASSERT_NE(view, nullptr);
    view->MoveTo(6, FALSE);
    m_doc->At(6).flags &= WORD(~CArticleDoc::kSelected);
    for (int i : {1, 2, 3, 8})
        m_doc->At(i).flags |= CArticleDoc::kSelected;
    FrameOf(m_doc)->SendMessage(WM_COMMAND, IDM_DELETE_ARTICLES);
    PumpPending();
    ASSERT_EQ(m_doc->GetRecordCount(), 6);
    EXPECT_EQ(view->GetCurrent(), 3);
    EXPECT_EQ(m_doc->At(3).title, "line 6");
    // The current article was deselected before the command, so the deletion itself has selected
    // and shown it again.
    EXPECT_EQ(Selected(), (std::set<int>{3}));
    EXPECT_EQ(m_doc->m_shown.back(), 3);
    EXPECT_EQ(m_doc->m_nOutOfRange, 0);
}

TEST_F(TitleViewTest, DeleteAsksFirstWhileConfirmationIsOn)
{
    m_app.ConfirmBeforeDelete = TRUE;
    CTitleView* view = OpenLines(4, 4);
    ASSERT_NE(view, nullptr);
    view->MoveTo(2, FALSE);
    m_boxes.OnMessage(IDS_10093, IDNO);
    FrameOf(m_doc)->SendMessage(WM_COMMAND, IDM_DELETE_ARTICLES);
    // The refusal leaves all four records. The same command is then sent again with the other
    // answer, so nothing but the answer differs.
    EXPECT_EQ(m_doc->GetRecordCount(), 4);
    m_boxes.OnMessage(IDS_10093, IDYES);
    FrameOf(m_doc)->SendMessage(WM_COMMAND, IDM_DELETE_ARTICLES);
    EXPECT_EQ(m_doc->GetRecordCount(), 3);
    // Nothing above the deleted line went, so the index stays 2 and the following article moves up
    // into it.
    EXPECT_EQ(view->GetCurrent(), 2);
    EXPECT_EQ(m_doc->At(2).title, "line 3");
}

TEST_F(TitleViewTest, NoLineOutsideTheListEverReachesTheDocument)
{
    CDialogResponder dialogs;
    CatchNotices(dialogs);
    CPopupMenuResponder menus;
    menus.OnFirstItem(32820, 0u, CPopupMenuResponder::Repeat::Always);
    CTitleView* view = OpenLines(10, 5);
    ASSERT_NE(view, nullptr);
    CTitleFrame* frame = FrameOf(m_doc);

    // The last articles go while the view stands on them and the page reaches past the end.
    view->MoveTo(9, FALSE);
    for (int i = 4; i < 10; ++i)
        m_doc->At(i).flags |= CArticleDoc::kSelected;
    frame->SendMessage(WM_COMMAND, IDM_DELETE_ARTICLES);
    PumpPending();
    EXPECT_EQ(view->GetCurrent(), 3);
    EXPECT_EQ(view->GetTopLine(), 0);

    // The list shrinks under the view, then empties.
    m_doc->SetRecords(Lines(2));
    EXPECT_EQ(view->GetCurrent(), 1);
    for (int i = 0; i < 2; ++i)
        m_doc->At(i).flags |= CArticleDoc::kSelected;
    frame->SendMessage(WM_COMMAND, IDM_DELETE_ARTICLES);
    PumpPending();
    ASSERT_EQ(m_doc->GetRecordCount(), 0);
    EXPECT_EQ(view->GetCurrent(), 0);

    // Everything a person or a command can do to an empty list.
    SetModes(0, 0, 3);
    view->MoveTo(0, TRUE);
    view->MoveTo(5, FALSE);
    view->ToggleMark(-1, 0);
    view->ToggleMark(3, 3);
    view->EnsureVisible(0, TRUE, TRUE);
    view->ShowArticle(0);
    // Toggled twice, so both orders are built from no records and the view is back in number order
    // for the clicks that follow.
    view->ToggleTreeOrder();
    view->ToggleTreeOrder();
    ClickWith(view, TitlePoint(view, 0), 0);
    ClickWith(view, CellPoint(view, 0, 0), 0);
    RightClick(view->m_hWnd, TitlePoint(view, 0));
    PumpPending();
    for (UINT command :
         {IDM_NEXT_ARTICLE, IDM_PREV_ARTICLE, IDM_NEXT_ARTICLE_AT_ONCE, IDM_PREV_ARTICLE_AT_ONCE,
          IDM_EXPRESS_NEXT, IDM_COMMENTED_ARTICLE, IDM_DELETE_ARTICLES})
        frame->SendMessage(WM_COMMAND, command);
    // ExecuteAction is called directly, with numbers from 0 to 27. Actions 8, 19, 22 and 26 are
    // left out of this run.
    for (int action = 0; action < 28; ++action)
        if (action != 19 && action != 22 && action != 26 && action != 8)
            frame->ExecuteAction(action);
    PumpPending();
    view->OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(frame->SendMessage(g_nInternalNotification, kNotifyShowFirstOrLast, 0), 0);
    // The main check of the test: the document counts each request for a line it does not have,
    // and none of the steps above may have made one.
    EXPECT_EQ(m_doc->m_nOutOfRange, 0);
    EXPECT_EQ(view->GetCurrent(), 0);
    EXPECT_FALSE(m_notices.empty()) << "the navigation reported that there is no article";
}

TEST_F(TitleViewTest, TheTreeOrderKeepsTheCurrentArticleAndShowsTheHorizontalBar)
{
    // Number order 0..5; the tree: 0, 2 (under 0), 4 (under 2), 1, 3 (under 1), 5.
    std::vector<Record> records = Lines(6);
    // Depths go by record number, not by tree row: record 4 has depth 2 because it hangs under 2,
    // which hangs under 0.
    const WORD depths[] = {0, 0, 1, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        records[size_t(i)].depth = depths[i];
    // The second list gives, for each row of the tree, the number of the record shown there.
    m_doc = OpenTree(records, {0, 2, 4, 1, 3, 5});
    ASSERT_NE(m_doc, nullptr);
    CTitleView* view = ViewOf(m_doc);
    int low = 0, high = 0;
    view->MoveTo(4, FALSE);
    ::GetScrollRange(view->m_hWnd, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0) << "no horizontal bar in number order";

    view->ToggleTreeOrder();
    EXPECT_EQ(view->GetOrder(), 1);
    EXPECT_EQ(m_doc->m_nViewLevel, 1);
    // GetCurrent is a row in the order being shown. The article stays the same across the toggle
    // while its row changes from 4 to 2.
    EXPECT_EQ(view->GetCurrent(), 2) << "number 4 stands third in the tree";
    EXPECT_EQ(m_doc->m_nCurrentPosition, 2);
    ::GetScrollRange(view->m_hWnd, SB_HORZ, &low, &high);
    EXPECT_EQ(high, CTitleView::kMaxHScroll);
    // The draws recorded so far came from number order too. Emptying them makes sure that the last
    // one belongs to the repaint forced here.
    m_doc->m_draws.clear();
    view->Invalidate();
    view->UpdateWindow();
    ASSERT_FALSE(m_doc->m_draws.empty());
    EXPECT_EQ(m_doc->m_draws.back().order, 1);

    // A click in tree order selects the line the tree shows there.
    ClickWith(view, TitlePoint(view, 3), 0);
    // Row 3 of the tree is record 1. The selection and the text pane work with the record number,
    // not with the row.
    EXPECT_EQ(Selected(), (std::set<int>{1}));
    EXPECT_EQ(m_doc->m_shown.back(), 1);

    view->ToggleTreeOrder();
    EXPECT_EQ(view->GetOrder(), 0);
    EXPECT_EQ(view->GetCurrent(), 1);
    ::GetScrollRange(view->m_hWnd, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0);

    // Without the setting the tree order has no bar either.
    m_app.TitleHScroll = 0;
    view->ToggleTreeOrder();
    ::GetScrollRange(view->m_hWnd, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(view->GetHScrollPos(), 0);

    // A document without a tree keeps the number order.
    m_doc->m_bThreaded = FALSE;
    view->ToggleTreeOrder();
    // The toggle before this one left the view in order 1. Once the document is no longer threaded
    // the call changes nothing, so that value remains.
    EXPECT_EQ(view->GetOrder(), 1);
    EXPECT_EQ(m_doc->m_nOutOfRange, 0);
}

TEST_F(TitleViewTest, TheHorizontalBarFollowsADeepLineInTreeOrder)
{
    std::vector<Record> records = Lines(3);
    records[1].depth = 40;
    m_doc = OpenTree(records);
    ASSERT_NE(m_doc, nullptr);
    CTitleView* view = ViewOf(m_doc);
    view->ToggleTreeOrder();
    ASSERT_EQ(view->GetHScrollPos(), 0);
    CRect client;
    view->GetClientRect(&client);
    // The room left over beside the title columns, counted in steps of three characters, the width
    // of one scroll step.
    const int slack = (client.Width() / view->GetCharWidth() - CTitleView::kTitleColumns) / 3;
    view->MoveTo(1, FALSE);
    // The deep line is placed half the spare room in from the edge. With 60 spare characters slack
    // is 20, and the position is 40 - 20 + 10 = 30. With no spare room the bar goes to the full
    // depth, 40.
    const int expected = slack <= 0 ? 40 : 40 - slack + slack / 2;
    EXPECT_EQ(view->GetHScrollPos(), expected);
    view->MoveTo(0, FALSE);
    EXPECT_EQ(view->GetHScrollPos(), 0) << "a shallow line scrolls back";
    m_doc->m_draws.clear();
    view->MoveTo(1, FALSE);
    view->Invalidate();
    view->UpdateWindow();
    ASSERT_FALSE(m_doc->m_draws.empty());
    // The document is given the offset in characters, three for each step of the bar, so a
    // position of 30 would be drawn with 90.
    EXPECT_EQ(m_doc->m_draws.back().hScroll, expected * 3);
}

TEST_F(TitleViewTest, ExpressMarksTheTitleOnlyArticlesOfThePageRead)
{
    const WORD unreadTitle = CArticleDoc::kUnread;
    const WORD unreadText = CArticleDoc::kUnread | CArticleDoc::kTextPresent;
    struct Case {
        const char* name;
        std::vector<WORD> flags;
        int target;
        std::set<int> markedRead;
    } cases[] = {
        // Lines 0..9, five shown, current 0 (read on opening).
        {"the first with text",
         {unreadText, unreadTitle, unreadTitle, unreadText, unreadText, unreadText},
         3,
         {1, 2}},
        {"the first below the page",
         {unreadText, unreadTitle, unreadTitle, unreadTitle, unreadTitle, unreadTitle, unreadTitle},
         5,
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Record> records = Lines(int(c.flags.size()));
        for (size_t i = 0; i < c.flags.size(); ++i)
            records[i].flags = c.flags[i];
        m_doc = OpenTree(records);
        ASSERT_NE(m_doc, nullptr);
        ShowLines(FrameOf(m_doc), 5);
        CTitleView* view = ViewOf(m_doc);
        view->MoveTo(0, FALSE);
        FrameOf(m_doc)->SendMessage(WM_COMMAND, IDM_EXPRESS_NEXT);
        PumpPending();
        EXPECT_TRUE(m_app.m_bExpressNext);
        EXPECT_EQ(view->GetCurrent(), c.target) << c.name;
        // Just the lines between the start and the target may turn read. The loop after it checks
        // that the lines beyond the target keep their unread mark.
        for (int i = 1; i < c.target; ++i)
            EXPECT_EQ((m_doc->Flags(i) & CArticleDoc::kUnread) == 0, c.markedRead.count(i) == 1)
                << c.name << i;
        for (int i = c.target + 1; i < int(c.flags.size()); ++i)
            EXPECT_NE(m_doc->Flags(i) & CArticleDoc::kUnread, 0) << c.name << i;
        if (c.target >= 5) {
            // A target on the page does not scroll, so this is checked for the second row alone:
            // seven lines with five shown have a largest top of 2, and min(5, 2) gives 2.
            EXPECT_EQ(view->GetTopLine(), std::min(c.target, view->GetMaxTopLine()))
                << "express brings it to the top";
        }
        // Any other navigation command clears the express flag.
        FrameOf(m_doc)->SendMessage(WM_COMMAND, IDM_PREV_ARTICLE_AT_ONCE);
        EXPECT_FALSE(m_app.m_bExpressNext);
        FrameOf(m_doc)->SendMessage(WM_CLOSE);
        PumpPending();
    }
}

// ---- Next-article browsing across two announcement areas ----

class TitleBrowsingTest : public TitleWindowTest {
protected:
    // The values index the command table in Run, so both must be kept in the same order.
    enum Op { kNext, kPrev, kNextAtOnce, kPrevAtOnce, kExpress };
    struct Step {
        Op op;
        const char* area; // where the current article is then
        int line;
    };
    void Run(Op op)
    {
        const UINT commands[] = {IDM_NEXT_ARTICLE, IDM_PREV_ARTICLE, IDM_NEXT_ARTICLE_AT_ONCE,
                                 IDM_PREV_ARTICLE_AT_ONCE, IDM_EXPRESS_NEXT};
        // The command goes to whichever window is active at that moment, because a hand-over
        // brings up the window of the other area. One has to be open; the pointer is used without
        // a check.
        m_main->MDIGetActive()->SendMessage(WM_COMMAND, commands[op]);
        PumpPending();
    }
};

TEST_F(TitleBrowsingTest, EachBrowseModeWalksItsArticlesAndHandsOverAtTheAreasEnd)
{
    const WORD text = CArticleDoc::kTextPresent;
    const WORD unread = text | CArticleDoc::kUnread;
    const WORD checked = text | CArticleDoc::kChecked;
    const WORD found = text | CArticleDoc::kFound;
    const WORD saved = text | CArticleDoc::kAutoDelete; // "to be deleted": the saved mode skips it
    const WORD old = text | CArticleDoc::kUndated;      // not new however recent
    // Each step names the area and line reached after it. Going on with nothing left gives
    // IDS_10147, going back IDS_10144, and notices holds them in the order they come. In the saved
    // and at-once cases the walk stops at the end of FORUMA although FORUMB has an article that
    // would fit, so these two do not hand over.
    struct Case {
        const char* name;
        int mode;
        std::vector<WORD> a, b;
        std::vector<Step> steps;
        std::vector<UINT> notices;
    } cases[] = {
        {"unread",
         0,
         {text, unread, text, unread},
         {text, unread},
         // Going back, FORUMA has nothing unread left; going on, neither area has.
         {{kNext, "FORUMA", 1},
          {kNext, "FORUMA", 3},
          {kNext, "FORUMB", 1},
          {kPrev, "FORUMA", 3},
          {kNext, "FORUMB", 1}},
         {IDS_10144, IDS_10147}},
        {"checked",
         3,
         {checked, text, checked},
         {text, checked},
         {{kNext, "FORUMA", 2},
          {kNext, "FORUMB", 1},
          {kNext, "FORUMB", 1},
          {kPrev, "FORUMA", 2},
          {kPrev, "FORUMA", 0}},
         {IDS_10147}},
        {"found",
         2,
         {text, found},
         {found, text, found},
         {{kNext, "FORUMA", 1}, {kNext, "FORUMB", 0}, {kNext, "FORUMB", 2}, {kNext, "FORUMB", 2}},
         {IDS_10147}},
        {"saved",
         4,
         {saved, text, saved, text},
         {text},
         {{kNext, "FORUMA", 1}, {kNext, "FORUMA", 3}, {kNext, "FORUMA", 3}, {kPrev, "FORUMA", 1}},
         {IDS_10147}},
        {"new",
         1,
         {old, text, old, text},
         {old, text},
         {{kNext, "FORUMA", 1},
          {kNext, "FORUMA", 3},
          {kNext, "FORUMB", 1},
          {kPrev, "FORUMA", 3},
          {kPrev, "FORUMA", 1},
          {kPrev, "FORUMA", 1}},
         {IDS_10144}},
        // The title-only unread article of the page is passed over, read: going back finds nothing
        // unread in FORUMA.
        {"express",
         0,
         {text, CArticleDoc::kUnread, unread},
         {unread},
         {{kExpress, "FORUMA", 2}, {kExpress, "FORUMB", 0}, {kPrev, "FORUMA", 2}},
         {IDS_10144}},
        {"at once",
         0,
         {text, text},
         {unread},
         {{kPrevAtOnce, "FORUMA", 0}, {kNextAtOnce, "FORUMA", 1}, {kNextAtOnce, "FORUMA", 1}},
         {IDS_10144, IDS_10147}},
    };
    for (const Case& c : cases) {
        WriteAnnouncements("FORUMA", c.a);
        WriteAnnouncements("FORUMB", c.b);
        const BrowseList both = {{"FORUMA", "ANN"}, {"FORUMB", "ANN"}};
        // All lists of the browser get both areas, so the mode under test finds them whichever
        // list it walks.
        for (BrowseList& list : m_browse.m_lists)
            list = both;
        // The done time is what new articles are measured against. The areas are entered on the
        // done and found lists in all cases, though not each mode needs them.
        m_app.m_pDoneList->Reset(CTime(kDoneTime));
        m_app.m_pDoneList->InsertSorted(CDoneItem("FORUMA", "ANN"));
        m_app.m_pDoneList->InsertSorted(CDoneItem("FORUMB", "ANN"));
        m_app.m_pFoundList->AddUnique("FORUMA", "ANN");
        m_app.m_pFoundList->AddUnique("FORUMB", "ANN");
        // The browse mode and the first mark cell get the same kind, and the second cell shows
        // unread.
        SetModes(c.mode, c.mode, 0);
        m_notices.clear();
        CDialogResponder dialogs;
        CatchNotices(dialogs);

        ASSERT_NE(OpenAnnouncements("FORUMA"), nullptr) << c.name;
        for (const Step& step : c.steps) {
            Run(step.op);
            // Asserted before use, since the checks below read the area and line of the active
            // window.
            ASSERT_NE(ActiveTitleView(), nullptr) << c.name;
            // The distance from the first step gives the step's number for the message without a
            // separate counter.
            EXPECT_EQ(ActiveArea(), step.area) << c.name << " step " << int(&step - c.steps.data());
            EXPECT_EQ(ActiveTitleView()->GetCurrent(), step.line)
                << c.name << " step " << int(&step - c.steps.data());
        }
        // The whole list is compared, so a notice that is missing, repeated or out of order fails
        // the case even if all the positions were right.
        EXPECT_EQ(m_notices, c.notices) << c.name;
        // Both windows go before the next case writes the areas again.
        while (CMDIChildWnd* child = m_main->MDIGetActive()) {
            child->SendMessage(WM_CLOSE);
            PumpPending();
        }
    }
}

} // namespace
