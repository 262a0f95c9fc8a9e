// The title view's life, its shared drawing objects, scrolling and painting, and its own commands.
// Every line index the view hands to its document lies in 0..count - 1: the document's tables
// have no record past their end.
#include "browser/TitleView.h"

#include "app/QuilvexApp.h"
#include "browser/ExportOrderDlg.h"
#include "browser/MarkPainter.h"
#include "browser/TitleFrame.h"
#include "browser/ContextMenuBuilder.h"
#include "core/InternalNotification.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDC.h"
#include "platform/win/CMenu.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Controls.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The commands of the context menu, 0 a separator; the labels come from the main menu.
constexpr UINT kContextMenuIds[] = {32820, 32859, 32860, 32871, 32828, 0, 32789, 32790, 0, 32865, 0, 32885};

// A scroll of this many pixels or more repaints the view instead of moving its contents.
constexpr int kMaxVerticalScrollPixels = 10000;
constexpr int kMaxHorizontalScrollPixels = 30000;

CQuilvexApp* App()
{
    return GetQuilvexApp();
}

} // namespace

// The menu is filled by the first OnCreate and the three pointers by CreateResources, so they stay
// null between the first view's constructor and its window's creation.
struct CTitleView::SharedResources {
    CMenu menu;
    std::unique_ptr<CBrush> selectionBrush;
    std::unique_ptr<CPen> textPen;
    std::unique_ptr<CMarkPainter> painter;
};

// Counts view objects, not windows: the constructor and destructor change it even when a window
// was never created.
int CTitleView::s_nLiveViews = 0;
std::unique_ptr<CTitleView::SharedResources> CTitleView::s_pShared;

IMPLEMENT_DYNCREATE(CTitleView, CView)

BEGIN_MESSAGE_MAP(CTitleView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_COMMAND(IDM_DELETE_ARTICLES, OnDeleteArticles)
    ON_COMMAND(IDM_COMMENTED_ARTICLE, GoToCommentTarget)
    ON_UPDATE_COMMAND_UI(IDM_COMMENTED_ARTICLE, OnUpdateCommentTarget)
    ON_COMMAND(IDM_ARTICLE_BY_NUMBER, GoToArticleNumber)
    ON_UPDATE_COMMAND_UI(IDM_ARTICLE_BY_NUMBER, OnUpdateArticleNumber)
    ON_COMMAND(IDM_EXPORT_TEXT, OnExportText)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

CTitleView::CTitleView()
{
    // The value before the increment is tested, so only the step from 0 to 1 makes the resources.
    // They must exist before OnCreate, because Shared() dereferences the pointer unchecked.
    if (s_nLiveViews++ == 0)
        s_pShared = std::make_unique<SharedResources>();
}

CTitleView::~CTitleView()
{
    if (--s_nLiveViews == 0)
        s_pShared.reset();
}

CTitleView::SharedResources& CTitleView::Shared()
{
    return *s_pShared;
}

CMenu* CTitleView::GetContextMenu()
{
    return s_pShared ? &s_pShared->menu : nullptr;
}

CMarkPainter* CTitleView::GetMarkPainter()
{
    // Null also while a view lives but CreateResources has not run yet. The pointer must not be
    // kept across a change of display settings, since CreateResources destroys the painter and
    // makes another.
    return s_pShared ? s_pShared->painter.get() : nullptr;
}

CArticleDoc* CTitleView::GetDocument() const
{
    // Null both without a document and for one of another class, which is why the callers test the
    // result.
    return dynamic_cast<CArticleDoc*>(m_pDocument);
}

BOOL CTitleView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Both bars belong to the window from its creation; RecalcScrollRange and
    // SetHScrollRangeForOrder then show or hide them as the contents require.
    cs.style |= WS_VSCROLL | WS_HSCROLL;
    return CView::PreCreateWindow(cs);
}

int CTitleView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Runs for every new view, not just the first: the brush, pen and painter are shared, but the
    // colours and cell size it reads are members of each view. WM_SIZE comes after this, so OnSize
    // divides by the measured line height.
    CreateResources();
    m_nMaxTopLine = m_nTopLine = m_nVisibleLines = 0;
    m_dScrollScale = 1.0;
    m_nOrder = 0;
    // The menu outlives the view that built it, so a later view finds its handle and does not
    // append the items a second time.
    if (!Shared().menu.GetSafeHmenu())
        BuildContextMenu(&Shared().menu, kContextMenuIds, int(std::size(kContextMenuIds)));
    return 0;
}

