// The LISTBOX class: single, multiple and extended selection, owner-drawn rows, scrolling.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/base/Mbcs.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace controls::standard {

namespace {

// The selection is kept in two ways. In a single list, current is the selected row and the items'
// selected flags are not consulted; in a multiple or extended list the flags are the selection and
// current is only the caret. The anchor is the fixed end of a Shift range.
struct ListState : ItemList {
    bool tracking = false;
};

bool MultiSel(DWORD style)
{
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

} // namespace

int VisibleRows(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const ListState* list = StateOf<ListState>(hwnd);
    // Only whole rows count: a client 100 high with rows of 16 gives 6. The minimum of 1 keeps the
    // page and the scroll arithmetic usable in a window lower than one row.
    return std::max(1, int(client.bottom - client.top) / (list ? list->itemHeight : kRowHeight));
}

void ScrollIntoView(HWND hwnd, ItemList* list, int index)
{
    if (index < 0)
        return;
    // Moves the top row by the least that shows index: with top 2 and 5 rows in view, index 9
    // gives top 5, so rows 5 to 9 show. The caller redraws.
    const int rows = VisibleRows(hwnd);
    if (index < list->top)
        list->top = index;
    else if (index >= list->top + rows)
        list->top = index - rows + 1;
}

namespace {

// Makes index the one selected item (or the caret of a multiple list); whether anything changed.
bool ListSelectOnly(HWND hwnd, ListState* list, int index)
{
    // Compared before current is overwritten below; in a multiple list a flag that flips also
    // counts as a change, even if the caret stays.
    bool changed = list->current != index;
    if (MultiSel(StyleOf(hwnd)))
        for (int i = 0; i < list->Count(); ++i) {
            bool select = i == index;
            changed |= list->items[size_t(i)].selected != select;
            list->items[size_t(i)].selected = select;
        }
    list->current = index;
    list->anchor = index;
    ScrollIntoView(hwnd, list, index);
    Redraw(hwnd);
    return changed;
}

void ListSelectRange(ListState* list, int from, int to)
{
    // The anchor may lie below the caret: anchor 6 and caret 3 select rows 3 to 6. Rows outside
    // the range lose their selection.
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < list->Count(); ++i)
        list->items[size_t(i)].selected = i >= from && i <= to;
}

void ListNotify(HWND hwnd, UINT code)
{
    if (StyleOf(hwnd) & LBS_NOTIFY)
        Notify(hwnd, code);
}

// The user moves the caret to index (keys or mouse); toggle is Ctrl or a multiple list's click.
void ListUserSelect(HWND hwnd, ListState* list, int index, bool fromMouse)
{
    if (!list->Valid(WPARAM(index)))
        return;
    const DWORD style = StyleOf(hwnd);
    bool changed = false;
    // Here a click toggles its row and leaves the others alone, while a key only moves the caret.
    // A key therefore leaves changed false and the owner gets no LBN_SELCHANGE.
    if (style & LBS_MULTIPLESEL) {
        if (fromMouse) {
            list->items[size_t(index)].selected = !list->items[size_t(index)].selected;
            changed = true;
        }
        list->current = index;
    } else if ((style & LBS_EXTENDEDSEL) && KeyHeld(VK_SHIFT) && list->anchor >= 0) {
        // The anchor stays where it is, so a further Shift move measures from the same row: from
        // anchor 4, going to 7 and then to 5 leaves 4 and 5 selected.
        ListSelectRange(list, list->anchor, index);
        list->current = index;
        changed = true;
    } else if ((style & LBS_EXTENDEDSEL) && fromMouse && KeyHeld(VK_CONTROL)) {
        list->items[size_t(index)].selected = !list->items[size_t(index)].selected;
        // The toggled row becomes the anchor for a later Shift selection.
        list->current = list->anchor = index;
        changed = true;
    } else {
        changed = ListSelectOnly(hwnd, list, index);
    }
    ScrollIntoView(hwnd, list, index);
    Redraw(hwnd);
    // The owner is told last, when caret, flags and top row already agree, since its handler may
    // query or change the list; the list pointer is not used after this.
    if (changed)
        ListNotify(hwnd, LBN_SELCHANGE);
}

} // namespace

int RowAt(ItemList* list, int y, int top)
{
    // Needed before the division, which rounds toward zero: a y 5 above the rows would otherwise
    // count as the top row.
    if (y < top)
        return -1;
    // With list top 3, rows of 16 and y 40 below the area's top, the row is 3 + 2 = 5. Space below
    // the last item gives -1.
    int index = list->top + (y - top) / list->itemHeight;
    return index < list->Count() ? index : -1;
}

