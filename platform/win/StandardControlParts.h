#pragma once
// What the standard controls' files share: text and painting helpers, the font and enabled-state
// handling every control answers alike, the items of list and combo boxes, and each class's window
// procedure for the class table. Internal to the layer.
#include "platform/win/ControlState.h"

#include "platform/base/GapVector.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace controls::standard {

constexpr int kRowHeight = 16; // list rows and edit lines
constexpr int kArrowSize = 16; // the arrow ends of a scroll bar and a combo box's button

// The font a control was given with WM_SETFONT.
struct FontHolder {
    HFONT font = nullptr;
};

bool KeyHeld(int vk);
void Notify(HWND hwnd, UINT code);
std::string TextOf(HWND hwnd);
void StoreText(HWND hwnd, const std::string& text);
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

// The start of the character that holds byte pos (pos itself when it is a boundary).
size_t CharStart(const std::string& text, size_t pos);
size_t NextChar(const std::string& text, size_t pos);
size_t PrevChar(const std::string& text, size_t pos);

// The longest head of text no longer than max bytes that does not split a character.
std::string FitChars(const std::string& text, size_t max);

void PaintText(HDC dc, const std::string& text, RECT rect, UINT format);
void Frame(HDC dc, const RECT& rect);

// The colours the parent gives a control (WM_CTLCOLOR*): it sets the text colour on the device
// context and returns the brush of the background; a parent that leaves it gets the defaults.
HBRUSH ControlColors(HWND hwnd, HDC dc, UINT message);

void Redraw(HWND hwnd);

// What every standard control answers alike: its font, and a repaint when enabled or greyed. TRUE
// when the message is answered here.
bool HandleCommonMessage(FontHolder& holder, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result);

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

// ---- Items of list and combo boxes

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

struct ItemList : FontHolder {
    GapVector<Item> items; // rows rebuilt one by one in place move no others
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
            index = UpperBound(text);
        } else if (index < 0) {
            index = Count();
        } else if (index > Count()) {
            return -1;
        }
        items.insert(size_t(index), Item{text, data, false});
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
        items.erase(size_t(index));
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

    // The first row sorting after text, as a sorted list inserts it.
    int UpperBound(const std::string& text) const
    {
        int low = 0, high = Count();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (CompareNoCase(text, items[size_t(middle)].text) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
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

// The list box's rows and scrolling, which the combo box's list shares.
int VisibleRows(HWND hwnd);
void ScrollIntoView(HWND hwnd, ItemList* list, int index);
int RowAt(ItemList* list, int y, int top);
void PaintRows(HWND hwnd, HDC dc, ItemList* list, RECT area, bool multi, bool ownerDraw, UINT ctlType);

// ---- The window procedures of the classes

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace controls::standard