// ---- Resources ----

void CTitleView::CreateResources()
{
    CQuilvexApp* app = App();
    SharedResources& shared = Shared();
    shared.selectionBrush.reset();
    shared.textPen.reset();
    shared.painter.reset();

    CClientDC dc(this);
    // The title font has to be in the DC before the metrics are read, or the cell size would be
    // that of the DC's default font.
    CFont* oldFont = app->m_pTitleFont ? dc.SelectObject(app->m_pTitleFont.get()) : nullptr;
    m_crText = app->TitleColor[0];
    m_crBackground = app->TitleColor[1];
    m_crSelectedText = app->TitleColor[2];
    shared.selectionBrush = std::make_unique<CBrush>(dc.GetNearestColor(app->TitleColor[3]));
    shared.textPen = std::make_unique<CPen>(PS_SOLID, 0, dc.GetNearestColor(app->TitleColor[0]));
    TEXTMETRIC metrics{};
    if (dc.GetTextMetrics(&metrics)) {
        // Both sizes serve as divisors in the scrolling and painting code, so they never drop
        // below 1. When the metrics can't be read, the earlier values stay, at first 8 by 16.
        m_nCharWidth = std::max(1, int(metrics.tmAveCharWidth));
        m_nLineHeight = std::max(1, int(metrics.tmHeight));
    }
    shared.painter = std::make_unique<CMarkPainter>();
    // Without its strip the painter draws nothing; the list stays usable.
    shared.painter->Init(&dc, m_nCharWidth, m_nLineHeight);
    if (oldFont)
        dc.SelectObject(oldFont);
}

// ---- Life with the document ----

void CTitleView::OnInitialUpdate()
{
    CArticleDoc* doc = GetDocument();
    // Position and order are set before the base call because its initial update reaches OnUpdate,
    // which reads the record count and clamps m_nCurrent to it. EnsureVisible below depends on
    // that count and ignores every index while it is 0.
    m_nCurrent = doc ? doc->m_nCurrentPosition : 0;
    m_nOrder = doc ? doc->m_nViewLevel : 0;
    CView::OnInitialUpdate();
    ResetHScroll();
    EnsureVisible(m_nCurrent, FALSE, FALSE);
}

void CTitleView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CArticleDoc* doc = GetDocument();
    // The count is taken afresh at each update and a negative one becomes 0. RecalcScrollRange
    // then pulls the current and top lines back into range before ShowArticle can use them.
    m_nCount = doc ? std::max(0, doc->GetRecordCount()) : 0;
    RecalcScrollRange();
    // Bit 0 of the hint asks for the current article to be shown as well.
    if (lHint & 1)
        ShowArticle(m_nCurrent);
    CView::OnUpdate(pSender, lHint, pHint);
}

void CTitleView::OnSize(UINT nType, int cx, int cy)
{
    if (auto* frame = dynamic_cast<CTitleFrame*>(GetParentFrame()))
        frame->RecordSplitterHeight();
    CView::OnSize(nType, cx, cy);
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    // The division drops a partly visible bottom row: 250 pixels at 16 a line give 15 visible
    // lines, though OnDraw still paints the rest of the sixteenth.
    m_nVisibleLines = cy / m_nLineHeight;
    RecalcScrollRange();
}

void CTitleView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetFocus();
}

BOOL CTitleView::OnEraseBkgnd(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    // Filled with this view's own colour; TRUE then keeps Windows from erasing again. OnDraw
    // relies on this for the space below the last article, where it draws nothing.
    CBrush background(m_crBackground);
    pDC->FillRect(&clip, &background);
    return TRUE;
}

LRESULT CTitleView::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam != kNotifyDisplaySettings)
        return 0;
    CreateResources();
    CRect client;
    GetClientRect(&client);
    // A new font changes the line height without any WM_SIZE, so the number of visible lines has
    // to be worked out again here.
    m_nVisibleLines = client.Height() / m_nLineHeight;
    RecalcScrollRange();
    Invalidate();
    return 0;
}

