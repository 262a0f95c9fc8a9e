/*
 * Checks the caret functions, directly and through CWnd, against the snapshot GetCaretState
 * returns. There is one caret shared by all windows, so the tests create it for m_hwnd, drive it
 * and read the state again, and the fixture removes it afterwards. Visibility follows a count of
 * hides that shows must match, and blinking advances as PumpFor lets time pass.
 */
#include "platform/win/CWnd.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/platform/win/WindowTestSupport.h"

namespace {

class CaretTest : public WindowTest {
protected:
    // The caret and the blink time outlive a test, so both are put back here. The window is
    // checked first because one test destroys it itself.
    void TearDown() override
    {
        DestroyCaret();
        SetCaretBlinkTime(530);
        if (IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
        WindowTest::TearDown();
    }
    HWND m_hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW);
};

TEST_F(CaretTest, CreatedHiddenAndShownWhenHidesAreMatched)
{
    ASSERT_TRUE(CreateCaret(m_hwnd, nullptr, 2, 14));
    CaretState state = GetCaretState();
    EXPECT_EQ(state.hwnd, m_hwnd);
    EXPECT_EQ(state.size.cx, 2);
    EXPECT_EQ(state.size.cy, 14);
    EXPECT_FALSE(state.visible);

    EXPECT_TRUE(ShowCaret(m_hwnd));
    EXPECT_TRUE(GetCaretState().visible);
    EXPECT_FALSE(ShowCaret(m_hwnd)); // already shown: the count does not go below zero
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(m_hwnd));
    EXPECT_TRUE(ShowCaret(m_hwnd));
    // Two hides brought the count to 2 and one show leaves 1, so the caret is still hidden; the
    // next show reaches 0.
    EXPECT_FALSE(GetCaretState().visible);
    EXPECT_TRUE(ShowCaret(m_hwnd));
    EXPECT_TRUE(GetCaretState().visible);

    HWND other = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(HideCaret(other)); // another window's caret is not this one's to hide
    EXPECT_TRUE(GetCaretState().visible);
    DestroyWindow(other);

    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(GetCaretState().hwnd, nullptr);
    EXPECT_FALSE(ShowCaret(m_hwnd));
}

TEST_F(CaretTest, PositionAndTheCaretGoingWithItsWindow)
{
    POINT point{7, 7};
    EXPECT_FALSE(GetCaretPos(&point));
    CWnd* wnd = CWnd::FromHandle(m_hwnd);
    wnd->CreateSolidCaret(1, 12);
    CWnd::SetCaretPos(CPoint(30, 4));
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(30, 4));
    wnd->ShowCaret();
    EXPECT_TRUE(GetCaretState().visible);
    wnd->HideCaret();
    EXPECT_FALSE(GetCaretState().visible);

    // A new caret replaces the old one.
    ASSERT_TRUE(CreateCaret(m_hwnd, nullptr, 0, 0));
    // The position starts again at the origin instead of keeping 30, 4, and a width of 0 becomes
    // 1.
    EXPECT_EQ(GetCaretState().position.x, 0);
    EXPECT_EQ(GetCaretState().size.cx, 1);

    DestroyWindow(m_hwnd);
    EXPECT_EQ(GetCaretState().hwnd, nullptr);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, BlinksOnTheSystemTimerWhileShown)
{
    ASSERT_TRUE(SetCaretBlinkTime(200));
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    EXPECT_FALSE(SetCaretBlinkTime(0));
    CreateCaret(m_hwnd, nullptr, 1, 10);
    ShowCaret(m_hwnd);
    EXPECT_TRUE(GetCaretState().blinkOn);

    // Each 200 ms step spans one blink period and so flips the state once.
    PumpFor(200);
    EXPECT_FALSE(GetCaretState().blinkOn);
    PumpFor(200);
    EXPECT_TRUE(GetCaretState().blinkOn);
    PumpFor(200);
    EXPECT_FALSE(GetCaretState().blinkOn);
    SetCaretPos(5, 5); // moving shows it at once and starts a new period
    EXPECT_TRUE(GetCaretState().blinkOn);
    // Half a period after the move nothing has flipped, although the old period might have ended
    // by now.
    PumpFor(100);
    EXPECT_TRUE(GetCaretState().blinkOn);

    HideCaret(m_hwnd);
    PumpFor(1000);
    EXPECT_FALSE(GetCaretState().blinkOn);
    EXPECT_FALSE(GetCaretState().visible);
    // The blink never reaches the window's own procedure as WM_TIMER.
    EXPECT_TRUE(LoggedOf({WM_TIMER}).empty());
}

} // namespace
