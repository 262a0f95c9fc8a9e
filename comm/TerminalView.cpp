/*
 * Shows the terminal document's rows as scrolling text and turns keys, mouse and clipboard
 * commands into caret moves, selections and sent bytes. A timer and line notifications make the
 * document poll; new text returns through OnUpdate, which rereads the row counts, then settles
 * caret, selection, scrolling and repainting in that order. In follow mode the caret and the
 * scroll position stick to the last row; scrolling, clicking or moving the caret leaves it, and
 * typing or Escape returns to it. Handlers that move the caret save the old selection first,
 * because the repaint compares the two.
 */
#include "comm/TerminalView.h"

#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "browser/ContextMenuBuilder.h"
#include "core/TextUtils.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxRes.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Controls.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kTabWidth = 8;
constexpr UINT kCmdEditCopy = 57634;
constexpr UINT kCmdEditPaste = 57637;
constexpr UINT kContextMenuIds[] = {kCmdEditCopy, kCmdEditPaste, 0,    32816, 32794, 32810, 0,
                                    32811,        32812,         32770};

// The dial-up networking layer posts its events under this registered name.
UINT g_nRasDialEventMessage = 0;

// The first byte of the character that holds byte col of text (col itself when it starts one).
int CharStartAtOrBefore(const CString& text, int col)
{
    // The scan starts at byte 0 because a trail byte can have the value of a lead byte, so looking
    // backwards from col cannot tell them apart. With a one-byte character and then a two-byte
    // one, col 2 is the trail byte and the result is 1; col 3, the length, stays 3.
    int start = 0;
    for (int i = 0; i < text.GetLength() && i <= col;) {
        start = i;
        i += (_ismbblead(BYTE(text[i])) && i + 1 < text.GetLength()) ? 2 : 1;
        if (i > col)
            break;
        start = i;
    }
    return std::min(start, text.GetLength());
}

// The byte after the character that starts at col.
int NextCharEnd(const CString& text, int col)
{
    // Reads text[col], so col must be below the length. A lead byte that ends the text counts as
    // one byte, which keeps the result within the text.
    return std::min(text.GetLength(),
                    col + ((_ismbblead(BYTE(text[col])) && col + 1 < text.GetLength()) ? 2 : 1));
}

// Makes a column carried over from other text valid here: 10 in a row of 4 bytes becomes 4, and a
// column inside a two-byte character moves back to its start.
int ClampColumn(const CString& text, int col)
{
    return CharStartAtOrBefore(text, std::clamp(col, 0, text.GetLength()));
}

} // namespace

IMPLEMENT_DYNCREATE(CTerminalView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CTerminalView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_COMMNOTIFY, OnCommNotify)
    ON_REGISTERED_MESSAGE(g_nRasDialEventMessage, OnRasDialEvent)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_COMMAND(kCmdEditCopy, OnEditCopy)
    ON_UPDATE_COMMAND_UI(kCmdEditCopy, OnUpdateEditCopy)
    ON_COMMAND(kCmdEditPaste, OnEditPaste)
    ON_UPDATE_COMMAND_UI(kCmdEditPaste, OnUpdateEditPaste)
END_MESSAGE_MAP()
// clang-format on

CTerminalView::CTerminalView()
{
    // The message map holds the variable's address, not its value, so the number has to be
    // registered before the first event is dispatched. Registering the same name again yields the
    // same number, so a second view changes nothing.
    g_nRasDialEventMessage = ::RegisterWindowMessage("RasDialEvent");
}

// The cast is unchecked: the view must be attached to no other document class. The result is null
// while no document is attached.
CTerminalDoc* CTerminalView::GetDocument() const
{
    return static_cast<CTerminalDoc*>(m_pDocument);
}

void CTerminalView::PollLine()
{
    if (CTerminalDoc* doc = GetDocument())
        doc->PollGuarded();
}

BOOL CTerminalView::SendLine(const CString& text)
{
    // The carriage return ends the line for the host, and the length includes it: "abc" goes out
    // as 4 bytes. The local string keeps the buffer alive during the call.
    const CString line = text + "\r";
    return GetDocument()->SendText(reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(line)),
                                   line.GetLength());
}