// ---- Vertical scrolling ----

void CTitleView::RecalcScrollRange()
{
    // The bar runs in up to 32000 units because a scroll message carries only 16 bits of position.
    // With 100 articles and 20 visible lines the last top line is 80 and the scale 400 units a
    // line; with 64020 articles the top line reaches 64000 and one unit stands for two lines. A
    // list that fits gets scale 1.0, which avoids a division by zero.
    m_nMaxTopLine = std::max(m_nCount - m_nVisibleLines, 0);
    m_dScrollScale = m_nMaxTopLine == 0 ? 1.0 : double(kScrollUnits) / m_nMaxTopLine;
    // An empty list leaves m_nCurrent at 0, which is then no valid index; code that passes it to
    // the document has to compare it with m_nCount first.
    if (m_nCurrent >= m_nCount)
        m_nCurrent = std::max(m_nCount - 1, 0);
    m_nTopLine = std::clamp(m_nTopLine, 0, m_nMaxTopLine);
    if (!m_hWnd)
        return;
    ::SetScrollRange(m_hWnd, SB_VERT, 0, int(m_nMaxTopLine * m_dScrollScale), TRUE);
    SetVScrollPos();
    // An empty range takes the bar away, as a window's own bars go.
    ::ShowScrollBar(m_hWnd, SB_VERT, m_nMaxTopLine > 0);
}

void CTitleView::SetVScrollPos()
{
    ::SetScrollPos(m_hWnd, SB_VERT, int(m_nTopLine * m_dScrollScale), TRUE);
}

// Moves the top line by delta lines, scrolling the painted rows along.
void CTitleView::ScrollLines(int delta)
{
    // The caller must keep the resulting top line within 0..m_nMaxTopLine; nothing is clamped
    // here.
    if (delta == 0)
        return;
    m_nTopLine += delta;
    // Moving down the list shifts the pixels up: a delta of 3 at 16 pixels a line scrolls by -48.
    // At that height a jump of 625 lines reaches the limit and repaints instead.
    const int distance = -delta * m_nLineHeight;
    if (std::abs(distance) < kMaxVerticalScrollPixels)
        ScrollWindow(0, distance);
    else
        Invalidate();
    SetVScrollPos();
}

void CTitleView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int top = m_nTopLine;
    // Dragging the thumb sends SB_THUMBTRACK, which falls to the default case, so the list moves
    // only when the thumb is released.
    switch (nSBCode) {
    case SB_LINEUP:
        top = std::max(top - 1, 0);
        break;
    case SB_LINEDOWN:
        top = std::min(top + 1, m_nMaxTopLine);
        break;
    case SB_PAGEUP:
        top = std::max(top - m_nVisibleLines, 0);
        break;
    case SB_PAGEDOWN:
        top = std::min(top + m_nVisibleLines, m_nMaxTopLine);
        break;
    case SB_THUMBPOSITION:
        top = std::clamp(int(int(nPos) / m_dScrollScale + 0.5), 0, m_nMaxTopLine);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = m_nMaxTopLine;
        break;
    default:
        break;
    }
    if (top == m_nTopLine)
        return;
    ScrollLines(top - m_nTopLine);
    // Paints the uncovered rows at once, so that a held arrow or page button shows each step.
    UpdateWindow();
}

BOOL CTitleView::IsLineVisible(int index) const
{
    return m_nTopLine <= index && index < m_nTopLine + m_nVisibleLines;
}

void CTitleView::EnsureVisible(int index, BOOL update, BOOL topAlign)
{
    if (index < 0 || index >= m_nCount)
        return;
    int top = m_nTopLine;
    // With the express option a line already in view leaves the list where it is; any other goes
    // to the top, or as near to it as the last top line allows.
    if (topAlign && App()->m_bExpressNext) {
        if (!IsLineVisible(index))
            top = std::min(m_nMaxTopLine, index);
    } else if (index < m_nTopLine) {
        top = index;
    } else if (index >= m_nTopLine + m_nVisibleLines) {
        top = std::clamp(index - m_nVisibleLines + 1, m_nTopLine, m_nMaxTopLine);
    }
    ScrollLines(top - m_nTopLine);
    EnsureHorizontallyVisible(index);
    if (update)
        UpdateWindow();
}

