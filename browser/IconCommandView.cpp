/*
 * Draws the application's icon list as a grid and turns mouse, keyboard and menu input into
 * changes of that list. CalcLayout measures a cell, and OnUpdate derives columns, rows and the
 * scroll range from it; drawing and hit testing both reckon with these numbers, so a change of
 * font has to pass through the two in that order. m_nTopRow links grid rows to rows on the screen
 * and changes only in ScrollTo. The list belongs to the application and may be null, so its users
 * test it first.
 */
#include "browser/IconCommandView.h"

#include "app/QuilvexApp.h"
#include "app/base/QuilvexChildWnd.h"
#include "browser/ContextMenuBuilder.h"
#include "browser/IconArray.h"
#include "browser/SelectorWSData.h"
#include "core/InternalNotification.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/CDocument.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Controls.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr UINT kCmdOpen = 57601;
constexpr UINT kCmdDelete = 57632;
// The context menu below "開く": a separator and "削除", named as the main menu names it.
constexpr UINT kContextMenuIds[] = {0, kCmdDelete};
constexpr char kClippingCaption[] = "クリッピングサービス";

// "クリッピングサービス" and what follows it break into three lines: "クリッピング", "サービス" and the
// rest, so the holder's name gets a line of its own.
CString BreakClippingCaption(const CString& caption)
{
    const int length = int(std::strlen(kClippingCaption));
    // The characters of the name are all equally long, and 6 of its 10 come before the break: at 2
    // bytes each, length is 20 and split is 12.
    const int split = length * 6 / 10; // after "クリッピング"
    // The length test comes first so that memcmp stays inside the caption. A caption that is
    // exactly the service name passes and gets an empty third line.
    if (caption.GetLength() < length ||
        std::memcmp(caption.GetString(), kClippingCaption, size_t(length)) != 0)
        return caption;
    return caption.Left(split) + "\r\n" + caption.Mid(split, length - split) + "\r\n" + caption.Mid(length);
}

} // namespace

IMPLEMENT_DYNCREATE(CIconCommandView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CIconCommandView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(kCmdDelete, OnDelete)
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_COMMAND(kCmdOpen, OnOpen)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()
// clang-format on

CIconCommandView::CIconCommandView() : m_pContextMenu(std::make_unique<CMenu>()) {}

// Defined here, where CMenu is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
CIconCommandView::~CIconCommandView() = default;

CIconArray* CIconCommandView::Icons()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pIconArray.get() : nullptr;
}

int CIconCommandView::IconCount() const
{
    CIconArray* icons = Icons();
    return icons ? icons->GetSize() : 0;
}

BOOL CIconCommandView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

int CIconCommandView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Gives the cell its real size before OnUpdate divides by it; until then the members' starting
    // value of 1 keeps those divisions defined.
    CalcLayout();
    m_hDragCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ICON_DRAG));
    m_hNoDropCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_ICON_NO_DROP));
    m_hArrowCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // The menu is filled first, so that inserting at position 0 afterwards puts "開く" above the
    // separator and "削除".
    BuildContextMenu(m_pContextMenu.get(), kContextMenuIds, int(std::size(kContextMenuIds)));
    m_pContextMenu->InsertMenu(0, MF_BYPOSITION | MF_STRING, kCmdOpen, "開く");
    return 0;
}

