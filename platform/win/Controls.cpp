// The standard controls: button, static, edit, list box, combo box and scroll bar, and the scroll
// bars of any window. Each keeps its state behind the first window extra slot and paints itself
// plainly through the window's DC, so it behaves the same headless and on screen.
#include "platform/win/Controls.h"

#include "platform/win/ControlState.h"

#include "platform/base/CString.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CRect.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/WindowTable.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using controls::Lifetime;
using controls::StateOf;
using controls::StyleOf;

constexpr int kRowHeight = 16; // list rows and edit lines
constexpr int kCheckSize = 12; // the box of a check box or radio button
constexpr int kArrowSize = 16; // the arrow ends of a scroll bar

bool KeyHeld(int vk)
{
    return GetKeyState(vk) < 0;
}

void Notify(HWND hwnd, UINT code)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), WORD(code)),
                reinterpret_cast<LPARAM>(hwnd));
}

std::string TextOf(HWND hwnd)
{
    wintable::WindowRecord* window = wintable::Find(hwnd);
    return window ? window->text : std::string();
}

void StoreText(HWND hwnd, const std::string& text)
{
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return CString(a.c_str()).CompareNoCase(b.c_str());
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The start of the character that holds byte pos (pos itself when it is a boundary).
size_t CharStart(const std::string& text, size_t pos)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i + ((_ismbblead(BYTE(text[i])) && i + 1 < text.size()) ? 2 : 1);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            next = i + 2; // CR LF moves as one
        if (next > pos)
            return i;
        i = next;
    }
    return text.size();
}

size_t NextChar(const std::string& text, size_t pos)
{
    if (pos >= text.size())
        return text.size();
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
        return pos + 2;
    return pos + ((_ismbblead(BYTE(text[pos])) && pos + 1 < text.size()) ? 2 : 1);
}

size_t PrevChar(const std::string& text, size_t pos)
{
    return pos == 0 ? 0 : CharStart(text, pos - 1);
}

// The longest head of text no longer than max bytes that does not split a character.
std::string FitChars(const std::string& text, size_t max)
{
    size_t end = 0;
    while (end < text.size() && NextChar(text, end) <= max)
        end = NextChar(text, end);
    return text.substr(0, end);
}

void PaintText(HDC dc, const std::string& text, RECT rect, UINT format)
{
    DrawText(dc, text.c_str(), int(text.size()), &rect, format);
}

void Frame(HDC dc, const RECT& rect)
{
    FrameRect(dc, &rect, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The colours the parent gives a control (WM_CTLCOLOR*): it sets the text colour on the device
// context and returns the brush of the background; a parent that leaves it gets the defaults.
HBRUSH ControlColors(HWND hwnd, HDC dc, UINT message)
{
    HWND parent = GetParent(hwnd);
    LRESULT brush =
        parent ? SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd))
               : 0;
    if (!brush)
        brush = DefWindowProc(hwnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(brush);
}

// ctlColor: the WM_CTLCOLOR* message whose brush fills the background first, 0 for none.
template <class Painter> void Paint(HWND hwnd, UINT ctlColor, Painter painter)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
        SelectObject(dc, font);
    if (ctlColor)
        if (HBRUSH brush = ControlColors(hwnd, dc, ctlColor))
            FillRect(dc, &client, brush);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    painter(dc, client);
    EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The font a control was given with WM_SETFONT.
struct FontHolder {
    HFONT font = nullptr;
};

// What every standard control answers alike: its font, and a repaint when enabled or greyed. TRUE
// when the message is answered here.
bool HandleCommonMessage(FontHolder& holder, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result)
{
    if (message == WM_SETFONT) {
        holder.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(hwnd);
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(holder.font);
        return true;
    }
    // Enabled or greyed, a control looks different: it repaints; the control's own handling goes on.
    if (message == WM_ENABLE)
        Redraw(hwnd);
    return false;
}

// ======================================================================== Button

struct ButtonState : FontHolder {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focus = false;
    bool tracking = false;
};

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
    if (self == siblings.end())
        return {hwnd};
    auto first = self;
    while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP))
        ++last;
    return std::vector<HWND>(first, last);
}