// ---- Horizontal scrolling ----

BOOL CTitleView::HasHScroll() const
{
    // The bar depends on the option and on tree order, numbered 1; in the other order no line is
    // indented.
    return App()->TitleHScroll && m_nOrder == 1;
}

int CTitleView::GetHScrollPos() const
{
    return HasHScroll() && m_hWnd ? ::GetScrollPos(m_hWnd, SB_HORZ) : 0;
}

int CTitleView::IndentOf(int index)
{
    CArticleDoc* doc = GetDocument();
    if (m_nOrder != 1 || !doc || index < 0 || index >= m_nCount)
        return 0;
    return doc->GetThreadDepth(m_nOrder, index);
}

int CTitleView::LineStart(int index)
{
    if (m_nOrder != 1)
        return 0;
    // Depth 4 with the bar at 1 and 8-pixel characters begins at (4 - 1) * 3 * 8 = 72 pixels. The
    // result is negative for a line shallower than the scroll position.
    return (IndentOf(index) - GetHScrollPos()) * kIndentColumns * m_nCharWidth;
}

void CTitleView::EnsureHorizontallyVisible(int index)
{
    CQuilvexApp* app = App();
    if (!app->TitleHScroll || !app->TitleAutoHScroll || m_nOrder != 1)
        return;
    const int depth = std::min(IndentOf(index), kMaxHScroll);
    const int pos = ::GetScrollPos(m_hWnd, SB_HORZ);
    // The indent levels that fit beside the 85 title columns: a client of 1000 pixels with 8-pixel
    // characters has 125 columns, so (125 - 85) / 3 = 13 levels.
    const int slack = (m_nClientWidth / m_nCharWidth - kTitleColumns) / kIndentColumns;
    int next = pos;
    // Without spare room the indent is scrolled away completely. Otherwise the position changes
    // only when the line lies outside the slack, and then by about half of it extra, so that
    // neighbouring depths need no further scroll. With slack 13, depth 20 moves the bar from 0 to
    // 7 + 6 = 13; depth 5 then brings it back to 0.
    if (slack <= 0)
        next = depth;
    else if (std::max(depth - 1, 0) < pos)
        next = std::max(depth - slack / 2, 0);
    else if (pos < depth - slack)
        next = std::min(depth - slack + slack / 2, kMaxHScroll);
    if (next == pos)
        return;
    ::SetScrollPos(m_hWnd, SB_HORZ, next, TRUE);
    const int d = pos - next;
    if (std::abs(d) * m_nCharWidth < m_nClientWidth)
        ScrollWindow(d * kIndentColumns * m_nCharWidth, 0);
    else
        Invalidate();
}

void CTitleView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int pos = ::GetScrollPos(m_hWnd, SB_HORZ);
    int next = pos;
    switch (nSBCode) {
    case SB_LINELEFT:
        next = pos - 1;
        break;
    case SB_LINERIGHT:
        next = pos + 1;
        break;
    case SB_PAGELEFT:
        next = pos - 8;
        break;
    case SB_PAGERIGHT:
        next = pos + 8;
        break;
    case SB_THUMBPOSITION:
        next = int(nPos);
        break;
    case SB_LEFT:
        next = 0;
        break;
    case SB_RIGHT:
        next = kMaxHScroll;
        break;
    default:
        return;
    }
    // The steps above may overshoot either end, such as -1 for a line left at 0.
    next = std::clamp(next, 0, kMaxHScroll);
    ::SetScrollPos(m_hWnd, SB_HORZ, next, TRUE);
    next = ::GetScrollPos(m_hWnd, SB_HORZ); // a hidden bar keeps 0
    // Measured from the position the bar really took: from 4 to 6 at 8-pixel characters the
    // contents move by -48 pixels.
    const int distance = (pos - next) * kIndentColumns * m_nCharWidth;
    if (distance == 0)
        return;
    if (-kMaxHorizontalScrollPixels < distance && distance < kMaxHorizontalScrollPixels)
        ScrollWindow(distance, 0);
    else
        Invalidate();
}

