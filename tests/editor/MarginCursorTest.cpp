// The editor's margin cursor comes from the program's resources: an arrow to the upper right whose
// hot spot is its tip, not the system arrow the view falls back to.
#include "platform/base/Resources.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"

#include <gtest/gtest.h>

TEST(MarginCursorTest, TheMarginCursorIsTheProgramsOwnWithItsTipAsHotSpot)
{
    const HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_MESEDIT_MARGIN));
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor, LoadCursor(nullptr, IDC_ARROW));
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 28u);
    EXPECT_EQ(info.yHotspot, 1u);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    struct Probe {
        int x, y;
        COLORREF mask, colour;
    } probes[] = {
        {28, 1, RGB(0, 0, 0), RGB(0, 0, 0)},       // the outline at the tip
        {27, 2, RGB(0, 0, 0), RGB(255, 255, 255)}, // white inside the head
        {0, 31, RGB(255, 255, 255), RGB(0, 0, 0)}, // the background shows
        {31, 31, RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.mask) << p.x << "," << p.y;
    SelectObject(dc, info.hbmColor);
    for (const Probe& p : probes)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << p.x << "," << p.y;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
}
