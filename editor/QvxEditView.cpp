// The editor view's window: settings and metrics, scrolling, the caret and the input method's
// conversion window, the selection, the mouse, typed characters and the status-bar panes.
#include "editor/QvxEditView.h"

#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "platform/base/Mbcs.h"
#include "platform/base/Resources.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/CStatusBar.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/WinNls32.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>

namespace {

// The context menu in MesEditView.cpp lists these command numbers as literals, so a number changed
// here must change there too.
constexpr UINT kCmdEditClear = 57632;
constexpr UINT kCmdEditCopy = 57634;
constexpr UINT kCmdEditCut = 57635;
constexpr UINT kCmdEditPaste = 57637;
constexpr UINT kCmdEditSelectAll = 57642;
constexpr UINT kCmdEditUndo = 57643;
constexpr UINT kCmdEditRedo = 57644;
constexpr UINT kCmdPasteQuoted = 32836;
constexpr UINT kCmdPasteFile = 32837;
constexpr UINT kCmdFormatText = 32834; // not the editor code kCmdFormat of the class
constexpr UINT kCmdAutoFormat = 32776;
constexpr UINT kPaneLine = 59144;
constexpr UINT kPaneColumn = 59145;
constexpr UINT kPaneLineLimit = 59146;
constexpr UINT kPaneLineCount = 59148;
constexpr UINT kMarginCursorId = 130;
constexpr int kHorzLineStep = 1;
constexpr int kHorzPageStep = 8;
constexpr int kLeftColumnStep = 4;
// A stored spacing of any size gives a pitch the divisions can live with.
constexpr double kMaxLinePitch = 0x7FFF;

// Windows returns the same format number for the same registered name, so every program that
// registers this string shares the format.
const char kClipboardFormatName[] = "QUILVEX:VOBITEXT";

} // namespace

IMPLEMENT_DYNCREATE(CQvxEditView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CQvxEditView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_COMMAND(kCmdEditUndo, OnEditUndo)
    ON_UPDATE_COMMAND_UI(kCmdEditUndo, OnUpdateEditUndo)
    ON_COMMAND(kCmdEditRedo, OnEditRedo)
    ON_UPDATE_COMMAND_UI(kCmdEditRedo, OnUpdateEditRedo)
    ON_COMMAND(kCmdEditCut, OnEditCut)
    ON_UPDATE_COMMAND_UI(kCmdEditCut, OnUpdateNeedsSelection)
    ON_COMMAND(kCmdEditCopy, OnEditCopy)
    ON_UPDATE_COMMAND_UI(kCmdEditCopy, OnUpdateNeedsSelection)
    ON_COMMAND(kCmdEditClear, OnEditClear)
    ON_UPDATE_COMMAND_UI(kCmdEditClear, OnUpdateNeedsSelection)
    ON_COMMAND(kCmdEditPaste, OnEditPaste)
    ON_UPDATE_COMMAND_UI(kCmdEditPaste, OnUpdateAlwaysEnabled)
    ON_COMMAND(kCmdEditSelectAll, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(kCmdEditSelectAll, OnUpdateAlwaysEnabled)
    ON_COMMAND(kCmdPasteQuoted, OnPasteQuoted)
    ON_UPDATE_COMMAND_UI(kCmdPasteQuoted, OnUpdatePasteQuoted)
    ON_COMMAND(kCmdPasteFile, OnPasteFile)
    ON_UPDATE_COMMAND_UI(kCmdPasteFile, OnUpdateAlwaysEnabled)
    ON_COMMAND(kCmdFormatText, OnFormat)
    ON_UPDATE_COMMAND_UI(kCmdFormatText, OnUpdateAlwaysEnabled)
    ON_COMMAND(kCmdAutoFormat, OnAutoFormat)
    ON_UPDATE_COMMAND_UI(kCmdAutoFormat, OnUpdateAutoFormat)
    ON_UPDATE_COMMAND_UI(kPaneLine, OnUpdateLinePane)
    ON_UPDATE_COMMAND_UI(kPaneColumn, OnUpdateColumnPane)
    ON_UPDATE_COMMAND_UI(kPaneLineCount, OnUpdateLineCountPane)
    ON_UPDATE_COMMAND_UI(kPaneLineLimit, OnUpdateLineLimitPane)
    ON_MESSAGE(WM_COPY, OnEmulatedCopy)
    ON_MESSAGE(WM_CUT, OnEmulatedCut)
    ON_MESSAGE(WM_CLEAR, OnEmulatedClear)
    ON_MESSAGE(WM_PASTE, OnEmulatedPaste)
    ON_MESSAGE(WM_UNDO, OnEmulatedUndo)
END_MESSAGE_MAP()
// clang-format on

CQvxEditView::CQvxEditView()
    : CEditOperations(*GetQuilvexApp()), m_pWorkBuffer(std::make_unique<char[]>(kWorkBufferBytes)),
      m_pShowNewline(&GetQuilvexApp()->MesEditShowNewline),
      m_pCheckHankakuKana(&GetQuilvexApp()->MesEditCheckHankakuKana),
      m_nClipboardFormat(::RegisterClipboardFormat(kClipboardFormatName))
{
    IsMachineDependent(0); // the check table is built by the first view
}

CQvxEditView::~CQvxEditView()
{
    // InsertTypedInput can leave a step open while half of a double-byte character is awaited.
    // Such a step has not reached the history yet, so the view must free it itself.
    delete m_pOpenStep;
    m_pOpenStep = nullptr;
    // The last view closed decides whether the next one formats automatically.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->MesEditFormMode = m_bAutoFormat;
}

// ---- The document's side ----

void CQvxEditView::SetText(const char* text)
{
    m_pLines->SetText(text);
    UpdateScrollRange();
}

void CQvxEditView::SerializeText(CArchive& ar)
{
    // Only loading can change the number of lines, so only that branch refreshes the scroll range.
    if (ar.IsLoading()) {
        m_pLines->LoadText(ar);
        UpdateScrollRange();
    } else {
        m_pLines->SaveText(ar);
    }
}

BOOL CQvxEditView::ReadLineFlags(const char* path)
{
    return m_pLines->ReadFlags(path);
}

BOOL CQvxEditView::WriteLineFlags(const char* path)
{
    return m_pLines->WriteFlags(path);
}

int CQvxEditView::LineLength(int line) const
{
    // A line number equal to LineCount() is a legal caret position, the empty place after the last
    // line. It has no text to read and gives 0, as does any other number out of range.
    return line >= 0 && line < LineCount() ? m_pLines->GetLineText(line).GetLength() : 0;
}

// ---- Creation and settings ----

BOOL CQvxEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    // The window class replaces the one in cs, so it is set after the base class has filled the
    // structure in. CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, and the null brush
    // goes with OnEraseBkgnd, which erases nothing.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr);
    return TRUE;
}

int CQvxEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    ApplySettings();
    ::SetScrollRange(m_hWnd, SB_HORZ, 0, kHorzRange, FALSE);
    ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
    m_hIBeamCursor = ::LoadCursor(nullptr, IDC_IBEAM);
    m_hMarginCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kMarginCursorId));
    // If the margin cursor's resource cannot be loaded, the arrow takes its place, so OnMouseMove
    // still has a cursor to set over the margin.
    if (!m_hMarginCursor)
        m_hMarginCursor = ::LoadCursor(nullptr, IDC_ARROW);
    return 0;
}

