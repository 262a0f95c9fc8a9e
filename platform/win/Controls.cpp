// The standard controls: button, static, edit, list box, combo box and scroll bar, one file a class
// (ButtonControl.cpp, ...), and the scroll bars of any window (ScrollBarControl.cpp). Each keeps its
// state behind the first window extra slot and paints itself plainly through the window's DC, so
// it behaves the same headless and on screen. Here: the helpers they share and the class table.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

#include "platform/base/CString.h"
#include "platform/base/Mbcs.h"
#include "platform/win/WindowTable.h"

#include <string>

namespace controls::standard {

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

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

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

} // namespace controls::standard

namespace {

using namespace controls::standard;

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
