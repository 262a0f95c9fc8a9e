// The list view class in report mode: columns with a header, rows of items and sub-items, their
// states, the notifications of a click and of the start of a drag, hit tests and scrolling.
#include "platform/win/CommCtrl.h"

#include "platform/win/CommonControlParts.h"

#include "platform/base/CString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace controls::common {

namespace {

// Runs a report-mode list view from a ListState tied to its window: the columns, the items, the
// first visible row and a pending press. ListViewProc fetches that state and turns messages into
// edits, queries or painting, and the helpers above it work on the same reference. Changes of
// selection and focus end in SetOneState, which stores the new bits before it tells the parent. A
// left press on a row is remembered so that a later mouse move can become a drag. Hit tests and
// painting both count whole rows down from the header's bottom edge.
constexpr int kRowHeight = 16;    // list rows
constexpr int kHeaderHeight = 20; // the list view's column header

struct ListColumn {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
    // Key into ListItem::texts for this column's cells; painting looks text up by it and not by
    // the column's position.
    int subItem = 0;
};

struct ListItem {
    // Sparse: a subitem that was never given a text has no entry, and ListText reads it as empty.
    std::map<int, std::string> texts; // by subitem
    LPARAM param = 0;
    // Holds bits of kListStates only, because SetOneState masks whatever a caller passes.
    UINT state = 0;
};

struct ListState {
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;
    // Index of the first row drawn under the header. The scrolling helpers keep it between 0 and
    // the item count less one page.
    int top = 0;
    DWORD exStyle = 0;
    int pressRow = -1;     // the row the left button went down on, until a drag starts from it
    // Client point of that press; the drag distance is measured from it and LVN_BEGINDRAG reports
    // it.
    POINT pressPoint{0, 0};
};

constexpr int kDragDistance = 4; // the pointer's move with the button held that starts a drag

constexpr UINT kListStates = LVIS_SELECTED | LVIS_FOCUSED;

// Counts only rows that fit completely: a client height of 200 gives (200 - 20) / 16 = 11. The
// floor of 1 keeps the scrolling arithmetic usable when the window is no taller than its header.
int RowsPerPage(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom - client.top - kHeaderHeight) / kRowHeight);
}

// Sets the masked bits of one item's state and tells the parent what changed.
void SetOneState(HWND hwnd, ListState& list, int index, UINT state, UINT mask)
{
    ListItem& item = list.items[size_t(index)];
    const UINT old = item.state;
    // Bits outside the mask survive, and bits inside it are replaced. With focus and selection
    // both set, state 0 and mask LVIS_SELECTED leave the focus alone.
    const UINT next = (old & ~mask) | (state & mask & kListStates);
    // An unchanged state neither repaints nor notifies, so callers can run over the whole list and
    // only real changes reach the parent.
    if (next == old)
        return;
    // Stored before the notification goes out, so a parent that asks for the item's state while
    // handling it reads the new value.
    item.state = next;
    Redraw(hwnd);
    NMLISTVIEW note;
    note.iItem = index;
    note.uOldState = old;
    note.uNewState = next;
    note.uChanged = LVIF_STATE;
    note.lParam = item.param;
    SendNotify(hwnd, note.hdr, LVN_ITEMCHANGED);
}

// One item (-1: all) takes the state; selecting under LVS_SINGLESEL and focusing are exclusive.
void SetListState(HWND hwnd, ListState& list, int index, UINT state, UINT mask)
{
    const int count = int(list.items.size());
    // Focus belongs to one item at most, so it is taken out of the mask when the change goes to
    // the whole list.
    if (index < 0) {
        for (int i = 0; i < count; ++i)
            SetOneState(hwnd, list, i, state, mask & ~LVIS_FOCUSED);
        return;
    }
    if (index >= count)
        return;
    // Only setting a bit is exclusive. Clearing selection or focus on one item leaves the others
    // as they are.
    const bool selecting = (mask & state & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL);
    const bool focusing = mask & state & LVIS_FOCUSED;
    if (selecting || focusing)
        for (int i = 0; i < count; ++i)
            if (i != index)
                SetOneState(hwnd, list, i, 0,
                            (selecting ? UINT(LVIS_SELECTED) : 0U) | (focusing ? UINT(LVIS_FOCUSED) : 0U));
    // The chosen item changes last, so the parent hears of the items that lost a state before it
    // hears of the one that gained it.
    SetOneState(hwnd, list, index, state, mask);
}

