// The input method switch: per window, answered with the state before, kept while the window lives;
// and where a window asks the input method to put its conversion window.
#include "platform/win/WinNls32.h"

#include "platform/base/GlobalMemory.h"
#include "platform/win/WinGdi.h"

#include "tests/platform/win/WindowTestSupport.h"

namespace {

using InputMethodTest = WindowTest;

TEST_F(InputMethodTest, EnableAnswersThePreviousStateAndKeepsTheNewOne)
{
    HWND top = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, top, 1, RECT{0, 0, 50, 50});
    EXPECT_TRUE(WINNLSGetEnableStatus(top));
    EXPECT_TRUE(WINNLSGetEnableStatus(child));

    // The steps cover both requests from both states, including repeats that change nothing. Each
    // answer equals the state left by the step before, and the first is TRUE because a new window
    // starts enabled.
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
    // A null window stands for whichever window has the focus, so the child must have it before
    // the next call; the parent's state stays untouched.
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    EXPECT_TRUE(WINNLSEnableIME(nullptr, FALSE));
    EXPECT_FALSE(WINNLSGetEnableStatus(child));
    EXPECT_TRUE(WINNLSGetEnableStatus(top));
    DestroyWindow(top);

    // Destroying the parent destroyed the child too, so this handle is dead. FALSE alone could
    // also mean that the state was off before, so the status is read again to show that nothing
    // was stored.
    EXPECT_FALSE(WINNLSEnableIME(child, TRUE));
    EXPECT_FALSE(WINNLSGetEnableStatus(child));
}

// An IMESTRUCT in a global block, as the program hands it over.
HGLOBAL ImeBlock(UINT function, WPARAM wParam, LPARAM lParam1)
{
    // A moveable block is a handle, not a pointer, so it must be locked before it is written.
    // Zeroing leaves the fields not set here at 0. The caller owns the block and frees it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(IMESTRUCT));
    auto* ime = static_cast<IMESTRUCT*>(GlobalLock(block));
    ime->fnc = function;
    ime->wParam = wParam;
    ime->lParam1 = lParam1;
    GlobalUnlock(block);
    return block;
}

TEST_F(InputMethodTest, TheConversionWindowGoesWhereTheWindowAsksWithItsFontsHeight)
{
    HWND top = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    POINT at{};
    int height = -1;
    EXPECT_FALSE(GetIMEConversionPoint(top, &at, &height)) << "nothing asked yet";

    HGLOBAL place = ImeBlock(IME_SETCONVERSIONWINDOW, MCW_WINDOW, MAKELPARAM(24, 40));
    EXPECT_TRUE(SendIMEMessageEx(top, LPARAM(place)));
    HGLOBAL font = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LOGFONT));
    // A negative lfHeight is a character height in the Win32 convention; the query below answers
    // it without the sign, as 18.
    static_cast<LOGFONT*>(GlobalLock(font))->lfHeight = -18;
    GlobalUnlock(font);
    // The font travels as a second global block whose handle sits in lParam1, so that block must
    // still exist when the message is sent.
    HGLOBAL setFont = ImeBlock(IME_SETCONVERSIONFONTEX, 0, LPARAM(font));
    EXPECT_TRUE(SendIMEMessageEx(top, LPARAM(setFont)));
    ASSERT_TRUE(GetIMEConversionPoint(top, &at, &height));
    EXPECT_EQ(at.x, 24);
    EXPECT_EQ(at.y, 40);
    EXPECT_EQ(height, 18);

    HGLOBAL back = ImeBlock(IME_SETCONVERSIONWINDOW, MCW_DEFAULT, 0);
    EXPECT_TRUE(SendIMEMessageEx(top, LPARAM(back)));
    // MCW_DEFAULT withdraws the position, and the query fails as it did before the first request.
    EXPECT_FALSE(GetIMEConversionPoint(top, &at, &height));

    // A block too small for the structure, another function and a dead window are refused.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    EXPECT_FALSE(SendIMEMessageEx(top, LPARAM(small)));
    HGLOBAL other = ImeBlock(0x77, 0, 0);
    EXPECT_FALSE(SendIMEMessageEx(top, LPARAM(other)));
    DestroyWindow(top);
    // This same block was accepted earlier, so the refusal comes from the destroyed window and not
    // from the request.
    EXPECT_FALSE(SendIMEMessageEx(top, LPARAM(place)));
    // Sending a block doesn't pass on its ownership, whether it was accepted or refused, so all
    // six are freed here.
    for (HGLOBAL block : {place, font, setFont, back, small, other})
        GlobalFree(block);
}

TEST(CursorTest, TheTextCursorIsASystemCursor)
{
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), nullptr);
    // Comparing with the arrow shows that the text cursor is one of its own and not a common
    // fallback.
    EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), LoadCursor(nullptr, IDC_ARROW));
}

} // namespace
