// The program's one cursor under Qt: the hourglass and the help cursor hold over every window until
// the program sets another.
#include "platform/win/WinUser.h"
#include "platform/win/qt/QtBackend.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

namespace {

// Steps one backend through a sequence of SetCursor calls and reads Qt's override cursor after
// each. The cases share that state and run in order, so each also tests the change from the one
// before, such as help straight to wait and wait back to help.
TEST(QtCursorTest, WaitAndHelpCursorsHoldOverEveryWindow)
{
    CQtBackend backend;
    IWindowBackend* previous = SetWindowBackend(&backend);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    struct Case {
        LPCSTR cursor;
        bool held;
        Qt::CursorShape shape;
    } cases[] = {
        {IDC_HELP, true, Qt::WhatsThisCursor}, {IDC_WAIT, true, Qt::WaitCursor},
        {IDC_HELP, true, Qt::WhatsThisCursor}, {IDC_ARROW, false, Qt::ArrowCursor},
        {IDC_WAIT, true, Qt::WaitCursor},      {IDC_IBEAM, false, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        SetCursor(LoadCursor(nullptr, c.cursor));
        const QCursor* held = QApplication::overrideCursor();
        // The cursor is printed as a number because an IDC_ constant is an integer carried in a
        // pointer, not readable text.
        ASSERT_EQ(held != nullptr, c.held) << reinterpret_cast<ULONG_PTR>(c.cursor);
        if (held) {
            EXPECT_EQ(held->shape(), c.shape);
        }
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SetWindowBackend(previous);
}

} // namespace
