// The tab control class: a row of tabs, one chosen, with its item texts and data.
#include "platform/win/CommCtrl.h"

#include "platform/win/CommonControlParts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace controls::common {

namespace {

// Used by TabRect for every tab and by TCM_ADJUSTRECT for the space above the display area, so the
// two stay in step.
constexpr int kTabHeight = 20;
// Added once to a text's width, not once a side: the centred text has about 6 pixels free at its
// left and right.
constexpr int kTabPadding = 12;

// The right and bottom edges are outside. TabRect starts each tab at the right edge of the one
// before, so a point on that shared edge hits just the later tab.
bool PointIn(const RECT& rect, POINT pt)
{
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

struct TabItem {
    std::string text;
    LPARAM param = 0;
};

// current is -1 while there are no tabs and a valid index otherwise; each message that adds,
// removes or chooses tabs has to keep that, since the keys and the painting rely on it.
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
    // Each left edge depends on the widths before it, so the walk starts at the first tab. With
    // texts 30 and 50 pixels wide, tab 1 runs from 42 to 104. The caller must pass a valid index.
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

// Takes just the fields the mask names, so TCM_SETITEM can change the data and keep the text. A
// null text pointer also leaves the text as it was.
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
    // The arrow keys pass current - 1 and current + 1 unchecked; at either end they are dropped
    // here. Choosing the current tab again sends no notification.
    if (index < 0 || index >= int(state.items.size()) || index == state.current)
        return;
    // The old tab is still current during this notification, so a parent asking TCM_GETCURSEL gets
    // the tab being left; by TCN_SELCHANGE it gets the new one.
    if (SendNotify(hwnd, TCN_SELCHANGING))
        return;
    state.current = index;
    Redraw(hwnd);
    SendNotify(hwnd, TCN_SELCHANGE);
}

} // namespace

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<TabState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    TabState& state = *StateOf<TabState>(hwnd);
    // Taken before the message changes the items; TCM_INSERTITEM and TCM_DELETEITEM check their
    // index against this old count.
    const int count = int(state.items.size());
    switch (message) {
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_INSERTITEM: {
        const TCITEM* source = reinterpret_cast<const TCITEM*>(lParam);
        if (!source || int(wParam) < 0)
            return -1;
        // An index past the end appends: with three tabs, index 10 becomes 3.
        const int at = std::min(int(wParam), count);
        TabItem item;
        FillTabItem(item, *source);
        state.items.insert(state.items.begin() + at, item);
        // The first tab becomes the current one without a notification. Later, a tab put at or
        // before the current one pushes it along, so the same tab stays chosen: current 1 and an
        // insertion at 1 give current 2.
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
        // When the current tab goes, the one that moves into its place is chosen, or the new last
        // one: deleting tab 2 of three gives min(2, 1) = 1.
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
    // Unlike ChooseTab, this sends no notifications: the program made the change, not the user.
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
        // Zero turns the control's rectangle into the display area, nonzero does the reverse. For
        // 0, 0, 200, 100 the display area is 2, 22, 198, 98.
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
                // The loop must end after this call: the parent's handlers may have changed the
                // items, and count would no longer fit them.
                ChooseTab(hwnd, state, i);
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        // Without tabs the remainders below would divide by zero.
        if (count == 0)
            return 0;
        // Ctrl+Tab wraps around, backwards with Shift. Adding count first keeps the left operand
        // from going negative: from tab 0 of three, (0 + 3 - 1) % 3 is 2.
        if (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)
            ChooseTab(hwnd, state,
                      GetKeyState(VK_SHIFT) < 0 ? (state.current + count - 1) % count
                                                : (state.current + 1) % count);
        else if (wParam == VK_LEFT)
            ChooseTab(hwnd, state, state.current - 1);
        else if (wParam == VK_RIGHT)
            ChooseTab(hwnd, state, state.current + 1);
        return 0;
    // Asks a dialog to leave the arrow keys to the control, which WM_KEYDOWN needs.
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

} // namespace controls::common