// Runs once at creation and again whenever CMesEditView is told that the display settings changed.
// The order matters: the metrics need the font, and the newline marks, the visible area and the
// caret all need the metrics. It needs a live window, because it takes device contexts from it.
void CQvxEditView::ApplySettings()
{
    CQuilvexApp* app = GetQuilvexApp();
    // 1. The font the application made from MesEditFont; a fixed system font until it has one.
    m_pFont = app->m_pMesEditFont.get();
    // m_pFont only borrows its object, from the application or from m_pDefaultFont, so it is
    // fetched again on each call. The stock font is made at most once per view and kept for later
    // calls.
    if (!m_pFont) {
        if (!m_pDefaultFont) {
            m_pDefaultFont = std::make_unique<CFont>();
            m_pDefaultFont->CreateStockObject(SYSTEM_FIXED_FONT);
        }
        m_pFont = m_pDefaultFont.get();
    }

    // 2. The colour pairs as the screen can show them.
    const COLORREF text[kColorCount] = {
        app->MesEditColor[0],
        app->MesEditColor[2],
        app->MesChkColor[0],
        app->MesChkColor[2],
        RGB((GetRValue(app->MesEditColor[0]) + GetRValue(app->MesEditColor[1])) / 2,
            (GetGValue(app->MesEditColor[0]) + GetGValue(app->MesEditColor[1])) / 2,
            (GetBValue(app->MesEditColor[0]) + GetBValue(app->MesEditColor[1])) / 2),
        app->MesEditColor[2],
    };
    // Entry i is the background for entry i of the text array, so the two lists must stay in the
    // same order. The fifth text colour is the average of the first pair's text and background: a
    // channel of 0 on 255 becomes 127.
    const COLORREF back[kColorCount] = {app->MesEditColor[1], app->MesEditColor[3], app->MesChkColor[1],
                                        app->MesChkColor[3],  app->MesEditColor[1], app->MesEditColor[3]};
    // The view's own DC stands for the screen it is on; a DC that cannot answer keeps the colour.
    CClientDC screen(this);
    const auto nearest = [&](COLORREF color) {
        const COLORREF shown = screen.GetNearestColor(color);
        return shown == CLR_INVALID ? color : shown;
    };
    for (int i = 0; i < kColorCount; ++i) {
        m_textColors[i] = nearest(text[i]);
        m_backColors[i] = nearest(back[i]);
    }

    // 3, 4. The font and its metrics.
    SendMessage(WM_SETFONT, WPARAM(HFONT(*m_pFont)), FALSE);
    SetImeFont();
    ReadMetrics();

    // 5. New newline marks for the new cell.
    {
        CClientDC dc(this);
        CreateNewlineMarks(&dc);
    }
    Invalidate();

    // 6, 7.
    UpdateVisibleArea();
    // The caret was created with the old font's height, so TRUE makes UpdateCaretAndIme destroy it
    // and create a new one.
    UpdateCaretAndIme(TRUE);
    BuildKinsokuTables();

    // 8.
    if (CStatusBar* bar = GetStatusBar()) {
        // GetStatusBar found the bar through this same parent frame, so the frame cannot be null
        // here.
        CFrameWnd* frame = GetParentFrame();
        frame->ShowControlBar(bar, app->MesEditShowStatusBar != 0, FALSE);
        frame->RecalcLayout();
    }
}

