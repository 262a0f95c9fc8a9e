/*
 * Keeps a row of buttons and separators, draws their frames and turns clicks into WM_COMMAND
 * messages for the owner. LoadToolBar reads sizes and ids from resources and passes them to
 * SetButtons, which builds the items. LayoutItems derives the rectangles from the items on demand,
 * and painting, hit testing and sizing share it. A press is tracked by m_iButtonCapture from
 * button down to button up or cancel, while CToolCmdUI changes the enabled and checked styles
 * during command updates. SetButtonStyle is the common way to change a style and repaint the
 * button.
 */
#include "platform/win/CToolBar.h"

#include "platform/win/AfxRes.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CPaintDC.h"

#include <algorithm>

namespace {

constexpr int kSeparatorWidth = 8;

// Reads a little-endian word byte by byte, so the data need not be aligned: the bytes 10 00 in hex
// give 16. The caller must have checked that both bytes lie within the resource.
WORD WordAt(const BYTE* data, size_t at)
{
    return WORD(data[at] | (data[at + 1] << 8));
}

LONG LongAt(const BYTE* data, size_t at)
{
    // The high word is widened to DWORD before the shift, because shifting a promoted int could
    // reach its sign bit.
    return LONG(DWORD(WordAt(data, at)) | (DWORD(WordAt(data, at + 2)) << 16));
}

// The update of one button.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CToolBar* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        // If this happens while the mouse holds the button, OnLButtonUp sees the disabled style
        // and sends no command.
        if (!bOn)
            style = (style | TBBS_DISABLED) & ~TBBS_PRESSED; // a disabled button cannot stay down
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetCheck(int nCheck) override
    {
        CToolBar* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        // TBBS_CHECKBOX stays on from the first SetCheck, even with 0, and from then on
        // OnLButtonUp switches the checked style at a click.
        bar->SetButtonStyle(int(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {} // buttons show images only
};

} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()
// clang-format on

CToolBar::CToolBar()
{
    m_cxLeftBorder = 4;
    m_cxRightBorder = 4;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(nullptr, dwStyle, pParentWnd, nID);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // Only a repaint is asked for; the bar's own height follows when CalcFixedLayout is next used.
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd)
        Invalidate();
}

void CToolBar::SetHeight(int cyHeight)
{
    // 0, or a negative height taken as 0, brings back the height worked out from the buttons.
    m_cyHeight = std::max(0, cyHeight);
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    const ResourceEntry* entry = lpszResourceName ? FindResourceEntry(RT_TOOLBAR, lpszResourceName) : nullptr;
    // The resource starts with four words: version, image width, image height and item count. The
    // item ids follow, one word each.
    if (!entry || entry->size < 8)
        return FALSE;
    const BYTE* data = entry->data;
    WORD version = WordAt(data, 0);
    WORD width = WordAt(data, 2);
    WORD height = WordAt(data, 4);
    WORD count = WordAt(data, 6);
    // Three items, for example, need 8 + 3 * 2 = 14 bytes; checking this first keeps the id loop
    // within the resource.
    if (version != 1 || entry->size < 8 + size_t(count) * 2)
        return FALSE;
    std::vector<UINT> ids(count);
    for (size_t i = 0; i < count; ++i)
        ids[i] = WordAt(data, 8 + 2 * i);
    // LoadBitmap can still fail after the new sizes are set, so the old ones are kept to put back.
    // The buttons are replaced last, so a failed load leaves them as they were.
    CSize oldButton = m_sizeButton, oldImage = m_sizeImage;
    // The 7 extra pixels leave room for the frame and for shifting a pressed image: a 16 x 15
    // image gets a 23 x 22 button.
    SetSizes(CSize(width + 7, height + 7), CSize(width, height));
    if (!LoadBitmap(lpszResourceName)) {
        SetSizes(oldButton, oldImage);
        return FALSE;
    }
    return SetButtons(ids.data(), int(ids.size()));
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    const ResourceEntry* entry = lpszResourceName ? FindResourceEntry(RT_BITMAP, lpszResourceName) : nullptr;
    if (!entry || entry->size < 12)
        return FALSE;
    const BYTE* data = entry->data;
    // Only the width is read from the bitmap's header. It stands at offset 4 in both kinds, as 16
    // bits in the 12-byte core header and as 32 bits in the larger ones, so 12 bytes are enough to
    // read it.
    DWORD headerSize = DWORD(LongAt(data, 0));
    LONG width = 0;
    if (headerSize == 12) // BITMAPCOREHEADER
        width = WordAt(data, 4);
    else if (headerSize >= 40 && entry->size >= headerSize)
        width = LongAt(data, 4);
    else
        return FALSE;
    if (width <= 0)
        return FALSE;
    m_cxBitmap = int(width);
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    std::vector<Item> items(static_cast<size_t>(nIDCount));
    // Images are numbered over the buttons alone: for button, separator, button the images are 0
    // and 1, with none used up by the separator. A null id array gives nothing but separators.
    int image = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        item.nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
        if (item.nID == ID_SEPARATOR) {
            item.nStyle = TBBS_SEPARATOR;
            // For a separator iImage holds its width in pixels, which LayoutItems reads back.
            item.iImage = kSeparatorWidth;
        } else {
            item.nStyle = TBBS_BUTTON;
            item.iImage = image++;
        }
    }
    m_items = std::move(items);
    m_nCount = nIDCount;
    // Both are indexes into the old items and would point at the wrong button, or past the end, in
    // the new list.
    m_iButtonCapture = m_iFlyBy = -1;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

const CToolBar::Item* CToolBar::ItemAt(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_items.size() ? &m_items[size_t(nIndex)] : nullptr;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].nID == nIDFind)
            return int(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    const Item* item = ItemAt(nIndex);
    return item ? item->nID : 0;
}