// ---- Creation and settings ----

BOOL CTerminalView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The scroll code drives the window's own SB_VERT bar, which exists through this style.
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

int CTerminalView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pTerminalView = this;
    // The metrics must be ready before the first WM_SIZE, whose handler divides by the row height.
    ReadFontMetrics();
    ReadColours();
    m_nTopRow = 0;
    m_nMaxTopRow = 0;
    m_dScrollScale = 1.0;
    ::SetScrollRange(m_hWnd, SB_VERT, 0, 0, FALSE);
    // Polling by timer keeps the document running when no line notification arrives, and it also
    // carries out a pending close request.
    SetTimer(kPollTimer, kPollMs);
    BuildContextMenu(&m_contextMenu, kContextMenuIds, int(std::size(kContextMenuIds)));
    return 0;
}

void CTerminalView::OnDestroy()
{
    // Clears the application's pointer just when it still names this view; another view may have
    // registered itself since.
    if (CQuilvexApp* app = GetQuilvexApp(); app && app->m_pTerminalView == this)
        app->m_pTerminalView = nullptr;
    KillTimer(kPollTimer);
    // Releases the mouse capture and stops the drag timer if the window goes while a button is
    // held.
    EndDrag();
    m_contextMenu.DestroyMenu();
    CView::OnDestroy();
}

void CTerminalView::ReadFontMetrics()
{
    LOGFONT logFont{};
    if (CQuilvexApp* app = GetQuilvexApp())
        app->TerminalFont.GetLogFont(&logFont);
    // The old font must be deleted first, since the same object then takes the new handle.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&logFont);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // The width also serves as the left margin of the text. Both sizes are held to at least 1
    // because row arithmetic divides by the height.
    m_nCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
    m_nCharHeight = std::max<int>(1, metrics.tmHeight);
    const double spacing = GetQuilvexApp() ? GetQuilvexApp()->TerminalSpacing : 0.0;
    // The spacing is a fraction of the character height: 16 pixels with 0.25 gives rows of 20.
    m_nRowHeight = std::max(1, int(m_nCharHeight * (1.0 + spacing)));
}

void CTerminalView::ReadColours()
{
    if (CQuilvexApp* app = GetQuilvexApp()) {
        std::copy(std::begin(app->TerminalColor), std::end(app->TerminalColor), m_colours);
        return;
    }
    // The order is fixed by DrawRow and OnEraseBkgnd: text, background, selected text, selected
    // background.
    m_colours[0] = ::GetSysColor(COLOR_WINDOWTEXT);
    m_colours[1] = ::GetSysColor(COLOR_WINDOW);
    m_colours[2] = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_colours[3] = ::GetSysColor(COLOR_HIGHLIGHT);
}

void CTerminalView::OnSettingsChanged()
{
    // The new row height must be known before the scroll state is worked out from it.
    ReadFontMetrics();
    RecomputeScrollState();
    ReadColours();
    // The caret was created with the old character height, so it is made anew. A window should own
    // a caret just while it has the focus; otherwise OnSetFocus creates it later. A new caret
    // starts hidden, hence the cleared flag.
    if (m_bHasFocus) {
        ::DestroyCaret();
        m_bCaretShown = FALSE;
        CreateSolidCaret(2, m_nCharHeight);
    }
    Invalidate();
    RefreshCaret();
}

// ---- Messages that drive the pump ----

void CTerminalView::OnTimer(UINT_PTR nIDEvent)
{
    // The drag timer repeats the last mouse position, so the selection goes on scrolling while the
    // pointer rests outside the window.
    if (nIDEvent == kDragTimer) {
        if (m_bDragging)
            DragStep();
        return;
    }
    if (nIDEvent != kPollTimer) {
        CView::OnTimer(nIDEvent);
        return;
    }
    CTerminalDoc* doc = GetDocument();
    if (!doc)
        return;
    // A requested close waits until no modal state is open, the line is gone and the document is
    // not busy. Until then polling continues, which lets that work finish.
    if (doc->IsCloseRequested() && doc->GetModalDepth() == 0 && !doc->GetCommLine() &&
        doc->GetBusyCount() == 0) {
        if (CFrameWnd* frame = GetParentFrame()) {
            // Closing can destroy this view and its document, so nothing of either is touched
            // after the call.
            frame->SendMessage(WM_CLOSE);
            return;
        }
    }
    doc->PollGuarded();
}

