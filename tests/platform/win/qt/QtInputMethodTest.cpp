// The input method switch reaches the widget that takes the keyboard: the top-level one composes
// only while the window with the focus lets the input method in.
#include "platform/win/WinNls32.h"
#include "platform/win/qt/QtBackend.h"
#include "platform/win/qt/testing/QtScreenChecks.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads the Qt attribute that lets a widget take compositions, on a top-level frame with two child
// statics. WINNLSEnableIME switches one child off, and the frame's attribute has to follow
// whichever child holds the focus, so the test moves the focus between m_keys, the switched one,
// and m_text, which is left alone. The backend goes in before the windows are created and is
// replaced only after they are destroyed.
class QtInputMethodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetWindowBackend(&m_backend);
        m_frame = CreateWindowEx(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_frame);
        m_keys = Child(1);
        m_text = Child(2);
        PumpSettledOnScreen();
    }
    void TearDown() override
    {
        DestroyWindow(m_frame);
        PumpSettledOnScreen();
        SetWindowBackend(m_previous);
    }
    HWND Child(int id)
    {
        // Child 1 lies at y 50 and child 2 at y 90, each 30 high, so they do not overlap.
        return CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10 + 40 * id, 100, 30, m_frame,
                              HMENU(INT_PTR(id)), nullptr, nullptr);
    }
    bool Composes(HWND hwnd) { return m_backend.WidgetOf(hwnd)->testAttribute(Qt::WA_InputMethodEnabled); }

    CQtBackend m_backend;
    IWindowBackend* m_previous = nullptr;
    HWND m_frame = nullptr, m_keys = nullptr, m_text = nullptr;
};

TEST_F(QtInputMethodTest, TheTopLevelWidgetFollowsTheFocusWindowsSwitch)
{
    ASSERT_TRUE(Composes(m_frame));
    SetFocus(m_keys);
    // The result is the previous state: TRUE here, and FALSE when the switch is turned back on
    // below.
    EXPECT_TRUE(WINNLSEnableIME(m_keys, FALSE));
    EXPECT_FALSE(Composes(m_frame));
    EXPECT_FALSE(Composes(m_keys));

    SetFocus(m_text);
    EXPECT_TRUE(Composes(m_frame)) << "the focus moved to a window that takes compositions";
    SetFocus(m_keys);
    EXPECT_FALSE(Composes(m_frame));

    EXPECT_FALSE(WINNLSEnableIME(m_keys, TRUE));
    EXPECT_TRUE(Composes(m_frame));
    EXPECT_TRUE(Composes(m_keys));
}

} // namespace
