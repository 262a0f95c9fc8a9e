/*
 * Shows plain text or a parsed mail read-only, with its own selection, caret, scrolling and
 * clipboard copy. Text enters through the line array; Recalc then derives line height, visible
 * lines and scroll range, which painting and hit testing rely on. Keys and mouse move the caret
 * and anchor, NormaliseSelection turns them into an ordered range, and RedrawSelectionChange
 * repaints the lines affected, comparing with the range saved in m_previousSelection before the
 * change. A position may stand on the line after the last, at column 0.
 */
#include "browser/StaticTextView.h"

#include "app/QuilvexApp.h"
#include "browser/TitleFrame.h"
#include "core/TextUtils.h"
#include "mail/ExtractAttachmentDlg.h"
#include "mail/MimeMessage.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/WinNls32.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr UINT kCmdEditCopy = 57634;
constexpr UINT kCmdEditSelectAll = 57642;
constexpr UINT kCmdFileAttachment = 32897;
// Shared with the line array, so tabs are drawn with the same width its lines are built with.
constexpr int kTabWidth = CTextLineArray::kTabWidth;
// A stored spacing of any size gives a line height the divisions can live with.
constexpr double kMaxLineHeight = 0x7FFF;

// Begins with a blank because the attachment count is put in front of it.
const char kAttachmentNotice[] = " 個の添付ﾌｧｲﾙがあります。ここをﾀﾞﾌﾞﾙｸﾘｯｸすると取り出せます。";

} // namespace

IMPLEMENT_DYNCREATE(CStaticTextView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CStaticTextView, CView)
    ON_WM_CREATE()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_COMMAND(kCmdEditCopy, OnEditCopy)
    ON_UPDATE_COMMAND_UI(kCmdEditCopy, OnUpdateEditCopy)
    ON_COMMAND(kCmdEditSelectAll, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(kCmdEditSelectAll, OnUpdateEditSelectAll)
    ON_COMMAND(kCmdFileAttachment, OnFileAttachment)
    ON_UPDATE_COMMAND_UI(kCmdFileAttachment, OnUpdateFileAttachment)
END_MESSAGE_MAP()
// clang-format on

CStaticTextView::CStaticTextView() = default;
// Defined here because deleting the owned message needs the complete CMimeMessage type.
CStaticTextView::~CStaticTextView() = default;

// ---- Texts and mails ----

BOOL CStaticTextView::SetText(const char* text)
{
    // Drops an earlier mail first; otherwise a later RefreshMessage would replace this text with
    // that mail.
    Clear();
    m_lines.RemoveAll();
    if (text)
        AppendText(text, int(std::strlen(text)));
    Recalc(TRUE, TRUE);
    return TRUE;
}

void CStaticTextView::AppendText(const char* text, int length)
{
    m_lines.AppendText(text, length);
}

BOOL CStaticTextView::SetMailMessage(CFile* file, DWORD offset, DWORD length)
{
    Clear();
    if (!file)
        return SetText("");
    // The parsed message stays with the view, so the text can be rebuilt and attachments extracted
    // later without parsing the file again.
    m_pMessage = std::make_unique<CMimeMessage>();
    m_pMessage->Parse(*file, offset, length);
    const CString notice = FormatAttachmentNotice(*m_pMessage);
    CFrameWnd* frame = GetParentFrame();
    if (!notice.IsEmpty() && frame && frame->IsKindOf(RUNTIME_CLASS(CTitleFrame)))
        static_cast<CTitleFrame*>(frame)->ShowAttachmentBar(notice);
    return RefreshMessage();
}

// Gives an empty string when there are no attachments, which keeps the bar hidden. With a.txt and
// b.zip the first line starts with 2 and the second reads "a.txt  b.zip  ".
CString CStaticTextView::FormatAttachmentNotice(const CMimeMessage& message)
{
    const int count = message.GetAttachmentCount();
    if (count == 0)
        return CString();
    CString notice;
    notice.Format("%d", count);
    notice += kAttachmentNotice;
    notice += "\r\n";
    for (int i = 0; i < count; ++i)
        notice += message.GetAttachmentName(i) + "  ";
    return notice;
}

// Rebuilds the lines from the kept message according to the current HideEncodedText setting, so it
// can be called again when that changes. A view showing plain text is left as it is. Caret,
// selection and scroll position go back to the start, since the two forms have different lines.
BOOL CStaticTextView::RefreshMessage()
{
    if (!m_pMessage)
        return TRUE;
    const CQuilvexApp* app = GetQuilvexApp();
    const BOOL hideEncoded = app ? app->HideEncodedText : TRUE;
    m_lines.RemoveAll();
    if (hideEncoded) {
        const CString& text = m_pMessage->GetDisplayText();
        AppendText(text, text.GetLength());
    } else {
        const MailLines stored = m_pMessage->GetLines();
        AppendText(stored.text, int(stored.textLength));
    }
    Recalc(TRUE, TRUE);
    return TRUE;
}

void CStaticTextView::Clear()
{
    m_pMessage.reset();
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CTitleFrame)))
        static_cast<CTitleFrame*>(frame)->ShowAttachmentBar(nullptr);
}

