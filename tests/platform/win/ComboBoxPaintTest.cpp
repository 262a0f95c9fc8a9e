// A closed drop-down combo box paints only its field: the rest of its rectangle, where its list
// drops, stays the controls' beneath it.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/Controls.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>

namespace {

class ComboBoxPaintTest : public WindowTest {};

// The lowest edge of what the combo box's last paint filled.
int FilledBottom(HWND combo)
{
    if (CRecordingDC* recording = HeadlessBackend().Recording(combo))
        recording->Clear();
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    int bottom = 0;
    for (const DrawRecord* fill : HeadlessBackend().Recording(combo)->OfKind(DrawKind::FillRect))
        bottom = std::max(bottom, int(fill->rect.bottom));
    return bottom;
}

} // namespace

TEST_F(ComboBoxPaintTest, OnlyAnOpenListFillsTheWholeRectangle)
{
    HWND parent = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{0, 0, 400, 300});
    struct Case {
        DWORD type;
        bool dropped;
        bool whole;
    } cases[] = {{CBS_DROPDOWN, false, false},
                 {CBS_DROPDOWNLIST, false, false},
                 {CBS_DROPDOWNLIST, true, true},
                 {CBS_SIMPLE, false, true}};
    for (const Case& c : cases) {
        HWND combo = CreateWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | c.type, 10, 10, 200, 120,
                                    parent, reinterpret_cast<HMENU>(UINT_PTR(1)), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        if (c.dropped)
            SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        const int bottom = FilledBottom(combo);
        if (c.whole)
            EXPECT_EQ(bottom, 120) << c.type;
        else
            EXPECT_LT(bottom, 40) << c.type;
        DestroyWindow(combo);
    }
    DestroyWindow(parent);
}
