/*
 * Lays out a fixed grid of child windows inside one splitter window, with bars between them that
 * the mouse can move. CreateStatic fixes the row and column counts, CreateView fills the cells,
 * and RecalcLayout turns the stored ideal sizes into current sizes and moves the panes. A pane is
 * found by its control id, so no list of panes is kept. PaneRect derives positions from the
 * current sizes, and hit testing, painting and activation depend on it, so a layout has to come
 * first. Dropping a bar changes one ideal size and lays out again.
 */
#include "platform/win/CSplitterWnd.h"

#include "platform/win/CDocument.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CView.h"

#include <algorithm>
#include <climits>

namespace {

// With 16 columns the offsets within a row run from 0 to 15; a column 16 of row 0 would get the
// same id as column 0 of row 1.
constexpr int kMaxPanes = 16; // a pane's id holds its row and column in 4 bits each

} // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()
// clang-format on

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes)
        return FALSE;
    // The counts and size arrays are filled before CreateEx, so a WM_SIZE that arrives during
    // creation already finds a complete grid.
    m_nRows = nRows;
    m_nCols = nCols;
    m_pRowInfo.assign(size_t(nRows), CRowColInfo{});
    m_pColInfo.assign(size_t(nCols), CRowColInfo{});
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_BTNFACE));
    // WS_CLIPCHILDREN keeps the background fill of OnPaint off the panes.
    return CreateEx(0, className, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                    pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    // An occupied cell is refused, since a second pane would share the id by which GetPane finds
    // the first.
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    // These sizes belong to the whole column and row, so the last view made in a column decides
    // its width. They stay set even when the creation below fails, and take effect at the next
    // RecalcLayout.
    m_pColInfo[size_t(col)].nIdealSize = sizeInit.cx;
    m_pRowInfo[size_t(row)].nIdealSize = sizeInit.cy;
    BOOL sendInitialUpdate = FALSE;
    CCreateContext context;
    if (!pContext) {
        // The new view shows the document of the pane that is active now.
        if (CView* old = dynamic_cast<CView*>(GetActivePane())) {
            context.m_pLastView = old;
            context.m_pCurrentDoc = old->GetDocument();
            if (context.m_pCurrentDoc)
                context.m_pNewDocTemplate = context.m_pCurrentDoc->GetDocTemplate();
        }
        pContext = &context;
        sendInitialUpdate = TRUE;
    }
    CObject* object = pViewClass->CreateObject();
    CWnd* pane = dynamic_cast<CWnd*>(object);
    if (!pane) {
        delete object;
        return FALSE;
    }
    // The splitter draws the panes' borders itself. A failed creation deletes a view (PostNcDestroy).
    DWORD style = AFX_WS_DEFAULT_VIEW & ~WS_BORDER;
    if (!pane->Create(nullptr, nullptr, style, CRect(CPoint(0, 0), CSize(sizeInit)), this,
                      UINT(IdFromRowCol(row, col)), pContext))
        return FALSE;
    if (sendInitialUpdate)
        pane->SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    // at() throws std::out_of_range for a bad row; a negative one turns into a huge size_t and
    // fails the same way.
    const CRowColInfo& info = m_pRowInfo.at(size_t(row));
    cyCur = info.nCurSize;
    cyMin = info.nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    // Only stored here: GetRowInfo reports the old current size until RecalcLayout runs.
    CRowColInfo& info = m_pRowInfo.at(size_t(row));
    info.nIdealSize = cyIdeal;
    info.nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const CRowColInfo& info = m_pColInfo.at(size_t(col));
    cxCur = info.nCurSize;
    cxMin = info.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CRowColInfo& info = m_pColInfo.at(size_t(col));
    info.nIdealSize = cxIdeal;
    info.nMinSize = cxMin;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    // FromHandlePermanent returns only a CWnd object that already exists for the handle, so an
    // empty cell gives nullptr and no temporary wrapper is made.
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (pWnd && pWnd->m_hWnd && ::GetParent(pWnd->m_hWnd) == m_hWnd) {
        // The reverse of IdFromRowCol: an offset of 35 is row 2, column 3. Only direct children
        // pass the parent test, so a control inside a pane does not count as a pane.
        int id = pWnd->GetDlgCtrlID() - int(AFX_IDW_PANE_FIRST);
        int row = id / 16, col = id % 16;
        if (id >= 0 && row < m_nRows && col < m_nCols) {
            if (pRow)
                *pRow = row;
            if (pCol)
                *pCol = col;
            return TRUE;
        }
    }
    if (pRow)
        *pRow = -1;
    if (pCol)
        *pCol = -1;
    return FALSE;
}