// ---- Lines ----

const TextLineRecord* CStaticTextView::GetLineRecord(int line) const
{
    // The line after the last, where the caret may stand, has no record; callers treat nullptr as
    // an empty line.
    return line >= 0 && line < GetLineCount() ? m_lines.GetLine(line) : nullptr;
}

CString CStaticTextView::GetLine(int line)
{
    const TextLineRecord* record = GetLineRecord(line);
    return record ? CString(record->text, record->length) : CString();
}

CString CStaticTextView::GetLineWithBreak(int line)
{
    const TextLineRecord* record = GetLineRecord(line);
    CString text = GetLine(line);
    // A continued record was only wrapped for display, so it gets no break and copied text joins
    // up again.
    if (record && !record->continued)
        text += "\r\n";
    return text;
}

int CStaticTextView::LineLength(int line) const
{
    const TextLineRecord* record = GetLineRecord(line);
    return record ? record->length : 0;
}

// Brings a position onto an existing line and a character boundary. A column inside a two-byte
// character moves to the next character when forward is set, otherwise back to its start. On the
// line after the last only column 0 is possible.
CStaticTextView::Position CStaticTextView::ClampPosition(Position position, BOOL forward) const
{
    position.line = std::clamp(position.line, 0, GetLineCount());
    const TextLineRecord* record = GetLineRecord(position.line);
    if (!record) {
        position.column = 0;
        return position;
    }
    position.column = forward ? CharStartAtOrAfter(record->text, record->length, position.column)
                              : CharStartAtOrBefore(record->text, record->length, position.column);
    return position;
}

// ---- Creation, fonts and metrics ----

BOOL CStaticTextView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL; // no horizontal bar: no line is wider than 80 columns
    return CView::PreCreateWindow(cs);
}

int CStaticTextView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    m_defaultFont.CreateStockObject(SYSTEM_FIXED_FONT);
    // Goes through OnSetFont, so the first font takes the same path as later ones and the metrics
    // are read at once. The view keeps only the handle; m_defaultFont holds the font object.
    SendMessage(WM_SETFONT, WPARAM(HFONT(m_defaultFont)), TRUE);
    const COLORREF system[4] = {::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW),
                                ::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT)};
    SetColours(system);
    return 0;
}

// The order is text, background, selected text, selected background. Nothing is repainted here, so
// a caller changing the colours of a visible view must invalidate it.
void CStaticTextView::SetColours(const COLORREF colours[4])
{
    m_crText = colours[0];
    m_crBackground = colours[1];
    m_crSelectedText = colours[2];
    m_crSelectedBackground = colours[3];
}

LRESULT CStaticTextView::OnGetFont(WPARAM, LPARAM)
{
    return LRESULT(m_hFont);
}

LRESULT CStaticTextView::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = HFONT(wParam);
    // Comes before the caret is rebuilt, because it reads the new font height that the caret is
    // created with.
    Recalc(LOWORD(lParam) != 0, FALSE);
    if (m_bHasFocus) {
        HideCaretIfShown();
        ::DestroyCaret();
        CreateSolidCaret(2, m_nFontHeight);
        UpdateCaret();
    }
    return 0;
}

BOOL CStaticTextView::SetLineSpacing(double spacing)
{
    m_dLineSpacing = spacing;
    Recalc(TRUE, FALSE);
    return TRUE;
}

