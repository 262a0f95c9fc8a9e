// The wait cursor: the hourglass while any wait lasts, the arrow after the last, and put back by
// Restore after something else changed it; the program's own cursors from its resources.
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "tests/support/TestIcons.h"

#include <gtest/gtest.h>

// Checks how the current cursor changes as waits nest, and how a cursor resource becomes a handle.
// The first test holds waits on two separate objects and reads the cursor after each one ends. The
// second has RegisterTestCursor add a cursor and its group to the program's resources before it
// loads anything. Both tests share the current cursor and expect the arrow when they reach it, so
// each must leave the arrow set at its end.
TEST(CursorTest, TheHourglassLastsUntilTheLastWaitEnds)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, wait);
    EXPECT_EQ(GetCursor(), arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            // The inner pair belongs to another object: the waits go from one to two and back to
            // one, so the hourglass has to stay.
            CCmdTarget target;
            target.BeginWaitCursor();
            target.EndWaitCursor();
        }
        EXPECT_EQ(GetCursor(), wait) << "the outer wait still lasts";
        EXPECT_EQ(SetCursor(arrow), wait);
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
    // The temporary dies at the end of this statement, which ends its wait before the next check.
    CWaitCursor().Restore();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(32649))), nullptr);
}

namespace {

// A cursor resource as the resource compiler writes it: a 32 x 32 image whose left half is black
// and opaque, its hot spot at (3, 5), and the group naming it.
void RegisterTestCursor()
{
    // Static because the resource entries below point into these bytes. A cursor image begins with
    // its hot spot, x then y, ahead of the bitmap data.
    static const std::vector<BYTE> image = [] {
        std::vector<BYTE> bytes;
        testicons::PutWord(bytes, 3);
        testicons::PutWord(bytes, 5);
        const std::vector<BYTE> icon = testicons::IconImage(32);
        bytes.insert(bytes.end(), icon.begin(), icon.end());
        return bytes;
    }();
    // Three header words, with type 2 for a cursor and a count of one, then the single entry. Its
    // height is 64 because it counts 32 rows of colour and 32 of mask.
    static const std::vector<BYTE> group = [] {
        std::vector<BYTE> bytes;
        testicons::PutWord(bytes, 0);
        testicons::PutWord(bytes, 2);
        testicons::PutWord(bytes, 1);
        testicons::PutWord(bytes, 32);
        testicons::PutWord(bytes, 64);
        testicons::PutWord(bytes, 1);
        testicons::PutWord(bytes, 24);
        testicons::PutLong(bytes, DWORD(image.size()));
        testicons::PutWord(bytes, 0x7E01);
        return bytes;
    }();
    static const ResourceEntry entries[] = {
        {RT_CURSOR, 0x7E01, image.data(), DWORD(image.size())},
        {RT_GROUP_CURSOR, 0x7E02, group.data(), DWORD(group.size())},
    };
    static const bool registered = (RegisterResources(entries, std::size(entries)), true);
    (void)registered;
}

} // namespace

TEST(CursorTest, AProgramCursorIsLoadedOnceWithItsHotSpotAndImage)
{
    RegisterTestCursor();
    const HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(0x7E02));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(0x7E02)), cursor);
    EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(0x7E03)), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(0x7E02)), nullptr) << "only the system's without a module";
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    ASSERT_TRUE(info.hbmColor && info.hbmMask);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 0, 0), kTestIconColor);
    // Selecting the mask takes the colour bitmap out of the DC, and selecting the old one frees
    // the mask, so both can be deleted. Mask 0 is opaque, 1 transparent.
    SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 31, 31), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    EXPECT_EQ(SetCursor(cursor), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(GetCursor(), cursor);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}