void CTitleView::SetHScrollRangeForOrder()
{
    if (HasHScroll()) {
        ::SetScrollRange(m_hWnd, SB_HORZ, 0, kMaxHScroll, TRUE);
    } else {
        ::SetScrollRange(m_hWnd, SB_HORZ, 0, 0, TRUE);
        ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
    }
    ::ShowScrollBar(m_hWnd, SB_HORZ, HasHScroll());
}

void CTitleView::ResetHScroll()
{
    // The range comes first because EnsureVisible may set a new horizontal position, which must
    // fall inside it.
    SetHScrollRangeForOrder();
    EnsureVisible(m_nCurrent, FALSE, FALSE);
}

// ---- Rows ----

CRect CTitleView::RowRect(int index) const
{
    const int y = (index - m_nTopLine) * m_nLineHeight;
    // At least one pixel wide, so the rectangle isn't empty before the first WM_SIZE has set the
    // client width.
    return CRect(0, y, std::max(m_nClientWidth, 1), y + m_nLineHeight);
}

void CTitleView::InvalidateRow(int index)
{
    const CRect row = RowRect(index);
    InvalidateRect(&row);
}

void CTitleView::InvalidateMarkArea(int index)
{
    // The mark cells move with the tree indent and the horizontal scroll, so the area starts where
    // the line does, not at the client's edge.
    const int start = LineStart(index);
    const int y = (index - m_nTopLine) * m_nLineHeight;
    const CRect marks(start, y, start + kMarkColumns * m_nCharWidth, y + m_nLineHeight);
    InvalidateRect(&marks);
}

// ---- Painting ----

