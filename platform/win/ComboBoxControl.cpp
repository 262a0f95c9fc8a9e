// The COMBOBOX class: simple, drop-down and drop-down-list combo boxes over the list box's rows.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/base/Mbcs.h"

#include <algorithm>
#include <string>

namespace controls::standard {

namespace {

// Runs the combo box from one window procedure: the items and the current index come from
// ItemList, while the window text holds what the field shows. ComboProc handles a message after
// the shared handlers have had their turn. User input goes through ComboUserSelect, ComboEditChar
// and ComboShowDropDown, which send notifications; the selection messages sent by a program call
// ComboSetCurrent directly and send no CBN_SELCHANGE. A simple combo never sets the dropped flag,
// as its list is always out.
struct ComboState : ItemList {
    bool dropped = false;
    size_t limit = 0x7FFFFFFE;
    // Start in the low word, end in the high word: 2 to 5 is 0x00050002.
    DWORD editSel = 0;
    int pendingLead = -1;
};

UINT ComboType(HWND hwnd)
{
    return StyleOf(hwnd) & CBS_TYPEMASK;
}

// An index of -1 clears the selection and the field; any other must be checked by the caller,
// since items is indexed without a test.
void ComboSetCurrent(HWND hwnd, ComboState* combo, int index)
{
    combo->current = index;
    StoreText(hwnd, index >= 0 ? combo->items[size_t(index)].text : std::string());
    ScrollIntoView(hwnd, combo, index);
    Redraw(hwnd);
}

void ComboShowDropDown(HWND hwnd, ComboState* combo, bool show, bool accepted)
{
    // The equal-state test makes repeated calls silent, so losing focus with the list closed sends
    // no cancel.
    if (ComboType(hwnd) == CBS_SIMPLE || combo->dropped == show)
        return;
    if (show) {
        // Sent before the flag flips, so the parent can fill the list before it is out.
        Notify(hwnd, CBN_DROPDOWN);
        combo->dropped = true;
    } else {
        // Cleared first, so a handler that asks sees the list closed and a nested close does
        // nothing.
        combo->dropped = false;
        Notify(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
        Notify(hwnd, CBN_CLOSEUP);
    }
    Redraw(hwnd);
}

void ComboUserSelect(HWND hwnd, ComboState* combo, int index)
{
    // Choosing the current row again sends no CBN_SELCHANGE. With an empty list the key handler
    // arrives with -1 or 0, and both stop here.
    if (!combo->Valid(WPARAM(index)) || index == combo->current)
        return;
    ComboSetCurrent(hwnd, combo, index);
    Notify(hwnd, CBN_SELCHANGE);
}

// Typing works at the end of the text. A lead byte is held back until the next call: under CP932,
// 0x82 stores nothing, then 0xA0 adds both bytes as one insert, so typing does not leave half a
// character.
void ComboEditChar(HWND hwnd, ComboState* combo, BYTE ch)
{
    std::string text = TextOf(hwnd);
    std::string insert;
    if (combo->pendingLead >= 0) {
        insert = {char(combo->pendingLead), char(ch)};
        combo->pendingLead = -1;
    } else if (_ismbblead(ch)) {
        combo->pendingLead = ch;
        return;
    } else if (ch == '\b') {
        if (text.empty())
            return;
        // Cuts back to the start of the last character, so a double-byte one goes whole.
        text.resize(PrevChar(text, text.size()));
    } else if (ch >= 0x20 && ch != 0x7F) {
        insert = std::string(1, char(ch));
    } else {
        return;
    }
    // Sizes are in bytes: with a limit of 4, "ABC" takes one more single byte, but a double-byte
    // insert makes 5 and only beeps.
    if (text.size() + insert.size() > combo->limit) {
        MessageBeep(0);
        return;
    }
    StoreText(hwnd, text + insert);
    Notify(hwnd, CBN_EDITUPDATE);
    Redraw(hwnd);
    Notify(hwnd, CBN_EDITCHANGE);
}

} // namespace

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ComboState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ComboState* combo = StateOf<ComboState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*combo, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    const UINT type = ComboType(hwnd);
    auto text = [&](LPARAM value) {
        return value ? std::string(reinterpret_cast<LPCSTR>(value)) : std::string();
    };
    switch (message) {
    case WM_GETDLGCODE:
        // While the list is out, a dialog must pass on Enter and Escape too, or they would press
        // its default or cancel button rather than close the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo->dropped ? UINT(DLGC_WANTALLKEYS) : 0u) |
               (type != CBS_DROPDOWNLIST ? UINT(DLGC_HASSETSEL) : 0u);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        // An explicit position wins over CBS_SORT: only CB_ADDSTRING sorts.
        const bool sorted = message == CB_ADDSTRING && (style & CBS_SORT);
        int index = combo->Insert(message == CB_ADDSTRING ? -1 : int(wParam), text(lParam), 0, sorted);
        Redraw(hwnd);
        return index;
    }
    case CB_DELETESTRING: {
        int remaining = combo->Delete(wParam);
        Redraw(hwnd);
        return remaining;
    }
    case CB_RESETCONTENT:
        combo->Reset();
        StoreText(hwnd, std::string());
        Redraw(hwnd);
        return 0;
    case CB_GETCOUNT:
        return combo->Count();
    case CB_GETCURSEL:
        return combo->current;
    case CB_SETCURSEL:
        if (int(wParam) >= combo->Count() || int(wParam) < -1)
            return CB_ERR;
        ComboSetCurrent(hwnd, combo, int(wParam));
        return combo->current < 0 ? CB_ERR : combo->current;
    case CB_GETLBTEXT:
        return combo->GetText(wParam, lParam);
    case CB_GETLBTEXTLEN:
        return combo->Valid(wParam) ? LRESULT(combo->items[wParam].text.size()) : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return combo->Find(int(wParam), text(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int index = combo->Find(int(wParam), text(lParam), false);
        if (index >= 0)
            ComboSetCurrent(hwnd, combo, index);
        return index;
    }
    case CB_GETITEMDATA:
        return combo->Valid(wParam) ? LRESULT(combo->items[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!combo->Valid(wParam))
            return CB_ERR;
        combo->items[wParam].data = ULONG_PTR(lParam);
        return TRUE;
    case CB_LIMITTEXT:
        combo->limit = wParam == 0 ? 0x7FFFFFFE : size_t(wParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        ComboShowDropDown(hwnd, combo, wParam != 0, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo->dropped;
    case CB_SETEDITSEL:
        if (type == CBS_DROPDOWNLIST)
            return CB_ERR;
        combo->editSel = DWORD(lParam);
        return TRUE;
    case CB_GETEDITSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = LOWORD(combo->editSel);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = HIWORD(combo->editSel);
        return combo->editSel;
    case WM_SETTEXT:
        if (type == CBS_DROPDOWNLIST) {
            // A drop-down list can only show one of its items, so text without an exact match is
            // refused and nothing changes.
            int index = combo->Find(-1, text(lParam), true);
            if (index < 0)
                return CB_ERR;
            ComboSetCurrent(hwnd, combo, index);
            return TRUE;
        }
        StoreText(hwnd, text(lParam));
        Redraw(hwnd);
        return TRUE;
    case WM_KEYDOWN: {
        const bool alt = KeyHeld(VK_MENU);
        if (wParam == VK_F4 || (alt && (wParam == VK_DOWN || wParam == VK_UP))) {
            // Closing by the toggle key counts as accepting, like Enter.
            ComboShowDropDown(hwnd, combo, !combo->dropped, true);
            return 0;
        }
        if (combo->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            ComboShowDropDown(hwnd, combo, false, wParam == VK_RETURN);
            return 0;
        }
        const int count = combo->Count();
        // Arrow keys clamp: with 3 items and no selection (-1), Down gives min(2, 0) = 0 and Up
        // gives max(0, -2) = 0. Home and End leave the value unchanged in the editable types, so
        // ComboUserSelect then does nothing.
        int to = combo->current;
        switch (wParam) {
        case VK_UP:
            to = std::max(0, combo->current - 1);
            break;
        case VK_DOWN:
            to = std::min(count - 1, combo->current + 1);
            break;
        case VK_HOME:
            if (type == CBS_DROPDOWNLIST)
                to = 0;
            break;
        case VK_END:
            if (type == CBS_DROPDOWNLIST)
                to = count - 1;
            break;
        default:
            return 0;
        }
        ComboUserSelect(hwnd, combo, to);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Alt with an arrow normally arrives here. Other system keys go on to DefWindowProc, so
        // Alt+F4 keeps its usual meaning.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            ComboShowDropDown(hwnd, combo, !combo->dropped, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        if (type == CBS_DROPDOWNLIST) {
            if (wParam >= 0x20 && !_ismbblead(UINT(wParam)))
                ComboUserSelect(hwnd, combo,
                                combo->Find(combo->current, std::string(1, char(wParam)), false));
        } else if (wParam != '\r' && wParam != 0x1B && wParam != '\t') {
            ComboEditChar(hwnd, combo, BYTE(wParam));
        }
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const int y = GET_Y_LPARAM(lParam);
        if (combo->dropped || type == CBS_SIMPLE) {
            // The field height used here has to match the one in WM_PAINT, or clicks would land on
            // the wrong row.
            int index = RowAt(combo, y, kRowHeight + 4);
            if (index >= 0) {
                ComboUserSelect(hwnd, combo, index);
                // Closes with CBN_SELENDOK even if the row was already current. A simple combo
                // ignores the call.
                ComboShowDropDown(hwnd, combo, false, true);
            } else if (y < kRowHeight + 4) {
                ComboShowDropDown(hwnd, combo, false, false);
            }
        } else {
            ComboShowDropDown(hwnd, combo, true, false);
        }
        return 0;
    }
    case WM_SETFOCUS:
        Notify(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Leaving the box cancels an open list, and a half-typed character is dropped so that it
        // cannot join a key typed later.
        ComboShowDropDown(hwnd, combo, false, false);
        combo->pendingLead = -1;
        Notify(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(hwnd, 0, [&](HDC dc, RECT client) {
            RECT field{client.left, client.top, client.right, client.top + kRowHeight + 4};
            // Closed, the box is its field alone: the rest of its rectangle is where the list drops
            // and belongs to the controls beneath until then.
            const RECT filled = combo->dropped || type == CBS_SIMPLE ? client : field;
            if (HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLOREDIT))
                FillRect(dc, &filled, brush);
            // Set after ControlColors, so grey replaces a text colour chosen in answer to
            // WM_CTLCOLOREDIT.
            if (!IsWindowEnabled(hwnd))
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            Frame(dc, field);
            RECT label{field.left + 2, field.top, field.right - kArrowSize, field.bottom};
            PaintText(dc, TextOf(hwnd), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (combo->dropped || type == CBS_SIMPLE) {
                RECT rows{client.left, field.bottom, client.right, client.bottom};
                Frame(dc, rows);
                PaintRows(hwnd, dc, combo, rows, false, style & CBS_OWNERDRAWFIXED, ODT_COMBOBOX);
            }
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls::standard