LRESULT CTerminalView::OnCommNotify(WPARAM, LPARAM)
{
    PollLine();
    return 0;
}

LRESULT CTerminalView::OnRasDialEvent(WPARAM wParam, LPARAM lParam)
{
    if (CTerminalDoc* doc = GetDocument())
        doc->OnRasDialEvent(wParam, lParam);
    return 0;
}

LRESULT CTerminalView::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    // lParam points to the sender's text and is copied into a CString here, so it has to be valid
    // just for the length of the call. A null pointer returns FALSE and sends nothing.
    if (wParam == kNotifySendLine)
        return lParam ? SendLine(CString(reinterpret_cast<LPCSTR>(lParam))) : FALSE;
    if (wParam == kNotifyDisplaySettings)
        OnSettingsChanged();
    return 0;
}

// ---- Rows, scrolling and drawing ----

CString CTerminalView::RowText(int row)
{
    // Rows out of range read as empty, which lets OnDraw ask for rows below the last one. The test
    // uses the count cached by OnUpdate, not the document's current one.
    if (row < 0 || row >= m_nRowCount || !GetDocument())
        return CString();
    return GetDocument()->GetLine(row, nullptr);
}

void CTerminalView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    // The first update (hint 0) reads the document as new text does.
    if (lHint != CTerminalDoc::kHintNewText && lHint != 0) {
        // Other hints leave the rows alone, but the caret's visibility depends on the document's
        // busy count, so it is checked again.
        RefreshCaret();
        return;
    }
    CTerminalDoc* doc = GetDocument();
    if (!doc)
        return;
    // Has to be saved before the caret or anchor moves, or RedrawSelectionChange would find no
    // difference.
    m_previousSelection = m_selection;
    const int oldLogged = m_nLoggedRowCount;
    const int oldRows = m_nRowCount;
    // The cached counts are renewed before the last row is read, since RowText checks against
    // them.
    m_nRowCount = doc->GetRowCount();
    m_nLoggedRowCount = doc->GetLoggedRowCount();
    const int last = LastRow();
    const CString lastText = RowText(last);
    if (m_bFollow) {
        m_caret = m_anchor = Cell{last, lastText.GetLength()};
    } else {
        // Scrolled back, the selection stays where it is unless its text went away: a cell below
        // the last row moves to the end of that row, and one in the last row is clamped because
        // that row may have been rewritten shorter.
        for (Cell* cell : {&m_caret, &m_anchor}) {
            if (cell->row > last)
                *cell = Cell{last, lastText.GetLength()};
            else if (cell->row == last)
                cell->col = ClampColumn(lastText, cell->col);
        }
    }
    NormaliseSelection();
    RedrawSelectionChange();
    RecomputeScrollState();
    // Rows before the smaller logged count are taken as unchanged. With 100 logged rows growing to
    // 103 and 105 rows growing to 110, rows 100 to 110 are repainted. Using the larger row count
    // also clears rows that disappeared.
    InvalidateRows(std::min(oldLogged, m_nLoggedRowCount), std::max(oldRows, m_nRowCount));
    RefreshCaret();
}

void CTerminalView::RecomputeScrollState()
{
    CRect client;
    GetClientRect(&client);
    // Counts whole rows; a partly shown row at the bottom is left out. With 120 rows and 25
    // visible the highest top row is 95.
    m_nVisibleRows = client.Height() / m_nRowHeight;
    m_nMaxTopRow = std::max(m_nRowCount - m_nVisibleRows, 0);
    // The scroll bar works in scaled units, row times scale, and OnVScroll divides to get the row
    // back. When everything fits, the scale is 1.0, which avoids dividing by zero.
    m_dScrollScale = m_nMaxTopRow ? kScrollSpan / m_nMaxTopRow : 1.0;
    int top = m_nTopRow;
    // Follow mode sticks to the bottom. Otherwise the top row changes just when it lies beyond the
    // new limit, so arriving text does not move what the user is reading.
    if (m_bFollow || m_nMaxTopRow < top)
        top = m_nMaxTopRow;
    if (top != m_nTopRow) {
        m_nTopRow = top;
        Invalidate();
    }
    ::SetScrollRange(m_hWnd, SB_VERT, 0, int(m_nMaxTopRow * m_dScrollScale), FALSE);
    ::SetScrollPos(m_hWnd, SB_VERT, int(m_nTopRow * m_dScrollScale), TRUE);
}

