// The program's icons: loaded once a resource, drawn through their mask, and shown by an SS_ICON
// static that names one, made directly or from a dialog template's ICON statement.
#include "platform/win/Controls.h"
#include "platform/win/DialogTemplateBuilder.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinGdi.h"
#include "tests/support/TestIcons.h"

#include "tests/platform/win/WindowTestSupport.h"

namespace {

// Checks icons from lookup to painting. The tests look up the icons that SetUp registers, then
// compare handles, read pixels back from a memory bitmap or read the blits recorded for a static
// control. The control tests rely on LoadIcon giving the same handle for the same resource, so
// comparing handles tells which icon a static holds.
class IconsTest : public WindowTest {
protected:
    void SetUp() override { RegisterTestIcons(); }
};

TEST_F(IconsTest, LoadIconSharesOneIconAResourceOfTheStandardSize)
{
    HICON icon = LoadIcon(nullptr, kTestIconName);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "qvxTestIcon"), icon) << "names ignore case";
    EXPECT_NE(LoadIcon(nullptr, MAKEINTRESOURCE(kTestIconId)), nullptr);
    SIZE size{};
    ASSERT_TRUE(GetIconSize(icon, &size));
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
    EXPECT_EQ(LoadIcon(nullptr, "NO_SUCH_ICON"), nullptr);
    // The address of a local variable stands for a non-null handle that no icon has; the call has
    // to reject it, not read a size through it.
    EXPECT_FALSE(GetIconSize(reinterpret_cast<HICON>(&size), &size)) << "not an icon";
}

TEST_F(IconsTest, DrawIconShowsTheBackgroundWhereTheMaskSaysSo)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, canvas);
    RECT all{0, 0, 40, 40};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(memory, &all, green);
    ASSERT_TRUE(DrawIcon(memory, 4, 4, LoadIcon(nullptr, kTestIconName)));
    // At (4, 4) a 32 pixel icon covers 4 to 35 both ways. Column 19 is the icon's 15th and still
    // opaque, column 20 its 16th and already background, while (3, 4) and (4, 36) lie just
    // outside.
    struct Probe {
        int x, y;
        COLORREF color;
    } probes[] = {{4, 4, kTestIconColor},   {19, 35, kTestIconColor}, {20, 4, RGB(0, 255, 0)},
                  {35, 35, RGB(0, 255, 0)}, {3, 4, RGB(0, 255, 0)},   {4, 36, RGB(0, 255, 0)}};
    for (const Probe& p : probes)
        EXPECT_EQ(GetPixel(memory, p.x, p.y), p.color) << p.x << "," << p.y;
    EXPECT_FALSE(DrawIcon(memory, 0, 0, nullptr));
    // The canvas has to leave the context before it is deleted, because GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteObject(green);
    DeleteDC(memory);
}

TEST_F(IconsTest, AnIconStaticLoadsTheIconItsTextNamesAndTakesItsSize)
{
    HWND parent = CreateLogWindow(WS_POPUP | WS_VISIBLE);
    // The static asks for 10 by 10, so the 32 by 32 client area read below can come only from the
    // icon.
    HWND stat = CreateWindowEx(0, "STATIC", kTestIconName, WS_CHILD | WS_VISIBLE | SS_ICON, 5, 6, 10, 10,
                               parent, HMENU(1), nullptr, nullptr);
    ASSERT_NE(stat, nullptr);
    HICON icon = LoadIcon(nullptr, kTestIconName);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(stat, STM_GETICON, 0, 0)), icon);
    RECT rect;
    GetClientRect(stat, &rect);
    EXPECT_EQ(rect.right, 32);
    EXPECT_EQ(rect.bottom, 32);

    UpdateWindow(parent);
    CRecordingDC* recording = HeadlessBackend().Recording(stat);
    ASSERT_NE(recording, nullptr);
    const auto blits = recording->OfKind(DrawKind::BitBlt);
    ASSERT_EQ(blits.size(), 2u) << "the mask, then the colour";
    // AND with the mask keeps the background where the mask is white and blackens it where the
    // mask is black; XOR then puts the colour on the black part. The order of the two blits
    // therefore matters.
    EXPECT_EQ(blits[0]->rop, DWORD(SRCAND));
    EXPECT_EQ(blits[1]->rop, DWORD(SRCINVERT));
    EXPECT_EQ(blits[1]->rect.right, 32);

    // STM_SETICON answers the icon before; nothing leaves the frame that stands in for it.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(stat, STM_SETICON, 0, 0)), icon);
    EXPECT_EQ(SendMessage(stat, STM_GETICON, 0, 0), 0);
    DestroyWindow(parent);
}

TEST_F(IconsTest, ADialogsIconStatementShowsTheIconOfItsOrdinal)
{
    for (WORD id : {kTestIconId, kTestIconZeroLowId}) {
        CDialogTemplateBuilder t(WS_POPUP | WS_VISIBLE, "icons", 0, 0, 100, 60);
        t.OrdinalItem("STATIC", id, 10, SS_ICON, 4, 4, 20, 20);
        HWND dialog = CreateDialogIndirectParam(nullptr, t.Get(), nullptr, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendDlgItemMessage(dialog, 10, STM_GETICON, 0, 0)),
                  LoadIcon(nullptr, MAKEINTRESOURCE(id)))
            << id;
        // Two failed loads would compare equal above as null, so this check makes that comparison
        // count.
        EXPECT_NE(SendDlgItemMessage(dialog, 10, STM_GETICON, 0, 0), 0);
        DestroyWindow(dialog);
    }
}

} // namespace