// Scrolls by the least amount that shows the row. With 11 rows to a page and top 0, index 12 gives
// top 2, so rows 2 to 12 are shown.
void EnsureListVisible(HWND hwnd, ListState& list, int index)
{
    const int page = RowsPerPage(hwnd);
    if (index < list.top)
        list.top = index;
    else if (index >= list.top + page)
        list.top = index - page + 1;
    // Keeps the last page full where there are enough items. With 5 items and a page of 11 the
    // inner minimum is negative, and the outer maximum brings it back to 0.
    list.top = std::max(0, std::min(list.top, int(list.items.size()) - page));
    Redraw(hwnd);
}

// A person's choice of one item: it alone is selected and it has the focus.
void ChooseListItem(HWND hwnd, ListState& list, int index)
{
    // Each other item loses selection and focus in one change.
    for (int i = 0; i < int(list.items.size()); ++i)
        if (i != index)
            SetOneState(hwnd, list, i, 0, index >= 0 ? kListStates : UINT(LVIS_SELECTED));
    // For -1, a click off the rows, the loop above has removed the selection but left the focus in
    // place, and there is no row to scroll to.
    if (index >= 0) {
        // The other items are already clear, so the exclusive pass inside SetListState finds
        // nothing to change and only this item notifies.
        SetListState(hwnd, list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureListVisible(hwnd, list, index);
    }
}

// Searches forward from the item after start, so -1 begins at the first item and an earlier result
// can be passed back to continue. It does not wrap round. If both param and text are asked for, a
// match on either is enough.
int FindListItem(const ListState& list, int start, const LVFINDINFO& find)
{
    for (int i = std::max(0, start + 1); i < int(list.items.size()); ++i) {
        const ListItem& item = list.items[size_t(i)];
        if ((find.flags & LVFI_PARAM) && item.param == find.lParam)
            return i;
        if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.psz) {
            const auto found = item.texts.find(0);
            const std::string text = found != item.texts.end() ? found->second : std::string();
            const std::string wanted = find.psz;
            // A partial search cuts the item's text to the length of the wanted one: "rep" is
            // compared with "Rep" from "Report" and matches, since case is ignored.
            const std::string compared = (find.flags & LVFI_PARTIAL) ? text.substr(0, wanted.size()) : text;
            if (CString(compared.c_str()).CompareNoCase(wanted.c_str()) == 0)
                return i;
        }
    }
    return -1;
}

// Applies an LVITEM's text, param and state to an item; false for a bad index or subitem.
bool SetListItem(HWND hwnd, ListState& list, const LVITEM& source)
{
    if (source.iItem < 0 || source.iItem >= int(list.items.size()) || source.iSubItem < 0)
        return false;
    ListItem& item = list.items[size_t(source.iItem)];
    // A null text pointer stores an empty string and so clears the cell.
    if (source.mask & LVIF_TEXT)
        item.texts[source.iSubItem] = source.pszText ? source.pszText : "";
    // Param and state belong to the whole item, so a change addressed to a later subitem can only
    // alter text.
    if (source.iSubItem == 0 && (source.mask & LVIF_PARAM))
        item.param = source.lParam;
    // Comes after the param is stored, because the state notification carries the item's param.
    if (source.iSubItem == 0 && (source.mask & LVIF_STATE))
        SetListState(hwnd, list, source.iItem, source.state, source.stateMask);
    Redraw(hwnd);
    return true;
}

// The caller must have checked index. The lookup uses find, so reading a missing subitem does not
// create an entry.
std::string ListText(const ListState& list, int index, int subItem)
{
    const ListItem& item = list.items[size_t(index)];
    const auto found = item.texts.find(subItem);
    return found != item.texts.end() ? found->second : std::string();
}

// Reports a click to the parent; index is -1 when the point was on no row.
void SendListActivate(HWND hwnd, UINT code, int index, POINT pt)
{
    NMITEMACTIVATE note;
    note.iItem = index;
    note.ptAction = pt;
    SendNotify(hwnd, note.hdr, code);
}