void CTerminalView::SetTopRow(int top)
{
    // Callers may pass a row out of range, such as -1 for a line up at the top. m_nMaxTopRow must
    // be current.
    top = std::clamp(top, 0, m_nMaxTopRow);
    if (top == m_nTopRow)
        return;
    // The layer has no window scrolling: a moved view repaints whole, which draws the same.
    m_nTopRow = top;
    Invalidate();
    ::SetScrollPos(m_hWnd, SB_VERT, int(m_nTopRow * m_dScrollScale), TRUE);
}

// Repaints the rows from first to last, both included, as far as they are in view. With top row
// 40, 25 visible rows and a height of 20, rows 60 to 70 shrink to 60 to 65, pixels 400 to 520. The
// extra row is the partly shown one at the bottom.
void CTerminalView::InvalidateRows(int first, int last)
{
    first = std::max(first, m_nTopRow);
    last = std::min(last, m_nTopRow + m_nVisibleRows);
    if (first > last)
        return;
    CRect client;
    GetClientRect(&client);
    CRect rows(0, (first - m_nTopRow) * m_nRowHeight, client.right, (last - m_nTopRow + 1) * m_nRowHeight);
    InvalidateRect(&rows);
}

void CTerminalView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A new height changes the number of visible rows; in follow mode this also brings the last
    // row back to the bottom.
    RecomputeScrollState();
    RefreshCaret();
}

BOOL CTerminalView::OnEraseBkgnd(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    // DrawRow paints neither the left margin nor the extra spacing under the characters, so both
    // depend on this fill.
    pDC->FillSolidRect(&clip, m_colours[1]);
    return TRUE;
}

void CTerminalView::OnDraw(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    CFont* old = pDC->SelectObject(&m_font);
    const int first = m_nTopRow + std::max(0, int(clip.top)) / m_nRowHeight;
    // The clip's bottom is exclusive, hence the minus 1: a clip from 40 to 80 with rows of 20
    // draws rows 2 and 3.
    const int last = m_nTopRow + std::max(0, int(clip.bottom) - 1) / m_nRowHeight;
    for (int row = first; row <= last; ++row)
        DrawRow(pDC, row, clip.right);
    pDC->SelectObject(old);
}

void CTerminalView::DrawRow(CDC* pDC, int row, int right)
{
    const CString text = RowText(row);
    const int length = text.GetLength();
    // With both ends at the row's length, the first piece below covers the whole row and the other
    // two are empty, which is the unselected case.
    int selStart = length;
    int selEnd = length;
    if (m_selection.has && row >= m_selection.start.row && row <= m_selection.end.row) {
        // Rows between the first and last selected ones are selected whole. The end column itself
        // is not part of the selection.
        selStart = row == m_selection.start.row ? std::min(m_selection.start.col, length) : 0;
        selEnd = row == m_selection.end.row ? std::min(m_selection.end.col, length) : length;
    }
    const int y = (row - m_nTopRow) * m_nRowHeight;
    // With TA_UPDATECP, TextOut ignores its coordinates and goes on from the current position, so
    // the pieces join without being measured.
    const UINT oldAlign = pDC->SetTextAlign(TA_UPDATECP);
    pDC->MoveTo(m_nCharWidth, y);
    int column = 0;
    const struct Piece {
        int from, to;
        BOOL selected;
    } pieces[] = {{0, selStart, FALSE}, {selStart, selEnd, TRUE}, {selEnd, length, FALSE}};
    for (const Piece& piece : pieces) {
        if (piece.to <= piece.from)
            continue;
        const CString shown =
            ExpandTabs(static_cast<LPCSTR>(text) + piece.from, column, piece.to - piece.from, kTabWidth);
        // Carries the expanded width into the next piece, so tab stops count from the start of the
        // row and do not shift when a selection splits it.
        column += shown.GetLength();
        pDC->SetTextColor(m_colours[piece.selected ? 2 : 0]);
        pDC->SetBkColor(m_colours[piece.selected ? 3 : 1]);
        pDC->TextOut(0, 0, shown);
    }
    const int x = pDC->GetCurrentPosition().x;
    pDC->SetTextAlign(oldAlign);
    if (x < right)
        pDC->FillSolidRect(x, y, right - x, m_nRowHeight, m_colours[1]);
}

