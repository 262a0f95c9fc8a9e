// The Win32 dialog-item helpers: the child with an id, its text and number, its check state, and
// the tab order. They work on any parent, not only dialogs.
#include "platform/win/WindowTable.h"

#include <climits>
#include <string>

using namespace wintable;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One decimal number between optional blanks; false for anything else or a value out of range.
bool ParseInteger(const std::string& text, bool isSigned, UINT& value)
{
    // Accepts, for example, "  -12 " when signed, but unsigned text may carry no sign, so "+5"
    // fails there.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    unsigned long long magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + unsigned(text[i] - '0');
        // Checked after each digit, so the 64-bit magnitude stays far from overflow however long
        // the text is.
        if (magnitude > 0xFFFFFFFFull)
            return false;
        ++i;
    }
    // Empty text, blanks alone or a lone sign end here.
    if (i == firstDigit)
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size())
        return false;
    if (isSigned) {
        // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
        if (negative ? magnitude > 0x80000000ull : magnitude > 0x7FFFFFFFull)
            return false;
        // Negated in 64 bits, since 0x80000000 has no positive int; "-1" gives 0xFFFFFFFF.
        value = negative ? UINT(-static_cast<long long>(magnitude)) : UINT(magnitude);
    } else {
        value = UINT(magnitude);
    }
    return true;
}

} // namespace

// With duplicate ids the first in ChildrenOf's order wins; a child with no window record is
// skipped. The other id-based helpers here find their item through this.
HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child : ChildrenOf(dialog))
        if (WindowRecord* window = Find(child); window && int(window->idOrMenu) == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* window = Find(hwnd);
    return window ? int(window->idOrMenu) : 0;
}

// A missing item gives 0, which the caller can't tell from a message that answered 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Leaves an empty string rather than stale contents when the item is missing.
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    return UINT(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed, "4294967295" otherwise.
    std::string text = isSigned ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first so that each early return reports failure; the returned 0 alone could also be
    // a real value.
    if (translated)
        *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    // One extra char for the terminator GetWindowText writes; the second resize cuts the string to
    // what was copied, as ParseInteger rejects a trailing NUL.
    std::string text(size_t(GetWindowTextLength(item)) + 1, '\0');
    text.resize(size_t(GetWindowText(item, text.data(), int(text.size()))));
    UINT value = 0;
    if (!ParseInteger(text, isSigned, value))
        return 0;
    if (translated)
        *translated = TRUE;
    return value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // Only a missing parent fails. Ids in the range without a control are passed over, and a
    // checkId outside the range leaves the whole group unchecked.
    if (!Find(dialog))
        return FALSE;
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> order = ChildrenOf(dialog);
    if (order.empty())
        return nullptr;
    auto takes = [](HWND hwnd) {
        WindowRecord* window = Find(hwnd);
        return window && (window->style & WS_TABSTOP) && (window->style & WS_VISIBLE) &&
               !(window->style & WS_DISABLED);
    };
    const size_t count = order.size();
    // The walk steps before it looks: with three children, start 2 forwards gives (2 + 1) % 3 = 0,
    // and start 0 backwards gives (0 + 3 - 1) % 3 = 2. A control that is not among the children
    // keeps this start too.
    size_t start = count - 1; // without a control: the first (or, backwards, the last) one
    if (previous)
        start = 0;
    for (size_t i = 0; i < count; ++i)
        if (order[i] == control)
            start = i;
    // Runs to count inclusive, so the starting child is tried last, after a full turn.
    for (size_t step = 1; step <= count; ++step) {
        size_t i = previous ? (start + count - step) % count : (start + step) % count;
        if (takes(order[i]))
            return order[i];
    }
    // Nothing can take the focus: the caller gets its own control back, which may be null.
    return control;
}