void PaintRows(HWND hwnd, HDC dc, ItemList* list, RECT area, bool multi, bool ownerDraw, UINT ctlType)
{
    // Tab stops count quarters of the font's average character width, as dialog units do.
    std::vector<INT> stops;
    if (!list->tabStops.empty()) {
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        // Multiplying before dividing keeps the precision: a stop of 10 with characters 7 wide
        // lands at 70 / 4 = 17, not at 10.
        for (int stop : list->tabStops)
            stops.push_back(stop * int(metrics.tmAveCharWidth) / 4);
    }
    // Runs until a row would start below the area, so a last row that fits only in part is painted
    // too, though VisibleRows does not count it.
    for (int i = list->top, y = area.top; i < list->Count() && y < area.bottom; ++i, y += list->itemHeight) {
        const Item& item = list->items[size_t(i)];
        RECT row{area.left, y, area.right, y + list->itemHeight};
        const bool selected = multi ? item.selected : i == list->current;
        // An owner-drawn row is left wholly to the parent, which gets the state, the rectangle and
        // the item's data; no text or highlight is drawn here. The struct lives on the stack,
        // which is enough because SendMessage returns only after the parent has handled it.
        if (ownerDraw) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ctlType;
            draw.CtlID = UINT(GetDlgCtrlID(hwnd));
            draw.itemID = UINT(i);
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (selected ? UINT(ODS_SELECTED) : 0u) |
                             (GetFocus() == hwnd && i == list->current ? UINT(ODS_FOCUS) : 0u);
            draw.hwndItem = hwnd;
            draw.hDC = dc;
            draw.rcItem = row;
            draw.itemData = item.data;
            SendMessage(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
            continue;
        }
        COLORREF text = 0, back = 0;
        if (selected) {
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        }
        // Horizontal scrolling shifts the text and, since x is also the tab origin below, the tab
        // stops with it; columns stay aligned at every scroll position. The highlight keeps to the
        // row's full rectangle.
        const int x = row.left - list->left;
        if (!list->tabStops.empty() || (StyleOf(hwnd) & LBS_USETABSTOPS))
            TabbedTextOut(dc, x + 2, row.top, item.text.c_str(), int(item.text.size()), int(stops.size()),
                          stops.empty() ? nullptr : stops.data(), x);
        else
            TextOut(dc, x + 2, row.top, item.text.c_str(), int(item.text.size()));
        // The colours are put back so that the next unselected row is drawn in those the context
        // came with.
        if (selected) {
            SetTextColor(dc, text);
            SetBkColor(dc, back);
        }
    }
}

namespace {

// A list with its own vertical scroll bar keeps the bar on its rows: the range is the items, the
// page the rows in view, the position the top row.
void SyncListScrollBar(HWND hwnd, const ItemList* list)
{
    if (!(StyleOf(hwnd) & WS_VSCROLL))
        return;
    SCROLLINFO now{};
    now.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_VERT, &now);
    const int rows = VisibleRows(hwnd);
    // Nothing is set when the bar already agrees, because ListProc comes here after nearly every
    // message and each SetScrollInfo could redraw the bar.
    if (now.nMin == 0 && now.nMax == std::max(0, list->Count() - 1) && int(now.nPage) == rows &&
        now.nPos == list->top)
        return;
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    // The range is inclusive: 10 items give 0 to 9, and with a page of 4 the bar stops at 9 - 4 +
    // 1 = 6, the same last top row that ScrollListTo allows.
    info.nMax = std::max(0, list->Count() - 1);
    info.nPage = UINT(rows);
    info.nPos = list->top;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// With its own horizontal scroll bar the list shows the extent it scrolls through; the page is
// the client width.
void SyncListHorizontalBar(HWND hwnd, ItemList* list)
{
    if (!(StyleOf(hwnd) & WS_HSCROLL))
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = int(client.right);
    // A smaller extent or a wider window can leave the old offset out of range: extent 300 in a
    // client 200 wide allows 0 to 100, and an extent that fits allows only 0.
    list->left = std::clamp(list->left, 0, std::max(0, list->horizontalExtent - width));
    SCROLLINFO now{};
    now.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_HORZ, &now);
    const int max = std::max(0, list->horizontalExtent - 1);
    if (now.nMin == 0 && now.nMax == max && int(now.nPage) == width && now.nPos == list->left)
        return;
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    info.nMax = max;
    info.nPage = UINT(std::max(0, width));
    info.nPos = list->left;
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
}