void CQvxEditView::ReadMetrics()
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pFont);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The old font goes back before the device context is released, because a font must not stay
    // selected in a context that is given up.
    dc.SelectObject(old);
    // Width and height are kept at 1 or more, since the layout and hit-test code divides by the
    // character width and by the pitch derived from the height.
    m_nCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
    m_nFontHeight = std::max<int>(1, metrics.tmHeight);
    // A spacing of -1 or less would make the pitch 0 or negative, and every division by it fail.
    const double pitch = std::floor((1.0 + GetQuilvexApp()->MesEditSpacing) * m_nFontHeight);
    // A font 16 pixels high with a spacing of 0.25 gives floor(1.25 * 16) = 20 pixels per line.
    // Any result below 1 becomes 1.
    m_nLinePitch = pitch >= 1.0 ? int(std::min(pitch, kMaxLinePitch)) : 1;
}

void CQvxEditView::UpdateVisibleArea()
{
    CRect client;
    GetClientRect(&client);
    m_nVisibleLines = std::max(1, int(client.Height()) / m_nLinePitch);
    // One cell is taken off for the left margin: a client area 640 pixels wide with 8-pixel
    // characters holds 80 cells, of which 79 show text. Both counts stay at 1 or more even when
    // the window is tiny.
    m_nVisibleColumns = std::max(1, int(client.Width()) / m_nCharWidth - 1);
    // When the window has grown enough to hold the whole text, the view returns to the first line,
    // so no lines stay hidden above the top.
    if (LineCount() <= m_nVisibleLines && m_nTopLine != 0)
        ScrollVertically(0, FALSE);
    SetScrollBars();
}

void CQvxEditView::SetScrollBars()
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO vert{};
    vert.cbSize = sizeof vert;
    // Only the page sizes are set here, which decide the length of the thumbs. The vertical range
    // comes from UpdateScrollRange, the horizontal one from OnCreate, and the positions from the
    // two scroll methods.
    vert.fMask = SIF_PAGE;
    vert.nPage = UINT(m_nVisibleLines);
    ::SetScrollInfo(m_hWnd, SB_VERT, &vert, TRUE);
    SCROLLINFO horz{};
    horz.cbSize = sizeof horz;
    horz.fMask = SIF_PAGE;
    horz.nPage = UINT(std::max(1, int(client.Width()) / m_nCharWidth));
    ::SetScrollInfo(m_hWnd, SB_HORZ, &horz, TRUE);
}

void CQvxEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateVisibleArea();
}

void CQvxEditView::UpdateScrollRange()
{
    // After the text is replaced, a line number can stand for different text. Both remembered
    // numbers are therefore set to -1, which no line has.
    m_nClassifiedLine = -1;
    m_nCheckClassifiedLine = -1;
    // Text can be set or loaded while the view has no window. The range is then left alone, as
    // there is no scroll bar to receive it.
    if (::IsWindow(m_hWnd))
        ::SetScrollRange(m_hWnd, SB_VERT, 0, LineCount(), TRUE);
}

// ---- Selection and caret ----

BOOL CQvxEditView::GetSelection(int* startLine, int* startColumn, int* endLine, int* endColumn) const
{
    // Every output pointer may be null, and OnUpdateNeedsSelection passes four nulls just to get
    // the result. With no selection the result is false and both ends are the caret's position.
    const Range range = CurrentSelection();
    if (startLine)
        *startLine = range.startLine;
    if (startColumn)
        *startColumn = range.startColumn;
    if (endLine)
        *endLine = range.endLine;
    if (endColumn)
        *endColumn = range.endColumn;
    return range.active;
}

CQvxEditView::Range CQvxEditView::CurrentSelection() const
{
    const bool anchorFirst =
        m_nAnchorLine < m_nCaretLine || (m_nAnchorLine == m_nCaretLine && m_nAnchorColumn < m_nCaretColumn);
    Range range{};
    range.active = m_nAnchorLine != m_nCaretLine || m_nAnchorColumn != m_nCaretColumn;
    if (anchorFirst) {
        range = {range.active, m_nAnchorLine, m_nAnchorColumn, m_nCaretLine, m_nCaretColumn};
    } else {
        range = {range.active, m_nCaretLine, m_nCaretColumn, m_nAnchorLine, m_nAnchorColumn};
    }
    return range;
}

void CQvxEditView::MoveCaret(int line, int column, BOOL extend, int hint)
{
    // The old range must be taken before the caret or the anchor changes, because OnCaretMoved
    // compares it with the new one to find the lines to repaint.
    const Range before = CurrentSelection();
    m_nCaretLine = line;
    m_nCaretColumn = column;
    if (!extend) {
        m_nAnchorLine = line;
        m_nAnchorColumn = column;
    }
    OnCaretMoved(hint, before);
}

