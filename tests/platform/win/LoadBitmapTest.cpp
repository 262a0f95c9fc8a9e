// The program's bitmap resources as CBitmap loads them, selected into a memory context and copied
// onto a window with BitBlt.
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/HeadlessBackend.h"
#include "res/resource.h"

#include "tests/platform/win/WindowTestSupport.h"

namespace {

using LoadBitmapTest = WindowTest;

// Follows a bitmap resource from loading to the screen. The tests load by number or name into a
// CBitmap, select it into a memory context, and then read pixels there or blit to a window and
// look at what its recording holds. Each selection is undone before the bitmap goes out of scope.
TEST_F(LoadBitmapTest, TheResourcesPixelsArriveInA32BitBitmap)
{
    CBitmap pattern;
    ASSERT_TRUE(pattern.LoadBitmap(IDB_FOCUS_PATTERN));
    BITMAP info{};
    ASSERT_TRUE(pattern.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);
    EXPECT_EQ(info.bmBitsPixel, 32);

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&pattern);
    // A checker board, black in the top left corner; the file holds the bottom row first.
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(0, 0, 0));
    // A pixel is black where x + y is even: 0 + 0 is black, 1 + 0, 0 + 1 and 0 + 7 are white. With
    // the rows left upside down, (0, 0) would show row 7 and come out white.
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(0, 7), RGB(255, 255, 255));
    memory.SelectObject(old);

    CBitmap byName;
    EXPECT_TRUE(byName.LoadBitmap(MAKEINTRESOURCE(IDB_TOOLBAR_STANDARD)));
    ASSERT_TRUE(byName.GetBitmap(&info));
    EXPECT_EQ(info.bmHeight, 15);
}

TEST_F(LoadBitmapTest, AMissingResourceLeavesTheBitmapEmpty)
{
    CBitmap missing;
    // The number and the name take different overloads, and both have to report the failure.
    EXPECT_FALSE(missing.LoadBitmap(UINT(1)));
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
    EXPECT_FALSE(missing.LoadBitmap("NO_SUCH_BITMAP"));
}

TEST_F(LoadBitmapTest, BitBltFromTheMemoryContextReachesTheWindow)
{
    HWND hwnd = CreateLogWindow(WS_POPUP | WS_VISIBLE);
    CBitmap pattern;
    ASSERT_TRUE(pattern.LoadBitmap(IDB_FOCUS_PATTERN));
    HDC windowDC = GetDC(hwnd);
    // The wrapper borrows the handle from GetDC, so the raw handle is what goes back to ReleaseDC
    // below.
    CDC* dc = CDC::FromHandle(windowDC);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(dc));
    CBitmap* old = memory.SelectObject(&pattern);
    EXPECT_TRUE(dc->BitBlt(20, 30, 8, 8, &memory, 0, 0, SRCCOPY));
    memory.SelectObject(old);
    ReleaseDC(hwnd, windowDC);

    CRecordingDC* recording = HeadlessBackend().Recording(hwnd);
    ASSERT_NE(recording, nullptr);
    const auto blits = recording->OfKind(DrawKind::BitBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->rect.left, 20);
    // Edges are exclusive: top 30 plus height 8 gives 38, and the source, starting at 0, ends at
    // 8.
    EXPECT_EQ(blits[0]->rect.bottom, 38);
    EXPECT_EQ(blits[0]->source.right, 8);
    EXPECT_EQ(blits[0]->rop, DWORD(SRCCOPY));
    DestroyWindow(hwnd);
}

} // namespace