void CIconCommandView::CalcLayout()
{
    CClientDC dc(this);
    CQuilvexApp* app = GetQuilvexApp();
    CFont* font = app ? app->m_pSelectorFont.get() : nullptr;
    CFont* previous = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (previous)
        dc.SelectObject(previous);
    // metrics starts out zeroed, so even if measuring fails the result is 1, and the cell size, a
    // divisor in much of this class, stays above zero.
    const int charWidth = std::max<int>(1, metrics.tmAveCharWidth);
    const int fontHeight = std::max<int>(1, metrics.tmHeight);
    m_nIconWidth = ::GetSystemMetrics(SM_CXICON);
    m_nIconHeight = ::GetSystemMetrics(SM_CYICON);
    m_nTextWidth = 16 * charWidth;
    m_nTextHeight = 4 * fontHeight; // four caption lines
    // With characters 8 wide and 16 high and a 32 by 32 icon, the caption is 128 by 64 and the
    // cell 136 by 112. The icon then sits at (52, 8) in the cell and the caption at (4, 40).
    m_nCellWidth = std::max(m_nTextWidth, m_nIconWidth) + charWidth;
    m_nCellHeight = m_nIconHeight + m_nTextHeight + fontHeight;
    m_nIconX = (m_nCellWidth - m_nIconWidth) / 2;
    m_nIconY = fontHeight / 2;
    m_nTextX = charWidth / 2;
    m_nTextY = fontHeight / 2 + m_nIconHeight;
}

void CIconCommandView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* doc = GetDocument())
        doc->SetTitle("セレクタ");
}

void CIconCommandView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CRect client;
    GetClientRect(&client);
    // A window narrower than one cell still gets one column, since CellOrigin and the row count
    // divide by this.
    m_nColumns = std::max(1, client.Width() / m_nCellWidth);
    // Rounds up so that a partly filled last row counts: 10 icons in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    m_nRows = (IconCount() + m_nColumns - 1) / m_nColumns;
    // Counts whole rows only. With 3 rows and 2 of them visible, the top row can be 0 or 1.
    m_nVisibleRows = client.Height() / m_nCellHeight;
    const int maximum = std::max(0, m_nRows - m_nVisibleRows);
    ::SetScrollRange(m_hWnd, SB_VERT, 0, maximum, TRUE);
    // If the list or window change has left the top row outside the new range, the last allowed
    // row is used; otherwise the position stays and ScrollTo returns at once.
    ScrollTo(SB_THUMBPOSITION, m_nTopRow >= 0 && m_nTopRow <= maximum ? m_nTopRow : maximum);
    CView::OnUpdate(pSender, lHint, pHint);
}

void CIconCommandView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The width decides the number of columns, so a new size needs the same work as a changed
    // list.
    OnUpdate(nullptr, 0, nullptr);
}

CPoint CIconCommandView::CellOrigin(int index) const
{
    // In 3 columns, index 7 is in column 7 % 3 = 1 and row 7 / 3 = 2, so its origin is one cell
    // width across and two cell heights down.
    return CPoint(index % m_nColumns * m_nCellWidth, index / m_nColumns * m_nCellHeight);
}

CRect CIconCommandView::CellRect(int index) const
{
    const CPoint origin = CellOrigin(index) - CPoint(0, m_nTopRow * m_nCellHeight);
    return CRect(origin.x, origin.y, origin.x + m_nCellWidth, origin.y + m_nCellHeight);
}

CRect CIconCommandView::CaptionRect(int index) const
{
    const CRect cell = CellRect(index);
    const int left = cell.left + m_nTextX;
    const int top = cell.top + m_nTextY;
    return CRect(left, top, left + m_nTextWidth, top + m_nTextHeight);
}

void CIconCommandView::RepaintRect(const CRect& rect)
{
    // UpdateWindow paints before this returns, so callers must have set the selection and drag
    // members first.
    InvalidateRect(&rect);
    UpdateWindow();
}

