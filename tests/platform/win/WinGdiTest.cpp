// The display as the program sees it: the LOGFONT layout, the classic colours and metrics of the
// headless display, the information context, and a replaced display-metrics record. The GDI
// objects by handle: stock objects, what GetObject describes, deletion, and bitmap bits.
#include "platform/win/WinGdi.h"

#include "platform/win/RecordingDC.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace {

// Puts the display back after a test changed it.
class WinGdiTest : public testing::Test {
protected:
    // The record stays in force beyond the test that set it, so a default-constructed one is
    // installed after each test, even after a failed ASSERT. Without this the 800 x 600 screen
    // below could reach a test that expects 1024 x 768.
    void TearDown() override { SetDisplayMetrics(DisplayMetrics()); }
};

TEST_F(WinGdiTest, LogFontHasTheWin32Layout)
{
    // Checked at compile time: five 4-byte LONGs fill bytes 0 to 19, eight single bytes fill 20 to
    // 27, and the face name takes the remaining 32, so 28 + 32 = 60. A wider LONG would move
    // lfWeight away from 16 and stop the build.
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
    // The last two rows are the indexes just below and just past the valid range. Both answer 0,
    // which is also black, so a caller can't tell a bad index from a black colour by the result.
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
    // The height for SM_CYFULLSCREEN works out as 768 - 19 = 749. An unknown index such as 9999
    // gives 0 and no other sign of failure.
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
}

TEST_F(WinGdiTest, DisplayInformationContext)
{
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // The driver name is matched without regard to case, and each call hands out a handle of its
    // own, so both have to be deleted.
    HDC other = CreateIC("display", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(dc, other);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
    // A null context answers 0, so code that divides by the resolution must check the handle
    // first.
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)); // already gone
    EXPECT_TRUE(DeleteDC(other));
    // A printer driver and a missing driver name both give null instead of falling back to the
    // display.
    EXPECT_EQ(CreateIC("WINSPOOL", "printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateIC(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WinGdiTest, ReplacedDisplayMetricsReachEveryQuestion)
{
    // The record starts from the defaults and only four values are replaced. That is why
    // LOGPIXELSX still answers 96 below while LOGPIXELSY answers 120.
    DisplayMetrics small;
    small.screenWidth = 800;
    small.screenHeight = 600;
    small.dpiY = 120;
    small.sysColors[COLOR_WINDOW] = RGB(1, 2, 3);
    // The record is installed before the context is created, so this test doesn't settle whether a
    // context that already exists follows a change.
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

TEST_F(WinGdiTest, StockObjectsAreOneHandleEachAndSurviveDeletion)
{
    // Taken before the first stock object is asked for, so that one created on demand and wrongly
    // counted would show up in the comparison after the loop.
    const int live = GetLiveGdiObjectCount();
    struct Case {
        int index;
        DWORD type;
    } cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH},   {BLACK_BRUSH, OBJ_BRUSH},      {NULL_BRUSH, OBJ_BRUSH},
        {GRAY_BRUSH, OBJ_BRUSH},    {LTGRAY_BRUSH, OBJ_BRUSH},     {DKGRAY_BRUSH, OBJ_BRUSH},
        {WHITE_PEN, OBJ_PEN},       {BLACK_PEN, OBJ_PEN},          {NULL_PEN, OBJ_PEN},
        {SYSTEM_FONT, OBJ_FONT},    {DEFAULT_GUI_FONT, OBJ_FONT},  {ANSI_FIXED_FONT, OBJ_FONT},
        {OEM_FIXED_FONT, OBJ_FONT}, {SYSTEM_FIXED_FONT, OBJ_FONT},
    };
    for (const Case& c : cases) {
        HGDIOBJ stock = GetStockObject(c.index);
        ASSERT_NE(stock, nullptr) << c.index;
        EXPECT_EQ(GetStockObject(c.index), stock) << c.index;
        EXPECT_EQ(GetObjectType(stock), c.type) << c.index;
        // Deletion reports success but has no effect: the type and the handle are asked for again
        // afterwards and must be unchanged. Code that deletes whatever it finds selected therefore
        // can't take a stock object from others.
        EXPECT_TRUE(DeleteObject(stock)) << c.index; // harmless
        EXPECT_EQ(GetObjectType(stock), c.type) << c.index;
        EXPECT_EQ(GetStockObject(c.index), stock) << c.index;
    }
    // 9 is a gap in the Win32 numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10, so a
    // plain range check on the index isn't enough.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(GetLiveGdiObjectCount(), live); // stock objects are not counted

    LOGBRUSH brush;
    // GetObject returns the number of bytes it wrote. The check is an ASSERT because the structure
    // is uninitialised and its fields mean nothing if the call failed.
    ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbColor, RGB(192, 192, 192));
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_NULL));
    LOGPEN pen;
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen), int(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, UINT(PS_NULL));
    LOGFONT font;
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof font, &font), int(sizeof font));
    EXPECT_EQ(font.lfHeight, 16);
    // The low two bits hold the pitch and the higher bits the family, so the mask is needed to
    // compare the pitch alone.
    EXPECT_EQ(font.lfPitchAndFamily & 0x03, FIXED_PITCH);
}

