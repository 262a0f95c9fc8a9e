// The default window procedure: what a window does with a message its own procedure passes on.
#include "platform/win/WindowTable.h"

#include "platform/base/Mbcs.h"
#include "platform/win/Controls.h"
#include "platform/win/Menu.h"
#include "platform/win/WindowBackend.h"

#include <algorithm>
#include <cstring>

using namespace wintable;

namespace {

// How many bytes of text fit in count without cutting a double-byte character in two.
int WholeCharacters(const std::string& text, int count)
{
    int i = 0;
    while (i < count) {
        // A lead byte counts as two only when another byte follows it; a lone one at the end of
        // the text counts as one.
        int length = (_ismbblead(BYTE(text[size_t(i)])) && size_t(i) + 1 < text.size()) ? 2 : 1;
        // With "A" and one double-byte character, three bytes in all, a count of 2 stops here and
        // gives 1: half a character is never copied.
        if (i + length > count)
            break;
        i += length;
    }
    return i;
}

// size counts the terminator, the answer does not. A size of 0 must return early, since size - 1
// would wrap to a huge count.
LRESULT CopyText(const WindowRecord& window, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    int count = WholeCharacters(window.text, int(std::min<WPARAM>(window.text.size(), size - 1)));
    std::memcpy(out, window.text.data(), size_t(count));
    out[count] = '\0';
    return count;
}

// Changes pos in place while the move is still being decided, so the sender of
// WM_WINDOWPOSCHANGING sees the bounded size.
void ClampToTrackSize(HWND hwnd, WINDOWPOS& pos)
{
    WindowRecord* window = Find(hwnd);
    if (!window || (pos.flags & SWP_NOSIZE) || (window->style & WS_MINIMIZE))
        return;
    // Popup and child windows without a sizing frame may take any size.
    if (!(window->style & WS_THICKFRAME) && (window->style & (WS_POPUP | WS_CHILD)))
        return;
    MINMAXINFO info;
    if (!QueryMinMaxInfo(hwnd, info))
        return;
    // std::clamp needs its lower bound not above the upper one, so the minimum is cut to the
    // maximum first: minimum 300, maximum 200 and a width of 250 give 200.
    pos.cx = std::clamp<int>(pos.cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                             info.ptMaxTrackSize.x);
    pos.cy = std::clamp<int>(pos.cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                             info.ptMaxTrackSize.y);
}

// Derives WM_MOVE and WM_SIZE from a finished position change. Both speak of the client area: its
// origin for the move, its width and height for the size.
void SendMoveAndSize(HWND hwnd, const WINDOWPOS& pos)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return;
    RECT client = ClientAreaInWindow(*window);
    POINT origin{window->rect.left + client.left, window->rect.top + client.top};
    if (!(pos.flags & SWP_NOCLIENTMOVE))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
    // The handler of WM_MOVE may have destroyed the window, so it is looked up again before
    // WM_SIZE.
    if ((window = Find(hwnd)) && !(pos.flags & SWP_NOCLIENTSIZE)) {
        if (window->style & WS_MINIMIZE)
            SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        else
            SendMessage(hwnd, WM_SIZE, (window->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
    }
}

// When the parent also leaves the message to DefWindowProc, it passes it on in turn, so the
// message climbs until a window answers it or one that is no child is reached.
LRESULT PassToParent(const WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((window.style & WS_CHILD) && Find(window.parent))
        return SendMessage(window.parent, message, wParam, lParam);
    return 0;
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A window created without a name keeps the text it has; the answer TRUE lets the creation
        // go on either way.
        if (cs && cs->lpszName) {
            window->text = cs->lpszName;
            NotifyChanged(hwnd, kWindowText);
        }
        return TRUE;
    }
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        NotifyChanged(hwnd, kWindowText);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(window->text.size());
    // An empty paint still has to run BeginPaint and EndPaint: they clear the update region,
    // without which WM_PAINT would be due again.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = window->windowClass->wc.hbrBackground;
        // 0 tells the sender that the background is not erased.
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SYSTIMER:
        CaretSystemTimer(hwnd, wParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING:
        ClampToTrackSize(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    // WM_MOVE and WM_SIZE start here, so a window procedure that keeps this message to itself gets
    // neither.
    case WM_WINDOWPOSCHANGED:
        SendMoveAndSize(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_ACTIVATE:
        // A window activated while minimized does not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A parent's answer other than 0 wins, so a dialog or frame can refuse activation for its
        // children.
        if (LRESULT answer = PassToParent(*window, message, wParam, lParam))
            return answer;
        return MA_ACTIVATE;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF063 is still SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_KEYMENU:
            if (lParam)
                MenuBarKey(hwnd, char(lParam));
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSCHAR:
        // Alt + letter: the menu bar of the top-level window.
        if (wParam != ' ' && (lParam & (1 << 29))) {
            // The focus may be in a child, but the menu bar belongs to the top-level window, so
            // the letter is sent there as SC_KEYMENU.
            HWND root = GetAncestor(hwnd, GA_ROOT);
            if (GetMenu(root))
                SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam & 0xFF));
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29))) // Alt+F4 closes the top-level window
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        // Shift+F10: the context menu from the keyboard, at no point.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS) // the context-menu key
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), LPARAM(-1));
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The click comes in client coordinates, while WM_CONTEXTMENU carries a screen position.
        ClientToScreen(hwnd, &pt);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(WORD(pt.x), WORD(pt.y)));
        return 0;
    }
    case WM_NCHITTEST:
        // The halves go through SHORT to keep their sign: 0xFFF6 is -10, a point left of or above
        // the screen origin.
        return HitTestWindow(hwnd, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
    case WM_NCLBUTTONDOWN:
        ClickScrollBar(hwnd, int(wParam), POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
        return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Both messages carry screen coordinates, so lParam stays right for the parent without
        // conversion.
        return PassToParent(*window, message, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // True for edits and list boxes, which get the window colour; the other controls get the
        // 3D face colour. Text background and brush must agree, or the text would stand on patches
        // of another colour.
        const bool window3d = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(window3d ? COLOR_WINDOW : COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window3d ? COLOR_WINDOW : COLOR_3DFACE));
    }
    default:
        return 0;
    }
}
