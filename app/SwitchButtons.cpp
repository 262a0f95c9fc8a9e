/*
 * Draws a grid of two-state buttons and lets the mouse toggle one or a whole rectangle of them.
 * Setup must come first: it stores the layout and allocates the states, while pixel geometry and
 * button bitmaps are worked out later, when a paint or a hit test needs them. A mouse press starts
 * a drag, moves change only its end cell, and the release writes the new state into m_pStates.
 * Painting combines the stored states with the current drag rectangle, so the handlers only change
 * fields and invalidate the cells concerned.
 */
#include "app/SwitchButtons.h"

#include "app/QuilvexApp.h"
#include "platform/win/CPaintDC.h"

#include <algorithm>
#include <cstring>

// Counts the living objects, which share one window class name: leaving 0 marks the first object
// and returning to 0 the last.
int CSwitchButtons::s_nUseCount = 0;

namespace {

// Without an application object the system colours are used.
BOOL GrayDialogs()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_bGrayDialogs;
}

// The light and dark colours make the edge bands. lightFill is the face of a button that is on; it
// is separate from light because the gray scheme uses a softer tone there, 224 instead of 255.
struct ButtonColors {
    COLORREF face, light, lightFill, dark, frame;
};

ButtonColors CurrentButtonColors()
{
    if (GrayDialogs())
        return {RGB(192, 192, 192), RGB(255, 255, 255), RGB(224, 224, 224), RGB(128, 128, 128), RGB(0, 0, 0)};
    return {::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNHIGHLIGHT),
            ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNTEXT)};
}

// A button image: a one-pixel frame, then bands of the border width and height inside it.
void PaintButton(CDC* dc, int width, int height, COLORREF fill, COLORREF frame, COLORREF topLeft,
                 COLORREF bottomRight, BOOL hasBottomRight)
{
    const int bandX = ::GetSystemMetrics(SM_CXBORDER);
    const int bandY = ::GetSystemMetrics(SM_CYBORDER);
    dc->FillSolidRect(0, 0, width, height, frame);
    dc->FillSolidRect(1, 1, width - 2, height - 2, fill);
    // The lower and right bands are painted before the upper and left ones, so the latter win
    // where they meet in the corners. With a width of 21 and a band of 1, the right band is at x =
    // 19, just inside the frame at x = 20.
    if (hasBottomRight) {
        dc->FillSolidRect(1, height - 1 - bandY, width - 2, bandY, bottomRight);
        dc->FillSolidRect(width - 1 - bandX, 1, bandX, height - 2, bottomRight);
    }
    dc->FillSolidRect(1, 1, width - 2, bandY, topLeft);
    dc->FillSolidRect(1, 1, bandX, height - 2, topLeft);
}

} // namespace

