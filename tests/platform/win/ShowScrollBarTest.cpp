// A window's own scroll bars shown and removed: the style bit, the client area beside them, the
// WM_SIZE that tells the window, and the range and position the bar keeps while it is away.
#include "platform/win/Controls.h"
#include "tests/platform/win/WindowTestSupport.h"

namespace {

class ShowScrollBarTest : public WindowTest {};

TEST_F(ShowScrollBarTest, TheBarComesAndGoesWithItsClientArea)
{
    HWND parent = CreateLogWindow(WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, RECT{0, 0, 400, 400});
    HWND child =
        CreateLogWindow(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, parent, 3, RECT{0, 0, 200, 150});
    RECT withBars;
    GetClientRect(child, &withBars);
    SetScrollRange(child, SB_VERT, 0, 50, FALSE);
    SetScrollPos(child, SB_VERT, 20, FALSE);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);

    struct Case {
        int bar;
        BOOL show;
        DWORD style; // the bars' style bits afterwards
        int width, height;
    } cases[] = {
        {SB_HORZ, FALSE, WS_VSCROLL, 200 - bar, 150},
        {SB_HORZ, FALSE, WS_VSCROLL, 200 - bar, 150}, // already away: nothing changes
        {SB_VERT, FALSE, 0, 200, 150},
        {SB_BOTH, TRUE, WS_VSCROLL | WS_HSCROLL, int(withBars.right), int(withBars.bottom)},
        {SB_VERT, FALSE, WS_HSCROLL, 200, int(withBars.bottom)},
        {SB_VERT, TRUE, WS_VSCROLL | WS_HSCROLL, int(withBars.right), int(withBars.bottom)},
    };
    for (const Case& c : cases) {
        MessageLog().clear();
        const DWORD before = DWORD(GetWindowLong(child, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL);
        EXPECT_TRUE(ShowScrollBar(child, c.bar, c.show));
        EXPECT_EQ(DWORD(GetWindowLong(child, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL), c.style);
        RECT client;
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, c.width) << c.bar << c.show;
        EXPECT_EQ(client.bottom, c.height) << c.bar << c.show;
        EXPECT_EQ(LoggedOf({WM_SIZE}).size(), before == c.style ? 0u : 1u) << c.bar << c.show;
    }
    int low = 0, high = 0;
    GetScrollRange(child, SB_VERT, &low, &high);
    EXPECT_EQ(high, 50);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 20);
    EXPECT_FALSE(ShowScrollBar(nullptr, SB_VERT, TRUE));
    EXPECT_FALSE(ShowScrollBar(child, 7, TRUE));
}

} // namespace
