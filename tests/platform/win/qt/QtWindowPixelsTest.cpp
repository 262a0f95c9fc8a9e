// What reaches a widget's pixels: what ScrollWindow moved, a resource bitmap copied on with BitBlt
// from a memory context, an icon static's icon and a bitmap static's bitmap.
#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/qt/testing/QtScreenChecks.h"
#include "res/resource.h"
#include "tests/support/TestIcons.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two bands of one line each, red over green, on white.
LRESULT CALLBACK BandsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    CDC* cdc = CDC::FromHandle(dc);
    // The white fill covers the whole view and has to come first, since the bands go over it: red
    // in rows 0 to 15, green in rows 16 to 31.
    cdc->FillSolidRect(0, 0, 200, 150, RGB(255, 255, 255));
    cdc->FillSolidRect(0, 0, 200, 16, RGB(255, 0, 0));
    cdc->FillSolidRect(0, 16, 200, 16, RGB(0, 255, 0));
    EndPaint(hwnd, &paint);
    return 0;
}

// Gives each test a visible frame and a 200 by 150 child painted by BandsProc, already pumped so
// that its pixels can be read at once. The backend has to be in place before the windows exist and
// stay until they are destroyed.
class QtWindowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetWindowBackend(&m_backend);
        // The window class outlives a single fixture object and a second registration of the name
        // would fail, so only the first SetUp registers it.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = BandsProc;
            wc.lpszClassName = "QtPixelsBands";
            ASSERT_NE(0, RegisterClass(&wc));
            registered = true;
        }
        m_frame = CreateWindowEx(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 250,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_frame);
        m_view = CreateWindowEx(0, "QtPixelsBands", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, m_frame,
                                HMENU(1), nullptr, nullptr);
        ASSERT_NE(nullptr, m_view);
        PumpSettledOnScreen();
    }
    void TearDown() override
    {
        DestroyWindow(m_frame);
        PumpSettledOnScreen();
        SetWindowBackend(m_previous);
    }
    // Grabs the view anew on each call and masks off alpha. QRgb keeps red in the high byte,
    // unlike COLORREF, so RGB(255, 0, 0) reads as 0xFF0000.
    QRgb Pixel(int x, int y) const { return m_backend.Grab(m_view).pixel(x, y) & 0xFFFFFF; }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    HWND m_frame = nullptr, m_view = nullptr;
};

TEST_F(QtWindowPixelsTest, ScrollWindowMovesThePixelsBeforeAnyRepaint)
{
    ASSERT_EQ(Pixel(5, 5), 0xFF0000u);
    ASSERT_EQ(Pixel(5, 20), 0x00FF00u);
    // Moves everything up by one band: row 5 now shows what was row 21, green, and row 20 what was
    // row 36, white. Nothing is pumped before the checks, because a WM_PAINT would empty the
    // update region tested below.
    ScrollWindow(m_view, 0, -16, nullptr, nullptr);
    EXPECT_EQ(Pixel(5, 5), 0x00FF00u) << "the green line moved up";
    EXPECT_EQ(Pixel(5, 20), 0xFFFFFFu);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(m_view, &update, FALSE));
    // The scroll uncovers the bottom 16 rows, 134 to 149, so the update rectangle starts at 134.
    EXPECT_EQ(update.top, 150 - 16);
}

TEST_F(QtWindowPixelsTest, ABitmapResourceArrivesThroughAMemoryContext)
{
    CBitmap pattern;
    ASSERT_TRUE(pattern.LoadBitmap(IDB_FOCUS_PATTERN));
    HDC windowDC = GetDC(m_view);
    CDC* dc = CDC::FromHandle(windowDC);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(dc));
    CBitmap* old = memory.SelectObject(&pattern);
    ASSERT_TRUE(dc->BitBlt(50, 60, 8, 8, &memory, 0, 0, SRCCOPY));
    // Puts the context's first bitmap back, so that memory no longer holds pattern when the two
    // are destroyed.
    memory.SelectObject(old);
    ReleaseDC(m_view, windowDC);

    // The checker board of the focus pattern, black in its top left corner.
    EXPECT_EQ(Pixel(50, 60), 0x000000u);
    EXPECT_EQ(Pixel(51, 60), 0xFFFFFFu);
    // The copy starts at (50, 60), so this is pattern pixel (0, 7). The board is black where x + y
    // is even: 0 + 7 gives white, and 1 + 7 on the next line gives black.
    EXPECT_EQ(Pixel(50, 67), 0xFFFFFFu);
    EXPECT_EQ(Pixel(51, 67), 0x000000u);
}

TEST_F(QtWindowPixelsTest, AnIconStaticPaintsItsIconOverTheParent)
{
    RegisterTestIcons();
    // The size is given as 0 by 0, so the red pixel can appear only if the static takes its size
    // from the icon.
    HWND icon = CreateWindowEx(0, "STATIC", kTestIconName, WS_CHILD | WS_VISIBLE | SS_ICON, 220, 10, 0, 0,
                               m_frame, HMENU(2), nullptr, nullptr);
    ASSERT_NE(icon, nullptr);
    PumpSettledOnScreen();
    const QImage shot = m_backend.Grab(m_frame);
    const QPoint at = m_backend.WidgetOf(icon)->pos();
    EXPECT_EQ(shot.pixel(at + QPoint(2, 2)) & 0xFFFFFF, 0xFF0000u) << "the icon's red half";
    // The pixel at offset 40 lies to the right of the icon in the same row and serves as the
    // sample of the bare parent.
    EXPECT_EQ(shot.pixel(at + QPoint(29, 29)) & 0xFFFFFF, shot.pixel(at + QPoint(40, 29)) & 0xFFFFFF)
        << "the parent shows through the transparent half";
}

TEST_F(QtWindowPixelsTest, ABitmapStaticPaintsItsBitmap)
{
    CBitmap pattern;
    ASSERT_TRUE(pattern.LoadBitmap(IDB_FOCUS_PATTERN));
    HWND picture = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 220, 60, 16, 16, m_frame,
                                  HMENU(3), nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pattern.GetSafeHandle()));
    PumpSettledOnScreen();
    const QImage shot = m_backend.Grab(picture);
    // The focus pattern's checker board, black in its top left corner, where a frame was drawn.
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.pixel(3, 2) & 0xFFFFFF, 0xFFFFFFu);
    // Destroyed here rather than with the frame in TearDown, so that the static is gone while
    // pattern, which owns the bitmap, still exists.
    DestroyWindow(picture);
}

} // namespace