BEGIN_MESSAGE_MAP(CSwitchButtons, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
END_MESSAGE_MAP()

CSwitchButtons::CSwitchButtons()
{
    if (s_nUseCount == 0) {
        WNDCLASS wc;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = kClassName;
        ::RegisterClass(&wc);
    }
    ++s_nUseCount;
}

CSwitchButtons::~CSwitchButtons()
{
    // The window goes first, so the class has no window left when the last object unregisters it.
    if (m_hWnd)
        DestroyWindow();
    if (--s_nUseCount == 0)
        ::UnregisterClass(kClassName, nullptr);
}

void CSwitchButtons::Setup(CWnd* parent, int columns, int rows, int cellCount, int originX, int originY,
                           int cellWidth, int cellHeight, const char* const* columnLabels,
                           int columnLabelCount, BOOL columnLabelsOnLines, const char* const* rowLabels,
                           int rowLabelCount, BOOL rowLabelsOnLines, const char* const* cellLabels,
                           int cellLabelCount)
{
    m_pParent = parent;
    m_nColumns = std::max(columns, 0);
    m_nRows = std::max(rows, 0);
    m_nCellCount = std::max(cellCount, 0);
    m_nOriginX = originX;
    m_nOriginY = originY;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_pColumnLabels = columnLabels;
    // A null label array forces its count to 0, so the drawing loops never index it.
    m_nColumnLabelCount = columnLabels ? columnLabelCount : 0;
    m_bColumnLabelsOnLines = columnLabelsOnLines;
    m_pRowLabels = rowLabels;
    m_nRowLabelCount = rowLabels ? rowLabelCount : 0;
    m_bRowLabelsOnLines = rowLabelsOnLines;
    m_pCellLabels = cellLabels;
    m_nCellLabelCount = cellLabels ? cellLabelCount : 0;
    // make_unique zeroes the array, so each call to Setup switches all cells off.
    m_pStates = std::make_unique<BYTE[]>(size_t(m_nCellCount));
    // The pixel values belong to the previous layout; the next paint or hit test computes them
    // again.
    m_bGeometryReady = FALSE;
    m_bReady = TRUE;
}

BOOL CSwitchButtons::SetStates(const BYTE* states)
{
    if (!m_bReady)
        return FALSE;
    // The caller's array must hold at least m_nCellCount bytes, as no length is passed.
    std::memcpy(m_pStates.get(), states, size_t(m_nCellCount));
    // Before the geometry exists nothing has been painted yet, so there is nothing to refresh.
    // Erasing is not requested because OnPaint fills the background itself.
    if (m_bGeometryReady && m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CSwitchButtons::GetStates(BYTE* states) const
{
    if (!m_bReady)
        return FALSE;
    // During a drag this still gives the states from before it, since they change only when the
    // button is released.
    std::memcpy(states, m_pStates.get(), size_t(m_nCellCount));
    return TRUE;
}

// Dialog units of the parent dialog; a parent that is no dialog gets the system's base units.
void CSwitchButtons::ComputeGeometry()
{
    CRect rect(m_nOriginX, m_nOriginY, m_nOriginX + m_nCellWidth, m_nOriginY + m_nCellHeight);
    if (!m_pParent || !::MapDialogRect(m_pParent->GetSafeHwnd(), &rect)) {
        const LONG units = ::GetDialogBaseUnits();
        const int baseX = LOWORD(DWORD(units)), baseY = HIWORD(DWORD(units));
        // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of
        // the base height. With base units of 8 by 16, an origin of 10, 10 becomes pixel 20, 20.
        rect = CRect(m_nOriginX * baseX / 4, m_nOriginY * baseY / 8, (m_nOriginX + m_nCellWidth) * baseX / 4,
                     (m_nOriginY + m_nCellHeight) * baseY / 8);
    }
    m_nPixelOriginX = rect.left;
    m_nPixelOriginY = rect.top;
    // A cell is at least one pixel, so that the hit test never divides by zero.
    m_nPixelCellWidth = std::max(int(rect.right - rect.left), 1);
    m_nPixelCellHeight = std::max(int(rect.bottom - rect.top), 1);
    // Half a cell back centres a label on the line where its cell begins instead of on the cell.
    m_nColumnLabelShift = m_bColumnLabelsOnLines ? m_nPixelCellWidth / 2 : 0;
    m_nRowLabelShift = m_bRowLabelsOnLines ? m_nPixelCellHeight / 2 : 0;
    m_bGeometryReady = TRUE;
}

// Column and row are clamped to the grid even for a point outside it, so a drag that leaves the
// grid follows its nearest edge. Only valid tells whether the point lies on an existing button.
CSwitchButtons::Hit CSwitchButtons::HitTest(CPoint point)
{
    if (!m_bGeometryReady)
        ComputeGeometry();
    Hit hit{0, 0, FALSE};
    // An empty grid has no cell to clamp to: the upper limit would be -1, below the lower one.
    if (m_nColumns == 0 || m_nRows == 0)
        return hit;
    const int x = point.x - m_nPixelOriginX, y = point.y - m_nPixelOriginY;
    const BOOL inside =
        x >= 0 && y >= 0 && x < m_nColumns * m_nPixelCellWidth && y < m_nRows * m_nPixelCellHeight;
    hit.column = std::clamp(x < 0 ? 0 : x / m_nPixelCellWidth, 0, m_nColumns - 1);
    hit.row = std::clamp(y < 0 ? 0 : y / m_nPixelCellHeight, 0, m_nRows - 1);
    // The last row may be incomplete. With 4 columns, 3 rows and 10 cells, column 1 of row 2 is
    // index 9 and valid, while column 2 is index 10 and is not.
    hit.valid = inside && hit.row * m_nColumns + hit.column < m_nCellCount;
    return hit;
}

CRect CSwitchButtons::CellRect(int column, int row) const
{
    const int left = m_nPixelOriginX + column * m_nPixelCellWidth;
    const int top = m_nPixelOriginY + row * m_nPixelCellHeight;
    // The extra pixel makes neighbours share a frame line: with an origin of 0 and cells 20 wide,
    // column 0 covers x = 0 to 20 and column 1 starts at 20.
    return CRect(left, top, left + m_nPixelCellWidth + 1, top + m_nPixelCellHeight + 1);
}

// The end cell may lie on any side of the start cell, hence the minimum and maximum on both axes.
BOOL CSwitchButtons::InDrag(int column, int row) const
{
    return m_bDragging && column >= std::min(m_nDragStartColumn, m_nDragEndColumn) &&
           column <= std::max(m_nDragStartColumn, m_nDragEndColumn) &&
           row >= std::min(m_nDragStartRow, m_nDragEndRow) && row <= std::max(m_nDragStartRow, m_nDragEndRow);
}

void CSwitchButtons::InvalidateCell(int column, int row)
{
    CRect rect = CellRect(column, row);
    InvalidateRect(&rect, FALSE);
}

// Uses only the two corner cells and not m_bDragging, so it still works after the drag has been
// closed.
void CSwitchButtons::InvalidateDrag()
{
    CRect rect =
        CellRect(std::min(m_nDragStartColumn, m_nDragEndColumn), std::min(m_nDragStartRow, m_nDragEndRow));
    rect.UnionRect(&rect, CellRect(std::max(m_nDragStartColumn, m_nDragEndColumn),
                                   std::max(m_nDragStartRow, m_nDragEndRow)));
    InvalidateRect(&rect, FALSE);
}

void CSwitchButtons::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bReady)
        return;
    const Hit hit = HitTest(point);
    if (!hit.valid)
        return;
    m_nDragStartColumn = m_nDragEndColumn = hit.column;
    m_nDragStartRow = m_nDragEndRow = hit.row;
    m_bDragging = TRUE;
    // With the capture, moves and the release reach this window even when the mouse is outside it.
    SetCapture();
    // Relies on states being 0 or 1. The cell where the drag starts decides for the whole
    // rectangle: if it is on, the release switches all covered buttons off.
    m_nDragState = BYTE(1 - m_pStates[size_t(hit.row * m_nColumns + hit.column)]);
    InvalidateCell(hit.column, hit.row);
}

void CSwitchButtons::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    const Hit hit = HitTest(point);
    if (hit.column == m_nDragEndColumn && hit.row == m_nDragEndRow)
        return;
    // Membership is recorded before the end cell moves, then compared, so only cells that enter or
    // leave the rectangle are repainted. Extending a drag in one row from columns 0-1 to 0-2
    // invalidates column 2 alone.
    std::unique_ptr<bool[]> before = std::make_unique<bool[]>(size_t(m_nColumns) * size_t(m_nRows));
    for (int row = 0; row < m_nRows; ++row)
        for (int column = 0; column < m_nColumns; ++column)
            before[size_t(row * m_nColumns + column)] = InDrag(column, row);
    m_nDragEndColumn = hit.column;
    m_nDragEndRow = hit.row;
    for (int row = 0; row < m_nRows; ++row)
        for (int column = 0; column < m_nColumns; ++column)
            if (before[size_t(row * m_nColumns + column)] != bool(InDrag(column, row)))
                InvalidateCell(column, row);
}

