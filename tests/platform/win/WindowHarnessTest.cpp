// The test harness: input arrives as a person's keyboard and mouse make it, and the loop runs
// for spans of the manual clock at no cost.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

class WindowHarnessTest : public WindowTest {};

struct KeyEvent {
    UINT message;
    WPARAM wParam;
    bool shiftDown; // GetKeyState(VK_SHIFT) while the window handles it
    bool operator==(const KeyEvent&) const = default;
};

TEST_F(WindowHarnessTest, TypedKeysArriveAsKeyDownCharKeyUpForTheFocus)
{
    HWND frame = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = CreateLogWindow(WS_CHILD | WS_VISIBLE, frame, 1);
    SetFocus(edit);
    std::vector<KeyEvent> events;
    SetMessageAnswer([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (hwnd == edit && message >= WM_KEYFIRST && message <= WM_KEYLAST)
            events.push_back(KeyEvent{message, wParam, GetKeyState(VK_SHIFT) < 0});
        return false;
    });
    TypeKeys("aB\n");
    ASSERT_TRUE(PumpPending());
    const std::vector<KeyEvent> expected = {
        {WM_KEYDOWN, 'A', false},     {WM_CHAR, 'a', false},        {WM_KEYUP, 'A', false},
        {WM_KEYDOWN, VK_SHIFT, true}, {WM_KEYDOWN, 'B', true},      {WM_CHAR, 'B', true},
        {WM_KEYUP, 'B', true},        {WM_KEYUP, VK_SHIFT, false},  {WM_KEYDOWN, VK_RETURN, false},
        {WM_CHAR, '\r', false},       {WM_KEYUP, VK_RETURN, false},
    };
    EXPECT_EQ(events, expected);

    // An input method gives a double-byte character as its two bytes, lead byte first.
    events.clear();
    TypeChars("表a");
    ASSERT_TRUE(PumpPending());
    const std::vector<KeyEvent> chars = {
        {WM_CHAR, 0x95, false}, {WM_CHAR, 0x5C, false}, {WM_CHAR, 'a', false}};
    EXPECT_EQ(events, chars);
    EXPECT_THROW(TypeKeys("\x95\x5C"), std::invalid_argument);
}

TEST_F(WindowHarnessTest, ClicksReachTheControlOrPassThroughADisabledOne)
{
    HWND frame = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, RECT{0, 0, 400, 300});
    HWND button = CreateLogWindow(WS_CHILD | WS_VISIBLE, frame, 5, RECT{10, 10, 110, 40});
    ASSERT_TRUE(PumpPending());
    MessageLog().clear();
    Click(frame, 5);
    ASSERT_TRUE(PumpPending());
    const std::vector<std::pair<HWND, UINT>> clicked = {
        {button, WM_MOUSEMOVE}, {button, WM_LBUTTONDOWN}, {button, WM_LBUTTONUP}};
    EXPECT_EQ(LoggedOf({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), clicked);
    for (const LoggedMessage& logged : MessageLog()) {
        if (logged.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(logged.lParam, MAKELPARAM(50, 15)) << "the middle of the control";
            EXPECT_EQ(logged.wParam, WPARAM(MK_LBUTTON));
        }
    }

    // Again without the clock moving: the class has CS_DBLCLKS, so a double click.
    MessageLog().clear();
    Click(frame, 5);
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(LoggedOf({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<std::pair<HWND, UINT>>{{button, WM_LBUTTONDBLCLK}}));

    // A disabled control lets the click through to its parent, in the parent's coordinates.
    m_clock.Advance(1000);
    EnableWindow(button, FALSE);
    MessageLog().clear();
    Click(button, POINT{1, 2});
    ASSERT_TRUE(PumpPending());
    ASSERT_EQ(LoggedOf({WM_LBUTTONDOWN}), (std::vector<std::pair<HWND, UINT>>{{frame, WM_LBUTTONDOWN}}));
    for (const LoggedMessage& logged : MessageLog()) {
        if (logged.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(logged.lParam, MAKELPARAM(11, 12));
        }
    }
    EXPECT_THROW(Click(frame, 99), std::invalid_argument);
}

TEST_F(WindowHarnessTest, PumpingRunsTimersForSpansOfTheManualClock)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    int ticks = 0;
    SetMessageAnswer([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        ticks += message == WM_TIMER;
        return false;
    });
    SetTimer(hwnd, 1, 250, nullptr);
    const DWORD start = GetTickCount();
    EXPECT_TRUE(PumpFor(1000));
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(GetTickCount() - start, 1000u);

    // An hour of the clock costs nothing; the predicate ends it early.
    EXPECT_TRUE(PumpUntil([&] { return ticks == 10; }, 3600 * 1000));
    EXPECT_EQ(GetTickCount() - start, 2500u);
    EXPECT_FALSE(PumpUntil([] { return false; }, 100));
    KillTimer(hwnd, 1);

    PostQuitMessage(7);
    EXPECT_FALSE(PumpFor(100)) << "the pump stops at WM_QUIT";
}

} // namespace
