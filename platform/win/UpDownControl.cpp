// The up-down class: a position in a range, stepped by the arrows or the keys, shown in its buddy window.
#include "platform/win/CommCtrl.h"

#include "platform/win/CommonControlParts.h"

#include "platform/base/CString.h"

#include <algorithm>
#include <map>
#include <string>

namespace controls::common {

namespace {

// lower may be the larger number, as it is by default, and then stepping up counts down. pos stays
// between the two whichever way round they are.
struct UpDownState {
    int lower = 100; // the value at the bottom (left) arrow's end
    int upper = 0;   // the value at the top (right) arrow's end
    int pos = 0;
    HWND buddy = nullptr;
    WNDPROC buddyProc = nullptr; // the buddy's own procedure while UDS_ARROWKEYS listens to it
};

// std::clamp needs its bounds in order, so a reversed range is sorted first: with lower 100 and
// upper 0, a position of 130 becomes 100.
int ClampToRange(const UpDownState& state, int pos)
{
    return std::clamp(pos, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

std::string FormatBuddyNumber(int value, bool thousands)
{
    // Widened before the sign is turned, because the lowest int has no positive counterpart in an
    // int.
    const std::string digits = std::to_string(value < 0 ? -LONGLONG(value) : LONGLONG(value));
    std::string text;
    if (value < 0)
        text += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets one with 6 left and one with 3 left, giving 1,234,567.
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
        // Commas are skipped wherever they stand and do not count as digits: "1,2,3" reads as 123,
        // and a lone "," is no number.
        if (text[i] == ',')
            continue;
        if (text[i] < '0' || text[i] > '9')
            break;
        number = number * 10 + (text[i] - '0');
        // Checked after each digit, so number cannot overflow however long the text is, and the
        // cast to int below fits.
        if (number > 0x7fffffffLL)
            return false;
        any = true;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Anything but spaces after the number refuses the whole text, as in "12a", and leaves value
    // untouched.
    if (!any || i != text.size())
        return false;
    value = int(negative ? -number : number);
    return true;
}

// Writes only under UDS_SETBUDDYINT, and asks IsWindow because the buddy may have been destroyed
// while its handle is still kept here.
void WriteBuddy(HWND hwnd, const UpDownState& state)
{
    if (state.buddy && IsWindow(state.buddy) && (StyleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowText(state.buddy, FormatBuddyNumber(state.pos, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// Takes the buddy's number as the position; false when its text is not a number in range.
bool ReadBuddy(HWND hwnd, UpDownState& state)
{
    // With no buddy to read, the stored position stands and counts as a success, so UDM_GETPOS
    // reports no error.
    if (!state.buddy || !IsWindow(state.buddy) || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return true;
    char text[64] = {};
    GetWindowText(state.buddy, text, sizeof(text));
    int value = 0;
    // A number outside the range is refused, not clamped: "150" in 0 to 100 leaves the position as
    // it was.
    if (!ParseBuddyNumber(text, value) || ClampToRange(state, value) != value)
        return false;
    state.pos = value;
    return true;
}

LRESULT UpDownBuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The up-down control each buddy listens to for its arrow keys.
std::map<HWND, HWND> g_buddyOwners;

// Puts the buddy's own procedure back and forgets the pairing. Clearing both fields matters, as
// UpDownBuddyProc takes a null buddyProc to mean that nothing is attached.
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
    // Comes first even when the same buddy is given again: otherwise the swap below would save
    // UpDownBuddyProc as the buddy's own procedure, and it would call itself without end. A null
    // or dead handle thus just detaches.
    ReleaseBuddy(state);
    if (!buddy || !IsWindow(buddy))
        return;
    state.buddy = buddy;
    const DWORD style = StyleOf(hwnd);
    if (style & UDS_ARROWKEYS) {
        // Recorded before the swap, so UpDownBuddyProc can find its owner from the first message
        // it gets.
        g_buddyOwners[buddy] = hwnd;
        state.buddyProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UpDownBuddyProc)));
    }
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        // The up-down takes its own width off the buddy's side and stands there, as tall as it.
        RECT buddyRect;
        GetWindowRect(buddy, &buddyRect);
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
        // parent's; the two points are the rectangle's corners.
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&buddyRect), 2);
        RECT own;
        GetWindowRect(hwnd, &own);
        const int width = own.right - own.left;
        const int height = buddyRect.bottom - buddyRect.top;
        // With a buddy 100 wide and an up-down 16 wide, the buddy keeps 84; aligned right, the
        // up-down then stands 84 from the buddy's left edge. A buddy narrower than the up-down
        // ends at width 0.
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
    // Picks up what the user typed, so the step starts from there. The result is ignored: with
    // unusable text the step starts from the stored position.
    ReadBuddy(hwnd, state);
    if (state.lower == state.upper)
        return;
    // Up means toward upper, which may be the smaller number: in the default range 100 to 0, up
    // gives -1 and 50 becomes 49.
    const int direction = (state.upper > state.lower) == up ? 1 : -1;
    int next = state.pos + direction;
    if (ClampToRange(state, next) != next) {
        if (!(StyleOf(hwnd) & UDS_WRAP))
            return;
        // Stepping past one end lands on the other: in 0 to 10 with UDS_WRAP, up from 10 gives 0.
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
    // Sent after the buddy is written, so a parent that reads its text sees the new number. The
    // message carries just the low 16 bits of the position; UDM_GETPOS32 answers with all of it.
    SendMessage(GetParent(hwnd), scroll, MAKEWPARAM(SB_THUMBPOSITION, WORD(state.pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

// Runs as the buddy's procedure, so hwnd is the buddy; the map leads to the up-down and its state.
// Up and Down are used up as steps and do not reach the buddy, other messages go to its saved
// procedure.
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
    // The flag is added to the buddy's own answer, so the keys it asked for itself still reach it.
    if (message == WM_GETDLGCODE)
        return CallWindowProc(state->buddyProc, hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
    return CallWindowProc(state->buddyProc, hwnd, message, wParam, lParam);
}

} // namespace

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done while StateOf still answers with the state. Left attached, the buddy would keep the
    // replaced procedure, and g_buddyOwners would name a destroyed up-down.
    if (message == WM_NCDESTROY)
        if (UpDownState* state = StateOf<UpDownState>(hwnd))
            ReleaseBuddy(*state);
    if (!Lifetime<UpDownState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    UpDownState& state = *StateOf<UpDownState>(hwnd);
    switch (message) {
    case WM_CREATE:
        // The buddy is the window just before this one in the Z order, so it has to exist before
        // the up-down is created.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            AttachBuddy(hwnd, state, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case UDM_SETRANGE:
        // The low word is the upper end and the high word the lower. The casts to short keep the
        // sign: 0xFF9C is -100, not 65436.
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
        // The 16-bit message answers with the low word unsigned, so a previous position of -1
        // comes back as 65535.
        return message == UDM_SETPOS ? LRESULT(WORD(previous)) : previous;
    }
    case UDM_GETPOS: {
        // A high word of 1 tells that the buddy's text is no number in range; the low word then
        // holds the last good position.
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
        // Read first, because AttachBuddy clears the field.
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
        // The right half steps up when horizontal, the top half when vertical. In a client area 20
        // high, y 9 steps up and y 10 down.
        const bool up = (StyleOf(hwnd) & UDS_HORZ) ? pt.x >= (client.left + client.right) / 2
                                                   : pt.y < (client.top + client.bottom) / 2;
        StepUpDown(hwnd, state, up);
        return 0;
    }
    case WM_KEYDOWN:
        // For when the up-down itself has the focus; keys typed in the buddy arrive through
        // UpDownBuddyProc.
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

} // namespace controls::common