void CSwitchButtons::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    // valid is not checked here: a release outside the grid ends the drag at the clamped cell.
    const Hit hit = HitTest(point);
    m_nDragEndColumn = hit.column;
    m_nDragEndRow = hit.row;
    ::ReleaseCapture();
    // This loop must run before m_bDragging is cleared, because InDrag is false without a drag.
    // The index test skips the empty places of an incomplete last row.
    for (int row = 0; row < m_nRows; ++row)
        for (int column = 0; column < m_nColumns; ++column)
            if (InDrag(column, row) && row * m_nColumns + column < m_nCellCount)
                m_pStates[size_t(row * m_nColumns + column)] = m_nDragState;
    m_bDragging = FALSE;
    InvalidateDrag();
}

LRESULT CSwitchButtons::OnSysColorChange(WPARAM, LPARAM)
{
    // The bitmaps contain the old colours; dropping them makes the next paint build new ones.
    DeleteBitmaps();
    if (m_hWnd)
        Invalidate(TRUE);
    return 0;
}

void CSwitchButtons::DeleteBitmaps()
{
    m_pOnBitmap.reset();
    m_pOffBitmap.reset();
    m_pDragBitmap.reset();
    m_bBitmapsReady = FALSE;
}

void CSwitchButtons::CreateBitmaps(CDC* dc)
{
    // Needs the geometry, which OnPaint computes first. The size matches CellRect, including the
    // shared frame pixel.
    const int width = m_nPixelCellWidth + 1, height = m_nPixelCellHeight + 1;
    const ButtonColors colors = CurrentButtonColors();
    CDC memory;
    memory.CreateCompatibleDC(dc);
    auto make = [&](COLORREF fill, COLORREF topLeft, COLORREF bottomRight, BOOL raised) {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateCompatibleBitmap(dc, width, height);
        CBitmap* old = memory.SelectObject(bitmap.get());
        PaintButton(&memory, width, height, fill, colors.frame, topLeft, bottomRight, raised);
        // The bitmap must leave this device context, as it can be selected into only one at a time
        // and DrawCells selects it into another.
        memory.SelectObject(old);
        return bitmap;
    };
    m_pOffBitmap = make(colors.face, colors.light, colors.dark, TRUE);
    m_pOnBitmap = make(colors.lightFill, colors.dark, colors.dark, FALSE);
    m_pDragBitmap = make(colors.face, colors.dark, colors.dark, FALSE);
    m_bBitmapsReady = TRUE;
}