void CStaticTextView::ReadMetrics()
{
    CClientDC dc(this);
    CFont* old = m_hFont ? dc.SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (old)
        dc.SelectObject(old);
    // Width and height are kept at 1 or more, as the height is the base of the line height used as
    // a divisor.
    m_nCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
    m_nFontHeight = std::max<int>(1, metrics.tmHeight);
    // A spacing of -1 or less (or no number at all) would make the height 0 or negative, and every
    // division by it would fail.
    const double height = (1.0 + m_dLineSpacing) * m_nFontHeight;
    // With a 16-pixel font a spacing of 0.5 gives 24 pixels per line.
    m_nLineHeight = height >= 1.0 ? int(std::min(height, kMaxLineHeight)) : 1;
}

// Brings all derived numbers up to date after a change of text, font, spacing or size. With reset
// the view returns to the top and drops the selection; without it the position is kept and only
// limited to the new range. Before the window exists only the selection state is updated.
void CStaticTextView::Recalc(BOOL repaint, BOOL reset)
{
    if (reset) {
        m_nTopLine = 0;
        m_caret = m_anchor = Position{};
    }
    NormaliseSelection();
    if (!::IsWindow(m_hWnd))
        return;
    ReadMetrics();
    CRect client;
    GetClientRect(&client);
    m_nVisibleLines = std::max(1, int(client.Height()) / m_nLineHeight);
    const int count = GetLineCount();
    // The last line may be scrolled up to the top: 100 lines with 30 visible give a maximum of 99.
    // Only a text shorter than the window gets 0, which leaves nothing to scroll.
    m_nScrollMax = count < m_nVisibleLines ? 0 : std::max(0, count - 1);
    ::SetScrollRange(m_hWnd, SB_VERT, 0, m_nScrollMax, FALSE);
    HideCaretIfShown();
    m_nTopLine = std::min(m_nTopLine, m_nScrollMax);
    ::SetScrollPos(m_hWnd, SB_VERT, m_nTopLine, TRUE);
    if (repaint)
        Invalidate();
    UpdateCaret();
}

void CStaticTextView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    Recalc(TRUE, FALSE);
}

// ---- Painting ----

BOOL CStaticTextView::OnEraseBkgnd(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    // The nearest colour is used here as in DrawLine, so the erased background and the background
    // behind the text match on palette displays.
    CBrush brush(pDC->GetNearestColor(m_crBackground));
    pDC->FillRect(&clip, &brush);
    return TRUE;
}

void CStaticTextView::OnDraw(CDC* pDC)
{
    CFont* old = m_hFont ? pDC->SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    CRect clip;
    pDC->GetClipBox(&clip);
    // Only the rows touched by the clip box are drawn: with 16-pixel lines a clip from 40 to 100
    // gives rows 2 to 6. Rows past the end of the text are just filled with background.
    const int first = std::max(0, int(clip.top)) / m_nLineHeight;
    const int last = std::max(0, int(clip.bottom)) / m_nLineHeight;
    for (int row = first; row <= last; ++row)
        DrawLine(pDC, m_nTopLine + row, clip.right);
    if (old)
        pDC->SelectObject(old);
}

