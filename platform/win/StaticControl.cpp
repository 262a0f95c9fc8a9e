// The STATIC class: left, centred and right text, the icon that an SS_ICON static names, and the
// bitmap that an SS_BITMAP static is given.
#include "platform/win/Controls.h"

#include "platform/base/Resources.h"
#include "platform/win/StandardControlParts.h"

namespace controls::standard {

namespace {

struct StaticState : FontHolder {
    HANDLE image = nullptr;
};

// An SS_ICON static's window name names its icon; an ordinal (a dialog template's) is 0xFF and
// the id's low and high bytes, read from the creation name since a zero byte ends the text.
HICON IconNamedBy(LPCSTR name)
{
    if (!name || !*name)
        return nullptr;
    if (BYTE(name[0]) == 0xFF) {
        const WORD id = WORD(BYTE(name[1]) | BYTE(name[2]) << 8);
        return LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    }
    return LoadIcon(AfxGetResourceHandle(), name);
}

// The bitmap drawn at the top left, as large as it is (clipped to the control).
bool DrawBitmap(HDC dc, HANDLE handle)
{
    BITMAP bitmap{};
    HGDIOBJ image = static_cast<HGDIOBJ>(handle);
    if (!image || GetObject(image, sizeof bitmap, &bitmap) != int(sizeof bitmap))
        return false;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return false;
    HGDIOBJ previous = SelectObject(memory, image);
    const BOOL drawn = BitBlt(dc, 0, 0, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return drawn != FALSE;
}

// As in Win32, an icon static takes the size of its icon.
void FitToIcon(HWND hwnd, HANDLE image)
{
    SIZE size;
    if (image && GetIconSize(static_cast<HICON>(image), &size))
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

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
    case WM_CREATE:
        if ((style & SS_TYPEMASK) == SS_ICON) {
            state->image = IconNamedBy(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
            FitToIcon(hwnd, state->image);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE previous = state->image;
        state->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : WPARAM(lParam));
        if ((style & SS_TYPEMASK) == SS_ICON && (message == STM_SETICON || wParam == IMAGE_ICON))
            FitToIcon(hwnd, state->image);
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
            if (type == SS_ICON && state->image && DrawIcon(dc, 0, 0, static_cast<HICON>(state->image)))
                return;
            if (type == SS_BITMAP && DrawBitmap(dc, state->image))
                return;
            if (type == SS_ICON || type == SS_BITMAP) {
                if (state->image)
                    Frame(dc, client); // an image that cannot be drawn: its place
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

} // namespace controls::standard
