// The BUTTON class: push buttons, check boxes, radio buttons (with their groups) and group boxes.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/win/WindowTable.h"

#include <algorithm>
#include <vector>

namespace controls::standard {

namespace {

// In pixels; the mark's cut corners, the cross and the label's offset all derive from this box.
constexpr int kCheckSize = 12; // the box of a check box or radio button

// The state kept for one button window. pushed is the drawn look, set by mouse, Space or
// BM_SETSTATE; tracking means a mouse press is under way and its release may count as a click. The
// two are separate because a keyboard press sets only pushed.
struct ButtonState : FontHolder {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focus = false;
    bool tracking = false;
};

// Read from the style each time, since BM_SETSTYLE can change the type during the window's life.
UINT ButtonType(HWND hwnd)
{
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsRadio(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool HasCheck(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           IsRadio(type);
}

// The buttons of this one's group: from the nearest WS_GROUP at or before it to the next one.
std::vector<HWND> GroupOf(HWND hwnd)
{
    std::vector<HWND> siblings = wintable::ChildrenOf(GetParent(hwnd));
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    // Without a place among the siblings the button forms a group of its own.
    if (self == siblings.end())
        return {hwnd};
    // Walks back to the sibling that has WS_GROUP, or to the first child if none has. For children
    // A(group), B, C(group), D, starting at B gives A and B.
    auto first = self;
    while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP))
        --first;
    // Starts after the button itself; otherwise a button with WS_GROUP would end its own group at
    // once.
    auto last = self + 1;
    while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

// Completes a click from the mouse, Space or BM_CLICK. Automatic types change their check first
// and the parent is told last, so a BN_CLICKED handler already reads the new state. Keep Notify
// last: the handler can run any code, and nothing here uses the state after it.
void ButtonClicked(HWND hwnd)
{
    ButtonState* state = StateOf<ButtonState>(hwnd);
    switch (ButtonType(hwnd)) {
    case BS_AUTOCHECKBOX:
        // Goes through BM_SETCHECK, which redraws and sends no notification, so a click yields one
        // BN_CLICKED.
        SendMessage(hwnd, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2 and back to 0.
        SendMessage(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        // A group may contain other kinds of control, whose low style bits mean something else.
        // The dialog code therefore has to confirm a radio button before the type bits are
        // compared. Plain BS_RADIOBUTTON siblings are left to the program.
        for (HWND other : GroupOf(hwnd))
            if (other != hwnd && (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        break;
    default:
        break;
    }
    Notify(hwnd, BN_CLICKED);
}

// Redraws only on a real change, so the repeated WM_KEYDOWN of a held Space causes no repainting.
void SetPushed(HWND hwnd, ButtonState* state, bool pushed)
{
    if (state->pushed != pushed) {
        state->pushed = pushed;
        Redraw(hwnd);
    }
}

// A radio button's round mark, drawn as an octagon with a dot inside when chosen, so that it never
// looks like a check box.
void PaintRadioMark(HDC dc, const RECT& box, bool chosen)
{
    // A third of the width is cut from each corner: for a 12 pixel box cut is 4, and the dot
    // covers 4 to 8 in both directions.
    const int cut = (box.right - box.left) / 3;
    const POINT corners[] = {{box.left + cut, box.top},
                             {box.right - 1 - cut, box.top},
                             {box.right - 1, box.top + cut},
                             {box.right - 1, box.bottom - 1 - cut},
                             {box.right - 1 - cut, box.bottom - 1},
                             {box.left + cut, box.bottom - 1},
                             {box.left, box.bottom - 1 - cut},
                             {box.left, box.top + cut}};
    // Starts at the last corner so that the eight lines close the outline. The -1 terms keep it
    // inside the box, whose right and bottom edges are exclusive.
    MoveToEx(dc, corners[7].x, corners[7].y, nullptr);
    for (const POINT& corner : corners)
        LineTo(dc, corner.x, corner.y);
    if (chosen) {
        const RECT dot{box.left + cut, box.top + cut, box.right - cut, box.bottom - cut};
        FillRect(dc, &dot, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void PaintButton(HWND hwnd, ButtonState* state)
{
    const UINT type = ButtonType(hwnd);
    const std::string text = TextOf(hwnd);
    // The parent draws the whole button. BeginPaint and EndPaint still enclose the message,
    // because they supply the DC and validate the area; without them WM_PAINT would keep coming.
    // SendMessage is synchronous, so the structure can live on the stack.
    if (type == BS_OWNERDRAW) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = UINT(GetDlgCtrlID(hwnd));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (state->pushed ? UINT(ODS_SELECTED) : 0u) | (state->focus ? UINT(ODS_FOCUS) : 0u) |
                         (IsWindowEnabled(hwnd) ? 0u : UINT(ODS_DISABLED));
        item.hwndItem = hwnd;
        item.hDC = dc;
        GetClientRect(hwnd, &item.rcItem);
        SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        EndPaint(hwnd, &ps);
        return;
    }
    // Every type that has neither a check mark nor a group frame is painted as a push button.
    const bool push = !HasCheck(type) && type != BS_GROUPBOX;
    // A group box lies over the controls it groups: it paints its frame and caption only, never
    // its inside.
    const UINT ctlColor = type == BS_GROUPBOX ? 0u : push ? UINT(WM_CTLCOLORBTN) : UINT(WM_CTLCOLORSTATIC);
    Paint(hwnd, ctlColor, [&](HDC dc, RECT client) {
        if (type == BS_GROUPBOX) {
            RECT frame = client;
            // Lowers the top line by half a row so that it runs through the middle of the caption.
            frame.top += kRowHeight / 2;
            Frame(dc, frame);
            RECT caption{client.left + 8, client.top, client.right - 8, client.top + kRowHeight};
            if (!text.empty()) {
                SIZE extent{};
                GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &extent);
                // Covers the frame line behind the caption with the background, 2 pixels wider on
                // both sides. With client.left 0 and a text 40 wide it spans 6 to 50, and it stops
                // at the caption's right limit.
                RECT behind{caption.left - 2, caption.top,
                            std::min(caption.right, caption.left + extent.cx + 2), caption.bottom};
                if (HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC))
                    FillRect(dc, &behind, brush);
                SetBkMode(dc, TRANSPARENT);
            }
            PaintText(dc, text, caption, DT_LEFT | DT_SINGLELINE);
        } else if (HasCheck(type)) {
            // Centres the box vertically: in a client area 20 high, (0 + 20 - 12) / 2 puts its top
            // at 4.
            const int top = (client.top + client.bottom - kCheckSize) / 2;
            RECT box{client.left, top, client.left + kCheckSize, top + kCheckSize};
            if (IsRadio(type))
                PaintRadioMark(dc, box, state->check != BST_UNCHECKED);
            else
                Frame(dc, box);
            // Two diagonals form a cross for any state but unchecked; radio buttons already have
            // their dot.
            if (state->check != BST_UNCHECKED && !IsRadio(type)) {
                MoveToEx(dc, box.left + 2, box.top + 2, nullptr);
                LineTo(dc, box.right - 2, box.bottom - 2);
                MoveToEx(dc, box.right - 3, box.top + 2, nullptr);
                LineTo(dc, box.left + 1, box.bottom - 2);
            }
            RECT label{box.right + 4, client.top, client.right, client.bottom};
            PaintText(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (state->focus)
                DrawFocusRect(dc, &label);
        } else {
            RECT face = client;
            // The default button has an extra outer line, so its face shrinks by one pixel on each
            // side to leave that line visible.
            if (type == BS_DEFPUSHBUTTON) {
                Frame(dc, face);
                face = RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
            }
            FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &face, state->pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            RECT label = client;
            // Moving the left and top edges nudges the centred caption toward the lower right,
            // along with the sunken edge.
            if (state->pushed) {
                label.left += 1;
                label.top += 1;
            }
            PaintText(dc, text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (state->focus) {
                RECT focus{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
                DrawFocusRect(dc, &focus);
            }
        }
    });
}

} // namespace

// Window procedure of the button. Lifetime comes before any use of the state, then
// HandleCommonMessage may answer the message, and only the rest reaches the switch. Mouse and
// keyboard both set pushed on the press and call ButtonClicked on the release.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ButtonState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ButtonState* state = StateOf<ButtonState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*state, hwnd, message, wParam, lParam, result))
        return result;
    const UINT type = ButtonType(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog code describes the button to the dialog's keyboard handling. ButtonClicked
        // also depends on DLGC_RADIOBUTTON here to recognize group members.
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    case BM_GETCHECK:
        return HasCheck(type) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK: {
        UINT check = UINT(wParam);
        // Only three-state types can be indeterminate; for the others the value counts as checked.
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            check = BST_CHECKED;
        // Buttons without a check mark, values above 2 and unchanged states are ignored without a
        // redraw.
        if (HasCheck(type) && check <= BST_INDETERMINATE && check != state->check) {
            state->check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The parts occupy separate bits: checked 1, pushed 4 and focused 8 together give 13.
        return (HasCheck(type) ? state->check : 0u) | (state->pushed ? UINT(BST_PUSHED) : 0u) |
               (state->focus ? UINT(BST_FOCUS) : 0u);
    case BM_SETSTATE:
        SetPushed(hwnd, state, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces the type bits only, so WS_GROUP, visibility and the other styles survive.
        SetWindowLong(hwnd, GWL_STYLE, LONG((StyleOf(hwnd) & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case BM_CLICK:
        if (type != BS_GROUPBOX && IsWindowEnabled(hwnd))
            ButtonClicked(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so fast clicking loses none of the clicks.
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
        // Capture brings the release here even when the mouse has left the button. tracking is set
        // after it, because WM_CAPTURECHANGED clears that flag.
        SetCapture(hwnd);
        state->tracking = true;
        SetPushed(hwnd, state, true);
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            state->tracking = false;
            ReleaseCapture();
            RECT client;
            GetClientRect(hwnd, &client);
            // The coordinates are signed: under capture a release left of or above the button is
            // negative. Such a release raises the button but is no click, which lets the user back
            // out.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetPushed(hwnd, state, false);
            if (point.x >= client.left && point.x < client.right && point.y >= client.top &&
                point.y < client.bottom)
                ButtonClicked(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX)
            SetPushed(hwnd, state, true);
        return 0;
    case WM_KEYUP:
        // Needs an earlier press: a Space that went down in another control and comes up here does
        // nothing. pushed is cleared before the click, so the parent's handler sees the button
        // raised.
        if (wParam == VK_SPACE && state->pushed) {
            SetPushed(hwnd, state, false);
            ButtonClicked(hwnd);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        state->focus = true;
        Redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        state->focus = false;
        // Losing the focus cancels a press made with Space, so its release will not click. A mouse
        // press is left for WM_LBUTTONUP to finish.
        if (state->pushed && !state->tracking)
            SetPushed(hwnd, state, false);
        Redraw(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        // Once the capture is gone, a later WM_LBUTTONUP no longer counts as the end of a press.
        state->tracking = false;
        return 0;
    case WM_SETTEXT:
        // The default procedure stores the new text first; the redraw then shows it.
        result = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
    case WM_ERASEBKGND:
        // Reports the background as done. Erasing it here would wipe out the controls inside a
        // group box, so painting is left to WM_PAINT.
        return 1;
    case WM_PAINT:
        PaintButton(hwnd, state);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls::standard