void ScrollListLeftTo(HWND hwnd, ItemList* list, int left)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // Callers may pass a position beyond either end, as SB_RIGHT does with the whole extent; the
    // clamp turns it into the last valid offset.
    left = std::clamp(left, 0, std::max(0, list->horizontalExtent - int(client.right)));
    if (left == list->left)
        return;
    list->left = left;
    Redraw(hwnd);
}

bool ScrollListHorizontally(HWND hwnd, ItemList* list, UINT message, WPARAM wParam)
{
    if (message != WM_HSCROLL)
        return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int line = 8;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        ScrollListLeftTo(hwnd, list, list->left - line);
        break;
    case SB_LINERIGHT:
        ScrollListLeftTo(hwnd, list, list->left + line);
        break;
    case SB_PAGELEFT:
        ScrollListLeftTo(hwnd, list, list->left - int(client.right));
        break;
    case SB_PAGERIGHT:
        ScrollListLeftTo(hwnd, list, list->left + int(client.right));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The message carries the thumb position in 16 signed bits, so a drag reaches at most
        // 32767.
        ScrollListLeftTo(hwnd, list, SHORT(HIWORD(wParam)));
        break;
    case SB_LEFT:
        ScrollListLeftTo(hwnd, list, 0);
        break;
    case SB_RIGHT:
        ScrollListLeftTo(hwnd, list, list->horizontalExtent);
        break;
    default:
        break;
    }
    // Codes that move nothing, such as SB_ENDSCROLL, are consumed as well.
    return true;
}

// Scrolls the rows without changing the selection.
void ScrollListTo(HWND hwnd, ItemList* list, int top)
{
    // The last top row still fills the view: 10 items with 4 rows in view allow 0 to 6, and 3
    // items allow only 0.
    const int last = std::max(0, list->Count() - VisibleRows(hwnd));
    top = std::clamp(top, 0, last);
    if (top == list->top)
        return;
    list->top = top;
    Redraw(hwnd);
}

bool ScrollListByMessage(HWND hwnd, ItemList* list, UINT message, WPARAM wParam)
{
    const int rows = VisibleRows(hwnd);
    if (message == WM_MOUSEWHEEL) {
        // The wheel delta is signed and positive away from the user, so one notch of 120 moves up
        // 3 rows. A delta of 40 moves 1 row; one of 30 moves none, and the remainder is not
        // carried over.
        ScrollListTo(hwnd, list, list->top - 3 * SHORT(HIWORD(wParam)) / WHEEL_DELTA);
        return true;
    }
    if (message != WM_VSCROLL)
        return false;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        ScrollListTo(hwnd, list, list->top - 1);
        break;
    case SB_LINEDOWN:
        ScrollListTo(hwnd, list, list->top + 1);
        break;
    case SB_PAGEUP:
        ScrollListTo(hwnd, list, list->top - rows);
        break;
    case SB_PAGEDOWN:
        ScrollListTo(hwnd, list, list->top + rows);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollListTo(hwnd, list, SHORT(HIWORD(wParam)));
        break;
    case SB_TOP:
        ScrollListTo(hwnd, list, 0);
        break;
    case SB_BOTTOM:
        // One past the last item; ScrollListTo clamps it to the last full page.
        ScrollListTo(hwnd, list, list->Count());
        break;
    default:
        break;
    }
    return true;
}

LRESULT ListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The owner of an owner-drawn fixed list says once how tall the rows are; a height of 0 keeps
// the list's own.
void MeasureFixedRows(HWND hwnd, ListState& list)
{
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = UINT(GetDlgCtrlID(hwnd));
    RECT client;
    GetClientRect(hwnd, &client);
    measure.itemWidth = UINT(std::max<LONG>(0, client.right));
    // Filled in beforehand, so a parent that ignores the message leaves the height as it was.
    // Answers above 255 are ignored like 0, the same limit that LB_SETITEMHEIGHT keeps.
    measure.itemHeight = UINT(list.itemHeight);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0 && measure.itemHeight <= 255)
        list.itemHeight = int(measure.itemHeight);
}

} // namespace

