/*
 * Checks a list box's own vertical scroll bar: the range it reports, how presses on its parts
 * scroll the rows, and what hit testing finds. The fixture fills a list that shows six rows with
 * 20 items, so the top row can run from 0 to 14. A press goes through WM_NCHITTEST first and then
 * WM_NCLBUTTONDOWN, and its effect is read back as the top row. The thumb moves with the rows, so
 * its place must be fetched again after scrolling.
 */
#include "platform/win/CRect.h"
#include "platform/win/Controls.h"
#include "tests/platform/win/WindowTestSupport.h"

#include <string>

namespace {

class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_parent = CreateLogWindow(WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, RECT{0, 0, 400, 400});
        // 100 pixels of client: six rows of 16.
        m_list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 120, 100,
                                m_parent, HMENU(INT_PTR(5)), nullptr, nullptr);
        for (int i = 0; i < 20; ++i)
            SendMessage(m_list, LB_ADDSTRING, 0, LPARAM(("item " + std::to_string(i)).c_str()));
    }
    // A press on a part of the list's own bar, as the screen delivers it.
    void PressOn(const RECT& part)
    {
        RECT window;
        GetWindowRect(m_list, &window);
        // The parts are measured from the window's corner, so the window's place is added, and the
        // middle is pressed to keep off the edges.
        const POINT screen{window.left + (part.left + part.right) / 2,
                           window.top + (part.top + part.bottom) / 2};
        const LPARAM at = MAKELPARAM(WORD(screen.x), WORD(screen.y));
        ASSERT_EQ(HTVSCROLL, SendMessage(m_list, WM_NCHITTEST, 0, at));
        SendMessage(m_list, WM_NCLBUTTONDOWN, HTVSCROLL, at);
    }
    int Top() { return int(SendMessage(m_list, LB_GETTOPINDEX, 0, 0)); }
    ScrollBarParts Parts()
    {
        ScrollBarParts parts{};
        // EXPECT_TRUE because gtest's fatal assertions need a function that returns void.
        EXPECT_TRUE(GetScrollBarParts(m_list, SB_VERT, &parts));
        return parts;
    }

    HWND m_parent = nullptr;
    HWND m_list = nullptr;
};

TEST_F(ScrollBarTest, AListKeepsItsBarOnItsRows)
{
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(m_list, SB_VERT, &info));
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(19, info.nMax);
    EXPECT_EQ(6u, info.nPage);
    EXPECT_EQ(0, info.nPos);
    SendMessage(m_list, LB_SETCURSEL, 15, 0);
    GetScrollInfo(m_list, SB_VERT, &info);
    EXPECT_EQ(Top(), info.nPos) << "the selection scrolled into view";
    // Without this, a list that never scrolled would pass the check above with 0 on both sides.
    EXPECT_GT(info.nPos, 0);
}

TEST_F(ScrollBarTest, PressesOnTheBarScrollByLineAndPage)
{
    const ScrollBarParts parts = Parts();
    EXPECT_FALSE(IsRectEmpty(&parts.thumb));
    PressOn(parts.lineDown);
    EXPECT_EQ(1, Top());
    PressOn(parts.lineUp);
    EXPECT_EQ(0, Top());
    RECT belowThumb = Parts().track;
    belowThumb.top = Parts().thumb.bottom;
    PressOn(belowThumb);
    EXPECT_EQ(6, Top()) << "a page";
    for (int i = 0; i < 5; ++i)
        PressOn(Parts().lineDown);
    EXPECT_EQ(11, Top());
    PressOn(Parts().lineDown);
    PressOn(Parts().lineDown);
    PressOn(Parts().lineDown);
    EXPECT_EQ(14, Top()) << "no further than the last page";
    // A positive delta turns the wheel away from the user, so the list goes back up: 14 - 3 = 11.
    SendMessage(m_list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(11, Top()) << "three rows a notch";
    EXPECT_EQ(-1, SendMessage(m_list, LB_GETCURSEL, 0, 0)) << "scrolling never selects";
}

TEST_F(ScrollBarTest, HitTestingTellsTheParts)
{
    RECT window;
    GetWindowRect(m_list, &window);
    struct Case {
        POINT at;
        int hit;
    } cases[] = {
        {{window.left + 5, window.top + 5}, HTCLIENT},
        {{window.right - 3, window.top + 50}, HTVSCROLL},
        {{window.right + 3, window.top + 50}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, SendMessage(m_list, WM_NCHITTEST, 0, MAKELPARAM(WORD(c.at.x), WORD(c.at.y))));
    ScrollBarParts none;
    EXPECT_FALSE(GetScrollBarParts(m_parent, SB_VERT, &none)) << "a window without the style has no bar";
}

} // namespace