void CTerminalView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // Leaves before follow mode is touched: the view moves when the thumb is released, not during
    // the drag, and SB_ENDSCROLL moves nothing.
    if (nSBCode == SB_THUMBTRACK || nSBCode == SB_ENDSCROLL)
        return;
    LeaveFollowMode();
    int top = m_nTopRow;
    switch (nSBCode) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= m_nVisibleRows;
        break;
    case SB_PAGEDOWN:
        top += m_nVisibleRows;
        break;
    case SB_THUMBPOSITION:
        // The bar position was cut to a whole number, so the division must round. With a scale of
        // 2.5, row 41 sits at 102, and 102 / 2.5 = 40.8 gives 41 again.
        top = int(std::lround(nPos / m_dScrollScale));
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = m_nMaxTopRow;
        break;
    default:
        return;
    }
    SetTopRow(top);
    RefreshCaret();
}

// ---- Follow mode, caret and selection ----

void CTerminalView::EnterFollowMode()
{
    if (m_bFollow)
        return;
    m_bFollow = TRUE;
    // With the flag already set, this update puts the caret at the end of the last row, drops the
    // selection and scrolls to the bottom.
    OnUpdate(nullptr, CTerminalDoc::kHintNewText, nullptr);
    UpdateFrameBars();
}

void CTerminalView::LeaveFollowMode()
{
    if (!m_bFollow)
        return;
    const CQuilvexApp* app = GetQuilvexApp();
    // The caret at the input position is hidden until the caller's RefreshCaret places it again.
    // One-line mode skips this step.
    if (m_bCaretShown && !(app && app->OneLineMode)) {
        HideCaret();
        m_bCaretShown = FALSE;
    }
    m_bFollow = FALSE;
    UpdateFrameBars();
}

void CTerminalView::UpdateFrameBars()
{
    CFrameWnd* frame = GetParentFrame();
    // The class test guards the cast; in a frame of another kind nothing happens.
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CTerminalFrame)))
        static_cast<CTerminalFrame*>(frame)->UpdateDialogBar();
}

// Orders the two cells, since the caret may lie before the anchor: anchor row 9 and caret row 7
// give a selection from 7 to 9. Equal cells mean no selection.
void CTerminalView::NormaliseSelection()
{
    m_selection.has = !(m_caret == m_anchor);
    m_selection.start = std::min(m_caret, m_anchor);
    m_selection.end = std::max(m_caret, m_anchor);
}

void CTerminalView::RedrawSelectionChange()
{
    const Selection& before = m_previousSelection;
    const Selection& now = m_selection;
    if (!before.has && !now.has)
        return;
    if (before.has == now.has && before.start == now.start && before.end == now.end)
        return;
    // Repaints the rows from the earliest start to the latest end of both selections, so rows that
    // lost their highlight are included: 5 to 12 shrinking to 5 to 8 repaints 5 to 12.
    int first = now.has ? now.start.row : before.start.row;
    int last = now.has ? now.end.row : before.end.row;
    if (before.has) {
        first = std::min(first, before.start.row);
        last = std::max(last, before.end.row);
    }
    InvalidateRows(first, last);
}

