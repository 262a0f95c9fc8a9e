// The colour dialog on screen: the caller's custom colours fill Qt's custom row, and what the user
// put there comes back with OK.
#include "platform/win/CommDlg.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/qt/testing/QtScreenChecks.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs ChooseColor on the Qt backend with a scripted user: a timer set before the modal call fires
// while the dialog is up, looks at the custom row, changes one slot and presses Return. The
// fixture puts the backend in before the test and restores the previous one after pending work has
// settled.
class QtColorDialogTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetWindowBackend(&m_backend); }
    void TearDown() override
    {
        PumpSettledOnScreen();
        SetWindowBackend(m_previous);
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
};

TEST_F(QtColorDialogTest, CustomColoursGoInAndComeBack)
{
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i * 10, 255 - i, 7);
    CHOOSECOLOR cc;
    cc.lpCustColors = custom;
    cc.rgbResult = RGB(10, 20, 30);
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    bool sawCustom = false;
    // ChooseColor does not return until the dialog closes, so the callback has to be queued first.
    QTimer::singleShot(60, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, dialog);
        // Slot 3 was filled with RGB(3 * 10, 255 - 3, 7), which is (30, 252, 7).
        sawCustom = QColorDialog::customColor(3) == QColor(30, 252, 7);
        QColorDialog::setCustomColor(5, QColor(1, 2, 3));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_TRUE(sawCustom);
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
    EXPECT_EQ(custom[5], RGB(1, 2, 3));
    EXPECT_EQ(custom[4], RGB(40, 251, 7));
}

} // namespace
