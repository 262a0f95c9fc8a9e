// The input method switch: per window, answered with the state before, kept while the window lives.
#include "platform/win/WinNls32.h"

#include "tests/platform/win/WindowTestSupport.h"

namespace {

using InputMethodTest = WindowTest;

TEST_F(InputMethodTest, EnableAnswersThePreviousStateAndKeepsTheNewOne)
{
    HWND top = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, top, 1, RECT{0, 0, 50, 50});
    EXPECT_TRUE(WINNLSGetEnableStatus(top));
    EXPECT_TRUE(WINNLSGetEnableStatus(child));

    struct Step {
        BOOL enable;
        BOOL answer;
        BOOL after;
    } steps[] = {{FALSE, TRUE, FALSE}, {FALSE, FALSE, FALSE}, {TRUE, FALSE, TRUE}, {TRUE, TRUE, TRUE}};
    for (const Step& step : steps) {
        EXPECT_EQ(WINNLSEnableIME(child, step.enable), step.answer) << step.enable;
        EXPECT_EQ(WINNLSGetEnableStatus(child), step.after);
        EXPECT_TRUE(WINNLSGetEnableStatus(top)) << "the parent keeps its own";
    }
    DestroyWindow(top);
}

TEST_F(InputMethodTest, NullMeansTheFocusWindowAndAStaleHandleChangesNothing)
{
    HWND top = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, top, 1, RECT{0, 0, 50, 50});
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    EXPECT_TRUE(WINNLSEnableIME(nullptr, FALSE));
    EXPECT_FALSE(WINNLSGetEnableStatus(child));
    EXPECT_TRUE(WINNLSGetEnableStatus(top));
    DestroyWindow(top);

    EXPECT_FALSE(WINNLSEnableIME(child, TRUE));
    EXPECT_FALSE(WINNLSGetEnableStatus(child));
}

} // namespace