void CTerminalView::RefreshCaret()
{
    if (!m_bHasFocus)
        return;
    CTerminalDoc* doc = GetDocument();
    // The caret gives way to a selection and hides outside the visible rows. While following it
    // also hides when the document is busy, as typing is then ignored.
    const BOOL show = !m_selection.has && m_caret.row >= m_nTopRow &&
                      m_caret.row < m_nTopRow + m_nVisibleRows &&
                      (!m_bFollow || (doc && doc->GetBusyCount() == 0));
    if (!show) {
        // Windows counts HideCaret calls, and each needs its own ShowCaret. The flag keeps the two
        // in balance.
        if (m_bCaretShown)
            HideCaret();
        m_bCaretShown = FALSE;
        return;
    }
    const CString text = RowText(m_caret.row);
    // Measures the text with tabs expanded as DrawRow draws it, plus the same left margin, so the
    // caret stands exactly between characters.
    const CString before = ExpandTabs(text, 0, std::min(m_caret.col, text.GetLength()), kTabWidth);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const int x = m_nCharWidth + dc.GetTextExtent(before).cx;
    dc.SelectObject(old);
    SetCaretPos(CPoint(x, (m_caret.row - m_nTopRow) * m_nRowHeight));
    if (!m_bCaretShown)
        ShowCaret();
    m_bCaretShown = TRUE;
}

void CTerminalView::MoveCaretIntoView()
{
    if (m_caret.row < m_nTopRow)
        SetTopRow(m_caret.row);
    else if (m_nVisibleRows > 0 && m_caret.row >= m_nTopRow + m_nVisibleRows)
        SetTopRow(m_caret.row - m_nVisibleRows + 1);
}

void CTerminalView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    m_bHasFocus = TRUE;
    // The caret belongs to the window with the focus and is destroyed in OnKillFocus, so it is
    // created on each gain. It starts hidden, which the flag must match.
    CreateSolidCaret(2, m_nCharHeight);
    m_bCaretShown = FALSE;
    RefreshCaret();
    // In one-line mode the send bar's edit takes the typing.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CTerminalFrame))) {
        CTerminalFrame* terminal = static_cast<CTerminalFrame*>(frame);
        if (terminal->GetSendBar().m_hWnd && terminal->GetSendBar().IsWindowVisible())
            terminal->UpdateDialogBar();
    }
}

void CTerminalView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    if (m_bCaretShown)
        HideCaret();
    m_bCaretShown = FALSE;
    ::DestroyCaret();
}

// ---- Keyboard ----

void CTerminalView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bFollow) {
        // The first key typed while scrolled back returns to the input line. The character is then
        // passed to whichever window has the focus; if that is still this view, the call comes
        // back with follow mode on and is sent.
        EnterFollowMode();
        // In one-line mode the focus has gone to the input edit, which takes the character.
        if (HWND focus = ::GetFocus())
            ::SendMessage(focus, WM_CHAR, nChar, LPARAM(nRepCnt | (nFlags << 16)));
        return;
    }
    CTerminalDoc* doc = GetDocument();
    // Escape was already used by OnKeyDown to return to follow mode and is not sent. Typing during
    // a busy period is dropped, not queued.
    if (nChar == VK_ESCAPE || !doc || doc->GetBusyCount() != 0)
        return;
    const BYTE b = BYTE(nChar);
    doc->SendText(&b, 1);
}