// The window procedure proper: scroll messages are handled first, and everything else goes through
// ListMessage, after which the vertical bar is matched to the rows. No message handler has to
// remember that bar when it changes the items, the top row or the row height.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListState* list = StateOf<ListState>(hwnd);
    if (list && ScrollListByMessage(hwnd, list, message, wParam)) {
        SyncListScrollBar(hwnd, list);
        return 0;
    }
    if (list && ScrollListHorizontally(hwnd, list, message, wParam)) {
        SyncListHorizontalBar(hwnd, list);
        return 0;
    }
    const LRESULT result = ListMessage(hwnd, message, wParam, lParam);
    // The message may have run the owner's code and destroyed the window, so the state is fetched
    // anew rather than taken from the pointer above. Painting changes no rows and needs no update.
    if (message != WM_NCDESTROY && message != WM_PAINT && IsWindow(hwnd))
        if (ListState* live = StateOf<ListState>(hwnd))
            SyncListScrollBar(hwnd, live);
    return result;
}

namespace {

LRESULT ListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is dereferenced below without a check, so messages that Lifetime turns down must
    // leave here.
    if (!Lifetime<ListState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ListState* list = StateOf<ListState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*list, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    const bool multi = MultiSel(style);
    // Such a list stores the caller's value in place of a text, so lParam must not be read as a
    // string pointer; the text helper below gives an empty string instead.
    const bool noStrings = (style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS);
    auto text = [&](LPARAM value) {
        return (noStrings || !value) ? std::string() : std::string(reinterpret_cast<LPCSTR>(value));
    };
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // Only LB_ADDSTRING sorts; an insertion keeps the position it asks for, and items without
        // strings have no text to order by.
        const bool sorted = message == LB_ADDSTRING && (style & LBS_SORT) && !noStrings;
        int index = list->Insert(message == LB_ADDSTRING ? -1 : int(wParam), text(lParam),
                                 noStrings ? ULONG_PTR(lParam) : 0, sorted);
        Redraw(hwnd);
        return index;
    }
    case LB_DELETESTRING: {
        int remaining = list->Delete(wParam);
        Redraw(hwnd);
        return remaining;
    }
    case LB_RESETCONTENT:
        list->Reset();
        Redraw(hwnd);
        return 0;
    case LB_GETCOUNT:
        return list->Count();
    case LB_GETCURSEL:
        return list->current;
    case LB_SETCURSEL:
        if (multi)
            return LB_ERR;
        if (int(wParam) >= list->Count())
            return LB_ERR;
        // An index of -1 clears the selection, and the answer is then LB_ERR although the call did
        // its work.
        ListSelectOnly(hwnd, list, int(wParam) < 0 ? -1 : int(wParam));
        return list->current < 0 ? LB_ERR : list->current;
    case LB_GETSEL:
        if (!list->Valid(wParam))
            return LB_ERR;
        return multi ? list->items[wParam].selected : int(wParam) == list->current;
    case LB_SETSEL:
        if (!multi)
            return LB_ERR;
        // An index of -1 applies the state to all rows and leaves caret and anchor alone; a single
        // index moves both to that row.
        if (int(lParam) == -1) {
            for (Item& item : list->items)
                item.selected = wParam != 0;
        } else if (list->Valid(WPARAM(lParam))) {
            list->items[size_t(lParam)].selected = wParam != 0;
            list->current = list->anchor = int(lParam);
        } else {
            return LB_ERR;
        }
        Redraw(hwnd);
        return 0;
    case LB_GETSELCOUNT:
        if (!multi)
            return LB_ERR;
        return std::count_if(list->items.begin(), list->items.end(),
                             [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS: {
        if (!multi)
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the capacity of the caller's array: with rows 1, 4 and 6 selected and room for
        // 2, it receives 1 and 4 and the answer is 2.
        for (int i = 0; i < list->Count() && n < int(wParam); ++i)
            if (list->items[size_t(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        if (noStrings) {
            if (!list->Valid(wParam))
                return LB_ERR;
            // The caller's buffer receives the value itself, not a text, so it needs room for
            // sizeof(ULONG_PTR) bytes, the length that LB_GETTEXTLEN reports for such a list.
            std::memcpy(reinterpret_cast<void*>(lParam), &list->items[wParam].data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        return list->GetText(wParam, lParam);
    case LB_GETTEXTLEN:
        return list->Valid(wParam) ? LRESULT(noStrings ? sizeof(ULONG_PTR) : list->items[wParam].text.size())
                                   : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return list->Find(int(wParam), text(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int index = list->Find(int(wParam), text(lParam), false);
        if (index >= 0)
            ListSelectOnly(hwnd, list, index);
        return index;
    }
    case LB_GETITEMDATA:
        return list->Valid(wParam) ? LRESULT(list->items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!list->Valid(wParam))
            return LB_ERR;
        list->items[wParam].data = ULONG_PTR(lParam);
        return TRUE;
    case LB_GETTOPINDEX:
        return list->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list, where no index is valid, so resetting the view
        // there is no error.
        if (!list->Valid(wParam) && !(wParam == 0 && list->Count() == 0))
            return LB_ERR;
        list->top = int(wParam);
        Redraw(hwnd);
        return 0;
    case LB_GETCARETINDEX:
        return list->current;
    case LB_SETCARETINDEX:
        // The caret moves; the selection stays as it is.
        if (!list->Valid(wParam))
            return LB_ERR;
        list->current = list->anchor = int(wParam);
        ScrollIntoView(hwnd, list, list->current);
        Redraw(hwnd);
        return LB_OKAY;
    case LB_SETTABSTOPS: {
        const int* stops = reinterpret_cast<const int*>(lParam);
        // A null array clears the stops whatever the count says.
        list->tabStops.assign(stops, stops + (stops ? int(wParam) : 0));
        return TRUE;
    }
    case WM_CREATE:
        if (style & LBS_OWNERDRAWFIXED)
            MeasureFixedRows(hwnd, *list);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return list->horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        list->horizontalExtent = int(wParam);
        // Called here because ListProc matches only the vertical bar after a message. It also
        // clamps the offset to the new extent, so it comes before the redraw.
        SyncListHorizontalBar(hwnd, list);
        Redraw(hwnd);
        return 0;
    case LB_GETITEMHEIGHT:
        return list->itemHeight;
    case LB_SETITEMHEIGHT:
        // Every row of a fixed list has the one height, whatever the index.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        list->itemHeight = LOWORD(lParam);
        // Taller rows mean fewer in view, which could leave the caret below the bottom edge.
        ScrollIntoView(hwnd, list, list->current);
        Redraw(hwnd);
        return LB_OKAY;
    case WM_KEYDOWN: {
        const int count = list->Count();
        if (count == 0)
            return 0;
        // Without a caret the start is -1, so Down goes to row 0 and Up is held at row 0 too.
        const int from = list->current < 0 ? -1 : list->current;
        int to = from;
        switch (wParam) {
        case VK_UP:
            to = std::max(0, from - 1);
            break;
        case VK_DOWN:
            to = std::min(count - 1, from + 1);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        case VK_PRIOR:
            // A page keeps one row in common with the old view: from row 10 with 5 rows in view,
            // Page Up goes to 6 and Page Down to 14, within the list's ends.
            to = std::max(0, from - VisibleRows(hwnd) + 1);
            break;
        case VK_NEXT:
            to = std::min(count - 1, std::max(0, from) + VisibleRows(hwnd) - 1);
            break;
        case VK_SPACE:
            // Space toggles the caret's row only in a multiple list, where the arrow keys move the
            // caret without selecting.
            if ((style & LBS_MULTIPLESEL) && from >= 0) {
                list->items[size_t(from)].selected = !list->items[size_t(from)].selected;
                Redraw(hwnd);
                ListNotify(hwnd, LBN_SELCHANGE);
            }
            return 0;
        default:
            return 0;
        }
        // An extended list goes on even if the caret cannot move: at the last row, Down without
        // Shift still reduces a range to that one row.
        if (to != from || (multi && !(style & LBS_MULTIPLESEL)))
            ListUserSelect(hwnd, list, to, false);
        return 0;
    }
    case WM_CHAR: {
        // Control characters are no search text, and a double-byte lead byte alone is only half a
        // character.
        if (noStrings || wParam < 0x20 || _ismbblead(UINT(wParam)))
            return 0;
        int index = list->Find(list->current, std::string(1, char(wParam)), false);
        if (index >= 0 && index != list->current)
            ListUserSelect(hwnd, list, index, false);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        int index = RowAt(list, GET_Y_LPARAM(lParam), 0);
        // In a single list the first click of a double click has already selected the row, so the
        // second is not treated as a new selection; a multiple list handles it as a further click.
        if (index >= 0 && !(message == WM_LBUTTONDBLCLK && index == list->current && !multi))
            ListUserSelect(hwnd, list, index, true);
        // Sent after the selection is settled, so an owner that asks for the current row gets the
        // one double-clicked. Empty space below the items sends nothing.
        if (message == WM_LBUTTONDBLCLK && index >= 0)
            ListNotify(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_SETFOCUS:
        ListNotify(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ListNotify(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(hwnd, WM_CTLCOLORLISTBOX, [&](HDC dc, RECT client) {
            PaintRows(hwnd, dc, list, client, multi, style & LBS_OWNERDRAWFIXED, ODT_LISTBOX);
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

} // namespace controls::standard
