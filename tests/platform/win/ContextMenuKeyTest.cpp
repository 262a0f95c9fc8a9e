// The context menu asked for from the keyboard: Shift+F10 and the context-menu key send the focus
// WM_CONTEXTMENU at (-1, -1), which an unanswered child passes on to its parent.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Presses keys while a child window has the focus and records the WM_CONTEXTMENU messages that
// reach its parent frame. A message answer collects the frame's requests, and each table row
// compares them with what its key should ask for: one request naming the child, or none.
class ContextMenuKeyTest : public WindowTest {};

struct Request {
    HWND window; // the WM_CONTEXTMENU's wParam
    int x, y;
    bool operator==(const Request&) const = default;
};

TEST_F(ContextMenuKeyTest, ShiftF10AndTheMenuKeyAskTheParentWithoutAPoint)
{
    HWND frame = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{0, 0, 400, 300});
    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, frame, 5, RECT{10, 10, 110, 60});
    ASSERT_TRUE(PumpPending());
    std::vector<Request> requests;
    SetMessageAnswer([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        // Returning false for the child's own message leaves it unanswered, which is what lets it
        // climb to the frame.
        if (hwnd != frame || message != WM_CONTEXTMENU)
            return false;
        // The macros sign-extend each 16-bit half, so a packed 0xFFFF reads as -1.
        requests.push_back({reinterpret_cast<HWND>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    });
    struct Case {
        const char* name;
        UINT vk, modifiers;
        bool asks;
    } cases[] = {
        {"Shift+F10", VK_F10, kShift, true},
        {"the context-menu key", VK_APPS, 0, true},
        {"F10 alone", VK_F10, 0, false},
        {"Ctrl+F10", VK_F10, kControl, false},
    };
    for (const Case& c : cases) {
        SetFocus(child);
        requests.clear();
        PressKey(c.vk, c.modifiers);
        ASSERT_TRUE(PumpPending());
        const std::vector<Request> expected =
            c.asks ? std::vector<Request>{{child, -1, -1}} : std::vector<Request>{};
        EXPECT_EQ(requests, expected) << c.name;
    }
    // The answer captures this test's locals by reference, so it must not outlive them.
    SetMessageAnswer(nullptr);
}

} // namespace
