// The common controls: progress bar, up-down, tab control and report-mode list view, one file a
// class (ProgressControl.cpp, ...). Each keeps its state behind the first window extra slot, tells
// its parent through WM_NOTIFY and paints plainly through the window's DC, so it behaves the same
// headless and on screen. Here: the helpers they share and the class table.
#include "platform/win/CommCtrl.h"

#include "platform/win/CommonControlParts.h"

#include "platform/base/CString.h"
#include "platform/base/Mbcs.h"

#include <cstring>
#include <string>

namespace controls::common {

LRESULT SendNotify(HWND hwnd, NMHDR& header, UINT code)
{
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header.code = code;
    return SendMessage(GetParent(hwnd), WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT SendNotify(HWND hwnd, UINT code)
{
    NMHDR header;
    return SendNotify(hwnd, header, code);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Copies text into a caller's buffer of room bytes, cut at a character boundary; returns the bytes.
int CopyOut(const std::string& text, LPSTR buffer, int room)
{
    if (!buffer || room <= 0)
        return 0;
    size_t length = 0;
    while (length < text.size()) {
        const size_t step = (_ismbblead(BYTE(text[length])) && length + 1 < text.size()) ? 2 : 1;
        if (int(length + step) > room - 1)
            break;
        length += step;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace controls::common

namespace {

using namespace controls::common;

struct CommonClass {
    LPCSTR name;
    WNDPROC proc;
    UINT style;
};

const CommonClass kCommonClasses[] = {
    {PROGRESS_CLASS, ProgressProc, CS_PARENTDC},
    {UPDOWN_CLASS, UpDownProc, CS_DBLCLKS | CS_PARENTDC},
    {WC_TABCONTROL, TabProc, CS_DBLCLKS | CS_PARENTDC},
    {WC_LISTVIEW, ListViewProc, CS_DBLCLKS},
};

} // namespace

LPCSTR wintable::EnsureCommonControlClass(LPCSTR className)
{
    if (!className || reinterpret_cast<UINT_PTR>(className) < 0x10000)
        return nullptr;
    for (const CommonClass& common : kCommonClasses) {
        if (CString(className).CompareNoCase(common.name) != 0)
            continue;
        WNDCLASS wc;
        wc.style = common.style;
        wc.lpfnWndProc = common.proc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = common.name;
        RegisterClass(&wc); // fails harmlessly when it is registered already
        return common.name;
    }
    return nullptr;
}