int ListRowAt(const ListState& list, POINT pt)
{
    // Must come before the division: it truncates towards zero, so y = 10 would give (10 - 20) /
    // 16 = 0 and pass for the top row.
    if (pt.y < kHeaderHeight)
        return -1;
    // With top 3 and y = 53 this is 3 + 33 / 16 = 5. The x position plays no part, so a click to
    // the right of the last column still finds its row.
    const int row = list.top + (pt.y - kHeaderHeight) / kRowHeight;
    return row < int(list.items.size()) ? row : -1;
}

// Where a point of the client area lies: the row under it, or -1 with the side of the rows.
int HitTestList(HWND hwnd, const ListState& list, LVHITTESTINFO& info)
{
    RECT client;
    GetClientRect(hwnd, &client);
    info.flags = 0;
    info.iItem = -1;
    info.iSubItem = 0;
    const POINT pt = info.pt;
    if (pt.y < client.top)
        info.flags |= LVHT_ABOVE;
    if (pt.y >= client.bottom)
        info.flags |= LVHT_BELOW;
    if (pt.x < client.left)
        info.flags |= LVHT_TOLEFT;
    if (pt.x >= client.right)
        info.flags |= LVHT_TORIGHT;
    // A point outside the client area gets only its side flags, two of them at a corner, and no
    // row.
    if (info.flags)
        return -1;
    const int row = ListRowAt(list, pt);
    int width = 0;
    for (const ListColumn& column : list.columns)
        width += column.width;
    // Stricter than ListRowAt: a point right of the last column counts as nowhere, just as the
    // header and the space below the last item do.
    if (row < 0 || pt.x >= width) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    int left = 0;
    for (int column = 0; column < int(list.columns.size()); ++column) {
        // Running right edge of the columns. With widths 100 and 50, x = 120 is not below 100 but
        // is below 150, so the answer is column 1. The width test above ensures that a column is
        // found.
        left += list.columns[size_t(column)].width;
        if (pt.x < left) {
            info.iSubItem = column;
            break;
        }
    }
    info.flags = LVHT_ONITEMLABEL;
    info.iItem = row;
    return row;
}

// Report mode scrolls whole rows: a part of a row counts as one.
void ScrollListRows(HWND hwnd, ListState& list, int dy)
{
    // The division drops the remainder, so -40 moves two rows up. A distance under one row would
    // give 0 and is raised to a single row in its direction.
    int rows = dy / kRowHeight;
    if (rows == 0 && dy != 0)
        rows = dy < 0 ? -1 : 1;
    // The largest top that still fills the page, or 0 when the items fit on it.
    const int last = std::max(0, int(list.items.size()) - RowsPerPage(hwnd));
    const int top = std::clamp(list.top + rows, 0, last);
    // At either end of the list the clamp leaves top unchanged, and the repaint is skipped.
    if (top != list.top) {
        list.top = top;
        Redraw(hwnd);
    }
}