// Every caret move ends here, with the new position already stored. Scrolling comes first, since
// the repainting and the caret's pixel position both depend on the top line and the left column.
// Without a window the stored position is all that changes.
void CQvxEditView::OnCaretMoved(int hint, const Range& before)
{
    if (!::IsWindow(m_hWnd))
        return;
    if (hint != kNoScroll) {
        // 1. Vertically: the hint when it keeps the caret in view, else only as far as needed.
        int top = m_nTopLine;
        if (hint >= 0 && hint < LineCount() - 1 && m_nCaretLine >= hint &&
            m_nCaretLine <= hint + m_nVisibleLines - 1)
            top = hint;
        else if (m_nCaretLine < m_nTopLine)
            top = m_nCaretLine;
        else if (m_nCaretLine >= m_nTopLine + m_nVisibleLines)
            top = std::max(0, m_nCaretLine - m_nVisibleLines + 1);
        if (top != m_nTopLine) {
            ScrollVertically(top, FALSE);
            UpdateWindow();
        }
        // 2. Horizontally, in steps of four columns.
        const int column = GetDisplayColumn(m_nCaretLine, m_nCaretColumn);
        // The integer divisions round down to a multiple of four. With 79 visible columns and left
        // column 0, a caret at column 100 gives (100 - 79 + 4) / 4 * 4 = 24, so columns 24 to 102
        // show. Going back to column 21 gives 20.
        int left = m_nLeftColumn;
        if (column < m_nLeftColumn)
            left = std::min(column / kLeftColumnStep * kLeftColumnStep, kHorzRange);
        else if (column >= m_nLeftColumn + m_nVisibleColumns)
            left = std::max(0, (column - m_nVisibleColumns + kLeftColumnStep) / kLeftColumnStep *
                                   kLeftColumnStep);
        if (left != m_nLeftColumn) {
            ScrollHorizontally(left, FALSE);
            UpdateWindow();
        }
    }
    // 3. The lines whose selection changed.
    RepaintSelectionChange(before, CurrentSelection());
    // 4, 5.
    UpdateCaretAndIme(FALSE);
    ShowCheckMessage();
}

void CQvxEditView::RepaintSelectionChange(const Range& before, const Range& now)
{
    if (!before.active && !now.active)
        return;
    int first = now.active ? now.startLine : before.startLine;
    int last = now.active ? now.endLine : before.endLine;
    if (before.active && now.active) {
        first = std::min(before.startLine, now.startLine);
        last = std::max(before.endLine, now.endLine);
    }
    // Lines strictly inside both selections look the same before and after.
    const int innerFrom = std::max(before.startLine, now.startLine);
    const int innerTo = std::min(before.endLine, now.endLine);
    const bool both = before.active && now.active;
    first = std::max(first, m_nTopLine);
    // The bound is one line past the last full row, because a partly visible row may show at the
    // bottom of the window.
    last = std::min(last, m_nTopLine + m_nVisibleLines);
    // The caret is hidden before the lines under it are painted and is not shown again here.
    // OnCaretMoved does that by calling UpdateCaretAndIme straight afterwards.
    HideCaretIfShown();
    for (int line = first; line <= last; ++line)
        if (!(both && line > innerFrom && line < innerTo))
            InvalidateLine(line);
    UpdateWindow();
}

void CQvxEditView::InvalidateLine(int line)
{
    CRect client;
    GetClientRect(&client);
    const int y = (line - m_nTopLine) * m_nLinePitch;
    CRect band(0, y, client.right, y + m_nLinePitch);
    InvalidateRect(&band, FALSE);
}

void CQvxEditView::RepaintLines(int first, int last)
{
    if (!::IsWindow(m_hWnd))
        return;
    first = std::max(first, m_nTopLine);
    // Both bounds are included. A range that reaches the partly visible bottom row is extended to
    // the edge of the client area, so rows left over below a shortened text are painted too. If no
    // line of the range is in view, nothing happens.
    last = last == kToBottom ? m_nTopLine + m_nVisibleLines : std::min(last, m_nTopLine + m_nVisibleLines);
    if (first > last)
        return;
    CRect client;
    GetClientRect(&client);
    const int top = (first - m_nTopLine) * m_nLinePitch;
    const int bottom =
        last == m_nTopLine + m_nVisibleLines ? int(client.bottom) : (last - m_nTopLine + 1) * m_nLinePitch;
    CRect band(0, top, client.right, bottom);
    HideCaretIfShown();
    InvalidateRect(&band, FALSE);
    UpdateWindow();
    UpdateCaretAndIme(FALSE);
}

void CQvxEditView::SelectLines(int from, int to)
{
    const Range before = CurrentSelection();
    // Whole lines are selected by ending at column 0 of the following line. From 5 up to 3 puts
    // the caret at 3,0 and the anchor at 6,0; from 3 down to 5 puts the anchor at 3,0 and the
    // caret at 6,0. The line after the last one is limited to LineCount(), which is a legal
    // position.
    if (from >= to) {
        m_nCaretLine = to;
        m_nCaretColumn = 0;
        m_nAnchorLine = std::min(from + 1, LineCount());
        m_nAnchorColumn = 0;
    } else {
        m_nAnchorLine = from;
        m_nAnchorColumn = 0;
        m_nCaretLine = std::min(to + 1, LineCount());
        m_nCaretColumn = 0;
    }
    OnCaretMoved(kScrollAsNeeded, before);
}

