#pragma once
// What the common controls' files share: notifications to the parent, painting and text helpers,
// and each class's window procedure for the class table. Internal to the layer.
#include "platform/win/CommCtrl.h"
#include "platform/win/ControlState.h"

#include "platform/win/WinGdi.h"

#include <string>

namespace controls::common {

LRESULT SendNotify(HWND hwnd, NMHDR& header, UINT code);
LRESULT SendNotify(HWND hwnd, UINT code);
void Redraw(HWND hwnd);
// Copies text into a caller's buffer of room bytes, cut at a character boundary; returns the bytes.
int CopyOut(const std::string& text, LPSTR buffer, int room);
POINT PointOf(LPARAM lParam);

template <class Painter> void Paint(HWND hwnd, Painter painter)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    painter(dc, client);
    EndPaint(hwnd, &ps);
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace controls::common
