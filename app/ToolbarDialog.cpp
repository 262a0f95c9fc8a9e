/*
 * Lets the user edit a working copy of the toolbar layout, held in m_ids as command ids, and
 * writes it back to the CToolbarButtonList only on OK. The layout list mirrors m_ids index for
 * index and has one more item, the end mark; the other list offers the table's commands that m_ids
 * does not contain. Handlers change m_ids first, then refill the lists and call UpdateControls
 * themselves, because a selection set by code sends no LBN_SELCHANGE. Both lists are owner-drawn
 * from item texts that are just decimal ids, and the dialog forwards their draw and measure
 * messages to them.
 */
#include "app/ToolbarDialog.h"
#include "app/ToolbarBitmap.h"

#include "app/QuilvexApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CPaintDC.h"
#include "platform/win/Controls.h"
#include "platform/win/WinGdi.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kSeparatorText[] = "－－－区切り－－－";
constexpr char kEndMarkText[] = "－リストの終わり－";
constexpr char kSeparatorPrompt[] = "ﾎﾞﾀﾝの間に間隔を空ける";

// The toolbar bitmap resource as a 32-bit bitmap; FALSE when it cannot be decoded.
BOOL LoadToolbarBitmap(UINT id, CBitmap& bitmap)
{
    const DecodedBitmap image = DecodeBitmapResource(id);
    if (image.pixels.empty())
        return FALSE;
    // Dropped only once the new image is decoded, so a failed decode keeps the earlier pictures.
    bitmap.DeleteObject();
    return bitmap.CreateBitmap(image.width, image.height, 1, 32, image.pixels.data());
}

// Makes the item text that GetItemCommand parses back: 32841 is stored as "32841", a separator as
// "0".
CString CommandText(DWORD nCommandId)
{
    CString text;
    text.Format("%lu", nCommandId);
    return text;
}

} // namespace

// ---- CButtonListBox ----

void CButtonListBox::SetImages(UINT nIDBitmap, SIZE sizeButton, SIZE sizeImage)
{
    LoadToolbarBitmap(nIDBitmap, m_bitmap);
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    TEXTMETRIC tm{};
    {
        // Text is measured with the list's own font, the one DrawItem uses, and the block releases
        // the DC before the list is refilled.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        dc.GetTextMetrics(&tm);
        if (old)
            dc.SelectObject(old);
    }
    const int textHeight = int(tm.tmHeight);
    // The item must hold the button with some air, or the text if that is taller. With a button 22
    // high and text of 16 the first term gives 22 + 8 = 30.
    m_nItemHeight =
        std::max(int(sizeButton.cy) + textHeight / 2, textHeight + 2 * ::GetSystemMetrics(SM_CYBORDER));
    SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(m_nItemHeight, 0));
    // Filled again so that every item takes the new height.
    const int selection = GetCurSel();
    const int top = GetTopIndex();
    std::vector<CString> items(size_t(std::max(0, GetCount())));
    for (size_t i = 0; i < items.size(); ++i)
        GetText(int(i), items[i]);
    ResetContent();
    for (const CString& item : items)
        AddString(item);
    // Selecting can scroll the list, so the old top item is restored after it.
    SetCurSel(selection);
    SetTopIndex(top);
    Invalidate();
}

// Answers with the height SetImages worked out last, which is why that method sets m_nItemHeight
// before it adds the items again.
void CButtonListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = UINT(m_nItemHeight);
}

DWORD CButtonListBox::GetItemCommand(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return kEndMark;
    CString text;
    GetText(nIndex, text);
    return DWORD(std::strtoul(text, nullptr, 10));
}

int CButtonListBox::AddCommand(DWORD nCommandId)
{
    return AddString(CommandText(nCommandId));
}