void CIconCommandView::OnDraw(CDC* pDC)
{
    CQuilvexApp* app = GetQuilvexApp();
    CIconArray* icons = Icons();
    CFont* font = app ? app->m_pSelectorFont.get() : nullptr;
    CFont* previousFont = font ? pDC->SelectObject(font) : nullptr;
    const COLORREF* colours = app ? app->SelectorColor : nullptr;
    CRect clip;
    pDC->GetClipBox(&clip);
    if (colours)
        pDC->FillSolidRect(&clip, pDC->GetNearestColor(colours[1]));

    const int count = icons ? icons->GetSize() : 0;
    // Only cells touched by the clip box are drawn. With 3 columns 136 wide, a right edge at 450
    // gives column 3, which is cut to 2.
    const int firstColumn = std::clamp(clip.left / m_nCellWidth, 0, m_nColumns - 1);
    const int lastColumn = std::clamp(clip.right / m_nCellWidth, 0, m_nColumns - 1);
    // The inner max keeps the upper bound of the clamp from falling below 0 when there are no
    // rows; the loop's count test then draws nothing.
    const int firstRow = std::clamp(m_nTopRow + clip.top / m_nCellHeight, 0, std::max(0, m_nRows - 1));
    const int lastRow = std::clamp(m_nTopRow + clip.bottom / m_nCellHeight, 0, std::max(0, m_nRows - 1));
    for (int row = firstRow; row <= lastRow && count > 0; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = row * m_nColumns + column;
            // The last row may hold fewer icons than there are columns, and the icon being dragged
            // leaves its cell blank.
            if (index >= count || (m_bDragging && index == m_nDragSource))
                continue;
            CIconData* icon = icons->GetIcon(index);
            const CRect cell = CellRect(index);
            // Icons from LoadIcon are shared, so they are not destroyed after drawing.
            HICON image = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(WORD(icon->m_nIconId)));
            if (!image)
                image = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_QUILVEX));
            if (image)
                ::DrawIcon(pDC->m_hDC, cell.left + m_nIconX, cell.top + m_nIconY, image);
            const BOOL selected = index == m_nSelection;
            COLORREF oldText = 0;
            COLORREF oldBack = 0;
            if (colours) {
                // Colours 0 and 1 are the text and background of a plain caption, 2 and 3 those of
                // the selected one.
                oldText = pDC->SetTextColor(pDC->GetNearestColor(colours[selected ? 2 : 0]));
                oldBack = pDC->SetBkColor(pDC->GetNearestColor(colours[selected ? 3 : 1]));
            }
            CRect text = CaptionRect(index);
            pDC->DrawText(BreakClippingCaption(icon->GetCaption()), &text,
                          DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            if (colours) {
                pDC->SetTextColor(oldText);
                pDC->SetBkColor(oldBack);
            }
        }
    }
    if (previousFont)
        pDC->SelectObject(previousFont);
}

int CIconCommandView::HitTest(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    const int column = point.x / m_nCellWidth;
    const int row = point.y / m_nCellHeight + m_nTopRow;
    const int index = row * m_nColumns + column;
    // Space to the right of the last column belongs to no cell. Without the column test, a click
    // there in row 0 of a 3-column grid would give index 3, the first icon of the next row.
    if (column >= m_nColumns || row >= m_nRows || index >= IconCount())
        return -1;
    return index;
}

int CIconCommandView::DropIndex(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    // The fraction of the column is kept so that adding 0.5 picks the nearer edge of the cell. In
    // the first row with cells 136 wide, x = 50 gives 0.37 and index 0, while x = 100 gives 0.74
    // and index 1. The result can lie past the end of the list, which OnLButtonUp allows for.
    const double column = std::min(double(point.x) / m_nCellWidth, double(m_nColumns));
    const int row = std::min(point.y / m_nCellHeight + m_nTopRow, m_nRows);
    const int index = int(row * m_nColumns + column + 0.5);
    return std::max(0, index);
}

