/*
 * Keeps a row of text panes along a frame's edge and draws them. SetIndicators builds the panes
 * from ids and measures their texts, so a font should be set before it for the widths to fit.
 * LayoutPanes works out the rectangles from those widths whenever painting or GetItemRect needs
 * them, so no positions are stored. Command updates reach a pane through CStatusCmdUI, which
 * changes its style or text by index. The window text messages read and write the first separator
 * pane.
 */
#include "platform/win/CStatusBar.h"

#include "platform/base/Resources.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/GdiText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPaneMargin = 3; // each side of a pane's text, its border included

// The update of one pane: enabling shows its text, checking pops it out.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        // m_pOther has to be the bar itself, as OnUpdateCmdUI sets it; the cast is not checked.
        CStatusBar* bar = static_cast<CStatusBar*>(m_pOther);
        // The bit is cleared first and set again if needed, so an unchanged state gives the same
        // style and SetPaneStyle skips the repaint.
        UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(int(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        CStatusBar* bar = static_cast<CStatusBar*>(m_pOther);
        UINT style = bar->GetPaneStyle(int(m_nIndex)) & ~SBPS_POPOUT;
        // Any value other than 0 pops the pane out, the indeterminate 2 included.
        bar->SetPaneStyle(int(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override
    {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), lpszText);
    }
};

// The bar's font (the system font when it has none) as the text model measures it.
LOGFONT FontOf(HFONT font)
{
    LOGFONT logFont{};
    ::GetObject(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
    // The structure starts zeroed, so a handle that GetObject rejects gives an all-zero LOGFONT
    // and not random values.
    return logFont;
}

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()
// clang-format on

CStatusBar::CStatusBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 1;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(nullptr, dwStyle, pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    BOOL result = TRUE;
    // The new panes are built aside and moved in at the end, so bad arguments leave the old ones
    // in place. A missing string does not stop the loop: the panes are still replaced and only the
    // result is FALSE.
    std::vector<Pane> panes(static_cast<size_t>(nIDCount));
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = panes[size_t(i)];
        pane.nID = lpIDArray[i];
        if (pane.nID != ID_SEPARATOR) {
            const char* text = LoadStringResource(pane.nID);
            if (!text)
                result = FALSE; // the pane stays, empty, so the indexes the program uses hold
            pane.strText = text ? text : "";
            pane.cxText = TextWidth(pane.strText);
        } else {
            // No indicator text to measure: a quarter of the screen, and the first one stretches.
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // Only a separator in front stretches; one further along keeps its fixed width, 480 on
            // a screen 1920 wide, and its border.
            if (i == 0)
                pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    m_panes = std::move(panes);
    // m_nCount has to match the size of m_panes, so the two change together.
    m_nCount = nIDCount;
    if (m_hWnd)
        Invalidate();
    return result;
}

const CStatusBar::Pane* CStatusBar::PaneAt(int nIndex) const
{
    // The bounds check that the index-taking getters and setters for text, style and id rely on: a
    // bad index gives nullptr. The pointer holds until SetIndicators replaces the vector.
    return nIndex >= 0 && size_t(nIndex) < m_panes.size() ? &m_panes[size_t(nIndex)] : nullptr;
}

CStatusBar::Pane* CStatusBar::PaneAt(int nIndex)
{
    return nIndex >= 0 && size_t(nIndex) < m_panes.size() ? &m_panes[size_t(nIndex)] : nullptr;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return int(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    const Pane* pane = PaneAt(nIndex);
    return pane ? pane->nID : 0;
}

int CStatusBar::TextHeight() const
{
    TEXTMETRIC tm{};
    GetModelTextMetrics(FontOf(m_hFont), &tm);
    return int(tm.tmHeight);
}

int CStatusBar::TextWidth(const CString& text) const
{
    return ::TextWidth(FontOf(m_hFont), text, text.GetLength());
}

// Places the panes from left to right. With 800 inside, a gap of 2, a stretching pane of text
// width 480 and two of 40, the panes take 486 + 46 + 46 and the gaps 4, or 582; the spare 218
// widens the first to 704. In a narrower bar nothing shrinks and the last panes run past the right
// edge. Without a window the result is empty.
std::vector<CRect> CStatusBar::LayoutPanes() const
{
    std::vector<CRect> rects;
    if (!m_hWnd)
        return rects;
    CRect inside;
    GetClientRect(&inside);
    CalcInsideRect(inside, TRUE);
    int used = 0;
    for (const Pane& pane : m_panes)
        used += pane.cxText + 2 * kPaneMargin;
    // There is one gap fewer than panes; the max keeps a bar without panes from counting a
    // negative gap.
    used += m_cxDefaultGap * std::max(0, int(m_panes.size()) - 1);
    int extra = std::max(0, int(inside.Width()) - used);
    int x = inside.left;
    for (const Pane& pane : m_panes) {
        int width = pane.cxText + 2 * kPaneMargin;
        if (pane.nStyle & SBPS_STRETCH) {
            width += extra;
            extra = 0; // one pane takes it all
        }
        rects.emplace_back(x, inside.top, x + width, inside.bottom);
        x += width + m_cxDefaultGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    std::vector<CRect> rects = LayoutPanes();
    *lpRect = nIndex >= 0 && size_t(nIndex) < rects.size() ? rects[size_t(nIndex)] : CRect(0, 0, 0, 0);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    const Pane* pane = PaneAt(nIndex);
    rString = pane ? pane->strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString text;
    GetPaneText(nIndex, text);
    return text;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    Pane* pane = PaneAt(nIndex);
    if (!pane)
        return FALSE;
    // A null text empties the pane. The width is not measured again, so the pane keeps its place
    // and a longer text is cut off when drawn.
    CString text = lpszNewText ? lpszNewText : "";
    if (pane->strText == text)
        return TRUE; // unchanged: no repaint
    pane->strText = text;
    if (bUpdate && m_hWnd) {
        CRect rect;
        // Since the layout does not depend on the text, repainting this one rectangle is enough.
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect, TRUE);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    const Pane* pane = PaneAt(nIndex);
    nID = pane ? pane->nID : 0;
    nStyle = pane ? pane->nStyle : 0;
    cxWidth = pane ? pane->cxText : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    Pane* pane = PaneAt(nIndex);
    if (!pane)
        return;
    // The id is not drawn, so a new id alone needs no repaint. A new style or width may move other
    // panes, hence the whole bar is invalidated.
    bool changed = pane->nStyle != nStyle || pane->cxText != cxWidth;
    pane->nID = nID;
    pane->nStyle = nStyle;
    pane->cxText = std::max(0, cxWidth);
    if (changed && m_hWnd)
        Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    const Pane* pane = PaneAt(nIndex);
    return pane ? pane->nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    Pane* pane = PaneAt(nIndex);
    if (!pane || pane->nStyle == nStyle)
        return;
    pane->nStyle = nStyle;
    if (m_hWnd) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect, TRUE);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // The 2 matches the pixel that OnPaint takes off above and below the text: a font 16 high adds
    // 18 to the base height.
    size.cy += TextHeight() + 2; // a line of the font in a pane's border
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // A pane without an update handler keeps its state: indicators are not commands.
    CStatusCmdUI state;
    state.m_pOther = this;
    // The count is read once, so it has to stay the same while the update handlers run.
    state.m_nIndexMax = UINT(m_panes.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // Separators have no command to ask about; their text comes through SetPaneText or
        // WM_SETTEXT.
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont =
        dc.SelectObject(m_hFont ? static_cast<HGDIOBJ>(m_hFont) : ::GetStockObject(SYSTEM_FONT));
    dc.SetBkMode(TRANSPARENT);
    std::vector<CRect> rects = LayoutPanes();
    for (size_t i = 0; i < m_panes.size() && i < rects.size(); ++i) {
        const Pane& pane = m_panes[i];
        CRect rect = rects[i];
        // The border is drawn before the test for disabled, so an indicator that is off still
        // shows its empty frame.
        if (!(pane.nStyle & SBPS_NOBORDERS)) {
            COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
            COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
            if (pane.nStyle & SBPS_POPOUT)
                dc.Draw3dRect(&rect, light, shadow);
            else
                dc.Draw3dRect(&rect, shadow, light);
        }
        if (pane.nStyle & SBPS_DISABLED)
            continue; // a disabled indicator shows nothing
        CRect text = rect;
        text.DeflateRect(kPaneMargin, 1);
        ::DrawText(dc.m_hDC, pane.strText, pane.strText.GetLength(), &text,
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The old font goes back before the CPaintDC ends, so the bar's font is not left selected in
    // the device context.
    dc.SelectObject(oldFont);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    Invalidate(); // the stretching pane and those after it move
}

LRESULT CStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The bar keeps the handle but does not own or delete it, so the sender must keep the font
    // alive while the bar uses it. The pane widths stay as measured before.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (lParam && m_hWnd)
        Invalidate();
    return 0;
}

LRESULT CStatusBar::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The target is the first separator wherever it stands, not strictly pane 0; a bar without one
    // answers -1.
    int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0)
        return -1;
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : -1;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int index = CommandToIndex(ID_SEPARATOR);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    CString text = index >= 0 ? m_panes[size_t(index)].strText : CString();
    // wParam counts the terminator too: a buffer of 5 takes 4 characters of "Ready", "Read", and
    // then the zero. The test for 0 above has to come first, or the subtraction would wrap round.
    size_t count = std::min(size_t(text.GetLength()), size_t(wParam) - 1);
    std::memcpy(buffer, LPCTSTR(text), count);
    buffer[count] = '\0';
    return LRESULT(count);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    int index = CommandToIndex(ID_SEPARATOR);
    // The terminator is not counted, so a caller needs one more byte for WM_GETTEXT.
    return index >= 0 ? m_panes[size_t(index)].strText.GetLength() : 0;
}