int CQvxEditView::GetDisplayColumn(int line, int offset) const
{
    if (line < 0 || line >= LineCount())
        return 0;
    const CString& text = m_pLines->GetLineText(line);
    return DisplayColumnOf(text.GetString(), std::clamp(offset, 0, text.GetLength()));
}

void CQvxEditView::HitTest(int x, int y, int& line, int& column) const
{
    // floor rounds negative values down, so a pointer one pixel above the window gives the line
    // before the top line, where a plain integer division would give the top line itself. Dragging
    // upwards relies on this to scroll.
    line = std::clamp(m_nTopLine + int(std::floor(double(y) / m_nLinePitch)), 0, LineCount());
    column = 0;
    if (line == LineCount())
        return;
    const CString& text = m_pLines->GetLineText(line);
    const int length = text.GetLength();
    const int w = m_nCharWidth;
    // Measured from column 0 of the text, with the margin cell taken off and the columns scrolled
    // out on the left added back. Column c thus starts at c * w, in agreement with the caret
    // position in UpdateCaretAndIme.
    const int tx = x + (m_nLeftColumn - 1) * w;
    int c = 0;
    for (int i = 0; i < length;) {
        const BYTE b = BYTE(text[i]);
        // A point left of split gets the offset before the character, a point right of it the
        // offset after. With 8-pixel cells, a single-byte character at column 0 splits at 4 and a
        // double-byte one at 12. A tab at column 3 reaches column 8 and splits halfway, at 44.
        int next = i + 1, to = c + 1, split = (c + 1) * w - w / 2;
        if (b == '\t') {
            to = (c / 8 + 1) * 8;
            split = (c + to) * w / 2;
        } else if (IsDBCSLeadByte(b) && i + 1 < length) {
            // Stepping over both bytes keeps the returned offset from falling between a lead byte
            // and its trail byte. A lead byte that ends the line has no partner and counts as one
            // ordinary cell.
            next = i + 2;
            to = c + 2;
            split = (c + 2) * w - w / 2;
        }
        if (tx < split) {
            column = i;
            return;
        }
        if (tx < to * w) {
            column = next;
            return;
        }
        i = next;
        c = to;
    }
    column = length;
}

void CQvxEditView::HideCaretIfShown()
{
    // Windows counts HideCaret calls and needs as many ShowCaret calls to undo them. The flag
    // keeps the two in balance, however often this is called.
    if (m_bCaretShown)
        HideCaret();
    m_bCaretShown = FALSE;
}

// Brings the system caret in line with the focus, the scroll position and the caret's place in the
// text. It is called after anything that changes one of these, and it also ends the hidden state
// that painting and scrolling leave behind.
void CQvxEditView::UpdateCaretAndIme(BOOL force)
{
    if (!::IsWindow(m_hWnd))
        return;
    // The caret belongs to the whole message queue, not to one window, so the view destroys its
    // own when the focus goes.
    if (!m_bHasFocus) {
        HideCaretIfShown();
        if (m_bCaretCreated)
            ::DestroyCaret();
        m_bCaretCreated = FALSE;
        return;
    }
    const int column = GetDisplayColumn(m_nCaretLine, m_nCaretColumn);
    const bool visible =
        m_nCaretLine >= m_nTopLine && m_nCaretLine <= m_nTopLine + m_nVisibleLines && column >= m_nLeftColumn;
    if (!visible) {
        HideCaretIfShown();
        return;
    }
    const CPoint at((column - m_nLeftColumn + 1) * m_nCharWidth, (m_nCaretLine - m_nTopLine) * m_nLinePitch);
    if (!m_bCaretCreated || force) {
        if (m_bCaretCreated)
            ::DestroyCaret();
        CreateSolidCaret(2, m_nFontHeight);
        m_bCaretCreated = TRUE;
        // A newly created caret starts out hidden, so the flag is cleared and ShowCaret at the end
        // makes it visible.
        m_bCaretShown = FALSE;
    }
    SetCaretPos(at);
    // The input method composes where the caret is.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(IMESTRUCT));
    if (block) {
        auto* ime = static_cast<IMESTRUCT*>(::GlobalLock(block));
        ime->fnc = IME_SETCONVERSIONWINDOW;
        ime->wParam = MCW_WINDOW;
        ime->lParam1 = MAKELPARAM(WORD(SHORT(at.x)), WORD(SHORT(at.y)));
        ::GlobalUnlock(block);
        SendIMEMessageEx(m_hWnd, LPARAM(block));
        ::GlobalFree(block);
    }
    if (!m_bCaretShown)
        ShowCaret();
    m_bCaretShown = TRUE;
}

