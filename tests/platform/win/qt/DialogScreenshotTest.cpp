// A modal dialog of the program on screen: its nested loop runs inside Qt's, a scripted user answers
// it, and it is grabbed to a PNG for the eye. This file is UTF-8; the dialog's texts are CP932.
#include "app/QuilvexApp.h"
#include "app/UserInfoDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/platform/win/qt/QtTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class DialogScreenshotTest : public ::testing::Test {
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

TEST_F(DialogScreenshotTest, UserInfoDialogAnsweredByAClickOnOK)
{
    CUserInfoDlg dialog;
    dialog.m_strTavixID = "QVX01234";
    dialog.m_strUserName = Utf8ToCp932("山田 太郎").c_str();
    dialog.m_strTavixPassword = "secret";
    QImage shot;
    CDialogResponder dialogs;
    dialogs.OnHelpId(CUserInfoDlg::IDD, [&](HWND hwnd) {
        PumpSettled();
        shot = m_backend.Grab(hwnd);
        // The user's click, through the OK button's widget.
        HWND ok = ::GetDlgItem(hwnd, IDOK);
        ASSERT_NE(m_backend.WidgetOf(ok), nullptr);
        RECT rect;
        ::GetClientRect(ok, &rect);
        QTest::mouseClick(m_backend.WidgetOf(ok), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rect.right / 2, rect.bottom / 2));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialogs.UnusedRules(), 0);
    EXPECT_EQ(dialog.m_strTavixID, "QVX01234");

    const QString path = QDir::temp().filePath("quilvex-user-info.png");
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());
    EXPECT_TRUE(PaintedSomething(shot, QRect(0, 0, shot.width(), shot.height())));
}

} // namespace
