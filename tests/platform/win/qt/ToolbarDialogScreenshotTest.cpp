// The toolbar customisation dialog on screen: both button lists drawn by their owner, each button's
// image beside its name, grabbed to a PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "app/ToolbarDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/platform/win/qt/QtTestSupport.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class ToolbarDialogScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetWindowBackend(&m_backend); }
    void TearDown() override
    {
        PumpSettled();
        DiscardPendingMessages();
        SetWindowBackend(m_previous);
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    CQuilvexApp m_app;
};

// The pixels of the area that are neither grey nor white: the artwork's colours.
int ColouredPixels(const QImage& image, QRect area)
{
    int count = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 80)
                ++count;
        }
    return count;
}

QRect ControlRect(HWND dialog, int id)
{
    RECT rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    POINT topLeft{rect.left, rect.top};
    ::ScreenToClient(dialog, &topLeft);
    return QRect(topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top);
}

TEST_F(ToolbarDialogScreenshotTest, BothListsShowTheButtonsImagesBesideTheirNames)
{
    CToolbarButtonList list;
    list.SetDefaultLayout();
    QImage shot;
    QRect layoutArea, availableArea;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CToolbarDialog::IDD, [&](HWND dialog) {
        // A button selected in each list with the keyboard, the layout's last, so its prompt shows.
        ::SetFocus(::GetDlgItem(dialog, CToolbarDialog::IDC_AVAILABLE_LIST));
        PressKey(VK_HOME);
        PressKey(VK_DOWN);
        PumpSettled(); // the keys are queued: they go to the list with the focus when they are read
        ::SetFocus(::GetDlgItem(dialog, CToolbarDialog::IDC_LAYOUT_LIST));
        PressKey(VK_HOME);
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        PumpSettled();
        shot = m_backend.Grab(dialog);
        layoutArea = ControlRect(dialog, CToolbarDialog::IDC_LAYOUT_LIST);
        availableArea = ControlRect(dialog, CToolbarDialog::IDC_AVAILABLE_LIST);
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CToolbarDialog dialog(list);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.UnusedRules(), 0);

    const QString path = QDir::temp().filePath("quilvex-toolbar-dialog.png");
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());
    // The images sit in the first button width and a half of each row.
    const int buttonColumn = 24 * 3 / 2;
    EXPECT_GT(
        ColouredPixels(shot, QRect(layoutArea.left(), layoutArea.top(), buttonColumn, layoutArea.height())),
        50);
    EXPECT_GT(ColouredPixels(shot, QRect(availableArea.left(), availableArea.top(), buttonColumn,
                                         availableArea.height())),
              50);
    // The names beside them.
    EXPECT_TRUE(
        PaintedSomething(shot, QRect(availableArea.left() + buttonColumn + 2, availableArea.top() + 2,
                                     availableArea.width() - buttonColumn - 20, availableArea.height() - 4)));
}

} // namespace
