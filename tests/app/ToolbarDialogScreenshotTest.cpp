// The toolbar customisation dialog on screen: both button lists drawn by their owner, each button's
// image beside its name, grabbed to a PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/ToolbarDialog.h"
#include "tests/support/DialogScreenshotFixture.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using ToolbarDialogScreenshotTest = CDialogScreenshotFixture;

RECT ControlRect(HWND dialog, int id)
{
    RECT rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    POINT topLeft{rect.left, rect.top};
    ::ScreenToClient(dialog, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left, topLeft.y + rect.bottom - rect.top};
}

TEST_F(ToolbarDialogScreenshotTest, BothListsShowTheButtonsImagesBesideTheirNames)
{
    CToolbarButtonList list;
    list.SetDefaultLayout();
    CScreenShot shot;
    RECT layoutArea, availableArea;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CToolbarDialog::IDD, [&](HWND dialog) {
        // A button selected in each list with the keyboard, the layout's last, so its prompt shows.
        ::SetFocus(::GetDlgItem(dialog, CToolbarDialog::IDC_AVAILABLE_LIST));
        PressKey(VK_HOME);
        PressKey(VK_DOWN);
        m_screen.PumpSettled(); // the keys are queued: they go to the list with the focus when they are read
        ::SetFocus(::GetDlgItem(dialog, CToolbarDialog::IDC_LAYOUT_LIST));
        PressKey(VK_HOME);
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        m_screen.PumpSettled();
        shot = m_screen.Grab(dialog);
        layoutArea = ControlRect(dialog, CToolbarDialog::IDC_LAYOUT_LIST);
        availableArea = ControlRect(dialog, CToolbarDialog::IDC_AVAILABLE_LIST);
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CToolbarDialog dialog(list);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);

    const std::string path = ScreenshotPath("quilvex-toolbar-dialog.png");
    ASSERT_FALSE(shot.IsNull());
    ASSERT_TRUE(shot.Save(path));
    std::printf("screenshot: %s\n", path.c_str());
    // The images sit in the first button width and a half of each row: the artwork's colours.
    const int buttonColumn = 24 * 3 / 2;
    EXPECT_GT(shot.ColouredPixels(
                  RECT{layoutArea.left, layoutArea.top, layoutArea.left + buttonColumn, layoutArea.bottom}),
              50);
    EXPECT_GT(shot.ColouredPixels(RECT{availableArea.left, availableArea.top,
                                       availableArea.left + buttonColumn, availableArea.bottom}),
              50);
    // The names beside them.
    EXPECT_TRUE(shot.PaintedSomething(RECT{availableArea.left + buttonColumn + 2, availableArea.top + 2,
                                           availableArea.right - 18, availableArea.bottom - 2}));
}

} // namespace