// Draws one item from its id: background, then the raised button with its picture for a real
// command, then the text. The DC belongs to the list box, so font, colour and background mode are
// put back at the end.
void CButtonListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty list asks for its focus rectangle with item -1; there is no command to draw then.
    if (int(lpDrawItemStruct->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect item(lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&item, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF oldText =
        dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(GetFont());

    const DWORD id = GetItemCommand(int(lpDrawItemStruct->itemID));
    const int buttonWidth = std::max<int>(m_sizeButton.cx, 1);
    CRect textRect = item;
    // The button starts a quarter of its width in and the text one and a half widths in: at width
    // 24 the button covers 6 to 30 and the text begins at 36, leaving the same gap on both sides.
    textRect.left += buttonWidth * 3 / 2;
    CString text;
    if (id == kSeparatorItem) {
        text = kSeparatorText;
    } else if (id == kEndMark) {
        text = kEndMarkText;
    } else {
        // The table position is also the image's place in the strip. Command 57634 is entry 16, so
        // with images 16 wide its picture starts at x = 256.
        const int index = CToolbarButtonList::GetIndexOfCommand(id);
        text = CToolbarButtonList::GetButtonText(index);
        CRect face(CPoint(item.left + buttonWidth / 4, item.top + (item.Height() - int(m_sizeButton.cy)) / 2),
                   CSize(m_sizeButton.cx, m_sizeButton.cy));
        dc->FillSolidRect(&face, ::GetSysColor(COLOR_BTNFACE));
        dc->DrawEdge(&face, EDGE_RAISED, BF_RECT);
        // Without a decoded bitmap the item still gets its button face and name, only no picture.
        if (m_bitmap.m_hObject && m_sizeImage.cx > 0) {
            CDC memory;
            if (memory.CreateCompatibleDC(dc)) {
                CBitmap* old = memory.SelectObject(&m_bitmap);
                dc->BitBlt(face.left + (face.Width() - int(m_sizeImage.cx)) / 2,
                           face.top + (face.Height() - int(m_sizeImage.cy)) / 2, m_sizeImage.cx,
                           m_sizeImage.cy, &memory, index * int(m_sizeImage.cx), 0, SRCCOPY);
                // The bitmap must leave the memory DC before that DC is destroyed, so that it can
                // be selected again for the next item.
                memory.SelectObject(old);
            }
        }
    }
    dc->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&item);

    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// ---- CToolbarDialog ----

// clang-format off
BEGIN_MESSAGE_MAP(CToolbarDialog, CQvxDialog)
    ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
    ON_MESSAGE(WM_MEASUREITEM, OnMeasureItem)
    ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_INSERT_SEPARATOR, OnInsertSeparator)
    ON_BN_CLICKED(IDC_INSERT_BUTTON, OnInsertButton)
    ON_BN_CLICKED(IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_SIZE_STANDARD, OnSizeChanged)
    ON_BN_CLICKED(IDC_SIZE_LARGE, OnSizeChanged)
    ON_LBN_SELCHANGE(IDC_LAYOUT_LIST, OnLayoutChange)
    ON_CONTROL(LBN_SETFOCUS, IDC_LAYOUT_LIST, OnLayoutChange)
    ON_LBN_SELCHANGE(IDC_AVAILABLE_LIST, OnAvailableChange)
    ON_CONTROL(LBN_SETFOCUS, IDC_AVAILABLE_LIST, OnAvailableChange)
END_MESSAGE_MAP()
// clang-format on

CToolbarDialog::CToolbarDialog(CToolbarButtonList& list, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_list(list)
{
}

void CToolbarDialog::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LAYOUT_LIST, m_layoutList);
    DDX_Control(pDX, IDC_AVAILABLE_LIST, m_availableList);
}

// Gives the list behind a control id, or null until DoDataExchange has attached it to its window.
CButtonListBox* CToolbarDialog::ListOf(UINT nID)
{
    if (nID == UINT(IDC_LAYOUT_LIST) && m_layoutList.m_hWnd)
        return &m_layoutList;
    if (nID == UINT(IDC_AVAILABLE_LIST) && m_availableList.m_hWnd)
        return &m_availableList;
    return nullptr;
}

// The base call comes first because it runs the data exchange that attaches the two lists.
// ApplySize comes after both fills, since it sets the heights by adding the existing items again.
BOOL CToolbarDialog::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    m_nSize = m_list.m_nButtonSize == 1 ? 1 : 0;
    CheckRadioButton(IDC_SIZE_STANDARD, IDC_SIZE_LARGE, m_nSize ? IDC_SIZE_LARGE : IDC_SIZE_STANDARD);
    // The count is brought into the bounds of m_layout, which has 64 entries, before it is used to
    // read from it.
    const int count = std::clamp(int(m_list.m_nLayoutCount), 0, CToolbarButtonList::kMaxLayout);
    m_ids.RemoveAll();
    for (int i = 0; i < count; ++i)
        m_ids.Add(CToolbarButtonList::GetCommandId(m_list.m_layout[i]));
    FillLayout(-1);
    // No command in the table has id 0, so nothing is selected.
    FillAvailable(0);
    ApplySize();
    UpdateControls(m_layoutList);
    return result;
}

// Rebuilds the list from m_ids, so an item's index is its index in m_ids and the end mark sits at
// LayoutCount(). nSelect may be that index, or -1 for no selection.
void CToolbarDialog::FillLayout(int nSelect)
{
    m_layoutList.ResetContent();
    for (int i = 0; i < LayoutCount(); ++i)
        m_layoutList.AddCommand(m_ids[i]);
    m_layoutList.AddCommand(CButtonListBox::kEndMark);
    m_layoutList.SetCurSel(nSelect);
}