void ButtonClicked(HWND hwnd)
{
    ButtonState* state = StateOf<ButtonState>(hwnd);
    switch (ButtonType(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessage(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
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
    const int cut = (box.right - box.left) / 3;
    const POINT corners[] = {{box.left + cut, box.top},
                             {box.right - 1 - cut, box.top},
                             {box.right - 1, box.top + cut},
                             {box.right - 1, box.bottom - 1 - cut},
                             {box.right - 1 - cut, box.bottom - 1},
                             {box.left + cut, box.bottom - 1},
                             {box.left, box.bottom - 1 - cut},
                             {box.left, box.top + cut}};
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
    const bool push = !HasCheck(type) && type != BS_GROUPBOX;
    // A group box lies over the controls it groups: it paints its frame and caption only, never
    // its inside.
    const UINT ctlColor = type == BS_GROUPBOX ? 0u : push ? UINT(WM_CTLCOLORBTN) : UINT(WM_CTLCOLORSTATIC);
    Paint(hwnd, ctlColor, [&](HDC dc, RECT client) {
        if (type == BS_GROUPBOX) {
            RECT frame = client;
            frame.top += kRowHeight / 2;
            Frame(dc, frame);
            RECT caption{client.left + 8, client.top, client.right - 8, client.top + kRowHeight};
            if (!text.empty()) {
                SIZE extent{};
                GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &extent);
                RECT behind{caption.left - 2, caption.top,
                            std::min(caption.right, caption.left + extent.cx + 2), caption.bottom};
                if (HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC))
                    FillRect(dc, &behind, brush);
                SetBkMode(dc, TRANSPARENT);
            }
            PaintText(dc, text, caption, DT_LEFT | DT_SINGLELINE);
        } else if (HasCheck(type)) {
            const int top = (client.top + client.bottom - kCheckSize) / 2;
            RECT box{client.left, top, client.left + kCheckSize, top + kCheckSize};
            if (IsRadio(type))
                PaintRadioMark(dc, box, state->check != BST_UNCHECKED);
            else
                Frame(dc, box);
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
            if (type == BS_DEFPUSHBUTTON) {
                Frame(dc, face);
                face = RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
            }
            FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &face, state->pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            RECT label = client;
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
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            check = BST_CHECKED;
        if (HasCheck(type) && check <= BST_INDETERMINATE && check != state->check) {
            state->check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        return (HasCheck(type) ? state->check : 0u) | (state->pushed ? UINT(BST_PUSHED) : 0u) |
               (state->focus ? UINT(BST_FOCUS) : 0u);
    case BM_SETSTATE:
        SetPushed(hwnd, state, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, LONG((StyleOf(hwnd) & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case BM_CLICK:
        if (type != BS_GROUPBOX && IsWindowEnabled(hwnd))
            ButtonClicked(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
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
        if (state->pushed && !state->tracking)
            SetPushed(hwnd, state, false);
        Redraw(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        state->tracking = false;
        return 0;
    case WM_SETTEXT:
        result = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintButton(hwnd, state);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ======================================================================== Static

struct StaticState : FontHolder {
    HANDLE image = nullptr;
};

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<StaticState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    StaticState* state = StateOf<StaticState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*state, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE previous = state->image;
        state->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : WPARAM(lParam));
        Redraw(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(state->image);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            Notify(hwnd, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_SETTEXT:
        result = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
    case WM_PAINT:
        Paint(hwnd, WM_CTLCOLORSTATIC, [&](HDC dc, RECT client) {
            const DWORD type = style & SS_TYPEMASK;
            if (type == SS_ICON || type == SS_BITMAP) {
                if (state->image)
                    Frame(dc, client); // the image's place; its pixels are not drawn here
                return;
            }
            UINT format = DT_WORDBREAK | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? UINT(DT_NOPREFIX) : 0u);
            format |= type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
            PaintText(dc, TextOf(hwnd), client, format);
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ======================================================================== Edit

struct EditState : FontHolder {
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end
    size_t limit = 0x7FFFFFFE;
    bool modified = false;
    bool focus = false;
    int pendingLead = -1; // a lead byte whose trail byte is still to come
    bool canUndo = false;
    std::string undoText;
};

size_t SelMin(const EditState* s)
{
    return std::min(s->anchor, s->caret);
}

size_t SelMax(const EditState* s)
{
    return std::max(s->anchor, s->caret);
}

size_t LineStart(const std::string& text, size_t pos)
{
    size_t found = pos == 0 ? std::string::npos : text.rfind("\r\n", pos - 1);
    while (found != std::string::npos && found + 2 > pos)
        found = found == 0 ? std::string::npos : text.rfind("\r\n", found - 1);
    return found == std::string::npos ? 0 : found + 2;
}

size_t LineEnd(const std::string& text, size_t pos)
{
    size_t found = text.find("\r\n", pos);
    return found == std::string::npos ? text.size() : found;
}

int LineOf(const std::string& text, size_t pos)
{
    int line = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos && at + 2 <= pos;
         at = text.find("\r\n", at + 2))
        ++line;
    return line;
}

// The start of a line, npos past the last one.
size_t LineIndex(const std::string& text, int line)
{
    size_t pos = 0;
    for (int i = 0; i < line; ++i) {
        size_t at = text.find("\r\n", pos);
        if (at == std::string::npos)
            return std::string::npos;
        pos = at + 2;
    }
    return pos;
}

void EditChanged(HWND hwnd)
{
    Notify(hwnd, EN_UPDATE);
    Redraw(hwnd);
    Notify(hwnd, EN_CHANGE);
}

// Replaces the selection; false (and EN_MAXTEXT) when the limit cut the insertion.
bool EditReplace(HWND hwnd, EditState* state, std::string insert, bool undoable)
{
    const DWORD style = StyleOf(hwnd);
    std::string text = TextOf(hwnd);
    if (!(style & ES_MULTILINE)) {
        size_t lineBreak = insert.find_first_of("\r\n");
        if (lineBreak != std::string::npos)
            insert.resize(lineBreak);
    }
    const size_t from = SelMin(state), to = SelMax(state);
    const size_t room =
        state->limit > text.size() - (to - from) ? state->limit - (text.size() - (to - from)) : 0;
    bool fits = true;
    if (insert.size() > room) {
        insert = FitChars(insert, room);
        fits = false;
    }
    if (insert.empty() && from == to) {
        if (!fits)
            Notify(hwnd, EN_MAXTEXT);
        return fits;
    }
    if (undoable) {
        state->undoText = text;
        state->canUndo = true;
    }
    text.replace(from, to - from, insert);
    StoreText(hwnd, text);
    state->anchor = state->caret = from + insert.size();
    state->modified = true;
    EditChanged(hwnd);
    if (!fits)
        Notify(hwnd, EN_MAXTEXT);
    return fits;
}

void EditSetSel(EditState* state, const std::string& text, LONG start, LONG end)
{
    if (start < 0) {
        state->anchor = state->caret; // -1 takes the selection away
        return;
    }
    auto clamp = [&](LONG pos) {
        return pos < 0 ? text.size() : CharStart(text, std::min(size_t(pos), text.size()));
    };
    state->anchor = clamp(start);
    state->caret = clamp(end);
}

void EditMoveCaret(HWND hwnd, EditState* state, UINT vk)
{
    const std::string text = TextOf(hwnd);
    const bool multi = StyleOf(hwnd) & ES_MULTILINE;
    const bool extend = KeyHeld(VK_SHIFT);
    size_t caret = state->caret;
    if (!extend && state->anchor != state->caret && (vk == VK_LEFT || vk == VK_RIGHT))
        caret = vk == VK_LEFT ? SelMin(state) : SelMax(state);
    else
        switch (vk) {
        case VK_LEFT:
            caret = PrevChar(text, caret);
            break;
        case VK_RIGHT:
            caret = NextChar(text, caret);
            break;
        case VK_HOME:
            caret = multi ? LineStart(text, caret) : 0;
            break;
        case VK_END:
            caret = multi ? LineEnd(text, caret) : text.size();
            break;
        case VK_UP:
        case VK_DOWN: {
            if (!multi) {
                caret = vk == VK_UP ? PrevChar(text, caret) : NextChar(text, caret);
                break;
            }
            const size_t column = caret - LineStart(text, caret);
            const int line = LineOf(text, caret) + (vk == VK_UP ? -1 : 1);
            const size_t start = line < 0 ? std::string::npos : LineIndex(text, line);
            if (start != std::string::npos)
                caret = CharStart(text, std::min(start + column, LineEnd(text, start)));
            break;
        }
        default:
            return;
        }
    state->caret = caret;
    if (!extend)
        state->anchor = caret;
    Redraw(hwnd);
}

void EditChar(HWND hwnd, EditState* state, BYTE ch)
{
    const DWORD style = StyleOf(hwnd);
    if (state->pendingLead >= 0) {
        std::string pair{char(state->pendingLead), char(ch)};
        state->pendingLead = -1;
        if (!(style & ES_READONLY) && !(style & ES_NUMBER))
            EditReplace(hwnd, state, pair, true);
        return;
    }
    if (_ismbblead(ch)) {
        state->pendingLead = ch;
        return;
    }
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    const std::string text = TextOf(hwnd);
    if (ch == '\b') {
        if (state->anchor == state->caret)
            state->anchor = PrevChar(text, state->caret);
        if (state->anchor != state->caret)
            EditReplace(hwnd, state, std::string(), true);
        return;
    }
    if (ch == '\r') {
        if (style & ES_MULTILINE)
            EditReplace(hwnd, state, "\r\n", true);
        return;
    }
    if (ch == '\t' && (style & ES_MULTILINE)) {
        EditReplace(hwnd, state, "\t", true);
        return;
    }
    if (ch < 0x20 || ch == 0x7F)
        return;
    if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return;
    }
    if ((style & ES_UPPERCASE) && ch >= 'a' && ch <= 'z')
        ch = BYTE(ch - 'a' + 'A');
    else if ((style & ES_LOWERCASE) && ch >= 'A' && ch <= 'Z')
        ch = BYTE(ch - 'A' + 'a');
    EditReplace(hwnd, state, std::string(1, char(ch)), true);
}

// What a line of an edit shows of its bytes from..to: a password's characters as "*".
std::string ShownText(const std::string& text, size_t from, size_t to, bool password)
{
    if (!password)
        return text.substr(from, to - from);
    std::string stars;
    for (size_t i = from; i < to; i = NextChar(text, i))
        stars += '*';
    return stars;
}

void PaintEdit(HWND hwnd, EditState* state)
{
    const DWORD style = StyleOf(hwnd);
    const std::string text = TextOf(hwnd);
    const bool password = (style & ES_PASSWORD) != 0;
    // A read-only or disabled edit has the colours of a static text.
    const bool inert = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    // The selection shows while the edit has the focus, or always with ES_NOHIDESEL.
    const bool showSelection = state->anchor != state->caret && (state->focus || (style & ES_NOHIDESEL));
    const size_t selStart = SelMin(state), selEnd = SelMax(state);
    Paint(hwnd, inert ? UINT(WM_CTLCOLORSTATIC) : UINT(WM_CTLCOLOREDIT), [&](HDC dc, RECT client) {
        int y = client.top;
        size_t pos = 0;
        do {
            const size_t end = (style & ES_MULTILINE) ? LineEnd(text, pos) : text.size();
            const std::string line = ShownText(text, pos, end, password);
            RECT row{client.left + 1, y, client.right - 1, y + kRowHeight};
            UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
            format |= (style & ES_RIGHT) ? DT_RIGHT : (style & ES_CENTER) ? DT_CENTER : DT_LEFT;
            const size_t from = std::max(selStart, pos), to = std::min(selEnd, end);
            if (showSelection && from < to && !(style & (ES_RIGHT | ES_CENTER))) {
                SIZE before{0, 0}, selected{0, 0};
                const std::string head = ShownText(text, pos, from, password);
                const std::string marked = ShownText(text, from, to, password);
                GetTextExtentPoint32(dc, head.c_str(), int(head.size()), &before);
                GetTextExtentPoint32(dc, marked.c_str(), int(marked.size()), &selected);
                RECT band{row.left + before.cx, row.top, row.left + before.cx + selected.cx, row.bottom};
                PaintText(dc, line, row, format);
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                PaintText(dc, marked, band, format);
                SetTextColor(dc, previous);
            } else {
                PaintText(dc, line, row, format);
            }
            y += kRowHeight;
            pos = end + 2;
        } while ((style & ES_MULTILINE) && pos <= text.size());
    });
}

// The selection to the clipboard as CF_TEXT; a password's characters never go there.
bool EditCopy(HWND hwnd, EditState* state)
{
    if ((StyleOf(hwnd) & ES_PASSWORD) || state->anchor == state->caret)
        return false;
    const std::string selected = TextOf(hwnd).substr(SelMin(state), SelMax(state) - SelMin(state));
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    if (!data)
        return false;
    std::memcpy(GlobalLock(data), selected.c_str(), selected.size() + 1);
    GlobalUnlock(data);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, data))
        GlobalFree(data);
    CloseClipboard();
    return true;
}

// The clipboard's CF_TEXT up to its terminator, never past its block.
bool ClipboardText(HWND hwnd, std::string& text)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd))
        return false;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    const char* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (bytes) {
        const size_t size = GlobalSize(data);
        const void* end = std::memchr(bytes, '\0', size);
        text.assign(bytes, end ? static_cast<const char*>(end) - bytes : size);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes != nullptr;
}

// The caret of an edit with the focus stands before the character at the selection's moving end.
void PlaceEditCaret(HWND hwnd, const EditState* state)
{
    const std::string text = TextOf(hwnd);
    const size_t caret = std::min(state->caret, text.size());
    const size_t start = (StyleOf(hwnd) & ES_MULTILINE) ? LineStart(text, caret) : 0;
    int line = 0;
    for (size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos && pos < start; pos += 2)
        ++line;
    std::string shown = text.substr(start, caret - start);
    if (StyleOf(hwnd) & ES_PASSWORD) {
        std::string stars;
        for (size_t i = 0; i < shown.size(); i = NextChar(shown, i))
            stars += '*';
        shown = stars;
    }
    SIZE extent{0, 0};
    if (HDC dc = GetDC(hwnd)) {
        if (HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)))
            SelectObject(dc, font);
        GetTextExtentPoint32(dc, shown.c_str(), int(shown.size()), &extent);
        ReleaseDC(hwnd, dc);
    }
    SetCaretPos(1 + extent.cx, line * kRowHeight + 1);
}

LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A selection that moved or lost its focus shows anew.
    const EditState* before = message == WM_NCDESTROY ? nullptr : StateOf<EditState>(hwnd);
    const size_t anchor = before ? before->anchor : 0, caret = before ? before->caret : 0;
    const bool focus = before && before->focus;
    const LRESULT result = EditMessage(hwnd, message, wParam, lParam);
    if (before && message != WM_PAINT && IsWindow(hwnd))
        if (const EditState* after = StateOf<EditState>(hwnd);
            after && (after->anchor != anchor || after->caret != caret || after->focus != focus) &&
            (after->anchor != after->caret || anchor != caret))
            Redraw(hwnd);
    switch (message) {
    case WM_SETFOCUS:
        CreateCaret(hwnd, nullptr, 1, kRowHeight - 2);
        if (const EditState* state = StateOf<EditState>(hwnd))
            PlaceEditCaret(hwnd, state);
        ShowCaret(hwnd);
        break;
    case WM_KILLFOCUS:
        DestroyCaret();
        break;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_SETTEXT:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case WM_LBUTTONDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        if (GetFocus() == hwnd)
            if (const EditState* state = StateOf<EditState>(hwnd))
                PlaceEditCaret(hwnd, state);
        break;
    default:
        break;
    }
    return result;
}

LRESULT EditMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<EditState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    EditState* state = StateOf<EditState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*state, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    switch (message) {
    case WM_CREATE:
        state->anchor = state->caret = 0;
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN &&
            msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (!(style & ES_MULTILINE))
            text = text.substr(0, text.find_first_of("\r\n"));
        StoreText(hwnd, text); // the limit binds typing and EM_REPLACESEL, not the program's own text
        state->anchor = state->caret = 0;
        state->modified = false;
        state->canUndo = false;
        EditChanged(hwnd);
        return TRUE;
    }
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(SelMin(state));
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(SelMax(state));
        return MAKELONG(WORD(std::min<size_t>(SelMin(state), 0xFFFF)),
                        WORD(std::min<size_t>(SelMax(state), 0xFFFF)));
    case EM_SETSEL:
        EditSetSel(state, TextOf(hwnd), LONG(wParam), LONG(lParam));
        Redraw(hwnd);
        return 0;
    case EM_REPLACESEL:
        EditReplace(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        state->limit = wParam == 0 ? 0x7FFFFFFE : size_t(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(state->limit);
    case EM_GETLINECOUNT:
        return (style & ES_MULTILINE) ? LineOf(TextOf(hwnd), TextOf(hwnd).size()) + 1 : 1;
    case EM_LINEINDEX: {
        const std::string text = TextOf(hwnd);
        const int line = int(wParam) < 0 ? LineOf(text, state->caret) : int(wParam);
        const size_t index =
            (style & ES_MULTILINE) ? LineIndex(text, line) : (line == 0 ? 0 : std::string::npos);
        return index == std::string::npos ? -1 : LRESULT(index);
    }
    case EM_LINEFROMCHAR: {
        const std::string text = TextOf(hwnd);
        size_t pos = int(wParam) < 0 ? SelMin(state) : std::min(size_t(wParam), text.size());
        return (style & ES_MULTILINE) ? LineOf(text, pos) : 0;
    }
    case EM_LINELENGTH: {
        const std::string text = TextOf(hwnd);
        if (!(style & ES_MULTILINE))
            return LRESULT(text.size());
        size_t pos = int(wParam) < 0 ? state->caret : std::min(size_t(wParam), text.size());
        return LRESULT(LineEnd(text, pos) - LineStart(text, pos));
    }
    case EM_GETLINE: {
        if (!lParam)
            return 0;
        const std::string text = TextOf(hwnd);
        size_t start = 0, end = text.size();
        if (style & ES_MULTILINE) {
            start = LineIndex(text, int(wParam));
            if (start == std::string::npos)
                return 0;
            end = LineEnd(text, start);
        }
        WORD room;
        std::memcpy(&room, reinterpret_cast<void*>(lParam), sizeof(room));
        const size_t count = std::min(size_t(room), end - start);
        std::memcpy(reinterpret_cast<void*>(lParam), text.data() + start, count);
        return LRESULT(count);
    }
    case EM_SETREADONLY:
        SetWindowLong(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    case EM_GETMODIFY:
        return state->modified;
    case EM_SETMODIFY:
        state->modified = wParam != 0;
        return 0;
    case EM_CANUNDO:
        return state->canUndo;
    case EM_EMPTYUNDOBUFFER:
        state->canUndo = false;
        return 0;
    case EM_UNDO: {
        if (!state->canUndo)
            return FALSE;
        std::string previous = TextOf(hwnd);
        StoreText(hwnd, state->undoText);
        state->undoText = previous;
        state->anchor = state->caret = TextOf(hwnd).size();
        state->modified = true;
        EditChanged(hwnd);
        return TRUE;
    }
    case WM_COPY:
        EditCopy(hwnd, state);
        return 0;
    case WM_CUT:
    case WM_CLEAR:
        if ((style & ES_READONLY) || state->anchor == state->caret)
            return 0;
        if (message == WM_CUT && !EditCopy(hwnd, state))
            return 0;
        EditReplace(hwnd, state, std::string(), true);
        return 0;
    case WM_PASTE: {
        std::string text;
        if (!(style & ES_READONLY) && ClipboardText(hwnd, text))
            EditReplace(hwnd, state, text, true);
        return 0;
    }
    case WM_CHAR:
        EditChar(hwnd, state, BYTE(wParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            if (style & ES_READONLY)
                return 0;
            if (state->anchor == state->caret)
                state->caret = NextChar(TextOf(hwnd), state->caret);
            if (state->anchor != state->caret)
                EditReplace(hwnd, state, std::string(), true);
        } else {
            EditMoveCaret(hwnd, state, UINT(wParam));
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        state->focus = true;
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focus = false;
        state->pendingLead = -1;
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        PaintEdit(hwnd, state);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ======================================================================== Items of list and combo boxes

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

struct ItemList : FontHolder {
    std::vector<Item> items;
    int current = -1; // the selection of a single-selection list, the caret item of a multiple one
    int anchor = -1;
    int top = 0;
    int itemHeight = kRowHeight; // the rows' height: LB_SETITEMHEIGHT or the owner's WM_MEASUREITEM
    std::vector<int> tabStops;
    int horizontalExtent = 0; // LB_SETHORIZONTALEXTENT: the width the rows scroll through
    int left = 0;             // how far they are scrolled to the left, in pixels

    int Count() const { return int(items.size()); }
    bool Valid(WPARAM index) const { return int(index) >= 0 && int(index) < Count(); }

    int Insert(int index, const std::string& text, ULONG_PTR data, bool sorted)
    {
        if (sorted) {
            auto at = std::upper_bound(
                items.begin(), items.end(), text,
                [](const std::string& t, const Item& item) { return CompareNoCase(t, item.text) < 0; });
            index = int(at - items.begin());
        } else if (index < 0) {
            index = Count();
        } else if (index > Count()) {
            return -1;
        }
        items.insert(items.begin() + index, Item{text, data, false});
        if (current >= index)
            ++current;
        if (anchor >= index)
            ++anchor;
        return index;
    }

    int Delete(WPARAM index)
    {
        if (!Valid(index))
            return -1;
        items.erase(items.begin() + int(index));
        if (current == int(index))
            current = -1;
        else if (current > int(index))
            --current;
        if (anchor >= int(index))
            anchor = std::max(-1, anchor - 1);
        top = std::max(0, std::min(top, Count() - 1));
        return Count();
    }

    void Reset()
    {
        items.clear();
        current = anchor = -1;
        top = 0;
    }

    int Find(int start, const std::string& text, bool exact) const
    {
        const int count = Count();
        if (count == 0)
            return -1;
        int first = (start < 0 || start >= count) ? 0 : start + 1;
        for (int step = 0; step < count; ++step) {
            const Item& item = items[size_t((first + step) % count)];
            if (exact ? CompareNoCase(item.text, text) == 0 : StartsWithNoCase(item.text, text))
                return (first + step) % count;
        }
        return -1;
    }

    LRESULT GetText(WPARAM index, LPARAM buffer) const
    {
        if (!Valid(index))
            return -1;
        const std::string& text = items[index].text;
        if (buffer)
            std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
};

// ======================================================================== List box

struct ListState : ItemList {
    bool tracking = false;
};

bool MultiSel(DWORD style)
{
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

int VisibleRows(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const ListState* list = StateOf<ListState>(hwnd);
    return std::max(1, int(client.bottom - client.top) / (list ? list->itemHeight : kRowHeight));
}

void ScrollIntoView(HWND hwnd, ItemList* list, int index)
{
    if (index < 0)
        return;
    const int rows = VisibleRows(hwnd);
    if (index < list->top)
        list->top = index;
    else if (index >= list->top + rows)
        list->top = index - rows + 1;
}

// Makes index the one selected item (or the caret of a multiple list); whether anything changed.
bool ListSelectOnly(HWND hwnd, ListState* list, int index)
{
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
    if (style & LBS_MULTIPLESEL) {
        if (fromMouse) {
            list->items[size_t(index)].selected = !list->items[size_t(index)].selected;
            changed = true;
        }
        list->current = index;
    } else if ((style & LBS_EXTENDEDSEL) && KeyHeld(VK_SHIFT) && list->anchor >= 0) {
        ListSelectRange(list, list->anchor, index);
        list->current = index;
        changed = true;
    } else if ((style & LBS_EXTENDEDSEL) && fromMouse && KeyHeld(VK_CONTROL)) {
        list->items[size_t(index)].selected = !list->items[size_t(index)].selected;
        list->current = list->anchor = index;
        changed = true;
    } else {
        changed = ListSelectOnly(hwnd, list, index);
    }
    ScrollIntoView(hwnd, list, index);
    Redraw(hwnd);
    if (changed)
        ListNotify(hwnd, LBN_SELCHANGE);
}

int RowAt(ItemList* list, int y, int top)
{
    if (y < top)
        return -1;
    int index = list->top + (y - top) / list->itemHeight;
    return index < list->Count() ? index : -1;
}

void PaintRows(HWND hwnd, HDC dc, ItemList* list, RECT area, bool multi, bool ownerDraw, UINT ctlType)
{
    for (int i = list->top, y = area.top; i < list->Count() && y < area.bottom; ++i, y += list->itemHeight) {
        const Item& item = list->items[size_t(i)];
        RECT row{area.left, y, area.right, y + list->itemHeight};
        const bool selected = multi ? item.selected : i == list->current;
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
        const int x = row.left - list->left;
        if (!list->tabStops.empty() || (StyleOf(hwnd) & LBS_USETABSTOPS))
            TabbedTextOut(dc, x + 2, row.top, item.text.c_str(), int(item.text.size()),
                          int(list->tabStops.size()),
                          list->tabStops.empty() ? nullptr : list->tabStops.data(), x);
        else
            TextOut(dc, x + 2, row.top, item.text.c_str(), int(item.text.size()));
        if (selected) {
            SetTextColor(dc, text);
            SetBkColor(dc, back);
        }
    }
}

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
    if (now.nMin == 0 && now.nMax == std::max(0, list->Count() - 1) && int(now.nPage) == rows &&
        now.nPos == list->top)
        return;
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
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
    return true;
}

// Scrolls the rows without changing the selection.
void ScrollListTo(HWND hwnd, ItemList* list, int top)
{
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
    measure.itemHeight = UINT(list.itemHeight);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0 && measure.itemHeight <= 255)
        list.itemHeight = int(measure.itemHeight);
}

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
    if (message != WM_NCDESTROY && message != WM_PAINT && IsWindow(hwnd))
        if (ListState* live = StateOf<ListState>(hwnd))
            SyncListScrollBar(hwnd, live);
    return result;
}

LRESULT ListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Lifetime<ListState>(hwnd, message))
        return DefWindowProc(hwnd, message, wParam, lParam);
    ListState* list = StateOf<ListState>(hwnd);
    LRESULT result = 0;
    if (HandleCommonMessage(*list, hwnd, message, wParam, lParam, result))
        return result;
    const DWORD style = StyleOf(hwnd);
    const bool multi = MultiSel(style);
    const bool noStrings = (style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS);
    auto text = [&](LPARAM value) {
        return (noStrings || !value) ? std::string() : std::string(reinterpret_cast<LPCSTR>(value));
    };
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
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
        ListSelectOnly(hwnd, list, int(wParam) < 0 ? -1 : int(wParam));
        return list->current < 0 ? LB_ERR : list->current;
    case LB_GETSEL:
        if (!list->Valid(wParam))
            return LB_ERR;
        return multi ? list->items[wParam].selected : int(wParam) == list->current;
    case LB_SETSEL:
        if (!multi)
            return LB_ERR;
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
        for (int i = 0; i < list->Count() && n < int(wParam); ++i)
            if (list->items[size_t(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        if (noStrings) {
            if (!list->Valid(wParam))
                return LB_ERR;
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
        if (!list->Valid(wParam) && !(wParam == 0 && list->Count() == 0))
            return LB_ERR;
        list->top = int(wParam);
        Redraw(hwnd);
        return 0;
    case LB_SETTABSTOPS: {
        const int* stops = reinterpret_cast<const int*>(lParam);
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
        ScrollIntoView(hwnd, list, list->current);
        Redraw(hwnd);
        return LB_OKAY;
    case WM_KEYDOWN: {
        const int count = list->Count();
        if (count == 0)
            return 0;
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
            to = std::max(0, from - VisibleRows(hwnd) + 1);
            break;
        case VK_NEXT:
            to = std::min(count - 1, std::max(0, from) + VisibleRows(hwnd) - 1);
            break;
        case VK_SPACE:
            if ((style & LBS_MULTIPLESEL) && from >= 0) {
                list->items[size_t(from)].selected = !list->items[size_t(from)].selected;
                Redraw(hwnd);
                ListNotify(hwnd, LBN_SELCHANGE);
            }
            return 0;
        default:
            return 0;
        }
        if (to != from || (multi && !(style & LBS_MULTIPLESEL)))
            ListUserSelect(hwnd, list, to, false);
        return 0;
    }
    case WM_CHAR: {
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
        if (index >= 0 && !(message == WM_LBUTTONDBLCLK && index == list->current && !multi))
            ListUserSelect(hwnd, list, index, true);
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

// ======================================================================== Combo box

struct ComboState : ItemList {
    bool dropped = false;
    size_t limit = 0x7FFFFFFE;
    DWORD editSel = 0;
    int pendingLead = -1;
};

UINT ComboType(HWND hwnd)
{
    return StyleOf(hwnd) & CBS_TYPEMASK;
}

void ComboSetCurrent(HWND hwnd, ComboState* combo, int index)
{
    combo->current = index;
    StoreText(hwnd, index >= 0 ? combo->items[size_t(index)].text : std::string());
    ScrollIntoView(hwnd, combo, index);
    Redraw(hwnd);
}

void ComboShowDropDown(HWND hwnd, ComboState* combo, bool show, bool accepted)
{
    if (ComboType(hwnd) == CBS_SIMPLE || combo->dropped == show)
        return;
    if (show) {
        Notify(hwnd, CBN_DROPDOWN);
        combo->dropped = true;
    } else {
        combo->dropped = false;
        Notify(hwnd, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
        Notify(hwnd, CBN_CLOSEUP);
    }
    Redraw(hwnd);
}

void ComboUserSelect(HWND hwnd, ComboState* combo, int index)
{
    if (!combo->Valid(WPARAM(index)) || index == combo->current)
        return;
    ComboSetCurrent(hwnd, combo, index);
    Notify(hwnd, CBN_SELCHANGE);
}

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
        text.resize(PrevChar(text, text.size()));
    } else if (ch >= 0x20 && ch != 0x7F) {
        insert = std::string(1, char(ch));
    } else {
        return;
    }
    if (text.size() + insert.size() > combo->limit) {
        MessageBeep(0);
        return;
    }
    StoreText(hwnd, text + insert);
    Notify(hwnd, CBN_EDITUPDATE);
    Redraw(hwnd);
    Notify(hwnd, CBN_EDITCHANGE);
}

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
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo->dropped ? UINT(DLGC_WANTALLKEYS) : 0u) |
               (type != CBS_DROPDOWNLIST ? UINT(DLGC_HASSETSEL) : 0u);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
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
            ComboShowDropDown(hwnd, combo, !combo->dropped, true);
            return 0;
        }
        if (combo->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            ComboShowDropDown(hwnd, combo, false, wParam == VK_RETURN);
            return 0;
        }
        const int count = combo->Count();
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
            int index = RowAt(combo, y, kRowHeight + 4);
            if (index >= 0) {
                ComboUserSelect(hwnd, combo, index);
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
        ComboShowDropDown(hwnd, combo, false, false);
        combo->pendingLead = -1;
        Notify(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(hwnd, WM_CTLCOLOREDIT, [&](HDC dc, RECT client) {
            RECT field{client.left, client.top, client.right, client.top + kRowHeight + 4};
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

// ======================================================================== Scroll bars

std::map<std::pair<HWND, int>, SCROLLINFO> g_scrollBars;

SCROLLINFO& BarOf(HWND hwnd, int bar)
{
    if (g_scrollBars.size() > 256) // forget the bars of windows that are gone
        for (auto it = g_scrollBars.begin(); it != g_scrollBars.end();)
            it = IsWindow(it->first.first) ? std::next(it) : g_scrollBars.erase(it);
    auto [it, added] = g_scrollBars.try_emplace({hwnd, bar});
    if (added && bar != SB_CTL)
        it->second.nMax = 100;
    return it->second;
}

int MaxPos(const SCROLLINFO& info)
{
    return std::max(info.nMin, info.nMax - std::max(int(info.nPage) - 1, 0));
}

int ApplyScrollInfo(SCROLLINFO& info, const SCROLLINFO& change)
{
    if (change.fMask & SIF_RANGE) {
        info.nMin = change.nMin;
        info.nMax = change.nMax;
    }
    if (change.fMask & SIF_PAGE)
        info.nPage = std::min<UINT>(change.nPage, UINT(std::max(0, info.nMax - info.nMin + 1)));
    if (change.fMask & SIF_POS)
        info.nPos = change.nPos;
    info.nPos = std::max(info.nMin, std::min(info.nPos, MaxPos(info)));
    return info.nPos;
}

void ScrollNotify(HWND hwnd, UINT code)
{
    const UINT message = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(GetParent(hwnd), message, MAKEWPARAM(WORD(code), 0), reinterpret_cast<LPARAM>(hwnd));
}

void ScrollAction(HWND hwnd, UINT code)
{
    ScrollNotify(hwnd, code);
    ScrollNotify(hwnd, SB_ENDSCROLL);
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool vertical = StyleOf(hwnd) & SBS_VERT;
    switch (message) {
    case WM_NCDESTROY:
        g_scrollBars.erase({hwnd, SB_CTL});
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        const int previous = info.nPos;
        SCROLLINFO change;
        change.fMask = SIF_POS;
        change.nPos = int(wParam);
        ApplyScrollInfo(info, change);
        if (lParam)
            Redraw(hwnd);
        return previous;
    }
    case SBM_GETPOS:
        return BarOf(hwnd, SB_CTL).nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        const int previous = info.nPos;
        SCROLLINFO change;
        change.fMask = SIF_RANGE;
        change.nMin = int(wParam);
        change.nMax = int(lParam);
        ApplyScrollInfo(info, change);
        if (message == SBM_SETRANGEREDRAW)
            Redraw(hwnd);
        return previous;
    }
    case SBM_GETRANGE: {
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        if (wParam)
            *reinterpret_cast<int*>(wParam) = info.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = info.nMax;
        return 0;
    }
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* change = reinterpret_cast<const SCROLLINFO*>(lParam);
        int pos = change ? ApplyScrollInfo(BarOf(hwnd, SB_CTL), *change) : 0;
        if (wParam)
            Redraw(hwnd);
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* out = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!out)
            return FALSE;
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        if (out->fMask & SIF_RANGE) {
            out->nMin = info.nMin;
            out->nMax = info.nMax;
        }
        if (out->fMask & SIF_PAGE)
            out->nPage = info.nPage;
        if (out->fMask & SIF_POS)
            out->nPos = info.nPos;
        if (out->fMask & SIF_TRACKPOS)
            out->nTrackPos = info.nPos;
        return TRUE;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            ScrollAction(hwnd, SB_LINEUP);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            ScrollAction(hwnd, SB_LINEDOWN);
            break;
        case VK_PRIOR:
            ScrollAction(hwnd, SB_PAGEUP);
            break;
        case VK_NEXT:
            ScrollAction(hwnd, SB_PAGEDOWN);
            break;
        case VK_HOME:
            ScrollAction(hwnd, SB_TOP);
            break;
        case VK_END:
            ScrollAction(hwnd, SB_BOTTOM);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(hwnd, &client);
        const int at = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        const int length = vertical ? client.bottom : client.right;
        const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
        const int span = std::max(1, MaxPos(info) - info.nMin);
        const int thumb = kArrowSize + (length - 3 * kArrowSize) * (info.nPos - info.nMin) / span;
        if (at < kArrowSize)
            ScrollAction(hwnd, SB_LINEUP);
        else if (at >= length - kArrowSize)
            ScrollAction(hwnd, SB_LINEDOWN);
        else if (at < thumb)
            ScrollAction(hwnd, SB_PAGEUP);
        else if (at >= thumb + kArrowSize)
            ScrollAction(hwnd, SB_PAGEDOWN);
        return 0;
    }
    case WM_PAINT:
        Paint(hwnd, WM_CTLCOLORSCROLLBAR, [&](HDC dc, RECT client) {
            Frame(dc, client);
            const SCROLLINFO& info = BarOf(hwnd, SB_CTL);
            const int length = vertical ? client.bottom : client.right;
            const int span = std::max(1, MaxPos(info) - info.nMin);
            const int thumb = kArrowSize + (length - 3 * kArrowSize) * (info.nPos - info.nMin) / span;
            RECT box = vertical ? RECT{client.left, thumb, client.right, thumb + kArrowSize}
                                : RECT{thumb, client.top, thumb + kArrowSize, client.bottom};
            Frame(dc, box);
        });
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct StandardClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    WORD ordinal;
};

const StandardClass kStandardClasses[] = {
    {"BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC, 0x0080},
    {"EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, 0x0081},
    {"STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC, 0x0082},
    {"LISTBOX", ListProc, CS_DBLCLKS | CS_PARENTDC, 0x0083},
    {"SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, 0x0084},
    {"COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC, 0x0085},
};

} // namespace

LPCSTR wintable::EnsureStandardControlClass(LPCSTR className)
{
    if (!className)
        return nullptr;
    const bool isOrdinal = reinterpret_cast<UINT_PTR>(className) < 0x10000;
    for (const StandardClass& standard : kStandardClasses) {
        if (isOrdinal ? reinterpret_cast<UINT_PTR>(className) != standard.ordinal
                      : CString(className).CompareNoCase(standard.name) != 0)
            continue;
        WNDCLASS wc;
        wc.style = standard.style;
        wc.lpfnWndProc = standard.proc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hbrBackground = nullptr; // each control paints its background in the parent's colours
        wc.lpszClassName = standard.name;
        RegisterClass(&wc); // fails harmlessly when it is registered already
        return standard.name;
    }
    return nullptr;
}

// ---- The scroll bars of any window ----

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!IsWindow(hwnd) || !info)
        return 0;
    if (bar == SB_CTL)
        return int(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    const int position = ApplyScrollInfo(BarOf(hwnd, bar), *info);
    if (redraw)
        wintable::NotifyChanged(hwnd, kWindowContent); // the bar lies outside the client area
    return position;
}

BOOL GetScrollBarParts(HWND hwnd, int bar, ScrollBarParts* parts)
{
    const DWORD style = StyleOf(hwnd);
    if (!parts || (bar == SB_VERT && !(style & WS_VSCROLL)) || (bar == SB_HORZ && !(style & WS_HSCROLL)) ||
        (bar != SB_VERT && bar != SB_HORZ))
        return FALSE;
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const int left = origin.x - window.left, top = origin.y - window.top;
    const int size = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    const bool vertical = bar == SB_VERT;
    parts->bar = vertical ? RECT{left + client.right, top, left + client.right + size, top + client.bottom}
                          : RECT{left, top + client.bottom, left + client.right, top + client.bottom + size};
    const RECT& b = parts->bar;
    const int length = vertical ? b.bottom - b.top : b.right - b.left;
    const int arrow = std::min(size, length / 2);
    parts->lineUp = vertical ? RECT{b.left, b.top, b.right, b.top + arrow}
                             : RECT{b.left, b.top, b.left + arrow, b.bottom};
    parts->lineDown = vertical ? RECT{b.left, b.bottom - arrow, b.right, b.bottom}
                               : RECT{b.right - arrow, b.top, b.right, b.bottom};
    parts->track = vertical ? RECT{b.left, b.top + arrow, b.right, b.bottom - arrow}
                            : RECT{b.left + arrow, b.top, b.right - arrow, b.bottom};
    parts->thumb = RECT{0, 0, 0, 0};
    const SCROLLINFO& info = BarOf(hwnd, bar);
    const int range = info.nMax - info.nMin + 1;
    const int span =
        vertical ? parts->track.bottom - parts->track.top : parts->track.right - parts->track.left;
    if (range <= 1 || span <= 0)
        return TRUE;
    const int page = std::max<int>(1, int(info.nPage));
    if (page >= range)
        return TRUE; // everything is in view: no thumb
    const int thumb = std::clamp(int(static_cast<long long>(span) * page / range), std::min(8, span), span);
    const int travel = range - page;
    const int at =
        int(static_cast<long long>(span - thumb) * std::clamp(info.nPos - info.nMin, 0, travel) / travel);
    const RECT& t = parts->track;
    parts->thumb = vertical ? RECT{t.left, t.top + at, t.right, t.top + at + thumb}
                            : RECT{t.left + at, t.top, t.left + at + thumb, t.bottom};
    return TRUE;
}

int HitTestWindow(HWND hwnd, POINT screen)
{
    RECT window;
    if (!GetWindowRect(hwnd, &window) || screen.x < window.left || screen.x >= window.right ||
        screen.y < window.top || screen.y >= window.bottom)
        return HTNOWHERE;
    POINT client = screen;
    ScreenToClient(hwnd, &client);
    RECT area;
    GetClientRect(hwnd, &area);
    if (client.x >= 0 && client.y >= 0 && client.x < area.right && client.y < area.bottom)
        return HTCLIENT;
    const POINT at{screen.x - window.left, screen.y - window.top};
    ScrollBarParts parts;
    for (int bar : {SB_VERT, SB_HORZ})
        if (GetScrollBarParts(hwnd, bar, &parts) && PtInRect(&parts.bar, at))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    return HTBORDER;
}

void ClickScrollBar(HWND hwnd, int hit, POINT screen)
{
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ScrollBarParts parts;
    if ((hit != HTVSCROLL && hit != HTHSCROLL) || !GetScrollBarParts(hwnd, bar, &parts))
        return;
    RECT window;
    GetWindowRect(hwnd, &window);
    const POINT at{screen.x - window.left, screen.y - window.top};
    const bool vertical = bar == SB_VERT;
    int code = -1;
    if (PtInRect(&parts.lineUp, at))
        code = SB_LINEUP;
    else if (PtInRect(&parts.lineDown, at))
        code = SB_LINEDOWN;
    else if (!IsRectEmpty(&parts.thumb) && (vertical ? at.y < parts.thumb.top : at.x < parts.thumb.left))
        code = SB_PAGEUP;
    else if (!IsRectEmpty(&parts.thumb) &&
             (vertical ? at.y >= parts.thumb.bottom : at.x >= parts.thumb.right))
        code = SB_PAGEDOWN;
    if (code < 0)
        return;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(hwnd, message, MAKEWPARAM(WORD(code), 0), 0);
    SendMessage(hwnd, message, MAKEWPARAM(WORD(SB_ENDSCROLL), 0), 0);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!IsWindow(hwnd) || !info)
        return FALSE;
    if (bar == SB_CTL)
        return BOOL(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return FALSE;
    const SCROLLINFO& stored = BarOf(hwnd, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = stored.nMin;
        info->nMax = stored.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = stored.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = stored.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = stored.nPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    if (!GetScrollInfo(hwnd, bar, &info))
        return 0;
    const int previous = info.nPos;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    return IsWindow(hwnd) && (SetScrollInfo(hwnd, bar, &info, redraw), TRUE);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (minPos)
        *minPos = info.nMin;
    if (maxPos)
        *maxPos = info.nMax;
    return TRUE;
}