// Hands out nSize from first to last, taking off a bar after each pane that leaves room for more.
// With nSize 300, a bar of 7 and a first ideal size of 100, the first gets 100 and the last 300 -
// 100 - 7 = 193.
void CSplitterWnd::LayoutRowCol(std::vector<CRowColInfo>& info, int nSize, int nSizeSplitter)
{
    nSize = std::max(0, nSize);
    const size_t count = info.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        // This overwrites the stored ideal size, so the pane stays collapsed when the window
        // grows, until a drag or a new ideal size opens it again.
        if (info[i].nIdealSize < info[i].nMinSize)
            info[i].nIdealSize = 0; // too small to be seen
        info[i].nCurSize = info[i].nIdealSize;
    }
    if (count)
        info[count - 1].nCurSize = INT_MAX; // the last one takes the rest
    for (size_t i = 0; i < count; ++i) {
        if (nSize == 0) {
            info[i].nCurSize = 0; // no room left: not shown
            continue;
        }
        // With 300 to share, a first pane of 280 and a bar of 7 leave 13; if the second needs 50,
        // the first grows by 13 + 7 to the full 300. The first pane has none before it and is kept
        // however small it gets.
        if (nSize < info[i].nMinSize && i != 0) {
            // Below its minimum a pane is not shown; the one before takes its room and the bar's.
            info[i].nCurSize = 0;
            info[i - 1].nCurSize += nSize + nSizeSplitter;
            nSize = 0;
            continue;
        }
        // This also cuts the last pane's INT_MAX down to the room left, before anything could be
        // added to it.
        info[i].nCurSize = std::max(0, std::min(info[i].nCurSize, nSize));
        nSize -= info[i].nCurSize;
        if (i + 1 < count) {
            if (nSize > nSizeSplitter) {
                nSize -= nSizeSplitter;
            } else {
                info[i].nCurSize += nSize; // no room for the bar and another pane
                nSize = 0;
            }
        }
    }
}

// Needs a valid row and column, as nothing is checked here. With a border of 2, a gap of 7 and a
// first column of 100, column 1 starts at 2 + 100 + 7 = 109. A pane that is not shown gets an
// empty rectangle.
CRect CSplitterWnd::PaneRect(int row, int col) const
{
    int x = m_cxBorder, y = m_cyBorder;
    for (int c = 0; c < col; ++c)
        x += m_pColInfo[size_t(c)].nCurSize + m_cxSplitterGap;
    for (int r = 0; r < row; ++r)
        y += m_pRowInfo[size_t(r)].nCurSize + m_cySplitterGap;
    return CRect(x, y, x + m_pColInfo[size_t(col)].nCurSize, y + m_pRowInfo[size_t(row)].nCurSize);
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd || m_nRows == 0 || m_nCols == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // In a very small window this can make the width or height negative, which LayoutRowCol takes
    // as 0.
    client.DeflateRect(m_cxBorder, m_cyBorder);
    LayoutRowCol(m_pColInfo, client.Width(), m_cxSplitterGap);
    LayoutRowCol(m_pRowInfo, client.Height(), m_cySplitterGap);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CWnd* pane = GetPane(row, col))
                pane->MoveWindow(PaneRect(row, col), TRUE);
    Invalidate();
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pane = nullptr;
    if (CFrameWnd* frame = GetParentFrame())
        pane = frame->GetActiveView();
    // The focus is consulted only when the frame has no active view. If there is no window at all,
    // pRow and pCol are left untouched, so callers should initialise them.
    if (!pane)
        pane = CWnd::GetFocus();
    if (pane && !IsChildPane(pane, pRow, pCol))
        pane = nullptr;
    return pane;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    // A given pWnd takes precedence, and row and col are then not looked at.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane)
        return;
    CView* view = dynamic_cast<CView*>(pane);
    CFrameWnd* frame = GetParentFrame();
    if (view && frame)
        frame->SetActiveView(view);
    else
        pane->SetFocus();
}

int CSplitterWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    // A click in a pane makes that pane the active one (the frame's active view).
    DWORD pos = ::GetMessagePos();
    // WM_MOUSEACTIVATE carries no position, so it comes from the message queue in screen
    // coordinates. These are signed: a monitor left of the primary one has negative x values.
    CPoint point(GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos)));
    ScreenToClient(&point);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CWnd* pane = GetPane(row, col); pane && PaneRect(row, col).PtInRect(point)) {
                int activeRow = -1, activeCol = -1;
                CWnd* active = GetActivePane(&activeRow, &activeCol);
                // A pane that is already active and has the focus is left alone, so repeated
                // clicks do not activate it again.
                if (active != pane || ::GetFocus() != pane->m_hWnd)
                    SetActivePane(row, col, pane);
                return result;
            }
    return result;
}

int CSplitterWnd::HitTestRowBar(CPoint point) const
{
    // The last row has no bar after it. A pane ending at y = 102 with a gap of 7 has its bar at y
    // 102 to 108.
    for (int row = 0; row + 1 < m_nRows; ++row) {
        CRect pane = PaneRect(row, 0);
        if (point.y >= pane.bottom && point.y < pane.bottom + m_cySplitterGap)
            return row;
    }
    return -1;
}

int CSplitterWnd::HitTestColBar(CPoint point) const
{
    for (int col = 0; col + 1 < m_nCols; ++col) {
        CRect pane = PaneRect(0, col);
        if (point.x >= pane.right && point.x < pane.right + m_cxSplitterGap)
            return col;
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nTrackRow = HitTestRowBar(point);
    // Where a row bar and a column bar cross, the row bar wins, so a drag moves one boundary only.
    m_nTrackCol = m_nTrackRow < 0 ? HitTestColBar(point) : -1;
    if (m_nTrackRow < 0 && m_nTrackCol < 0) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    CRect pane = PaneRect(std::max(0, m_nTrackRow), std::max(0, m_nTrackCol));
    // Keeps the bar from jumping to the pointer. If column 0 spans 2 to 102 and is grabbed at x =
    // 105, the offset is 3; a drop at x = 155 then gives a width of 155 - 3 - 2 = 150.
    m_ptTrackOffset = CPoint(point.x - pane.right, point.y - pane.bottom);
    SetCapture();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nTrackRow < 0 && m_nTrackCol < 0) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    // The bar goes where it was dropped: the pane before it takes that size.
    if (m_nTrackRow >= 0) {
        CRect pane = PaneRect(m_nTrackRow, 0);
        m_pRowInfo[size_t(m_nTrackRow)].nIdealSize = std::max(0, int(point.y - m_ptTrackOffset.y - pane.top));
    } else {
        CRect pane = PaneRect(0, m_nTrackCol);
        m_pColInfo[size_t(m_nTrackCol)].nIdealSize =
            std::max(0, int(point.x - m_ptTrackOffset.x - pane.left));
    }
    m_nTrackRow = m_nTrackCol = -1;
    RecalcLayout();
}

void CSplitterWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    // Forgetting the bar makes a later button release pass to the base class, and the sizes stay
    // as they were.
    m_nTrackRow = m_nTrackCol = -1;
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has no client area to share, and a layout would shrink the panes to
    // nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // A sunken edge around each pane.
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            CRect rect = PaneRect(row, col);
            // Without this test the border would turn an empty rectangle into a small visible box.
            if (rect.IsRectEmpty())
                continue;
            // The edge lies in the border and the gap: panes at 2 to 102 and from 109 on get edges
            // reaching 104 and 107, leaving 3 pixels of plain bar between them.
            rect.InflateRect(m_cxBorder, m_cyBorder);
            dc.Draw3dRect(&rect, shadow, light);
        }
}