void CToolbarDialog::FillAvailable(DWORD nSelectCommand)
{
    CQuilvexApp* app = GetQuilvexApp();
    // Without an application object the command is offered as if it were enabled.
    const BOOL homeParty = app ? app->m_bHomePartyEnabled : TRUE;
    m_availableList.ResetContent();
    int selection = -1;
    for (int index = 0; index < CToolbarButtonList::kButtonCount; ++index) {
        const DWORD id = CToolbarButtonList::GetCommandId(index);
        // This only keeps the command from being offered; one already in the layout stays there.
        if (id == kHomePartyCommand && !homeParty)
            continue;
        // A command that occurs twice in the layout is offered again only after both are removed.
        bool shown = false;
        for (int i = 0; i < LayoutCount() && !shown; ++i)
            shown = m_ids[i] == id;
        if (shown)
            continue;
        const int at = m_availableList.AddCommand(id);
        if (id == nSelectCommand)
            selection = at;
    }
    m_availableList.SetCurSel(selection);
}

void CToolbarDialog::ApplySize()
{
    // A temporary list serves to look up bitmap and dimensions for the chosen size, so m_list
    // stays untouched until OK.
    CToolbarButtonList sized;
    sized.m_nButtonSize = m_nSize;
    for (CButtonListBox* list : {&m_layoutList, &m_availableList})
        list->SetImages(sized.GetBitmapId(), sized.GetButtonDimensions(), sized.GetImageDimensions());
}

// The source list decides only which prompt is shown; the buttons are set from the selections of
// both lists whichever one changed.
void CToolbarDialog::UpdateControls(const CButtonListBox& source)
{
    const int selection = source.GetCurSel();
    const DWORD id = selection < 0 ? CButtonListBox::kEndMark : source.GetItemCommand(selection);
    CString prompt;
    if (id == CButtonListBox::kSeparatorItem) {
        prompt = kSeparatorPrompt;
    } else if (id != CButtonListBox::kEndMark) {
        // The command id is also the id of its string resource, of which only the part before the
        // first line break is shown.
        prompt = LoadStringResource(UINT(id));
        if (const int end = prompt.Find('\n'); end >= 0)
            prompt = prompt.Left(end);
    }
    SetDlgItemText(IDC_PROMPT, prompt);

    const int layoutSelection = m_layoutList.GetCurSel();
    const int count = LayoutCount();
    // The end mark has index count and so is no item. With three entries, index 0 can only move
    // down, index 2 only up, and index 3 can neither move nor be removed.
    const bool onItem = layoutSelection >= 0 && layoutSelection < count;
    EnableControl(IDC_MOVE_UP, onItem && layoutSelection > 0);
    EnableControl(IDC_MOVE_DOWN, onItem && layoutSelection < count - 1);
    EnableControl(IDC_REMOVE, onItem);
    EnableControl(IDC_INSERT_BUTTON, m_availableList.GetCurSel() >= 0);
    HWND focus = ::GetFocus();
    // A button that has just disabled itself, such as Move Up once the item reaches the top, would
    // keep the focus and leave the keyboard dead, so the focus moves on.
    if (focus && ::GetParent(focus) == m_hWnd && !::IsWindowEnabled(focus))
        NextDlgCtrl();
}

void CToolbarDialog::EnableControl(int nID, bool bEnable)
{
    CWnd* control = GetDlgItem(nID);
    // Buttons whose state does not change are left alone, which spares them a needless repaint.
    if (!control || control->IsWindowEnabled() == BOOL(bEnable))
        return;
    control->EnableWindow(bEnable);
    // The buttons do not repaint themselves on WM_ENABLE.
    control->Invalidate();
}

// Also runs when the list gets the focus, so the prompt follows the user from one list to the
// other.
void CToolbarDialog::OnLayoutChange()
{
    UpdateControls(m_layoutList);
}

void CToolbarDialog::OnAvailableChange()
{
    UpdateControls(m_availableList);
}

// Swaps the entry with the one above and lets the selection follow it: with A B C and C selected
// the result is A C B, with index 1 selected. The first entry and the end mark are refused.
void CToolbarDialog::OnMoveUp()
{
    const int selection = m_layoutList.GetCurSel();
    if (selection <= 0 || selection >= LayoutCount())
        return;
    const DWORD moved = m_ids[selection];
    m_ids[selection] = m_ids[selection - 1];
    m_ids[selection - 1] = moved;
    FillLayout(selection - 1);
    UpdateControls(m_layoutList);
}