void CSwitchButtons::OnPaint()
{
    // Constructed before the early return on purpose: it validates the update area, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_bReady)
        return;
    if (!m_bGeometryReady)
        ComputeGeometry();
    // 1. The bitmaps.
    if (!m_bBitmapsReady)
        CreateBitmaps(&dc);
    // 2. The background of the update area.
    const CRect update(dc.m_ps.rcPaint);
    if (GrayDialogs())
        dc.FillRect(&update, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH))));
    else
        dc.FillSolidRect(&update, ::GetSysColor(COLOR_BTNFACE));
    // 3. The labels, 4. the cells.
    CQuilvexApp* app = GetQuilvexApp();
    CFont* font = app ? app->m_pDialogFont : nullptr;
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GrayDialogs() ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNTEXT));
    DrawLabels(&dc);
    DrawCells(&dc, update);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CSwitchButtons::DrawLabels(CDC* dc)
{
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    for (int i = 0; i < m_nColumnLabelCount; ++i) {
        if (!m_pColumnLabels[i])
            continue;
        // With an origin of 30 and cells 20 wide, label 1 spans 50 to 70, centred on column 1. The
        // shift of 10 moves it to 40 to 60, centred on the line at 50.
        const int left = m_nPixelOriginX + i * m_nPixelCellWidth - m_nColumnLabelShift;
        CRect rect(left, 0, left + m_nPixelCellWidth, m_nPixelOriginY);
        dc->DrawText(m_pColumnLabels[i], -1, &rect, format);
    }
    for (int i = 0; i < m_nRowLabelCount; ++i) {
        if (!m_pRowLabels[i])
            continue;
        const int top = m_nPixelOriginY + i * m_nPixelCellHeight - m_nRowLabelShift;
        CRect rect(0, top, m_nPixelOriginX, top + m_nPixelCellHeight);
        dc->DrawText(m_pRowLabels[i], -1, &rect, format);
    }
}

void CSwitchButtons::DrawCells(CDC* dc, const CRect& update)
{
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(m_pOffBitmap.get());
    // The second limit also covers a grid without columns: the loop ends before the division by
    // m_nColumns.
    for (int index = 0; index < m_nCellCount && index < m_nColumns * m_nRows; ++index) {
        const int column = index % m_nColumns, row = index / m_nColumns;
        CRect cell = CellRect(column, row);
        CRect meet;
        if (!meet.IntersectRect(&cell, &update))
            continue;
        const BOOL dragged = InDrag(column, row);
        // Each cell in the drag looks pressed whatever its stored state, even if the release will
        // switch it off.
        const BOOL pressed = dragged || m_pStates[size_t(index)];
        memory.SelectObject(dragged ? m_pDragBitmap.get() : pressed ? m_pOnBitmap.get() : m_pOffBitmap.get());
        dc->BitBlt(cell.left, cell.top, cell.Width(), cell.Height(), &memory, 0, 0, SRCCOPY);
        if (index < m_nCellLabelCount && m_pCellLabels[index]) {
            // The label moves one pixel right and down with a pressed button.
            if (pressed)
                cell.OffsetRect(1, 1);
            dc->DrawText(m_pCellLabels[index], -1, &cell,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // Takes the member bitmap out of the context, so DeleteBitmaps can free it later.
    memory.SelectObject(old);
}