void CIconCommandView::Select(int index, BOOL ensureVisible)
{
    // A click on empty space arrives here as -1 and leaves the old selection standing.
    if (index < 0 || index >= IconCount())
        return;
    // The old caption is repainted once it is no longer the selection, or it would keep its mark.
    const int previous = m_nSelection;
    m_nSelection = index;
    if (previous >= 0 && previous < IconCount() && previous != index)
        RepaintRect(CaptionRect(previous));
    if (ensureVisible) {
        const int first = m_nTopRow * m_nColumns;
        const int end = first + std::min(m_nRows, m_nVisibleRows) * m_nColumns;
        // An icon above the window is brought to the top row, one below it to the last whole row.
        // With 3 columns, 2 visible rows and top row 0, icon 9 lies in row 3 and the top row
        // becomes 2.
        if (index < first)
            ScrollTo(SB_THUMBPOSITION, index / m_nColumns);
        else if (index >= end)
            ScrollTo(SB_THUMBPOSITION, std::max(0, index / m_nColumns - std::max(0, m_nVisibleRows - 1)));
    }
    RepaintRect(CaptionRect(m_nSelection));
}

void CIconCommandView::Execute(int index)
{
    CIconArray* icons = Icons();
    // The range test also covers an empty list, where m_nSelection is still 0.
    if (icons && index >= 0 && index < icons->GetSize())
        icons->GetIcon(index)->Execute();
}

void CIconCommandView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int index = HitTest(point);
    if (index >= 0)
        Execute(index);
    CView::OnLButtonDblClk(nFlags, point);
}

void CIconCommandView::OnOpen()
{
    Execute(m_nSelection);
}

void CIconCommandView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Moves that leave the list are ignored by Select, so the selection stops at the ends. With 10
    // icons in 4 columns, Down from icon 7 asks for 11 and does nothing.
    switch (nChar) {
    case VK_RETURN:
        Execute(m_nSelection);
        break;
    case VK_LEFT:
        Select(m_nSelection - 1, TRUE);
        break;
    case VK_RIGHT:
        Select(m_nSelection + 1, TRUE);
        break;
    case VK_UP:
        Select(m_nSelection - m_nColumns, TRUE);
        break;
    case VK_DOWN:
        Select(m_nSelection + m_nColumns, TRUE);
        break;
    case VK_DELETE:
        OnDelete();
        break;
    default:
        break;
    }
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIconCommandView::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int index = HitTest(point);
    Select(index, FALSE);
    // The capture lets the drag follow the mouse outside the window and see the button go up
    // there. m_bDragging is set after Select, so the caption is still painted for the press
    // itself.
    if (index >= 0) {
        SetCapture();
        m_nDragSource = index;
        m_bDragShown = FALSE;
        m_bDragging = TRUE;
    }
    CView::OnLButtonDown(nFlags, point);
}

void CIconCommandView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        // The source cell is blanked once, at the first move; later moves only change the cursor.
        if (!m_bDragShown) {
            m_bDragShown = TRUE;
            RepaintRect(CellRect(m_nDragSource)); // OnDraw leaves the source empty now
        }
        ::SetCursor(DropIndex(point) < 0 ? m_hNoDropCursor : m_hDragCursor);
    }
    CView::OnMouseMove(nFlags, point);
}

void CIconCommandView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        CIconArray* icons = Icons();
        int target = DropIndex(point);
        // DropIndex counts with the source still in the list. Moving icon 1 before icon 4 gives 4,
        // cut to 3 because removal shifts the later icons down. A plain click on icon 1 gives 1 or
        // 2, and both end as 1, so nothing moves.
        if (target > m_nDragSource)
            --target; // the source's own slot goes
        BOOL changed = FALSE;
        // An icon deleted during the drag may have taken the source past the end: nothing to move.
        if (icons && target >= 0 && target != m_nDragSource && m_nDragSource < icons->GetSize()) {
            CObject* icon = icons->GetAt(m_nDragSource);
            icons->RemoveAt(m_nDragSource);
            // The list is one shorter by now, and a target at or past its end means the icon goes
            // last.
            if (target >= icons->GetSize())
                icons->Add(icon);
            else
                icons->InsertAt(target, icon);
            changed = TRUE;
        }
        ::ReleaseCapture();
        m_bDragging = FALSE;
        ::SetCursor(m_hArrowCursor);
        // A drag that was shown needs the repaint even when nothing moved, to bring the blanked
        // source cell back.
        if (changed || m_bDragShown)
            Invalidate();
    }
    CView::OnLButtonUp(nFlags, point);
}