// The button held down on a row and the pointer moved on far enough: the parent hears of a drag
// (once a press), from the row and the point pressed.
void DetectListDrag(HWND hwnd, ListState& list, WPARAM keys, POINT pt)
{
    // pressRow is -1 when the press missed the rows or its drag was already reported. The key test
    // covers a button that went up where this window did not see it.
    if (list.pressRow < 0 || !(keys & MK_LBUTTON))
        return;
    // Either axis alone is enough: a move of 4 across and 0 down starts a drag, while 3 and 3 does
    // not.
    if (std::abs(pt.x - list.pressPoint.x) < kDragDistance && std::abs(pt.y - list.pressPoint.y) < kDragDistance)
        return;
    NMLISTVIEW note;
    note.iItem = list.pressRow;
    note.ptAction = list.pressPoint;
    // Items may have been deleted since the press, so the remembered row is checked again before
    // its param is read.
    note.lParam = list.pressRow < int(list.items.size()) ? list.items[size_t(list.pressRow)].param : 0;
    // Cleared before the notification, so mouse moves that arrive while the parent handles the
    // drag cannot report it a second time.
    list.pressRow = -1;
    SendNotify(hwnd, note.hdr, LVN_BEGINDRAG);
}

} // namespace

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is dereferenced unchecked just below, so messages for which Lifetime returns false
    // must leave here.
    if (!Lifetime<ListState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ListState& list = *StateOf<ListState>(hwnd);
    // Taken before the switch. A case that inserts or deletes items has to ask the vector for its
    // size again.
    const int count = int(list.items.size());
    // An item or a column index, depending on the message. WPARAM(-1) turns into -1, which the
    // searches use to start at the first item.
    const int index = int(wParam);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const LVCOLUMN* source = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!source || index < 0)
            return -1;
        // A position beyond the last column appends; the result tells the caller where the column
        // really went.
        const int at = std::min(index, int(list.columns.size()));
        ListColumn column;
        if ((source->mask & LVCF_TEXT) && source->pszText)
            column.text = source->pszText;
        if (source->mask & LVCF_WIDTH)
            column.width = source->cx;
        if (source->mask & LVCF_FMT)
            column.format = source->fmt;
        // Without LVCF_SUBITEM the column shows the subitem numbered like the position it was
        // inserted at.
        column.subItem = (source->mask & LVCF_SUBITEM) ? source->iSubItem : at;
        list.columns.insert(list.columns.begin() + at, column);
        Redraw(hwnd);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= int(list.columns.size()))
            return FALSE;
        list.columns.erase(list.columns.begin() + index);
        Redraw(hwnd);
        return TRUE;
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= int(list.columns.size()))
            return FALSE;
        // The low word is read as a signed number and a negative one becomes 0, so a width set
        // here cannot be below zero.
        list.columns[size_t(index)].width = std::max(0, int(short(LOWORD(DWORD(lParam)))));
        Redraw(hwnd);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < int(list.columns.size()) ? list.columns[size_t(index)].width : 0;
    case LVM_INSERTITEM: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        // Only whole items can be inserted; texts for further subitems follow through LVM_SETITEM
        // or LVM_SETITEMTEXT.
        if (!source || source->iItem < 0 || source->iSubItem != 0)
            return -1;
        const int at = std::min(source->iItem, count);
        ListItem item;
        if ((source->mask & LVIF_TEXT) && source->pszText)
            item.texts[0] = source->pszText;
        if (source->mask & LVIF_PARAM)
            item.param = source->lParam;
        list.items.insert(list.items.begin() + at, item);
        // The item must already be in the list, since SetListState works by index and, under
        // LVS_SINGLESEL, clears the other items.
        if (source->mask & LVIF_STATE)
            SetListState(hwnd, list, at, source->state, source->stateMask);
        Redraw(hwnd);
        return at;
    }
    case LVM_DELETEITEM:
        if (index < 0 || index >= count)
            return FALSE;
        list.items.erase(list.items.begin() + index);
        // Pulls the view back when the list gets too short for it: with 20 items, 11 to a page and
        // top 9, a deletion leaves 19 and top becomes 8.
        list.top = std::max(0, std::min(list.top, int(list.items.size()) - RowsPerPage(hwnd)));
        Redraw(hwnd);
        return TRUE;
    case LVM_DELETEALLITEMS:
        list.items.clear();
        list.top = 0;
        Redraw(hwnd);
        return TRUE;
    case LVM_SETITEM: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        return source && SetListItem(hwnd, list, *source) ? TRUE : FALSE;
    }
    case LVM_SETITEMTEXT: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        if (!source)
            return FALSE;
        // Works on a copy, so the caller's structure is untouched. The item comes from wParam, and
        // the mask is narrowed to text so that other fields the caller left unset are ignored.
        LVITEM change = *source;
        change.iItem = index;
        change.mask = LVIF_TEXT;
        return SetListItem(hwnd, list, change) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXT: {
        LVITEM* out = reinterpret_cast<LVITEM*>(lParam);
        if (!out || index < 0 || index >= count)
            return 0;
        return CopyOut(ListText(list, index, out->iSubItem), out->pszText, out->cchTextMax);
    }
    case LVM_GETITEM: {
        LVITEM* out = reinterpret_cast<LVITEM*>(lParam);
        if (!out || out->iItem < 0 || out->iItem >= count)
            return FALSE;
        const ListItem& item = list.items[size_t(out->iItem)];
        if (out->mask & LVIF_TEXT)
            CopyOut(ListText(list, out->iItem, out->iSubItem), out->pszText, out->cchTextMax);
        if (out->mask & LVIF_PARAM)
            out->lParam = item.param;
        // Only the bits named in the caller's stateMask are reported.
        if (out->mask & LVIF_STATE)
            out->state = item.state & out->stateMask;
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        // A negative index is let through on purpose of SetListState, which then applies the
        // change to the whole list.
        if (!source || index >= count)
            return FALSE;
        SetListState(hwnd, list, index, source->state, source->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return index >= 0 && index < count ? list.items[size_t(index)].state & UINT(lParam) : 0;
    case LVM_GETNEXTITEM: {
        // The LVNI_ values for focused and selected equal the LVIS_ bits, so they are compared
        // with the state directly. An item must have both if both are asked for; with neither, the
        // next item matches.
        const UINT flags = UINT(LOWORD(DWORD(lParam))) & kListStates;
        for (int i = std::max(0, index + 1); i < count; ++i)
            if ((list.items[size_t(i)].state & flags) == flags)
                return i;
        return -1;
    }
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(list.items.begin(), list.items.end(),
                             [](const ListItem& item) { return item.state & LVIS_SELECTED; });
    case LVM_ENSUREVISIBLE:
        if (index < 0 || index >= count)
            return FALSE;
        EnsureListVisible(hwnd, list, index);
        return TRUE;
    case LVM_GETTOPINDEX:
        return list.top;
    case LVM_HITTEST: {
        LVHITTESTINFO* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return info ? HitTestList(hwnd, list, *info) : -1;
    }
    case LVM_SCROLL:
        ScrollListRows(hwnd, list, int(lParam));
        return TRUE;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage(hwnd);
    case LVM_FINDITEM: {
        const LVFINDINFO* find = reinterpret_cast<const LVFINDINFO*>(lParam);
        return find ? FindListItem(list, index, *find) : -1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = list.exStyle;
        // A mask of 0 means that lParam replaces the whole style; otherwise only the masked bits
        // change.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
        list.exStyle = (list.exStyle & ~mask) | (DWORD(lParam) & mask);
        Redraw(hwnd);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return list.exStyle;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const POINT pt = PointOf(lParam);
        // A press on the header does not touch selection or focus of the items; it can only report
        // a column click.
        if (pt.y < kHeaderHeight) {
            if (StyleOf(hwnd) & LVS_NOSORTHEADER)
                return 0;
            int left = 0;
            for (int column = 0; column < int(list.columns.size()); ++column) {
                left += list.columns[size_t(column)].width;
                if (pt.x < left) {
                    NMLISTVIEW note;
                    note.iSubItem = column;
                    SendNotify(hwnd, note.hdr, LVN_COLUMNCLICK);
                    break;
                }
            }
            return 0;
        }
        const int row = ListRowAt(list, pt);
        // Recorded before the selection changes and the click is reported; a press below the last
        // item stores -1 and so cannot start a drag.
        list.pressRow = row;
        list.pressPoint = pt;
        // Ctrl toggles this row and moves the focus to it. The exclusive-or turns a selected row
        // into focus alone and an unselected one into both, while the other rows keep their
        // selection.
        if (row >= 0 && (wParam & MK_CONTROL) && !(StyleOf(hwnd) & LVS_SINGLESEL))
            SetListState(hwnd, list, row,
                         ((list.items[size_t(row)].state & LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                         kListStates);
        else
            ChooseListItem(hwnd, list, row);
        // Sent after the selection has changed, so the parent's click handler finds the new
        // selection in place.
        SendListActivate(hwnd, NM_CLICK, row, pt);
        return 0;
    }
    case WM_MOUSEMOVE:
        DetectListDrag(hwnd, list, wParam, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        list.pressRow = -1;
        return 0;
    case WM_RBUTTONDOWN: {
        // A right click chooses the row under it; elsewhere the selection stays.
        SetFocus(hwnd);
        const int row = ListRowAt(list, PointOf(lParam));
        // A row that is already selected is left alone, so a right click inside a multiple
        // selection does not reduce it to one item.
        if (row >= 0 && !(list.items[size_t(row)].state & LVIS_SELECTED))
            ChooseListItem(hwnd, list, row);
        return 0;
    }
    case WM_RBUTTONUP: {
        const POINT pt = PointOf(lParam);
        SendListActivate(hwnd, NM_RCLICK, pt.y < kHeaderHeight ? -1 : ListRowAt(list, pt), pt);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const POINT pt = PointOf(lParam);
        if (pt.y < kHeaderHeight)
            return 0;
        const int row = ListRowAt(list, pt);
        // This message takes the place of the second button-down, so no press is recorded and the
        // second press cannot begin a drag.
        ChooseListItem(hwnd, list, row);
        SendListActivate(hwnd, NM_DBLCLK, row, pt);
        return 0;
    }
    case WM_KEYDOWN: {
        NMLVKEYDOWN note;
        note.wVKey = WORD(wParam);
        // The parent hears of each key, also of those the list does nothing with and when the list
        // is empty.
        SendNotify(hwnd, note.hdr, LVN_KEYDOWN);
        if ((wParam != VK_UP && wParam != VK_DOWN) || count == 0)
            return 0;
        const int focused = int(SendMessage(hwnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        // Without a focused item either arrow chooses the first one. At the ends the clamp holds:
        // with 5 items and the focus on 4, down stays at 4.
        const int next = focused < 0 ? 0 : std::clamp(focused + (wParam == VK_UP ? -1 : 1), 0, count - 1);
        ChooseListItem(hwnd, list, next);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selection band depends on the focus, so gaining or losing it needs a repaint.
        Redraw(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move between its controls, so they arrive as
        // WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            SetBkMode(dc, TRANSPARENT);
            // Hides only the band; the items stay selected while another window has the focus.
            const bool showSelection = GetFocus() == hwnd || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
            int left = 0;
            for (const ListColumn& column : list.columns) {
                RECT cell{left, 0, left + column.width, kHeaderHeight};
                FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
                DrawText(dc, column.text.c_str(), int(column.text.size()), &cell, DT_SINGLELINE | DT_VCENTER);
                // After the loop left is the total width of the columns, which the full-row band
                // below uses as its right edge.
                left = cell.right;
            }
            for (int row = list.top; row < count; ++row) {
                const int top = kHeaderHeight + (row - list.top) * kRowHeight;
                // A row that fits only in part is drawn too. In a client 200 high the twelfth row
                // starts at 196 and is painted, although a page counts 11.
                if (top >= client.bottom)
                    break;
                const bool selected = showSelection && (list.items[size_t(row)].state & LVIS_SELECTED);
                if (selected) {
                    RECT band{0, top,
                              (list.exStyle & LVS_EX_FULLROWSELECT) ? left
                              : list.columns.empty()                ? 0
                                                                    : list.columns[0].width,
                              top + kRowHeight};
                    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                }
                int x = 0;
                for (size_t index = 0; index < list.columns.size(); ++index) {
                    const ListColumn& column = list.columns[index];
                    RECT cell{x + 2, top, x + column.width - 2, top + kRowHeight};
                    const std::string text = ListText(list, row, column.subItem);
                    const UINT align = column.format == LVCFMT_RIGHT    ? DT_RIGHT
                                       : column.format == LVCFMT_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
                    // Text on the selection band takes the highlight's text colour.
                    const bool onBand = selected && (index == 0 || (list.exStyle & LVS_EX_FULLROWSELECT));
                    // The text colour stays set in the device context, so it is saved here and
                    // restored after the cell; otherwise later cells would keep the highlight
                    // colour.
                    const COLORREF previous =
                        onBand ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : COLORREF(0);
                    // DT_NOPREFIX draws an ampersand in an item's text as itself instead of
                    // underlining the next letter.
                    DrawText(dc, text.c_str(), int(text.size()), &cell,
                             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
                    if (onBand)
                        SetTextColor(dc, previous);
                    x += column.width;
                }
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls::common