// Draws one line in up to three pieces, before, inside and after the selection, then fills the
// rest up to right. The caller must have selected the font. A line without a record is only
// filled.
void CStaticTextView::DrawLine(CDC* pDC, int line, int right)
{
    const TextLineRecord* record = GetLineRecord(line);
    const char* text = record ? record->text : "";
    const int length = record ? record->length : 0;
    // With both ends at the line's length the whole line falls into the first, unselected piece. A
    // selection of columns 3 to 6 in a line of 10 gives the pieces 0-3, 3-6 and 6-10.
    int selStart = length;
    int selEnd = length;
    const Selection& sel = m_selection;
    if (sel.active && line >= sel.start.line && line <= sel.end.line) {
        selStart = line == sel.start.line ? std::min(sel.start.column, length) : 0;
        selEnd = line == sel.end.line ? std::min(sel.end.column, length) : length;
    }
    // With TA_UPDATECP, TextOut ignores its coordinates, draws at the current position and moves
    // it on, so the pieces join without being measured.
    const UINT oldAlign = pDC->SetTextAlign(TA_UPDATECP);
    const COLORREF oldText = pDC->GetTextColor();
    const COLORREF oldBack = pDC->GetBkColor();
    const int y = (line - m_nTopLine) * m_nLineHeight;
    pDC->MoveTo(m_nCharWidth, y);
    const struct Piece {
        int from, to;
        BOOL selected;
    } pieces[] = {{0, selStart, FALSE}, {selStart, selEnd, TRUE}, {selEnd, length, FALSE}};
    int column = 0;
    for (const Piece& piece : pieces) {
        if (piece.to <= piece.from)
            continue;
        const CString shown = ExpandTabs(text + piece.from, column, piece.to - piece.from, kTabWidth);
        // Counts display columns, not bytes, so a tab in a later piece still reaches the stop it
        // would have in the undivided line.
        column += shown.GetLength();
        pDC->SetTextColor(piece.selected ? m_crSelectedText : m_crText);
        pDC->SetBkColor(pDC->GetNearestColor(piece.selected ? m_crSelectedBackground : m_crBackground));
        pDC->TextOut(0, 0, shown);
    }
    const int x = pDC->GetCurrentPosition().x;
    if (x < right) {
        CBrush brush(pDC->GetNearestColor(m_crBackground));
        CRect rest(x, y, right, y + m_nLineHeight);
        pDC->FillRect(&rest, &brush);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    pDC->SetTextAlign(oldAlign);
}

void CStaticTextView::PaintLines(int first, int last)
{
    // Limits the range to the window, including a partly visible row at the bottom. The lines are
    // drawn at once rather than invalidated, so they must already be at their final scroll
    // position.
    first = std::max(first, m_nTopLine);
    last = std::min(last, m_nTopLine + m_nVisibleLines);
    if (first > last || !::IsWindow(m_hWnd))
        return;
    CClientDC dc(this);
    CFont* old = m_hFont ? dc.SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    CRect client;
    GetClientRect(&client);
    for (int line = first; line <= last; ++line)
        DrawLine(&dc, line, client.right);
    if (old)
        dc.SelectObject(old);
}

int CStaticTextView::TextWidth(CDC* pDC, const CString& text, int length) const
{
    // Tabs are expanded from column 0, so length has to count from the start of the line, not from
    // a piece inside it.
    return pDC->GetTextExtent(ExpandTabs(text, 0, length, kTabWidth)).cx;
}

// ---- Selection and caret ----

void CStaticTextView::NormaliseSelection()
{
    m_selection.active = !(m_caret == m_anchor);
    m_selection.start = std::min(m_caret, m_anchor);
    m_selection.end = std::max(m_caret, m_anchor);
}

void CStaticTextView::RedrawSelectionChange()
{
    const Selection& before = m_previousSelection;
    const Selection& now = m_selection;
    if (!before.active && !now.active)
        return;
    if (before.active && now.active && before == now)
        return;
    int first = now.active ? now.start.line : before.start.line;
    int last = now.active ? now.end.line : before.end.line;
    if (before.active && now.active) {
        first = std::min(first, before.start.line);
        last = std::max(last, before.end.line);
    }
    PaintLines(first, last);
}

void CStaticTextView::HideCaretIfShown()
{
    // Windows counts HideCaret calls, and each needs its own ShowCaret. The flag keeps the two
    // balanced however often this is called.
    if (m_bCaretShown)
        HideCaret();
    m_bCaretShown = FALSE;
}

void CStaticTextView::UpdateCaret()
{
    // The caret is a shared system resource, so a view without the focus leaves it alone.
    if (!m_bHasFocus)
        return;
    NormaliseSelection();
    // The caret is visible only without a selection and while its line is in the window, counting
    // the partly visible bottom row.
    const BOOL show =
        !m_selection.active && m_caret.line >= m_nTopLine && m_caret.line <= m_nTopLine + m_nVisibleLines;
    if (!show) {
        HideCaretIfShown();
        return;
    }
    CClientDC dc(this);
    CFont* old = m_hFont ? dc.SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    // The text starts one character width from the left edge, as in DrawLine.
    const int x = m_nCharWidth + TextWidth(&dc, GetLine(m_caret.line), m_caret.column);
    if (old)
        dc.SelectObject(old);
    SetCaretPos(CPoint(x, (m_caret.line - m_nTopLine) * m_nLineHeight));
    if (!m_bCaretShown)
        ShowCaret();
    m_bCaretShown = TRUE;
}

void CStaticTextView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->IMEControl)
        WINNLSEnableIME(nullptr, FALSE); // the keys are one-key browse, not input
    m_bHasFocus = TRUE;
    CreateSolidCaret(::GetSystemMetrics(SM_CXBORDER), m_nFontHeight);
    // A newly created caret starts hidden, so the flag must say so before UpdateCaret decides
    // whether to show it.
    m_bCaretShown = FALSE;
    UpdateCaret();
}