void CQvxEditView::SetImeFont()
{
    if (!::IsWindow(m_hWnd))
        return;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(IMESTRUCT));
    // The font description travels as a second memory block whose handle is stored in the first.
    // Both must stay allocated until the message has been sent. If either allocation fails,
    // nothing is sent and the other block is still freed.
    HGLOBAL font = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(LOGFONT));
    if (block && font) {
        GetQuilvexApp()->MesEditFont.GetLogFont(static_cast<LOGFONT*>(::GlobalLock(font)));
        ::GlobalUnlock(font);
        auto* ime = static_cast<IMESTRUCT*>(::GlobalLock(block));
        ime->fnc = IME_SETCONVERSIONFONTEX;
        ime->lParam1 = LPARAM(font);
        ::GlobalUnlock(block);
        SendIMEMessageEx(m_hWnd, LPARAM(block));
    }
    if (font)
        ::GlobalFree(font);
    if (block)
        ::GlobalFree(block);
}

void CQvxEditView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (GetQuilvexApp()->IMEControl)
        WINNLSEnableIME(nullptr, TRUE);
    // The flag must be set before UpdateCaretAndIme runs, which otherwise takes the path without
    // focus and creates no caret. OnKillFocus clears it first for the opposite effect.
    m_bHasFocus = TRUE;
    UpdateCaretAndIme(FALSE);
    SetImeFont();
}

void CQvxEditView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    UpdateCaretAndIme(FALSE);
}

// ---- The status bar ----

CStatusBar* CQvxEditView::GetStatusBar() const
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* bar = frame ? frame->GetDlgItem(int(kStatusBarId)) : nullptr;
    // The cast is made only after the class check. Callers must expect null, as the view may have
    // no frame, or the frame no status bar under this number.
    return bar && bar->IsKindOf(RUNTIME_CLASS(CStatusBar)) ? static_cast<CStatusBar*>(bar) : nullptr;
}

void CQvxEditView::ShowCheckMessage()
{
    if (CStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, GetCheckMessage());
}