void CTitleView::OnDraw(CDC* pDC)
{
    CArticleDoc* doc = GetDocument();
    if (!doc)
        return;
    CQuilvexApp* app = App();
    SharedResources& shared = Shared();
    CFont* oldFont = app->m_pTitleFont ? pDC->SelectObject(app->m_pTitleFont.get()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(m_crText);
    CPen* oldPen = shared.textPen ? pDC->SelectObject(shared.textPen.get()) : nullptr;

    CRect clip;
    pDC->GetClipBox(&clip);
    // Rows are counted from the top line, the first rounded down and the last up, so that partly
    // clipped rows are redrawn whole. A clip from 20 to 50 at 16 pixels a line gives rows 1 to 4.
    const int first = std::max(int(clip.top), 0) / m_nLineHeight;
    const int last = (std::max(int(clip.bottom), 0) + m_nLineHeight - 1) / m_nLineHeight;
    // The document draws only records it has.
    const int firstIndex = m_nTopLine + first;
    // Zero or negative when the clip lies wholly below the last article; the document is then not
    // called.
    const int lines = std::min(last - first + 1, m_nCount - firstIndex);
    if (lines > 0)
        doc->DrawTitleLines(pDC, shared.painter.get(), POINT{0, first * m_nLineHeight},
                            SIZE{m_nCharWidth, m_nLineHeight}, m_nOrder, firstIndex, lines, clip.right,
                            m_crText, m_crBackground, m_crSelectedText, shared.selectionBrush.get(),
                            HasHScroll() ? GetHScrollPos() * kIndentColumns : 0);

    // The shared pen and the font must leave the DC here, since CreateResources may delete the pen
    // later and GDI objects must not be deleted while selected.
    if (oldPen)
        pDC->SelectObject(oldPen);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

// ---- The order ----

void CTitleView::ToggleTreeOrder()
{
    CArticleDoc* doc = GetDocument();
    if (!doc || !doc->HasThreadView())
        return;
    m_nOrder = 1 - m_nOrder;
    // Kept in the document as well, from which OnInitialUpdate takes the order when a view opens.
    doc->m_nViewLevel = m_nOrder;
    doc->SetModifiedFlag();
    if (m_nCurrent >= m_nCount)
        return;
    // m_nOrder is already the new order here, while m_nCurrent is still an index in the old one.
    // The clamp keeps the result a valid line whatever the conversion returns.
    m_nCurrent = std::clamp(doc->ConvertIndex(m_nOrder, m_nCurrent), 0, std::max(m_nCount - 1, 0));
    doc->m_nCurrentPosition = m_nCurrent;
    doc->SetModifiedFlag();
    // Has to precede EnsureVisible, whose horizontal part works with the bar's range and position
    // for the new order.
    SetHScrollRangeForOrder();
    EnsureVisible(m_nCurrent, FALSE, FALSE);
    Invalidate();
}

void CTitleView::OnUpdateTreeOrder(CCmdUI* pCmdUI)
{
    CArticleDoc* doc = GetDocument();
    const BOOL tree = doc && doc->HasThreadView();
    pCmdUI->Enable(tree);
    pCmdUI->SetCheck(tree && m_nOrder == 1);
}

void CTitleView::OnUpdateArticleImmediate(CCmdUI*) {}

// ---- Commands ----

void CTitleView::OnDeleteArticles()
{
    CArticleDoc* doc = GetDocument();
    if (!doc)
        return;
    if (App()->ConfirmBeforeDelete && AfxMessageBox(IDS_10093, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    {
        CWaitCursor wait;
        int current = m_nCurrent;
        for (int i = 0; i < m_nCurrent && i < m_nCount; ++i)
            if (IsSelected(i))
                current = std::max(current - 1, 0);
        m_nCurrent = current;
        // Stored before the deletion, so that an update sent during it already finds the adjusted
        // position.
        doc->m_nCurrentPosition = m_nCurrent;
        doc->SetModifiedFlag();
        doc->DeleteSelectedRecords();
    }
    // The document's update has taken the new count in.
    m_nCount = std::max(0, doc->GetRecordCount());
    // Needed when the deleted articles reached the end of the list: the last remaining line
    // becomes current, or 0 when none is left.
    if (m_nCurrent >= m_nCount)
        m_nCurrent = std::max(m_nCount - 1, 0);
    MoveTo(m_nCurrent, FALSE);
}

void CTitleView::GoToCommentTarget()
{
    CArticleDoc* doc = GetDocument();
    int target = 0;
    // The count test covers the empty list, where m_nCurrent is 0 but no such record exists.
    if (!doc || m_nCurrent >= m_nCount || !doc->FindReplyTarget(m_nOrder, m_nCurrent, target))
        return;
    if (target < 0 || target >= m_nCount)
        return;
    SetCurrent(target);
    MoveTo(target, FALSE);
}

void CTitleView::OnUpdateCommentTarget(CCmdUI* pCmdUI)
{
    CArticleDoc* doc = GetDocument();
    pCmdUI->Enable(doc && doc->HasThreadView() && m_nCurrent < m_nCount);
}

void CTitleView::GoToArticleNumber()
{
    CArticleDoc* doc = GetDocument();
    int target = 0;
    if (!doc || !doc->AskArticleNumber(m_nOrder, m_nCurrent, target))
        return;
    if (target < 0 || target >= m_nCount)
        return;
    SetCurrent(target);
    MoveTo(target, FALSE);
}

void CTitleView::OnUpdateArticleNumber(CCmdUI* pCmdUI)
{
    CArticleDoc* doc = GetDocument();
    pCmdUI->Enable(doc && doc->HasArticleNumbers());
}

void CTitleView::OnExportText()
{
    CArticleDoc* doc = GetDocument();
    if (!doc)
        return;
    // A document without a thread view skips the dialog and is exported in the view's present
    // order without delimiters.
    int order = m_nOrder;
    BOOL delimiter = FALSE;
    if (doc->HasThreadView()) {
        CExportOrderDlg dialog(doc->UsesRecordSeparators(), GetParentFrame());
        if (dialog.DoModal() != IDOK)
            return;
        order = dialog.m_nOrder;
        delimiter = dialog.m_bDelimiter;
    }
    doc->ExportSelected(order, delimiter);
}

void CTitleView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CFrameWnd* frame = GetParentFrame();
    // Activates this window before the menu opens, since a right click may land in an inactive MDI
    // child.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->MDIActivate();
    if (Shared().menu.GetSafeHmenu()) {
        // The message gives client coordinates, whereas TrackPopupMenu expects screen ones. The
        // frame owns the menu when there is one, so the chosen command goes through the frame's
        // routing.
        CPoint screen = point;
        ClientToScreen(&screen);
        Shared().menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y,
                                     frame ? static_cast<CWnd*>(frame) : this);
    }
    CView::OnRButtonUp(nFlags, point);
}