void CStaticTextView::OnKillFocus(CWnd* pNewWnd)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->IMEControl) {
        // The other pane of the same window keeps the input method off.
        CFrameWnd* frame = GetParentFrame();
        if (!pNewWnd || !frame || !frame->IsChild(pNewWnd))
            WINNLSEnableIME(nullptr, TRUE);
    }
    CView::OnKillFocus(pNewWnd);
    HideCaretIfShown();
    ::DestroyCaret();
    m_bHasFocus = FALSE;
}

// ---- Scrolling ----

int CStaticTextView::TopShowing(int line, int top) const
{
    if (line < top)
        return line;
    if (line >= top + m_nVisibleLines)
        return std::max(0, line - m_nVisibleLines + 1);
    return top;
}

void CStaticTextView::ScrollTo(int top)
{
    top = std::clamp(top, 0, m_nScrollMax);
    if (top == m_nTopLine)
        return;
    const int old = m_nTopLine;
    m_nTopLine = top;
    ::SetScrollPos(m_hWnd, SB_VERT, top, TRUE);
    // The caret has to be gone before the pixels move, or its image would be scrolled along with
    // the text.
    HideCaretIfShown();
    // A positive distance moves the picture down: going from top 5 to 3 with 16-pixel lines
    // scrolls by 32.
    ScrollWindow(0, (old - top) * m_nLineHeight);
    UpdateCaret();
    // Paints the uncovered strip at once, so lines drawn directly afterwards meet an up-to-date
    // window.
    UpdateWindow();
}

void CStaticTextView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    int top = m_nTopLine;
    switch (nSBCode) {
    case SB_LINEUP:
        top = std::max(0, top - 1);
        break;
    case SB_LINEDOWN:
        top = std::min(m_nScrollMax, top + 1);
        break;
    case SB_PAGEUP:
        top = std::max(0, top - m_nVisibleLines);
        break;
    case SB_PAGEDOWN:
        top = std::min(m_nScrollMax, top + m_nVisibleLines);
        break;
    // Dragging the thumb scrolls only when it is released; the tracking codes fall to the default
    // and leave the top unchanged.
    case SB_THUMBPOSITION:
        top = int(nPos);
        break;
    default:
        break;
    }
    ScrollTo(top);
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
}

// ---- Keyboard ----

BOOL CStaticTextView::KeyTarget(UINT key, BOOL ctrl, Position& position, int& top) const
{
    const int count = GetLineCount();
    Position p = m_caret;
    top = m_nTopLine;
    switch (key) {
    case VK_PRIOR:
        p = ClampPosition(Position{std::max(0, p.line - m_nVisibleLines), p.column}, FALSE);
        top = std::max(0, top - m_nVisibleLines);
        break;
    case VK_NEXT:
        p.line = p.line + m_nVisibleLines < count ? p.line + m_nVisibleLines : count;
        p = ClampPosition(p, FALSE);
        top = std::min(top + m_nVisibleLines, m_nScrollMax);
        break;
    case VK_END:
        p = ctrl ? Position{count, 0} : Position{p.line, LineLength(p.line)};
        break;
    case VK_HOME:
        p = ctrl ? Position{0, 0} : Position{p.line, 0};
        break;
    case VK_LEFT:
        // For a two-byte character in columns 4 and 5, Left from 6 tries 5 and is rounded back to
        // 4; Right from 4 tries 5 and is rounded on to 6. At a line's edge both keys pass to the
        // neighbouring line.
        if (p.column > 0)
            p = ClampPosition(Position{p.line, p.column - 1}, FALSE);
        else if (p.line > 0)
            p = Position{p.line - 1, LineLength(p.line - 1)};
        top = std::min(top, p.line);
        break;
    case VK_UP:
        if (p.line > 0)
            p = ClampPosition(Position{p.line - 1, p.column}, FALSE);
        top = std::min(top, p.line);
        break;
    case VK_RIGHT:
        if (p.column < LineLength(p.line))
            p = ClampPosition(Position{p.line, p.column + 1}, TRUE);
        else if (p.line < count)
            p = Position{p.line + 1, 0};
        break;
    case VK_DOWN:
        if (p.line < count)
            p = ClampPosition(Position{p.line + 1, p.column}, FALSE);
        break;
    default:
        return FALSE;
    }
    position = p;
    return TRUE;
}

