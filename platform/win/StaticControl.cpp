// The STATIC class: left, centred and right text, and the frame that stands in for an icon or a bitmap.
#include "platform/win/Controls.h"

#include "platform/win/StandardControlParts.h"

namespace controls::standard {

namespace {

struct StaticState : FontHolder {
    HANDLE image = nullptr;
};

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

} // namespace controls::standard
