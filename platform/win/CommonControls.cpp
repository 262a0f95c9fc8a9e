// The common controls: progress bar, up-down, tab control and report-mode list view. Each keeps
// its state behind the first window extra slot, tells its parent through WM_NOTIFY and paints
// plainly through the window's DC, so it behaves the same headless and on screen.
#include "platform/win/CommCtrl.h"

#include "platform/win/ControlState.h"

#include "platform/base/CString.h"
#include "platform/base/Mbcs.h"
#include "platform/win/WinGdi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using controls::Lifetime;
using controls::StateOf;
using controls::StyleOf;

constexpr int kRowHeight = 16;    // list rows
constexpr int kHeaderHeight = 20; // the list view's column header
constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;

LRESULT SendNotify(HWND hwnd, NMHDR& header, UINT code)
{
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header.code = code;
    return SendMessage(GetParent(hwnd), WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT SendNotify(HWND hwnd, UINT code)
{
    NMHDR header;
    return SendNotify(hwnd, header, code);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

template <class Painter> void Paint(HWND hwnd, Painter painter)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    painter(dc, client);
    EndPaint(hwnd, &ps);
}

// Copies text into a caller's buffer of room bytes, cut at a character boundary; returns the bytes.
int CopyOut(const std::string& text, LPSTR buffer, int room)
{
    if (!buffer || room <= 0)
        return 0;
    size_t length = 0;
    while (length < text.size()) {
        const size_t step = (_ismbblead(BYTE(text[length])) && length + 1 < text.size()) ? 2 : 1;
        if (int(length + step) > room - 1)
            break;
        length += step;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

bool PointIn(const RECT& rect, POINT pt)
{
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// ---- Progress bar ----

struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

int SetProgressPos(HWND hwnd, ProgressState& state, int pos)
{
    const int previous = state.pos;
    state.pos = std::clamp(pos, std::min(state.low, state.high), std::max(state.low, state.high));
    if (state.pos != previous)
        Redraw(hwnd);
    return previous;
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ProgressState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ProgressState& state = *StateOf<ProgressState>(hwnd);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LRESULT previous = MAKELONG(WORD(state.low), WORD(state.high));
        if (message == PBM_SETRANGE) {
            state.low = LOWORD(DWORD(lParam));
            state.high = HIWORD(DWORD(lParam));
        } else {
            state.low = int(wParam);
            state.high = int(lParam);
        }
        SetProgressPos(hwnd, state, state.pos);
        Redraw(hwnd);
        return previous;
    }
    case PBM_GETRANGE:
        if (PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = state.low;
            range->iHigh = state.high;
        }
        return wParam ? state.low : state.high;
    case PBM_SETPOS:
        return SetProgressPos(hwnd, state, int(wParam));
    case PBM_DELTAPOS:
        return SetProgressPos(hwnd, state, state.pos + int(wParam));
    case PBM_SETSTEP: {
        const int previous = state.step;
        state.step = int(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        const int previous = state.pos;
        int next = state.pos + state.step;
        // Past the end the bar starts over from the beginning.
        if (state.high > state.low && next > state.high)
            next = state.low + (next - state.high);
        else if (state.high > state.low && next < state.low)
            next = state.high - (state.low - next);
        SetProgressPos(hwnd, state, next);
        return previous;
    }
    case PBM_GETPOS:
        return state.pos;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            const int span = state.high - state.low;
            if (span > 0) {
                RECT filled = client;
                filled.right =
                    client.left + int(LONGLONG(client.right - client.left) * (state.pos - state.low) / span);
                if (filled.right > filled.left)
                    FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Up-down ----

struct UpDownState {
    int lower = 100; // the value at the bottom (left) arrow's end
    int upper = 0;   // the value at the top (right) arrow's end
    int pos = 0;
    HWND buddy = nullptr;
    WNDPROC buddyProc = nullptr; // the buddy's own procedure while UDS_ARROWKEYS listens to it
};

int ClampToRange(const UpDownState& state, int pos)
{
    return std::clamp(pos, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

std::string FormatBuddyNumber(int value, bool thousands)
{
    const std::string digits = std::to_string(value < 0 ? -LONGLONG(value) : LONGLONG(value));
    std::string text;
    if (value < 0)
        text += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

// The number in the buddy's text, thousands separators allowed; false when it holds none.
bool ParseBuddyNumber(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    LONGLONG number = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        if (text[i] == ',')
            continue;
        if (text[i] < '0' || text[i] > '9')
            break;
        number = number * 10 + (text[i] - '0');
        if (number > 0x7fffffffLL)
            return false;
        any = true;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (!any || i != text.size())
        return false;
    value = int(negative ? -number : number);
    return true;
}

void WriteBuddy(HWND hwnd, const UpDownState& state)
{
    if (state.buddy && IsWindow(state.buddy) && (StyleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowText(state.buddy, FormatBuddyNumber(state.pos, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// Takes the buddy's number as the position; false when its text is not a number in range.
bool ReadBuddy(HWND hwnd, UpDownState& state)
{
    if (!state.buddy || !IsWindow(state.buddy) || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return true;
    char text[64] = {};
    GetWindowText(state.buddy, text, sizeof(text));
    int value = 0;
    if (!ParseBuddyNumber(text, value) || ClampToRange(state, value) != value)
        return false;
    state.pos = value;
    return true;
}

LRESULT UpDownBuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The up-down control each buddy listens to for its arrow keys.
std::map<HWND, HWND> g_buddyOwners;

void ReleaseBuddy(UpDownState& state)
{
    if (state.buddy && state.buddyProc && IsWindow(state.buddy))
        SetWindowLongPtr(state.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state.buddyProc));
    if (state.buddy)
        g_buddyOwners.erase(state.buddy);
    state.buddy = nullptr;
    state.buddyProc = nullptr;
}

void AttachBuddy(HWND hwnd, UpDownState& state, HWND buddy)
{
    ReleaseBuddy(state);
    if (!buddy || !IsWindow(buddy))
        return;
    state.buddy = buddy;
    const DWORD style = StyleOf(hwnd);
    if (style & UDS_ARROWKEYS) {
        g_buddyOwners[buddy] = hwnd;
        state.buddyProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UpDownBuddyProc)));
    }
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        // The up-down takes its own width off the buddy's side and stands there, as tall as it.
        RECT buddyRect;
        GetWindowRect(buddy, &buddyRect);
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&buddyRect), 2);
        RECT own;
        GetWindowRect(hwnd, &own);
        const int width = own.right - own.left;
        const int height = buddyRect.bottom - buddyRect.top;
        const int buddyWidth = std::max(0, int(buddyRect.right - buddyRect.left) - width);
        if (style & UDS_ALIGNRIGHT) {
            MoveWindow(buddy, buddyRect.left, buddyRect.top, buddyWidth, height, TRUE);
            MoveWindow(hwnd, buddyRect.left + buddyWidth, buddyRect.top, width, height, TRUE);
        } else {
            MoveWindow(hwnd, buddyRect.left, buddyRect.top, width, height, TRUE);
            MoveWindow(buddy, buddyRect.left + width, buddyRect.top, buddyWidth, height, TRUE);
        }
    }
    WriteBuddy(hwnd, state);
}

// One step toward the upper end (up) or the lower end: UDN_DELTAPOS first, which the parent may
// refuse, then the position, the buddy's number and the scroll message.
void StepUpDown(HWND hwnd, UpDownState& state, bool up)
{
    ReadBuddy(hwnd, state);
    if (state.lower == state.upper)
        return;
    const int direction = (state.upper > state.lower) == up ? 1 : -1;
    int next = state.pos + direction;
    if (ClampToRange(state, next) != next) {
        if (!(StyleOf(hwnd) & UDS_WRAP))
            return;
        next = direction > 0 ? std::min(state.lower, state.upper) : std::max(state.lower, state.upper);
    }
    NMUPDOWN note;
    note.iPos = state.pos;
    note.iDelta = direction;
    if (SendNotify(hwnd, note.hdr, UDN_DELTAPOS))
        return;
    state.pos = next;
    WriteBuddy(hwnd, state);
    const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessage(GetParent(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, WORD(state.pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

LRESULT UpDownBuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto owner = g_buddyOwners.find(hwnd);
    HWND upDown = owner != g_buddyOwners.end() ? owner->second : nullptr;
    UpDownState* state = upDown && IsWindow(upDown) ? StateOf<UpDownState>(upDown) : nullptr;
    if (!state || !state->buddyProc)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        StepUpDown(upDown, *state, wParam == VK_UP);
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return CallWindowProc(state->buddyProc, hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
    return CallWindowProc(state->buddyProc, hwnd, message, wParam, lParam);
}

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        if (UpDownState* state = StateOf<UpDownState>(hwnd))
            ReleaseBuddy(*state);
    if (!Lifetime<UpDownState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    UpDownState& state = *StateOf<UpDownState>(hwnd);
    switch (message) {
    case WM_CREATE:
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            AttachBuddy(hwnd, state, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case UDM_SETRANGE:
        state.upper = short(LOWORD(DWORD(lParam)));
        state.lower = short(HIWORD(DWORD(lParam)));
        state.pos = ClampToRange(state, state.pos);
        return 0;
    case UDM_SETRANGE32:
        state.lower = int(wParam);
        state.upper = int(lParam);
        state.pos = ClampToRange(state, state.pos);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(WORD(state.upper), WORD(state.lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = state.lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = state.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = state.pos;
        state.pos = ClampToRange(state, message == UDM_SETPOS ? short(LOWORD(DWORD(lParam))) : int(lParam));
        WriteBuddy(hwnd, state);
        return message == UDM_SETPOS ? LRESULT(WORD(previous)) : previous;
    }
    case UDM_GETPOS: {
        const bool ok = ReadBuddy(hwnd, state);
        return MAKELONG(WORD(state.pos), WORD(ok ? 0 : 1));
    }
    case UDM_GETPOS32: {
        const bool ok = ReadBuddy(hwnd, state);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return state.pos;
    }
    case UDM_SETBUDDY: {
        HWND previous = state.buddy;
        AttachBuddy(hwnd, state, reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(state.buddy);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(hwnd, &client);
        const POINT pt = PointOf(lParam);
        const bool up = (StyleOf(hwnd) & UDS_HORZ) ? pt.x >= (client.left + client.right) / 2
                                                   : pt.y < (client.top + client.bottom) / 2;
        StepUpDown(hwnd, state, up);
        return 0;
    }
    case WM_KEYDOWN:
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            StepUpDown(hwnd, state, wParam == VK_UP);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) { FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE)); });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- Tab control ----

struct TabItem {
    std::string text;
    LPARAM param = 0;
};

struct TabState {
    std::vector<TabItem> items;
    int current = -1;
};

// The tabs stand in one row along the top, each as wide as its text and padding.
RECT TabRect(HWND hwnd, const TabState& state, int index)
{
    HDC dc = GetDC(hwnd);
    int left = 0;
    RECT rect{0, 0, 0, kTabHeight};
    for (int i = 0; i <= index; ++i) {
        SIZE extent{0, 0};
        const std::string& text = state.items[size_t(i)].text;
        GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &extent);
        rect = RECT{left, 0, left + extent.cx + kTabPadding, kTabHeight};
        left = rect.right;
    }
    ReleaseDC(hwnd, dc);
    return rect;
}

void FillTabItem(TabItem& item, const TCITEM& source)
{
    if ((source.mask & TCIF_TEXT) && source.pszText)
        item.text = source.pszText;
    if (source.mask & TCIF_PARAM)
        item.param = source.lParam;
}

// A change by the user: TCN_SELCHANGING, which the parent may refuse, then TCN_SELCHANGE.
void ChooseTab(HWND hwnd, TabState& state, int index)
{
    if (index < 0 || index >= int(state.items.size()) || index == state.current)
        return;
    if (SendNotify(hwnd, TCN_SELCHANGING))
        return;
    state.current = index;
    Redraw(hwnd);
    SendNotify(hwnd, TCN_SELCHANGE);
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<TabState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    TabState& state = *StateOf<TabState>(hwnd);
    const int count = int(state.items.size());
    switch (message) {
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_INSERTITEM: {
        const TCITEM* source = reinterpret_cast<const TCITEM*>(lParam);
        if (!source || int(wParam) < 0)
            return -1;
        const int at = std::min(int(wParam), count);
        TabItem item;
        FillTabItem(item, *source);
        state.items.insert(state.items.begin() + at, item);
        if (state.current < 0)
            state.current = 0;
        else if (at <= state.current)
            ++state.current;
        Redraw(hwnd);
        return at;
    }
    case TCM_DELETEITEM: {
        const int at = int(wParam);
        if (at < 0 || at >= count)
            return FALSE;
        state.items.erase(state.items.begin() + at);
        if (at < state.current)
            --state.current;
        else if (at == state.current)
            state.current = state.items.empty() ? -1 : std::min(at, int(state.items.size()) - 1);
        Redraw(hwnd);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        state.items.clear();
        state.current = -1;
        Redraw(hwnd);
        return TRUE;
    case TCM_GETITEM: {
        TCITEM* out = reinterpret_cast<TCITEM*>(lParam);
        const int at = int(wParam);
        if (!out || at < 0 || at >= count)
            return FALSE;
        if (out->mask & TCIF_TEXT)
            CopyOut(state.items[size_t(at)].text, out->pszText, out->cchTextMax);
        if (out->mask & TCIF_PARAM)
            out->lParam = state.items[size_t(at)].param;
        return TRUE;
    }
    case TCM_SETITEM: {
        const TCITEM* source = reinterpret_cast<const TCITEM*>(lParam);
        const int at = int(wParam);
        if (!source || at < 0 || at >= count)
            return FALSE;
        FillTabItem(state.items[size_t(at)], *source);
        Redraw(hwnd);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return state.current;
    case TCM_SETCURSEL: {
        const int previous = state.current;
        const int at = int(wParam);
        if (at < 0 || at >= count)
            return -1;
        state.current = at;
        Redraw(hwnd);
        return previous;
    }
    case TCM_GETITEMRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        const int at = int(wParam);
        if (!out || at < 0 || at >= count)
            return FALSE;
        *out = TabRect(hwnd, state, at);
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        // The display area lies below the row of tabs, inside a border of two pixels.
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        const int sign = wParam ? -1 : 1;
        rect->left += sign * 2;
        rect->right -= sign * 2;
        rect->top += sign * (kTabHeight + 2);
        rect->bottom -= sign * 2;
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: { // a quick second click chooses as the first did
        const POINT pt = PointOf(lParam);
        for (int i = 0; i < count; ++i)
            if (PointIn(TabRect(hwnd, state, i), pt)) {
                if (!(StyleOf(hwnd) & TCS_FOCUSNEVER))
                    SetFocus(hwnd);
                ChooseTab(hwnd, state, i);
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        if (count == 0)
            return 0;
        if (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)
            ChooseTab(hwnd, state,
                      GetKeyState(VK_SHIFT) < 0 ? (state.current + count - 1) % count
                                                : (state.current + 1) % count);
        else if (wParam == VK_LEFT)
            ChooseTab(hwnd, state, state.current - 1);
        else if (wParam == VK_RIGHT)
            ChooseTab(hwnd, state, state.current + 1);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            SetBkMode(dc, TRANSPARENT);
            for (int i = 0; i < count; ++i) {
                RECT rect = TabRect(hwnd, state, i);
                if (i == state.current)
                    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
                const std::string& text = state.items[size_t(i)].text;
                DrawText(dc, text.c_str(), int(text.size()), &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- List view (report mode) ----

struct ListColumn {
    std::string text;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;
};

struct ListItem {
    std::map<int, std::string> texts; // by subitem
    LPARAM param = 0;
    UINT state = 0;
};

struct ListState {
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;
    int top = 0;
    DWORD exStyle = 0;
};

constexpr UINT kListStates = LVIS_SELECTED | LVIS_FOCUSED;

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
    const UINT next = (old & ~mask) | (state & mask & kListStates);
    if (next == old)
        return;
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
    if (index < 0) {
        for (int i = 0; i < count; ++i)
            SetOneState(hwnd, list, i, state, mask & ~LVIS_FOCUSED);
        return;
    }
    if (index >= count)
        return;
    const bool selecting = (mask & state & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL);
    const bool focusing = mask & state & LVIS_FOCUSED;
    if (selecting || focusing)
        for (int i = 0; i < count; ++i)
            if (i != index)
                SetOneState(hwnd, list, i, 0,
                            (selecting ? UINT(LVIS_SELECTED) : 0U) | (focusing ? UINT(LVIS_FOCUSED) : 0U));
    SetOneState(hwnd, list, index, state, mask);
}

void EnsureListVisible(HWND hwnd, ListState& list, int index)
{
    const int page = RowsPerPage(hwnd);
    if (index < list.top)
        list.top = index;
    else if (index >= list.top + page)
        list.top = index - page + 1;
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
    if (index >= 0) {
        SetListState(hwnd, list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureListVisible(hwnd, list, index);
    }
}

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
    if (source.mask & LVIF_TEXT)
        item.texts[source.iSubItem] = source.pszText ? source.pszText : "";
    if (source.iSubItem == 0 && (source.mask & LVIF_PARAM))
        item.param = source.lParam;
    if (source.iSubItem == 0 && (source.mask & LVIF_STATE))
        SetListState(hwnd, list, source.iItem, source.state, source.stateMask);
    Redraw(hwnd);
    return true;
}

std::string ListText(const ListState& list, int index, int subItem)
{
    const ListItem& item = list.items[size_t(index)];
    const auto found = item.texts.find(subItem);
    return found != item.texts.end() ? found->second : std::string();
}

void SendListActivate(HWND hwnd, UINT code, int index, POINT pt)
{
    NMITEMACTIVATE note;
    note.iItem = index;
    note.ptAction = pt;
    SendNotify(hwnd, note.hdr, code);
}

int ListRowAt(const ListState& list, POINT pt)
{
    if (pt.y < kHeaderHeight)
        return -1;
    const int row = list.top + (pt.y - kHeaderHeight) / kRowHeight;
    return row < int(list.items.size()) ? row : -1;
}

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ListState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ListState& list = *StateOf<ListState>(hwnd);
    const int count = int(list.items.size());
    const int index = int(wParam);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        const LVCOLUMN* source = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!source || index < 0)
            return -1;
        const int at = std::min(index, int(list.columns.size()));
        ListColumn column;
        if ((source->mask & LVCF_TEXT) && source->pszText)
            column.text = source->pszText;
        if (source->mask & LVCF_WIDTH)
            column.width = source->cx;
        if (source->mask & LVCF_FMT)
            column.format = source->fmt;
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
        list.columns[size_t(index)].width = std::max(0, int(short(LOWORD(DWORD(lParam)))));
        Redraw(hwnd);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < int(list.columns.size()) ? list.columns[size_t(index)].width : 0;
    case LVM_INSERTITEM: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        if (!source || source->iItem < 0 || source->iSubItem != 0)
            return -1;
        const int at = std::min(source->iItem, count);
        ListItem item;
        if ((source->mask & LVIF_TEXT) && source->pszText)
            item.texts[0] = source->pszText;
        if (source->mask & LVIF_PARAM)
            item.param = source->lParam;
        list.items.insert(list.items.begin() + at, item);
        if (source->mask & LVIF_STATE)
            SetListState(hwnd, list, at, source->state, source->stateMask);
        Redraw(hwnd);
        return at;
    }
    case LVM_DELETEITEM:
        if (index < 0 || index >= count)
            return FALSE;
        list.items.erase(list.items.begin() + index);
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
        if (out->mask & LVIF_STATE)
            out->state = item.state & out->stateMask;
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        const LVITEM* source = reinterpret_cast<const LVITEM*>(lParam);
        if (!source || index >= count)
            return FALSE;
        SetListState(hwnd, list, index, source->state, source->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return index >= 0 && index < count ? list.items[size_t(index)].state & UINT(lParam) : 0;
    case LVM_GETNEXTITEM: {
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
    case LVM_GETCOUNTPERPAGE:
        return RowsPerPage(hwnd);
    case LVM_FINDITEM: {
        const LVFINDINFO* find = reinterpret_cast<const LVFINDINFO*>(lParam);
        return find ? FindListItem(list, index, *find) : -1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = list.exStyle;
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
        if (row >= 0 && (wParam & MK_CONTROL) && !(StyleOf(hwnd) & LVS_SINGLESEL))
            SetListState(hwnd, list, row,
                         ((list.items[size_t(row)].state & LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                         kListStates);
        else
            ChooseListItem(hwnd, list, row);
        SendListActivate(hwnd, NM_CLICK, row, pt);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const POINT pt = PointOf(lParam);
        if (pt.y < kHeaderHeight)
            return 0;
        const int row = ListRowAt(list, pt);
        ChooseListItem(hwnd, list, row);
        SendListActivate(hwnd, NM_DBLCLK, row, pt);
        return 0;
    }
    case WM_KEYDOWN: {
        NMLVKEYDOWN note;
        note.wVKey = WORD(wParam);
        SendNotify(hwnd, note.hdr, LVN_KEYDOWN);
        if ((wParam != VK_UP && wParam != VK_DOWN) || count == 0)
            return 0;
        const int focused = int(SendMessage(hwnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        const int next = focused < 0 ? 0 : std::clamp(focused + (wParam == VK_UP ? -1 : 1), 0, count - 1);
        ChooseListItem(hwnd, list, next);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint(hwnd, [&](HDC dc, RECT client) {
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            SetBkMode(dc, TRANSPARENT);
            const bool showSelection = GetFocus() == hwnd || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
            int left = 0;
            for (const ListColumn& column : list.columns) {
                RECT cell{left, 0, left + column.width, kHeaderHeight};
                FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
                DrawText(dc, column.text.c_str(), int(column.text.size()), &cell, DT_SINGLELINE | DT_VCENTER);
                left = cell.right;
            }
            for (int row = list.top; row < count; ++row) {
                const int top = kHeaderHeight + (row - list.top) * kRowHeight;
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
                for (const ListColumn& column : list.columns) {
                    RECT cell{x + 2, top, x + column.width - 2, top + kRowHeight};
                    const std::string text = ListText(list, row, column.subItem);
                    const UINT align = column.format == LVCFMT_RIGHT    ? DT_RIGHT
                                       : column.format == LVCFMT_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
                    DrawText(dc, text.c_str(), int(text.size()), &cell,
                             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
                    x += column.width;
                }
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct CommonClass {
    LPCSTR name;
    WNDPROC proc;
    UINT style;
};

const CommonClass kCommonClasses[] = {
    {PROGRESS_CLASS, ProgressProc, CS_PARENTDC},
    {UPDOWN_CLASS, UpDownProc, CS_DBLCLKS | CS_PARENTDC},
    {WC_TABCONTROL, TabProc, CS_DBLCLKS | CS_PARENTDC},
    {WC_LISTVIEW, ListViewProc, CS_DBLCLKS},
};

} // namespace

LPCSTR wintable::EnsureCommonControlClass(LPCSTR className)
{
    if (!className || reinterpret_cast<UINT_PTR>(className) < 0x10000)
        return nullptr;
    for (const CommonClass& common : kCommonClasses) {
        if (CString(className).CompareNoCase(common.name) != 0)
            continue;
        WNDCLASS wc;
        wc.style = common.style;
        wc.lpfnWndProc = common.proc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = common.name;
        RegisterClass(&wc); // fails harmlessly when it is registered already
        return common.name;
    }
    return nullptr;
}