void CStaticTextView::MoveByKey(UINT key, BOOL ctrl, BOOL shift)
{
    Position position;
    int top = 0;
    // A key that changes neither caret nor top is ignored, which also leaves an existing selection
    // standing.
    if (KeyTarget(key, ctrl, position, top) && (!(position == m_caret) || top != m_nTopLine))
        MoveCaret(position, top, shift);
}

void CStaticTextView::MoveCaret(Position position, int top, BOOL extend)
{
    HideCaretIfShown();
    top = TopShowing(position.line, top);
    // Scrolling comes first, so the direct repaint of the selection below uses the new line
    // positions.
    if (top != m_nTopLine)
        ScrollTo(top);
    m_previousSelection = m_selection;
    m_caret = position;
    // Leaving the anchor in place is what extends the selection; moving it along with the caret
    // clears it.
    if (!extend)
        m_anchor = position;
    NormaliseSelection();
    RedrawSelectionChange();
    UpdateCaret();
}

void CStaticTextView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    MoveByKey(nChar, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0);
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// FALSE tells the caller that there is no further page. With 100 lines and 30 visible that begins
// at top 70, as 70 + 30 exceeds the maximum of 99. A caret outside the window is moved first,
// whatever the top is.
BOOL CStaticTextView::PageDown()
{
    const BOOL caretOutside = m_caret.line < m_nTopLine || m_caret.line >= m_nTopLine + m_nVisibleLines;
    if (!caretOutside && m_nTopLine + m_nVisibleLines > m_nScrollMax)
        return FALSE;
    MoveByKey(VK_NEXT, FALSE, FALSE);
    return TRUE;
}

BOOL CStaticTextView::PageUp()
{
    const BOOL caretOutside = m_caret.line < m_nTopLine || m_caret.line >= m_nTopLine + m_nVisibleLines;
    if (!caretOutside && m_nTopLine == 0)
        return FALSE;
    MoveByKey(VK_PRIOR, FALSE, FALSE);
    return TRUE;
}

// ---- Mouse ----

CStaticTextView::Position CStaticTextView::HitTest(CPoint point)
{
    Position hit;
    // A point above the window gives a negative row, and one below it a row past the bottom, so
    // dragging outside leads to lines not yet shown. With 16-pixel lines, y = -20 means one line
    // above the top.
    hit.line = std::clamp(m_nTopLine + int(point.y) / m_nLineHeight, 0, GetLineCount());
    const CString text = GetLine(hit.line);
    const int x = point.x - m_nCharWidth;
    CClientDC dc(this);
    CFont* old = m_hFont ? dc.SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    hit.column = text.GetLength();
    for (int i = 0; i < text.GetLength();) {
        const int end = CharEnd(text, text.GetLength(), i);
        // Takes the first character whose right edge lies beyond the point. With 8-pixel
        // characters and x = 30, 22 remain after the margin; the edges are 8, 16 and 24, so the
        // column is 2. Beyond the text it stays at the line's end.
        if (TextWidth(&dc, text, end) > x) {
            hit.column = i;
            break;
        }
        i = end;
    }
    if (old)
        dc.SelectObject(old);
    return hit;
}

void CStaticTextView::OnLButtonDown(UINT, CPoint point)
{
    m_lastMouse = point;
    const Position hit = HitTest(point);
    HideCaretIfShown();
    m_previousSelection = m_selection;
    m_caret = m_anchor = hit;
    // Only the partly visible bottom row can be hit here, and one line of scrolling brings it
    // fully into view.
    if (hit.line >= m_nTopLine + m_nVisibleLines)
        ScrollTo(m_nTopLine + 1);
    NormaliseSelection();
    RedrawSelectionChange();
    UpdateCaret();
    // Capture keeps mouse messages coming when the pointer leaves the window; the timer covers the
    // time when it does not move.
    SetCapture();
    SetTimer(kDragTimer, kDragMs);
    m_bDragging = TRUE;
}

void CStaticTextView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CView::OnMouseMove(nFlags, point);
        return;
    }
    m_lastMouse = point;
    DragStep();
}

void CStaticTextView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CView::OnLButtonUp(nFlags, point);
        return;
    }
    m_lastMouse = point;
    // One last step takes in the release point, which may differ from the last move.
    DragStep();
    ::ReleaseCapture();
    m_bDragging = FALSE;
    KillTimer(kDragTimer);
}