// Returns one rectangle per item, hidden ones included as empty, so that an index fits both lists.
// From a left margin of 4, a 23 wide button, a separator of 8 and another button lie at 4 to 27,
// 27 to 35 and 35 to 58. The client size is not used, so this works before the window exists.
std::vector<CRect> CToolBar::LayoutItems() const
{
    std::vector<CRect> rects;
    CRect inside(0, 0, 0, 0);
    // Shrinking an empty rectangle leaves the margins themselves: left and top as offsets, right
    // and bottom as negative values.
    CalcInsideRect(inside, TRUE);
    int x = inside.left;
    int y = inside.top;
    for (const Item& item : m_items) {
        if (item.nStyle & TBBS_HIDDEN) {
            rects.emplace_back(x, y, x, y);
            continue;
        }
        int width = (item.nStyle & TBBS_SEPARATOR) ? item.iImage : m_sizeButton.cx;
        rects.emplace_back(x, y, x + width, y + m_sizeButton.cy);
        x += width;
    }
    return rects;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    std::vector<CRect> rects = LayoutItems();
    *lpRect = nIndex >= 0 && size_t(nIndex) < rects.size() ? rects[size_t(nIndex)] : CRect(0, 0, 0, 0);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    const Item* item = ItemAt(nIndex);
    return item ? item->nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    // Command updates set styles again and again; stopping here when nothing changed avoids
    // constant repainting.
    if (!ItemAt(nIndex) || m_items[size_t(nIndex)].nStyle == nStyle)
        return;
    m_items[size_t(nIndex)].nStyle = nStyle;
    InvalidateItem(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    const Item* item = ItemAt(nIndex);
    nID = item ? item->nID : 0;
    nStyle = item ? item->nStyle : 0;
    iImage = item ? item->iImage : 0;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (!ItemAt(nIndex))
        return;
    Item& item = m_items[size_t(nIndex)];
    // Turning a button into a separator or back, or giving a separator a new width, shifts what
    // follows; another image on a button does not.
    bool moved = (item.nStyle & TBBS_SEPARATOR) != (nStyle & TBBS_SEPARATOR) ||
                 ((nStyle & TBBS_SEPARATOR) && item.iImage != iImage);
    item.nID = nID;
    item.nStyle = nStyle;
    item.iImage = iImage;
    if (moved && m_hWnd)
        Invalidate(); // the items after it move
    else
        InvalidateItem(nIndex);
}

int CToolBar::HitTest(CPoint point) const
{
    std::vector<CRect> rects = LayoutItems();
    // Disabled buttons are found too, so that help and the fly-by message work for them;
    // OnLButtonDown turns them away itself. PtInRect leaves out the right edge, so neighbours do
    // not both match.
    for (size_t i = 0; i < rects.size(); ++i)
        if (!(m_items[i].nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN)) && rects[i].PtInRect(point))
            return int(i);
    return -1;
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    // The coordinates are cast to short so that positions left of or above the bar stay negative.
    const int index = HitTest(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
    return index < 0 ? 0 : LRESULT(HID_BASE_COMMAND + GetItemID(index));
}

CString CToolBar::GetButtonTipText(int nIndex) const
{
    const Item* item = ItemAt(nIndex);
    if (!item || (item->nStyle & TBBS_SEPARATOR))
        return CString();
    const char* text = LoadStringResource(item->nID);
    CString full = text ? text : "";
    int newline = full.Find('\n');
    // The tip is what follows the newline: "Open a file\nOpen" gives "Open". A string without a
    // newline has no tip.
    return newline >= 0 ? full.Mid(newline + 1) : CString();
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // A set height replaces the computed one, and the width is then the base class's even when the
    // bar does not stretch.
    if (m_cyHeight > 0) {
        size.cy = m_cyHeight;
        return size;
    }
    size.cy += m_sizeButton.cy;
    if (!bStretch) {
        std::vector<CRect> rects = LayoutItems();
        CRect inside(0, 0, 0, 0);
        CalcInsideRect(inside, TRUE);
        // The last right edge already includes the left margin, and inside.right is the right
        // margin as a negative number. Two buttons of 23 with margins of 4 end at 50, so the width
        // is 50 + 4 = 54.
        size.cx = (rects.empty() ? inside.left : rects.back().right) - inside.right;
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(m_items.size());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Item& item = m_items[state.m_nIndex];
        if (item.nStyle & TBBS_SEPARATOR)
            continue;
        // The id is copied into the state before any handler runs.
        state.m_nID = item.nID;
        // The bar's own update handlers first, then the frame's routing.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Gives the same update to child controls placed on the bar.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CToolBar::InvalidateItem(int nIndex)
{
    if (!m_hWnd)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, TRUE);
}

void CToolBar::ShowFlyBy(int nIndex)
{
    // Mouse moves come in numbers, so the owner hears only of a change of button; -1, no button
    // under the pointer, brings back the idle message.
    if (!(m_dwStyle & CBRS_FLYBY) || nIndex == m_iFlyBy)
        return;
    m_iFlyBy = nIndex;
    CWnd* owner = GetOwner();
    if (!owner || !owner->m_hWnd)
        return;
    UINT id = nIndex >= 0 ? m_items[size_t(nIndex)].nID : UINT(AFX_IDS_IDLEMESSAGE);
    owner->SendMessage(WM_SETMESSAGESTRING, id, 0);
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_TOP)
        dc.FillSolidRect(client.left, client.top, client.Width(), 1, shadow);
    std::vector<CRect> rects = LayoutItems();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        // A checked button looks the same as one held down: the two edge colours change places.
        bool down = (item.nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0;
        dc.Draw3dRect(&rects[i], down ? shadow : light, down ? light : shadow);
    }
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    int index = HitTest(point);
    if (index < 0 || (m_items[size_t(index)].nStyle & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    // From here until release or cancel, this index marks the button being pressed, and the mouse
    // capture brings in moves and the release outside the bar.
    m_iButtonCapture = index;
    SetButtonStyle(index, m_items[size_t(index)].nStyle | TBBS_PRESSED);
    SetCapture();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    int index = HitTest(point);
    if (m_iButtonCapture >= 0) {
        // The captured button is down while the pointer is over it.
        UINT style = m_items[size_t(m_iButtonCapture)].nStyle & ~TBBS_PRESSED;
        // Sliding off raises the button and sliding back lowers it, which shows whether letting go
        // would count as a click.
        SetButtonStyle(m_iButtonCapture, index == m_iButtonCapture ? style | TBBS_PRESSED : style);
    } else {
        ShowFlyBy(index);
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    int captured = m_iButtonCapture;
    if (captured < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    // Cleared before the capture is released and the command sent, so that messages handled
    // meanwhile find no press in progress.
    m_iButtonCapture = -1;
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    Item& item = m_items[size_t(captured)];
    UINT style = item.nStyle & ~TBBS_PRESSED;
    // A click counts only if it ends on the button where it began and that button has not been
    // disabled in between.
    bool clicked = HitTest(point) == captured && !(style & TBBS_DISABLED);
    // A plain check button flips, while one in a group stays checked when clicked again. The other
    // buttons of the group are not cleared here.
    if (clicked && (style & TBBS_CHECKBOX))
        style = (style & TBBS_GROUP) ? style | TBBS_CHECKED : style ^ TBBS_CHECKED;
    SetButtonStyle(captured, style);
    if (!clicked)
        return;
    // As the toolbar control does it: the command to the owner, from the bar as its control.
    CWnd* owner = GetOwner();
    // Read before the send, because the command's handler may call SetButtons and replace the item
    // that this reference points to.
    UINT id = item.nID;
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnCancelMode()
{
    CControlBar::OnCancelMode();
    if (m_iButtonCapture >= 0) {
        // The button comes up without a command, so a cancelled press has no effect on the owner.
        SetButtonStyle(m_iButtonCapture, m_items[size_t(m_iButtonCapture)].nStyle & ~TBBS_PRESSED);
        m_iButtonCapture = -1;
        if (CWnd::GetCapture() == this)
            ::ReleaseCapture();
    }
}

// Copies the images from a strip in which they stand side by side, each m_sizeImage wide. Both
// strips need the same arrangement, since the item's index picks the image in either.
void CToolBar::DrawButtonImages(CDC* pDC, CBitmap* normal, CBitmap* disabled, int stripWidth)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = memory.SelectObject(normal);
    const std::vector<CRect> rects = LayoutItems();
    for (size_t i = 0; i < m_items.size() && i < rects.size(); ++i) {
        const Item& item = m_items[i];
        if (item.nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        // Images not wholly inside the strip are skipped: at 16 pixels each, a strip of 64 holds
        // indexes 0 to 3, and index 4 would need 80.
        if (item.iImage < 0 || (item.iImage + 1) * m_sizeImage.cx > stripWidth)
            continue;
        memory.SelectObject((item.nStyle & TBBS_DISABLED) ? disabled : normal);
        const CRect& r = rects[i];
        const int shift = (item.nStyle & (TBBS_PRESSED | TBBS_CHECKED)) ? 1 : 0;
        // Centres the image: 16 in a 23 wide button starts 3 pixels in, or 4 when the button is
        // down, so that it seems to move with the press.
        const int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + shift;
        const int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + shift;
        pDC->BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &memory, item.iImage * m_sizeImage.cx, 0, SRCCOPY);
    }
    // The DC's own bitmap must go back before the DC is destroyed, or the strip would still be
    // selected in it.
    memory.SelectObject(old);
}