void CTerminalView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        EnterFollowMode();
        return;
    }
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const int last = LastRow();
    // The keys work on copies, so one that moves nothing, such as Right at the end of the last
    // row, does not leave follow mode.
    Cell cell = m_caret;
    int top = m_nTopRow;
    CString text = RowText(cell.row);
    BOOL rowChanged = FALSE;
    switch (nChar) {
    case VK_PRIOR:
        // Caret and top row move by the same amount, so the caret keeps its place in the window
        // unless one of them reaches a limit.
        cell.row = std::max(cell.row - m_nVisibleRows, 0);
        top = std::max(top - m_nVisibleRows, 0);
        rowChanged = TRUE;
        break;
    case VK_NEXT:
        cell.row = std::min(cell.row + m_nVisibleRows, last);
        top = std::min(top + m_nVisibleRows, m_nMaxTopRow);
        rowChanged = TRUE;
        break;
    case VK_HOME:
        cell.col = 0;
        if (ctrl)
            cell.row = 0;
        break;
    case VK_END:
        if (ctrl)
            cell = Cell{last, 0};
        else
            cell.col = text.GetLength();
        break;
    case VK_LEFT:
        // One byte back can be a trail byte. Behind a two-byte character at 1 and 2, column 3
        // steps to 2 and then to its start, 1.
        if (cell.col > 0)
            cell.col = CharStartAtOrBefore(text, cell.col - 1);
        else if (cell.row > 0)
            cell = Cell{cell.row - 1, RowText(cell.row - 1).GetLength()};
        break;
    case VK_RIGHT:
        if (cell.col < text.GetLength())
            cell.col = NextCharEnd(text, cell.col);
        else if (cell.row < last)
            cell = Cell{cell.row + 1, 0};
        break;
    case VK_UP:
        if (cell.row > 0) {
            --cell.row;
            rowChanged = TRUE;
        }
        break;
    case VK_DOWN:
        if (cell.row < last) {
            ++cell.row;
            rowChanged = TRUE;
        }
        break;
    default:
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The new row may be shorter or have a two-byte character at this column. The clamped column
    // is kept, so passing a short row loses the old one.
    if (rowChanged)
        cell.col = ClampColumn(RowText(cell.row), cell.col);
    if (cell == m_caret && top == m_nTopRow)
        return;
    LeaveFollowMode();
    m_previousSelection = m_selection;
    m_caret = cell;
    // With Shift the anchor stays and the selection grows or shrinks; without it the selection
    // collapses to the caret.
    if (!shift)
        m_anchor = cell;
    SetTopRow(top);
    MoveCaretIntoView();
    NormaliseSelection();
    RedrawSelectionChange();
    RefreshCaret();
}

// ---- Mouse ----

CTerminalView::Cell CTerminalView::PointToCell(CPoint point)
{
    const int y = point.y;
    // Rounds negative positions away from zero, since plain division would put y = -1 in the top
    // row. With rows of 20, -1 to -20 give -1 and -21 gives -2.
    const int rowOffset = y >= 0 ? y / m_nRowHeight : -((-y + m_nRowHeight - 1) / m_nRowHeight);
    Cell cell;
    cell.row = std::clamp(rowOffset + m_nTopRow, 0, LastRow());
    const CString text = RowText(cell.row);
    const int x = point.x - m_nCharWidth;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    // A point to the right of the text selects the end of the row.
    cell.col = text.GetLength();
    for (int i = 0; i < text.GetLength();) {
        const int end = NextCharEnd(text, i);
        // Picks the first character whose right edge lies beyond x: with edges at 8, 16 and 24, x
        // = 20 gives the third. The width is measured from the row's start because tabs depend on
        // what precedes them.
        if (dc.GetTextExtent(ExpandTabs(text, 0, end, kTabWidth)).cx > x) {
            cell.col = i;
            break;
        }
        i = end;
    }
    dc.SelectObject(old);
    return cell;
}

void CTerminalView::OnLButtonDown(UINT, CPoint point)
{
    // Follow mode must end first, or the next new text would pull caret and anchor to the last
    // row.
    LeaveFollowMode();
    m_previousSelection = m_selection;
    m_caret = m_anchor = PointToCell(point);
    MoveCaretIntoView();
    NormaliseSelection();
    RedrawSelectionChange();
    RefreshCaret();
    m_lastMouse = point;
    // Capture keeps the mouse messages coming outside the window, and the timer fills in while the
    // mouse is still.
    SetCapture();
    SetTimer(kDragTimer, kDragMs);
    m_bDragging = TRUE;
}

void CTerminalView::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_lastMouse = point;
    DragStep();
}

void CTerminalView::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_lastMouse = point;
    DragStep();
    EndDrag();
}

// Moves the caret end of the selection; the anchor stays where the button went down. The further
// the pointer is outside, the faster it scrolls: 45 pixels above with rows of 20 is 3 rows a step.
void CTerminalView::DragStep()
{
    m_previousSelection = m_selection;
    m_caret = PointToCell(m_lastMouse);
    MoveCaretIntoView();
    NormaliseSelection();
    RedrawSelectionChange();
    RefreshCaret();
}