void CStaticTextView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragTimer) {
        CView::OnTimer(nIDEvent);
        return;
    }
    // Held still outside the window, the selection keeps growing and scrolling.
    if (m_bDragging)
        DragStep();
}

// Extends the selection to the last mouse position, with the anchor staying where the button went
// down. The hit is taken before scrolling, so each step advances only as far as the pointer lies
// outside, and the timer repeats it.
void CStaticTextView::DragStep()
{
    const Position hit = HitTest(m_lastMouse);
    const int top = TopShowing(hit.line, m_nTopLine);
    if (top != m_nTopLine)
        ScrollTo(top);
    m_previousSelection = m_selection;
    m_caret = hit;
    NormaliseSelection();
    RedrawSelectionChange();
    UpdateCaret();
}

// ---- Selected text and the clipboard ----

BOOL CStaticTextView::CollectSelectedText(CString& text, int limit)
{
    const Position& s = m_selection.start;
    const Position& e = m_selection.end;
    if (s.line == e.line) {
        const CString line = GetLine(s.line);
        const int from = std::min(s.column, line.GetLength());
        text = line.Mid(from, std::min(e.column, line.GetLength()) - from);
        return TRUE;
    }
    text = GetLineWithBreak(s.line).Mid(std::min(s.column, LineLength(s.line)));
    for (int line = s.line + 1; line < e.line; ++line) {
        text += GetLineWithBreak(line);
        if (limit >= 0 && text.GetLength() > limit)
            return FALSE;
    }
    // An end at column 0 takes nothing from its line, but the break before it is already included.
    if (e.column != 0)
        text += GetLine(e.line).Left(e.column);
    return TRUE;
}

BOOL CStaticTextView::GetSelectedText(CString& text)
{
    NormaliseSelection();
    if (!m_selection.active)
        return FALSE;
    // Gathered in a local string so that a partial result does not reach the caller. Without a
    // selection the caller's string is left untouched.
    CString gathered;
    if (!CollectSelectedText(gathered, kMaxSelectedText)) {
        ShowMessage(IDS_10140);
        // Half a selection would become the search string.
        text.Empty();
        return FALSE;
    }
    text = gathered;
    return TRUE;
}

void CStaticTextView::ShowMessage(UINT id)
{
    AfxMessageBox(id, MB_OK);
}

void CStaticTextView::OnEditCopy()
{
    NormaliseSelection();
    if (!m_selection.active)
        return;
    CString text;
    CollectSelectedText(text, -1);
    const SIZE_T size = SIZE_T(text.GetLength());
    // One byte more than the text, for the terminating zero that CF_TEXT requires.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size + 1);
    if (!block) {
        ShowMessage(IDS_10201);
        return;
    }
    char* bytes = static_cast<char*>(::GlobalLock(block));
    std::memcpy(bytes, text.GetString(), size);
    bytes[size] = '\0';
    ::GlobalUnlock(block);
    // The block is ready before the clipboard is opened, so a failure up to here leaves the old
    // contents in place. It is freed here only if opening fails; a block the clipboard accepts
    // belongs to the system.
    if (!::OpenClipboard(m_hWnd)) {
        ::GlobalFree(block);
        ShowMessage(IDS_10323);
        return;
    }
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

void CStaticTextView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    NormaliseSelection();
    pCmdUI->Enable(m_selection.active);
}

void CStaticTextView::OnEditSelectAll()
{
    m_previousSelection = m_selection;
    m_anchor = Position{0, 0};
    // The position after the last line takes in that line completely. With no lines it equals the
    // anchor, so nothing is selected. The window does not scroll.
    m_caret = Position{GetLineCount(), 0};
    NormaliseSelection();
    RedrawSelectionChange();
    UpdateCaret();
}

void CStaticTextView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- Attachments ----

void CStaticTextView::OnFileAttachment()
{
    if (!m_pMessage || m_pMessage->GetAttachmentCount() == 0)
        return;
    // The dialog only borrows the message; the view goes on owning it.
    CExtractAttachmentDlg dialog(m_pMessage.get(), this);
    dialog.DoModal();
}

void CStaticTextView::OnUpdateFileAttachment(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pMessage && m_pMessage->GetAttachmentCount() > 0);
}