TEST_F(WinGdiTest, GetObjectDescribesEachKind)
{
    HFONT font = CreateFont(-15, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ 明朝");
    LOGFONT logFont;
    EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONT))); // the size it needs
    ASSERT_EQ(GetObject(font, sizeof logFont, &logFont), int(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, -15);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, TRUE);
    EXPECT_EQ(logFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(logFont.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_STREQ(logFont.lfFaceName, "ＭＳ 明朝");
    // lfHeight is the first member of LOGFONT, so a buffer of 4 bytes receives exactly the height.
    // The result is then 4, the bytes copied, and not the full size of 60.
    LONG heightOnly = 0;
    EXPECT_EQ(GetObject(font, sizeof heightOnly, &heightOnly), int(sizeof heightOnly)); // at most size bytes
    EXPECT_EQ(heightOnly, -15);
    DeleteObject(font);

    // A face too long for the field is cut before a double-byte character, never inside one.
    HFONT longFace = CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "abcdefghijklmnopqrstuvwxyz01234あ");
    // The 26 letters and 5 digits take 31 bytes, which with the terminating zero fill the 32 bytes
    // of lfFaceName. The last character no longer fits and is dropped whole.
    GetObject(longFace, sizeof logFont, &logFont);
    EXPECT_STREQ(logFont.lfFaceName, "abcdefghijklmnopqrstuvwxyz01234");
    DeleteObject(longFace);

    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH logBrush;
    ASSERT_EQ(GetObject(brush, sizeof logBrush, &logBrush), int(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(10, 20, 30));
    DeleteObject(brush);

    HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    LOGPEN logPen;
    ASSERT_EQ(GetObject(pen, sizeof logPen, &logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DOT));
    // lopnWidth is a POINT, and only its x carries the pen's width.
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));
    DeleteObject(pen);
    // An unknown style gives null, not a solid pen in its place.
    EXPECT_EQ(CreatePen(42, 1, 0), nullptr);

    HBITMAP bitmap = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 17);
    EXPECT_EQ(info.bmHeight, 3);
    // 17 pixels of 1 bit need 3 bytes, and padding to a multiple of 2 makes it 4.
    EXPECT_EQ(info.bmWidthBytes, 4); // rows padded to 16 bits
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    DeleteObject(bitmap);

    // The corners are given in reverse order and are sorted on creation, so the region covers 0 to
    // 10 both ways and its box has 10 on the right.
    HRGN region = CreateRectRgn(10, 10, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    // The right edge doesn't belong to the region: x = 10 is outside although y = 5 is within,
    // while (0, 0) on the opposite corner is inside.
    EXPECT_FALSE(PtInRegion(region, 10, 5));
    // Left and right are both 3, so the region becomes empty. That counts as success here, and
    // only GetRgnBox tells it apart, by answering NULLREGION.
    EXPECT_TRUE(SetRectRgn(region, 3, 3, 3, 9));
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

TEST_F(WinGdiTest, DeletedHandlesAreDead)
{
    const int live = GetLiveGdiObjectCount();
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    HDC dc = CreateRecordingDC(10, 10);
    // Device contexts are counted together with the other objects: one brush and one context make
    // 2.
    EXPECT_EQ(GetLiveGdiObjectCount(), live + 2);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    LOGBRUSH logBrush;
    EXPECT_EQ(GetObject(brush, sizeof logBrush, &logBrush), 0);
    EXPECT_EQ(GetObjectType(brush), 0u);
    // A dead brush is refused with null, the failure value, so callers must not keep this result
    // as the object to restore later.
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    RECT rect{0, 0, 5, 5};
    EXPECT_EQ(FillRect(dc, &rect, brush), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    // Failure is CLR_INVALID and not 0, because 0 is a valid colour, black.
    EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
    // Back at the starting count: the second, failed deletions of the brush and the context didn't
    // lower it again.
    EXPECT_EQ(GetLiveGdiObjectCount(), live);
}

// A window that paints with a font its owner already freed is counted, whatever kind the object
// was; live objects, stock objects and handles never given out are not.
TEST_F(WinGdiTest, SelectingADeletedObjectIsCounted)
{
    HDC dc = CreateRecordingDC(10, 10);
    LOGFONT logFont{};
    logFont.lfHeight = -12;
    HFONT font = CreateFontIndirect(&logFont);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The count is a running total that other tests may already have raised, so only differences
    // from this value are compared.
    const int before = GetDeadGdiHandleUseCount();
    EXPECT_NE(SelectObject(dc, font), nullptr);
    // This also takes the font out of the context, so its deletion below is of an object no longer
    // in use, unlike the brush further down.
    EXPECT_NE(SelectObject(dc, GetStockObject(SYSTEM_FONT)), nullptr);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(UINT_PTR(0x7fffff00))), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(GetDeadGdiHandleUseCount(), before);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // One for the font and one for the pen. The pen was never selected while alive, so having once
    // been a live handle is enough to count.
    EXPECT_EQ(GetDeadGdiHandleUseCount(), before + 2);
    // Deleted while selected: the object stays for the context, but no one may select it again.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // The earlier brush is kept so that it can be put back before the context is deleted, which
    // releases the deleted one.
    HGDIOBJ previous = SelectObject(dc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    HDC other = CreateRecordingDC(4, 4);
    EXPECT_EQ(SelectObject(other, brush), nullptr);
    EXPECT_EQ(GetDeadGdiHandleUseCount(), before + 3);
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(WinGdiTest, SystemColourBrushesFollowTheDisplay)
{
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), window);
    EXPECT_EQ(GetSysColorBrush(kSysColorCount), nullptr);
    // As with stock objects, deletion succeeds without effect; the same handle is described and
    // painted with below.
    EXPECT_TRUE(DeleteObject(window));

    DisplayMetrics changed;
    changed.sysColors[COLOR_WINDOW] = RGB(7, 8, 9);
    SetDisplayMetrics(changed);
    LOGBRUSH logBrush;
    GetObject(window, sizeof logBrush, &logBrush);
    // The handle was obtained before the change and still answers the new colour, so callers may
    // keep it across a change of the display's colours.
    EXPECT_EQ(logBrush.lbColor, RGB(7, 8, 9));

    HDC dc = CreateRecordingDC(10, 10);
    const RECT rect{0, 0, 5, 5};
    EXPECT_EQ(FillRect(dc, &rect, window), 1);
    EXPECT_EQ(GetRecording(dc)->Records().back().color, RGB(7, 8, 9));
    // A window class's background: the colour index + 1 in place of a brush.
    EXPECT_EQ(FillRect(dc, &rect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
    // The added 1 keeps colour index 0 from looking like a null brush. The replaced record changed
    // only COLOR_WINDOW, so the button face still has its default grey.
    EXPECT_EQ(GetRecording(dc)->Records().back().color, RGB(192, 192, 192));
    DeleteDC(dc);
}

TEST_F(WinGdiTest, CreateBitmapReadsRowsOfBits)
{
    // 1 bit a pixel, rows padded to 16 bits, high bit first, 1 white.
    const BYTE mono[] = {0xA0, 0x00, 0x40, 0x00};
    // 32 bits a pixel: blue, green, red, unused.
    const BYTE colour[] = {0x30, 0x20, 0x10, 0x00, 0xFF, 0x00, 0x00, 0x00};
    HBITMAP monoBitmap = CreateBitmap(3, 2, 1, 1, mono);
    HBITMAP colourBitmap = CreateBitmap(2, 1, 1, 32, colour);
    ASSERT_NE(monoBitmap, nullptr);
    ASSERT_NE(colourBitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // The rows read as 0xA0 = 1010 0000, white black white, and 0x40 = 0100 0000, black white
    // black. The second byte of each row is padding, so row 1 starts at byte 2.
    HGDIOBJ old = SelectObject(dc, monoBitmap);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(dc, 0, 0), white);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0u);
    EXPECT_EQ(GetPixel(dc, 2, 0), white);
    EXPECT_EQ(GetPixel(dc, 1, 1), white);
    EXPECT_EQ(GetPixel(dc, 2, 1), 0u);
    // The depth is that of the selected bitmap: 1 here, and 32 once the colour bitmap replaces it.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    SelectObject(dc, colourBitmap);
    // The bytes 0x30, 0x20, 0x10 are stored blue first, so red is 0x10 and blue 0x30.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0xFF));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // Putting the old bitmap back returns the one it replaces and frees it from the context, so
    // both bitmaps can then be deleted.
    EXPECT_EQ(SelectObject(dc, old), colourBitmap);
    DeleteDC(dc);
    DeleteObject(monoBitmap);
    DeleteObject(colourBitmap);

    // Two planes, 8 bits a pixel and a negative width are each refused with null; a width of 0
    // further down is not.
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr); // more than memory allows
    HBITMAP empty = CreateBitmap(0, 5, 1, 32, nullptr);               // 1 x 1 monochrome, as in Win32
    BITMAP info;
    ASSERT_EQ(GetObject(empty, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(empty));
}

TEST_F(WinGdiTest, AnInformationContextMeasuresButDoesNotDraw)
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, GetStockObject(DEFAULT_GUI_FONT));
    // A new context starts with the system font selected, and selecting another returns it.
    EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics;
    ASSERT_TRUE(GetTextMetrics(ic, &metrics));
    EXPECT_EQ(metrics.tmHeight, 12);
    RECT rect{0, 0, 0, 0};
    // With DT_CALCRECT nothing is drawn: the result is the height of 12, and the empty rectangle
    // grows to 18, 6 for each of three characters. The length -1 means the text ends at its zero.
    EXPECT_EQ(DrawText(ic, "abc", -1, &rect, DT_CALCRECT | DT_SINGLELINE), 12);
    EXPECT_EQ(rect.right, 18);
    EXPECT_FALSE(TextOut(ic, 0, 0, "abc", 3));
    EXPECT_EQ(SetMapMode(ic, MM_TEXT), MM_TEXT);
    // 0 signals the refusal, and the mode in force stays, as the next check shows.
    EXPECT_EQ(SetMapMode(ic, 2), 0); // only MM_TEXT
    EXPECT_EQ(GetMapMode(ic), MM_TEXT);
    EXPECT_EQ(GetSurface(ic), nullptr);
    DeleteDC(ic);
}

} // namespace