void CQvxEditView::OnUpdateLinePane(CCmdUI* pCmdUI)
{
    CString text;
    text.Format("%d行", m_nCaretLine + 1);
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

void CQvxEditView::OnUpdateColumnPane(CCmdUI* pCmdUI)
{
    CString text;
    // The pane shows the display column and not the byte offset kept in m_nCaretColumn. Like the
    // line pane, it counts from 1.
    text.Format("%d列", GetDisplayColumn(m_nCaretLine, m_nCaretColumn) + 1);
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

void CQvxEditView::OnUpdateLineCountPane(CCmdUI* pCmdUI)
{
    CString text;
    text.Format("全%d行", LineCount());
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

void CQvxEditView::OnUpdateLineLimitPane(CCmdUI* pCmdUI)
{
    CString text;
    text.Format("%d行まで", m_nLineLimit);
    pCmdUI->SetText(text);
    pCmdUI->Enable(TRUE);
}

// ---- Scrolling ----

void CQvxEditView::ScrollVertically(int top, BOOL trackOnly)
{
    top = std::clamp(top, 0, LineCount());
    const int delta = m_nTopLine - top;
    if (delta != 0) {
        m_nTopLine = top;
        HideCaretIfShown();
        if (std::abs(delta) < m_nVisibleLines)
            ScrollWindow(0, delta * m_nLinePitch);
        else
            Invalidate(FALSE);
        UpdateWindow();
        UpdateCaretAndIme(FALSE);
    }
    // While the user drags the thumb, the scroll bar moves it by itself, so the position is
    // written only once the drag or command is complete.
    if (!trackOnly) {
        ::SetScrollPos(m_hWnd, SB_VERT, m_nTopLine, TRUE);
        SetScrollBars();
    }
}

void CQvxEditView::ScrollHorizontally(int left, BOOL trackOnly)
{
    left = std::clamp(left, 0, kHorzRange);
    const int delta = m_nLeftColumn - left;
    if (delta != 0) {
        m_nLeftColumn = left;
        HideCaretIfShown();
        if (std::abs(delta) < m_nVisibleColumns) {
            // The left margin stays where it is.
            CRect client;
            GetClientRect(&client);
            // The rectangle serves both as the area to move and as the clip, so text shifted to
            // the right cannot be drawn over the margin cell.
            CRect text(m_nCharWidth, 0, client.right, client.bottom);
            ScrollWindow(delta * m_nCharWidth, 0, &text, &text);
        } else {
            Invalidate(FALSE);
        }
        UpdateWindow();
        UpdateCaretAndIme(FALSE);
    }
    if (!trackOnly)
        ::SetScrollPos(m_hWnd, SB_HORZ, m_nLeftColumn, TRUE);
}

void CQvxEditView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int top = m_nTopLine;
    switch (nSBCode) {
    case SB_LINEUP:
        top = std::max(0, top - 1);
        break;
    case SB_LINEDOWN:
        // A line step stops with the last line at the top, while a page step or SB_BOTTOM may go
        // one further, to the empty place after it.
        if (top + 1 < LineCount())
            ++top;
        break;
    case SB_PAGEUP:
        top = std::max(0, top - m_nVisibleLines);
        break;
    case SB_PAGEDOWN:
        top = std::min(top + m_nVisibleLines, LineCount());
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        top = int(nPos);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = LineCount();
        break;
    default:
        return;
    }
    ScrollVertically(top, nSBCode == SB_THUMBTRACK);
}

void CQvxEditView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int left = m_nLeftColumn;
    switch (nSBCode) {
    case SB_LINELEFT:
        // The steps are not limited here; ScrollHorizontally brings any result back into 0 to
        // kHorzRange.
        left -= kHorzLineStep;
        break;
    case SB_LINERIGHT:
        left += kHorzLineStep;
        break;
    case SB_PAGELEFT:
        left -= kHorzPageStep;
        break;
    case SB_PAGERIGHT:
        left += kHorzPageStep;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        left = int(nPos);
        break;
    case SB_LEFT:
        left = 0;
        break;
    case SB_RIGHT:
        left = kHorzRange;
        break;
    default:
        return;
    }
    ScrollHorizontally(left, nSBCode == SB_THUMBTRACK);
}

// ---- Undo steps ----

void CQvxEditView::BeginUndoStep()
{
    // Calls may nest: an inner call keeps the step already open, so the state saved is the one
    // before the outermost command. The first EndUndoStep closes the step, however many calls
    // opened it.
    if (m_pOpenStep)
        return;
    auto* step = new CEditUndoStep;
    step->m_before = {m_nCaretLine,    m_nCaretColumn, m_nAnchorLine,
                      m_nAnchorColumn, m_nTopLine,     m_nLeftColumn};
    m_pOpenStep = step;
}

void CQvxEditView::EndUndoStep()
{
    std::unique_ptr<CEditUndoStep> step(m_pOpenStep);
    m_pOpenStep = nullptr;
    // A step without changes is freed here. Commands such as copy and select all can therefore run
    // inside a step without adding an entry to the history.
    if (!step || step->IsEmpty())
        return;
    step->m_after = {m_nCaretLine, m_nCaretColumn, m_nAnchorLine, m_nAnchorColumn, m_nTopLine, m_nLeftColumn};
    m_pLines->m_history.AddStep(step.release());
}

void CQvxEditView::RunInStep(void (CQvxEditView::*command)())
{
    BeginUndoStep();
    (this->*command)();
    EndUndoStep();
}

// ---- Typed characters ----

void CQvxEditView::OnChar(UINT nChar, UINT, UINT)
{
    // The step stays open while typed characters wait, so that an input method's burst over a
    // selection comes back with one undo.
    BeginUndoStep();
    DeleteSelectionIfAny();
    const BYTE c = BYTE(nChar);
    // A waiting lead byte is tested first, since a trail byte can have the value of an ordinary
    // character or of another lead byte and must be taken as it comes.
    if (m_nPendingLead) {
        m_strTypedInput += char(m_nPendingLead);
        m_strTypedInput += char(c);
        m_nPendingLead = 0;
    } else if (IsDBCSLeadByte(c)) {
        m_nPendingLead = c;
    } else if ((c >= 0x20 && c <= 0xFE) || c == '\t') {
        m_strTypedInput += char(c);
    } else if (c == '\r') {
        m_strTypedInput += '\n';
    }
    MSG waiting;
    // The next WM_CHAR is only looked at, not removed. While one is waiting, the text keeps
    // collecting, and the whole burst is then inserted at once by the last call.
    if (::PeekMessage(&waiting, m_hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE))
        return;
    InsertTypedInput();
}

void CQvxEditView::InsertTypedInput()
{
    if (!m_strTypedInput.IsEmpty()) {
        // The text is copied and the member emptied before InsertText runs, so the same characters
        // cannot be inserted a second time.
        const CString typed = m_strTypedInput;
        m_strTypedInput.Empty();
        InsertText(typed, FALSE);
    }
    // With only the first half of a double-byte character received, the step stays open, and the
    // second half falls into the same undo step.
    if (!m_nPendingLead)
        EndUndoStep();
}

// ---- Mouse ----

void CQvxEditView::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nLastMouseFlags = nFlags;
    m_lastMousePoint = point;
    int line = 0, column = 0;
    HitTest(point.x, point.y, line, column);
    if (point.x < m_nCharWidth) {
        int origin = line;
        if (nFlags & MK_SHIFT) {
            origin = m_nAnchorLine;
            if (m_nCaretLine < m_nAnchorLine && m_nAnchorColumn == 0 && m_nAnchorLine != 0)
                --origin;
        }
        m_nDragOriginLine = origin;
        SelectLines(origin, line);
        m_nDragMode = 2;
    } else {
        MoveCaret(line, column, (nFlags & MK_SHIFT) != 0, kScrollAsNeeded);
        m_nDragMode = 1;
    }
    // The capture brings mouse moves from outside the window too, and the timer repeats the last
    // one while the pointer rests. OnLButtonUp ends both.
    SetCapture();
    SetTimer(kDragTimer, kDragMs);
}

void CQvxEditView::OnMouseMove(UINT nFlags, CPoint point)
{
    m_nLastMouseFlags = nFlags;
    m_lastMousePoint = point;
    int line = 0, column = 0;
    HitTest(point.x, point.y, line, column);
    if (m_nDragMode == 2) {
        SelectLines(m_nDragOriginLine, line);
        ::SetCursor(m_hMarginCursor);
    } else if (m_nDragMode == 1) {
        MoveCaret(line, column, TRUE, kScrollAsNeeded);
        ::SetCursor(m_hIBeamCursor);
    } else {
        ::SetCursor(point.x < m_nCharWidth ? m_hMarginCursor : m_hIBeamCursor);
    }
}