void CTerminalView::EndDrag()
{
    // Makes the call harmless without a drag, as OnDestroy needs.
    if (!m_bDragging)
        return;
    m_bDragging = FALSE;
    ::ReleaseCapture();
    KillTimer(kDragTimer);
}

void CTerminalView::OnRButtonUp(UINT, CPoint point)
{
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        static_cast<CMDIChildWnd*>(frame)->MDIActivate();
    if (!m_contextMenu.m_hMenu)
        return;
    ClientToScreen(&point);
    CTerminalDoc* doc = GetDocument();
    // The menu runs its own message loop, in which the poll timer still fires. The modal bracket
    // holds back the close in OnTimer, so the view is not destroyed under the open menu.
    if (doc)
        doc->BeginModal();
    m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, frame ? static_cast<CWnd*>(frame) : this);
    if (doc)
        doc->EndModal();
}

// ---- Clipboard ----

void CTerminalView::ShowTerminalMessage(UINT id)
{
    CTerminalDoc* doc = GetDocument();
    if (doc)
        doc->BeginModal();
    AfxMessageBox(id);
    if (doc)
        doc->EndModal();
}

void CTerminalView::OnEditCopy()
{
    NormaliseSelection();
    CTerminalDoc* doc = GetDocument();
    if (!m_selection.has || !doc)
        return;
    const Cell& s = m_selection.start;
    const Cell& e = m_selection.end;
    // The block gets exactly this size, so the length must cover everything CopySelection writes,
    // including the closing zero that CF_TEXT requires.
    const int length = doc->GetSelectionLength(s.row, s.col, e.row, e.col);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, SIZE_T(length));
    if (!block) {
        ShowTerminalMessage(IDS_10201);
        return;
    }
    doc->CopySelection(static_cast<char*>(::GlobalLock(block)), s.row, s.col, e.row, e.col);
    ::GlobalUnlock(block);
    // Until SetClipboardData succeeds the block belongs to this code and is freed on failure;
    // after that the system owns it and it must not be freed.
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(block);
        ShowTerminalMessage(IDS_10323);
        return;
    }
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

void CTerminalView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.has);
}

void CTerminalView::OnEditPaste()
{
    CTerminalDoc* doc = GetDocument();
    // The command can arrive without a fresh menu update, so the conditions of OnUpdateEditPaste
    // are tested again.
    if (!doc || !doc->GetCommLine() || doc->GetBusyCount() != 0)
        return;
    if (!::OpenClipboard(m_hWnd)) {
        ShowTerminalMessage(IDS_10323);
        return;
    }
    // The text is copied and the clipboard closed before a message or the sending starts, so other
    // programs are not locked out meanwhile.
    HGLOBAL copy = nullptr;
    BOOL outOfMemory = FALSE;
    // This handle stays the clipboard's property: it is locked and read, not freed.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        const char* text = static_cast<const char*>(::GlobalLock(HGLOBAL(data)));
        // The clipboard's text is bounded by its block, whatever its terminator.
        const size_t length = text ? strnlen(text, ::GlobalSize(HGLOBAL(data))) : 0;
        if (length > 0) {
            // One byte more than the text, for the terminator: "abc" takes 4. Empty text allocates
            // nothing, and so nothing is sent.
            copy = ::GlobalAlloc(GMEM_MOVEABLE, length + 1);
            if (copy) {
                char* out = static_cast<char*>(::GlobalLock(copy));
                std::memcpy(out, text, length);
                out[length] = '\0';
                ::GlobalUnlock(copy);
            } else {
                outOfMemory = TRUE;
            }
        }
        ::GlobalUnlock(HGLOBAL(data));
    }
    ::CloseClipboard();
    if (outOfMemory)
        ShowTerminalMessage(IDS_10201);
    // The block is not freed here afterwards; releasing it falls to the document.
    if (copy)
        doc->SendClipboardText(copy);
}

void CTerminalView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    CTerminalDoc* doc = GetDocument();
    pCmdUI->Enable(doc && doc->GetCommLine() && doc->GetBusyCount() == 0);
}
