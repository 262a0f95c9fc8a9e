// The display as the program sees it: the LOGFONT layout, the classic colours and metrics of the
// headless display, the information context, and a replaced display-metrics record.
#include "platform/win/WinGdi.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

// Puts the display back after a test changed it.
class WinGdiTest : public testing::Test {
protected:
    void TearDown() override { SetDisplayMetrics(DisplayMetrics()); }
};

TEST_F(WinGdiTest, LogFontHasTheWin32Layout)
{
    static_assert(sizeof(LOGFONT) == 60);
    static_assert(offsetof(LOGFONT, lfWeight) == 16);
    static_assert(offsetof(LOGFONT, lfItalic) == 20);
    static_assert(offsetof(LOGFONT, lfCharSet) == 23);
    static_assert(offsetof(LOGFONT, lfPitchAndFamily) == 27);
    static_assert(offsetof(LOGFONT, lfFaceName) == 28);
    EXPECT_EQ(sizeof(LOGFONT::lfFaceName), size_t(LF_FACESIZE));
}

TEST_F(WinGdiTest, ClassicSystemColours)
{
    struct Case {
        int index;
        COLORREF expected;
    } cases[] = {
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_BACKGROUND, RGB(0, 128, 128)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_INFOTEXT, RGB(0, 0, 0)},
        {-1, 0},
        {kSysColorCount, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.expected) << c.index;
}

TEST_F(WinGdiTest, HeadlessScreenAndFrames)
{
    struct Case {
        int index;
        int expected;
    } cases[] = {
        {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768},          {SM_CXBORDER, 1}, {SM_CXICON, 32}, {SM_CYICON, 32},
        {SM_CXVSCROLL, 16},  {SM_CYFULLSCREEN, 768 - 19}, {9999, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
}

TEST_F(WinGdiTest, DisplayInformationContext)
{
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC other = CreateIC("display", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(dc, other);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)); // already gone
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_EQ(CreateIC("WINSPOOL", "printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateIC(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WinGdiTest, ReplacedDisplayMetricsReachEveryQuestion)
{
    DisplayMetrics small;
    small.screenWidth = 800;
    small.screenHeight = 600;
    small.dpiY = 120;
    small.sysColors[COLOR_WINDOW] = RGB(1, 2, 3);
    SetDisplayMetrics(small);
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    EXPECT_EQ(GetDisplayMetrics().screenWidth, 800);
    DeleteDC(dc);
}

} // namespace