void CQvxEditView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release point is handled as a last move while the drag mode is still set, so the
    // selection ends exactly where the button came up.
    OnMouseMove(nFlags, point);
    if (m_nDragMode != 0) {
        ::ReleaseCapture();
        KillTimer(kDragTimer);
    }
    m_nDragMode = 0;
}

void CQvxEditView::OnLButtonDblClk(UINT, CPoint point)
{
    int line = 0, column = 0;
    HitTest(point.x, point.y, line, column);
    MoveCaret(line, column, FALSE, kScrollAsNeeded);
    RunCommand(kCmdWordStart, FALSE);
    RunCommand(kCmdWordEnd, TRUE);
}

// Windows sends no mouse moves for a resting pointer, so the stored point is replayed at each
// tick. Just above the window it hits the line before the top line each time, and moving the caret
// there scrolls by one line.
void CQvxEditView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragTimer) {
        CView::OnTimer(nIDEvent);
        return;
    }
    // A pointer held above or below the window goes on scrolling the selection.
    if (m_nDragMode != 0)
        OnMouseMove(m_nLastMouseFlags, m_lastMousePoint);
}

BOOL CQvxEditView::OnEraseBkgnd(CDC*)
{
    return TRUE; // every pixel is painted by OnDraw
}

// ---- Menu commands and the edit control's messages ----

BOOL CQvxEditView::PreTranslateMessage(MSG* pMsg)
{
    // OnKey sees each key press before the base class does, and a key it accepts goes no further.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && OnKey(UINT(pMsg->wParam)))
        return TRUE;
    return CView::PreTranslateMessage(pMsg);
}

void CQvxEditView::OnEditUndo()
{
    // Undo and redo do not go through RunInStep, unlike the editing commands below.
    CmdUndo();
}

void CQvxEditView::OnEditRedo()
{
    CmdRedo();
}

void CQvxEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pLines->m_history.CanUndo());
}

void CQvxEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pLines->m_history.CanRedo());
}

void CQvxEditView::OnEditCut()
{
    RunInStep(&CQvxEditView::CmdCut);
}

void CQvxEditView::OnEditCopy()
{
    RunInStep(&CQvxEditView::CmdCopy);
}

void CQvxEditView::OnEditClear()
{
    RunInStep(&CQvxEditView::CmdDelete);
}

void CQvxEditView::OnUpdateNeedsSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelection(nullptr, nullptr, nullptr, nullptr));
}

void CQvxEditView::OnEditPaste()
{
    RunInStep(&CQvxEditView::CmdPaste);
}

void CQvxEditView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CQvxEditView::OnEditSelectAll()
{
    BeginUndoStep();
    // The first command moves caret and anchor to the start, the second extends the selection to
    // the end. The caret therefore finishes at the end of the text.
    RunCommand(kCmdTextStart, FALSE);
    RunCommand(kCmdTextEnd, TRUE);
    EndUndoStep();
}

void CQvxEditView::OnPasteQuoted()
{
    RunInStep(&CQvxEditView::CmdQuotedPaste);
}

void CQvxEditView::OnUpdatePasteQuoted(CCmdUI* pCmdUI)
{
    // Quoted paste is offered only when there is a quote prefix to put before the lines.
    pCmdUI->Enable(!m_strQuotePrefix.IsEmpty());
}

void CQvxEditView::OnPasteFile()
{
    RunInStep(&CQvxEditView::CmdFilePaste);
}

void CQvxEditView::OnFormat()
{
    RunInStep(&CQvxEditView::CmdFormat);
}

void CQvxEditView::OnAutoFormat()
{
    RunCommand(kCmdAutoFormatToggle, FALSE);
}

void CQvxEditView::OnUpdateAutoFormat(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bAutoFormat ? 1 : 0);
}

BOOL CQvxEditView::EmulatesEdit() const
{
    return GetQuilvexApp()->MesEditEmulateEDIT != 0;
}

// This and the next four handlers obey the edit control's messages only when the setting asks for
// it, and return 0 either way. They call the menu handlers directly, so the edits get undo steps,
// but the menu's enabled state is not consulted: cut, copy and clear can arrive with no selection.
LRESULT CQvxEditView::OnEmulatedCopy(WPARAM, LPARAM)
{
    if (EmulatesEdit())
        OnEditCopy();
    return 0;
}

LRESULT CQvxEditView::OnEmulatedCut(WPARAM, LPARAM)
{
    if (EmulatesEdit())
        OnEditCut();
    return 0;
}

LRESULT CQvxEditView::OnEmulatedClear(WPARAM, LPARAM)
{
    if (EmulatesEdit())
        OnEditClear();
    return 0;
}

LRESULT CQvxEditView::OnEmulatedPaste(WPARAM, LPARAM)
{
    if (EmulatesEdit())
        OnEditPaste();
    return 0;
}

LRESULT CQvxEditView::OnEmulatedUndo(WPARAM, LPARAM)
{
    if (EmulatesEdit())
        OnEditUndo();
    return 0;
}
