// Static splitters in a frame: panes made as views of the frame's document, laid out from the
// rows' and columns' ideal and minimum sizes, a split bar the user drags, and the active pane that
// is the frame's active view.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CDocument.h"
#include "platform/win/CSplitterWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>

namespace {

class CSpView : public CView {
    DECLARE_DYNCREATE(CSpView)
public:
    static int s_alive;
    CSpView() { ++s_alive; }
    ~CSpView() override { --s_alive; }
    void OnDraw(CDC*) override {}
};
int CSpView::s_alive = 0;
IMPLEMENT_DYNCREATE(CSpView, CView)

class CSpDoc : public CDocument {
public:
    CSpDoc() { m_bAutoDelete = FALSE; }
};

// A frame whose client is a rows x cols static splitter of views, the first ideal sizes 100.
class CSpFrame : public CFrameWnd {
public:
    CSpFrame(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    CSplitterWnd m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        if (!m_wndSplitter.CreateStatic(this, m_rows, m_cols))
            return FALSE;
        for (int row = 0; row < m_rows; ++row)
            for (int col = 0; col < m_cols; ++col)
                if (!m_wndSplitter.CreateView(row, col, RUNTIME_CLASS(CSpView), CSize(100, 100), pContext))
                    return FALSE;
        return TRUE;
    }

private:
    int m_rows;
    int m_cols;
};

class SplitterTest : public WindowTest {
protected:
    CSpFrame* MakeFrame(int rows, int cols)
    {
        CCreateContext context;
        context.m_pCurrentDoc = &m_doc;
        auto* frame = new CSpFrame(rows, cols);
        if (!frame->Create(nullptr, "Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr,
                           nullptr, 0, &context))
            return nullptr;
        frame->InitialUpdateFrame(&m_doc, TRUE);
        return frame;
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        EXPECT_EQ(CSpView::s_alive, 0);
    }
    static CRect InParent(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        wnd->GetParent()->ScreenToClient(&rect);
        return rect;
    }

    CWinApp m_app{"Split"};
    CSpDoc m_doc;
};

TEST_F(SplitterTest, PanesAreViewsOfTheDocumentWithTheirRowAndColumnInTheirIds)
{
    CSpFrame* frame = MakeFrame(1, 2);
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->m_wndSplitter;
    EXPECT_EQ(splitter.GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    for (int col = 0; col < 2; ++col) {
        auto* view = dynamic_cast<CSpView*>(splitter.GetPane(0, col));
        ASSERT_NE(view, nullptr) << col;
        EXPECT_EQ(view->GetDlgCtrlID(), splitter.IdFromRowCol(0, col));
        EXPECT_EQ(view->GetDocument(), &m_doc);
        EXPECT_EQ(view->GetParentFrame(), frame);
        int row = -1, found = -1;
        EXPECT_TRUE(splitter.IsChildPane(view, &row, &found));
        EXPECT_EQ(found, col);
    }
    EXPECT_EQ(splitter.IdFromRowCol(1, 2), int(AFX_IDW_PANE_FIRST) + 18);
    EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
    EXPECT_FALSE(splitter.IsChildPane(frame, nullptr, nullptr));
    // The first pane of the frame is the view of pane (0, 0), the active one.
    EXPECT_EQ(frame->GetActiveView(), splitter.GetPane(0, 0));
    frame->DestroyWindow();
}

TEST_F(SplitterTest, ColumnsTakeTheirIdealSizesAndTheLastOneTheRest)
{
    CSpFrame* frame = MakeFrame(1, 2);
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->m_wndSplitter;
    CRect client;
    splitter.GetClientRect(&client);
    const int inside = client.Width() - 2 * 2; // the border around the panes
    const int gap = 7;
    struct Case {
        int ideal;
        int minimum;
        int first;  // the current width of column 0
        int second; // of column 1
    } cases[] = {
        {100, 0, 100, inside - 100 - gap},
        {150, 20, 150, inside - 150 - gap},
        {5, 10, 0, inside - gap},          // below its minimum: not shown
        {inside, 0, inside, 0},            // no room left for the second
        {inside - gap - 5, 10, inside, 0}, // the second below its minimum: the first takes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ideal);
        splitter.SetColumnInfo(0, c.ideal, c.minimum);
        splitter.SetColumnInfo(1, 0, 10);
        splitter.RecalcLayout();
        int current = -1, minimum = -1;
        splitter.GetColumnInfo(0, current, minimum);
        EXPECT_EQ(current, c.first);
        EXPECT_EQ(minimum, c.minimum);
        splitter.GetColumnInfo(1, current, minimum);
        EXPECT_EQ(current, c.second);
        CRect left = InParent(splitter.GetPane(0, 0)), right = InParent(splitter.GetPane(0, 1));
        EXPECT_EQ(left.Width(), c.first);
        EXPECT_EQ(right.Width(), c.second);
        EXPECT_EQ(left.Height(), client.Height() - 4);
        if (c.first > 0 && c.second > 0) {
            EXPECT_EQ(right.left, left.right + gap);
        }
    }
    frame->DestroyWindow();
}

TEST_F(SplitterTest, TheActivePaneIsTheFramesActiveViewAndFollowsAClick)
{
    CSpFrame* frame = MakeFrame(1, 2);
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->m_wndSplitter;
    CWnd* left = splitter.GetPane(0, 0);
    CWnd* right = splitter.GetPane(0, 1);
    int row = -1, col = -1;
    EXPECT_EQ(splitter.GetActivePane(&row, &col), left);
    EXPECT_EQ(col, 0);

    splitter.SetActivePane(0, 1);
    EXPECT_EQ(frame->GetActiveView(), right);
    EXPECT_EQ(CWnd::GetFocus(), right);
    EXPECT_EQ(splitter.GetActivePane(&row, &col), right);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);

    Click(left->m_hWnd);
    PumpPending();
    EXPECT_EQ(frame->GetActiveView(), left);
    EXPECT_EQ(CWnd::GetFocus(), left);
    EXPECT_EQ(splitter.GetActivePane(), left);

    // Without an active view the pane with the focus is the active one.
    frame->SetActiveView(nullptr, FALSE);
    right->SetFocus();
    EXPECT_EQ(splitter.GetActivePane(&row, &col), right);
    EXPECT_EQ(col, 1);
    frame->SetFocus();
    EXPECT_EQ(splitter.GetActivePane(&row, &col), nullptr);
    EXPECT_EQ(col, -1);
    frame->DestroyWindow();
}

TEST_F(SplitterTest, DraggingTheSplitBarResizesTheUpperRow)
{
    CSpFrame* frame = MakeFrame(2, 1);
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->m_wndSplitter;
    int height = 0, minimum = 0;
    splitter.GetRowInfo(0, height, minimum);
    EXPECT_EQ(height, 100);
    CRect upper = InParent(splitter.GetPane(0, 0));
    // Grab the bar 2 pixels below the upper pane and drop it 40 pixels lower.
    int grab = upper.bottom + 2;
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, grab));
    EXPECT_EQ(CWnd::GetCapture(), &splitter);
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, grab + 40));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    splitter.GetRowInfo(0, height, minimum);
    EXPECT_EQ(height, 140);
    EXPECT_EQ(InParent(splitter.GetPane(0, 0)).Height(), 140);

    // A press inside a pane is no drag.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 1));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    frame->DestroyWindow();
}

} // namespace