void CToolbarDialog::OnMoveDown()
{
    const int selection = m_layoutList.GetCurSel();
    // The last real entry is refused too, since only the end mark lies below it.
    if (selection < 0 || selection >= LayoutCount() - 1)
        return;
    const DWORD moved = m_ids[selection];
    m_ids[selection] = m_ids[selection + 1];
    m_ids[selection + 1] = moved;
    FillLayout(selection + 1);
    UpdateControls(m_layoutList);
}

void CToolbarDialog::InsertIntoLayout(DWORD nCommandId)
{
    const int selection = m_layoutList.GetCurSel();
    const int at = (selection < 0 || selection >= LayoutCount()) ? LayoutCount() : selection;
    m_ids.InsertAt(at, nCommandId);
    // The selected item has moved down by one. Inserting X with B selected in A B gives A X B with
    // B still selected; on the end mark the selection stays there, so repeated inserts append in
    // order.
    FillLayout(selection < 0 ? -1 : selection + 1);
}

void CToolbarDialog::OnInsertSeparator()
{
    // The limit is enforced on insertion because OnOK copies m_ids into the fixed array without
    // checking again.
    if (LayoutCount() >= CToolbarButtonList::kMaxLayout) {
        AfxMessageBox(IDS_10190);
        return;
    }
    InsertIntoLayout(CButtonListBox::kSeparatorItem);
    UpdateControls(m_layoutList);
}

void CToolbarDialog::OnInsertButton()
{
    const int available = m_availableList.GetCurSel();
    if (available < 0)
        return;
    // Checked before the item is deleted, so a refused insertion leaves the list of available
    // buttons as it was.
    if (LayoutCount() >= CToolbarButtonList::kMaxLayout) {
        AfxMessageBox(IDS_10190);
        return;
    }
    const DWORD id = m_availableList.GetItemCommand(available);
    m_availableList.DeleteString(UINT(available));
    // Selects the item that moved up into the gap, or the last one; when the list is empty this
    // gives -1, no selection.
    m_availableList.SetCurSel(std::min(available, m_availableList.GetCount() - 1));
    InsertIntoLayout(id);
    UpdateControls(m_layoutList);
}

void CToolbarDialog::OnRemove()
{
    const int selection = m_layoutList.GetCurSel();
    if (selection < 0 || selection >= LayoutCount())
        return;
    const DWORD id = m_ids[selection];
    m_ids.RemoveAt(selection);
    // The same index now holds the following entry or the end mark, so Remove can be pressed
    // repeatedly to clear a run.
    FillLayout(selection);
    // Must follow RemoveAt, because commands still in m_ids are left out. The removed command is
    // selected there; a removed separator has id 0 and selects nothing.
    FillAvailable(id);
    UpdateControls(m_layoutList);
}

void CToolbarDialog::OnSizeChanged()
{
    const int size = IsDlgButtonChecked(IDC_SIZE_LARGE) ? 1 : 0;
    // Both radio buttons lead here, and a click on the one already chosen needs no new images.
    if (size == m_nSize)
        return;
    m_nSize = size;
    ApplySize();
}

LRESULT CToolbarDialog::OnDrawItem(WPARAM, LPARAM lParam)
{
    auto* draw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    CButtonListBox* list = draw ? ListOf(draw->CtlID) : nullptr;
    if (!list)
        return FALSE;
    list->DrawItem(draw);
    return TRUE;
}

// The lists can be asked for a height while the dialog is still being created, before they are
// attached. They then get the initial height, and ApplySize corrects it later.
LRESULT CToolbarDialog::OnMeasureItem(WPARAM, LPARAM lParam)
{
    auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    if (!measure || (measure->CtlID != UINT(IDC_LAYOUT_LIST) && measure->CtlID != UINT(IDC_AVAILABLE_LIST)))
        return FALSE;
    if (CButtonListBox* list = ListOf(measure->CtlID))
        list->MeasureItem(measure);
    else
        measure->itemHeight = CButtonListBox::kInitialItemHeight;
    return TRUE;
}

void CToolbarDialog::OnOK()
{
    // Separators count as entries, so only a layout with nothing in it is refused.
    if (LayoutCount() == 0) {
        AfxMessageBox(IDS_10191);
        return;
    }
    m_list.m_nButtonSize = m_nSize;
    m_list.m_nLayoutCount = LayoutCount();
    // Turns ids back into table positions; a separator's 0 becomes -1.
    for (int i = 0; i < LayoutCount(); ++i)
        m_list.m_layout[i] = CToolbarButtonList::GetIndexOfCommand(m_ids[i]);
    EndDialog(IDOK);
}
