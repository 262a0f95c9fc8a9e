/*
 * Drives real windows through the Qt backend and checks both directions: what the window system
 * does must show up in the Qt widgets, and what Qt is sent must arrive as window input. The
 * fixture installs its own backend, then builds a frame with five child controls. Each test acts
 * on one side, pumps both event queues, and reads the result on the other. Commands from the
 * controls reach a file-level vector through the frame's window procedure.
 */
#include "platform/win/qt/QtBackend.h"
#include "platform/base/CodePage.h"
#include "platform/win/Controls.h"
#include "platform/win/testing/WindowHarness.h"

#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// This file is UTF-8 like the backend; the window system's texts are CP932.
namespace {

std::string Sjis(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// A plain window procedure has no access to the fixture, so the commands go here. The vector
// outlives each test, which is why SetUp clears it.
std::vector<WPARAM> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class QtBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before any window is created, so that the windows belong to this backend. The
        // earlier backend is kept for TearDown to put back.
        m_previous = SetWindowBackend(&m_backend);
        // The window class stays registered between tests, and registering the same name twice
        // fails, so this runs once per process.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ParentProc;
            wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
            wc.lpszClassName = "QtTestParent";
            ASSERT_NE(0, RegisterClass(&wc));
            registered = true;
        }
        g_commands.clear();
        m_frame = CreateWindowEx(0, "QtTestParent", Sjis("見本のウィンドウ").c_str(),
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 420, 260, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(nullptr, m_frame);
        m_static = Child("STATIC", Sjis("漢字とｶﾀｶﾅ: ABC"), SS_LEFT, 10, 10, 300, 20, 100);
        m_edit = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 40, 200, 24, 101);
        m_button = Child("BUTTON", Sjis("送信"), BS_PUSHBUTTON | WS_TABSTOP, 230, 40, 80, 26, 102);
        m_check = Child("BUTTON", Sjis("保存する"), BS_AUTOCHECKBOX | WS_TABSTOP, 10, 80, 150, 20, 103);
        m_list = Child("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 110, 200, 100, 104);
        for (const char* item :
             {"一番目", "二番目", "三番目", "四番目", "五番目", "六番目", "七番目", "八番目"})
            SendMessage(m_list, LB_ADDSTRING, 0, LPARAM(Sjis(item).c_str()));
        PumpSettled();
    }
    // Also runs when an assertion in SetUp failed, hence the check of the frame. The window is
    // destroyed and the queues pumped while this fixture's backend is still installed.
    void TearDown() override
    {
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        PumpSettled();
        SetWindowBackend(m_previous);
    }

    HWND Child(const char* cls, const std::string& text, DWORD style, int x, int y, int cx, int cy, int id)
    {
        // For a child window the menu argument carries the control's ID, which comes back in the
        // low word of WM_COMMAND.
        return CreateWindowEx(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_frame,
                              HMENU(INT_PTR(id)), nullptr, nullptr);
    }
    // Lets Qt and the window system finish what is pending: painting, queued input.
    void PumpSettled()
    {
        // Handling one queue can put work into the other, so both are drained alternately for
        // several rounds.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            PumpPending();
        }
    }
    static bool PaintedSomething(const QImage& image, QRect area)
    {
        // The top-left pixel stands for the background, so the area must start on a blank spot
        // inside the control's border; the list at 10,110 is therefore probed from 12,112.
        const QRgb background = image.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    HWND m_frame = nullptr, m_static = nullptr, m_edit = nullptr, m_button = nullptr, m_check = nullptr,
         m_list = nullptr;
};

TEST_F(QtBackendTest, WindowsBecomeWidgetsThatShowWhatTheyPaint)
{
    QWidget* top = m_backend.WidgetOf(m_frame);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(QString::fromUtf8("見本のウィンドウ"), top->windowTitle());
    RECT client;
    GetClientRect(m_frame, &client);
    // The widget matches the client area, not the 420 by 260 given for the whole window.
    EXPECT_EQ(QSize(client.right, client.bottom), top->size());
    QWidget* button = m_backend.WidgetOf(m_button);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(top, button->parentWidget());
    EXPECT_EQ(QRect(230, 40, 80, 26), button->geometry());

    const QImage shot = m_backend.Grab(m_frame);
    const QString path = QDir::temp().filePath("quilvex-qt-backend.png");
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());
    EXPECT_TRUE(PaintedSomething(shot, QRect(12, 12, 200, 16))) << "the static's text";
    EXPECT_TRUE(PaintedSomething(shot, QRect(235, 45, 70, 16))) << "the button's face and text";
    EXPECT_TRUE(PaintedSomething(shot, QRect(12, 112, 150, 60))) << "the list's items";
}

TEST_F(QtBackendTest, MouseAndKeysArriveAsTheWindowSystemsInput)
{
    QTest::mouseClick(m_backend.WidgetOf(m_button), Qt::LeftButton, Qt::NoModifier, QPoint(40, 13));
    PumpSettled();
    // Asserted, not expected, because the next line indexes the first entry.
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(MAKEWPARAM(102, BN_CLICKED), g_commands[0]);

    QTest::mouseClick(m_backend.WidgetOf(m_check), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    PumpSettled();
    EXPECT_EQ(BST_CHECKED, SendMessage(m_check, BM_GETCHECK, 0, 0));

    SetFocus(m_edit);
    QWidget* top = m_backend.WidgetOf(m_frame);
    // Keys are sent to the top-level widget; the window system's focus, set above, directs them to
    // the edit control.
    QTest::keyClicks(top, "abc");
    QInputMethodEvent japanese;
    japanese.setCommitString(QString::fromUtf8("日本ｶﾅ"));
    QCoreApplication::sendEvent(top, &japanese);
    // The caret moves from the end to between ｶ and ﾅ, so Backspace removes ｶ: "abc日本ｶﾅ" becomes
    // "abc日本ﾅ".
    QTest::keyClick(top, Qt::Key_Left);
    QTest::keyClick(top, Qt::Key_Backspace);
    PumpSettled();
    char text[64] = {};
    GetWindowText(m_edit, text, sizeof text);
    EXPECT_EQ(Sjis("abc日本ﾅ"), std::string(text));
}

TEST_F(QtBackendTest, GeometryAndVisibilityFollowTheWindow)
{
    MoveWindow(m_button, 240, 50, 90, 30, TRUE);
    ShowWindow(m_check, SW_HIDE);
    PumpSettled();
    EXPECT_EQ(QRect(240, 50, 90, 30), m_backend.WidgetOf(m_button)->geometry());
    EXPECT_FALSE(m_backend.WidgetOf(m_check)->isVisible());
    DestroyWindow(m_list);
    // No pumping in between: the widget must be gone from the lookup as soon as DestroyWindow
    // returns.
    EXPECT_EQ(nullptr, m_backend.WidgetOf(m_list));
}

} // namespace