void CIconCommandView::OnDelete()
{
    CIconArray* icons = Icons();
    if (!icons || m_nSelection < 0 || m_nSelection >= icons->GetSize())
        return;
    CIconData* icon = icons->GetIcon(m_nSelection);
    if (!icon->CanDelete()) {
        AfxMessageBox(IDS_10139, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(IDS_10309, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int countBefore = icons->GetSize();
    // Removal takes only the pointer out of the array, so the icon has to be deleted separately.
    icons->RemoveAt(m_nSelection);
    delete icon;
    // When the last icon goes, the selection steps back: deleting icon 4 of 5 selects 3. Deleting
    // the only icon leaves 0, which the range tests reject while the list is empty.
    if (m_nSelection >= countBefore - 1)
        m_nSelection = std::max(0, countBefore - 2);
    OnUpdate(nullptr, 0, nullptr);
}

void CIconCommandView::OnRButtonDown(UINT nFlags, CPoint point)
{
    const int index = HitTest(point);
    // The menu commands act on m_nSelection, so the icon under the pointer is selected before the
    // menu opens.
    if (index >= 0)
        Select(index, FALSE);
    CView::OnRButtonDown(nFlags, point);
}

void CIconCommandView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CFrameWnd* frame = GetParentFrame();
    // The menu sends its commands to the frame, so the frame is made the active MDI child before
    // the menu appears.
    if (frame && frame->GetParent())
        frame->GetParent()->SendMessage(WM_MDIACTIVATE, WPARAM(frame->m_hWnd), 0);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pContextMenu->m_hMenu)
        m_pContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y,
                                       frame ? static_cast<CWnd*>(frame) : this);
    CView::OnRButtonUp(nFlags, point);
}

void CIconCommandView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollTo(nSBCode, int(nPos));
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CIconCommandView::ScrollTo(UINT code, int position)
{
    int minimum = 0;
    int maximum = 0;
    ::GetScrollRange(m_hWnd, SB_VERT, &minimum, &maximum);
    const int old = m_nTopRow;
    int top = old;
    switch (code) {
    case SB_LINEUP:
        if (old > minimum)
            top = old - 1;
        break;
    case SB_LINEDOWN:
        if (old < maximum)
            top = old + 1;
        break;
    case SB_PAGEUP:
        top = std::max(0, old - m_nVisibleRows);
        break;
    case SB_PAGEDOWN:
        top = std::min(maximum, old + m_nVisibleRows);
        break;
    // Taken as given, so callers pass a row within range or rely on a later OnUpdate. Thumb
    // tracking has no case here, so the view moves when the thumb is released.
    case SB_THUMBPOSITION:
        top = position;
        break;
    case SB_TOP:
        top = minimum;
        break;
    case SB_BOTTOM:
        top = maximum;
        break;
    default:
        break;
    }
    if (top == old)
        return;
    ::SetScrollPos(m_hWnd, SB_VERT, top, TRUE);
    m_nTopRow = top;
    if (CFrameWnd* frame = GetParentFrame()) {
        if (auto* child = dynamic_cast<CQuilvexChildWnd*>(frame))
            if (auto* record = dynamic_cast<CIconCommandWSData*>(child->GetWSData()))
                record->m_nTopRow = top;
    }
    // Two rows down with cells 112 high shifts the picture by -224. m_nTopRow is already new here,
    // because the uncovered strip is painted from it.
    ScrollWindow(0, -(top - old) * m_nCellHeight);
}

LRESULT CIconCommandView::OnInternalNotification(WPARAM wParam, LPARAM)
{
    if (wParam == kNotifyDisplaySettings) {
        // The cell size comes first, since OnUpdate works out columns and rows from it.
        CalcLayout();
        Invalidate();
        OnUpdate(nullptr, 0, nullptr);
    }
    return 0;
}
