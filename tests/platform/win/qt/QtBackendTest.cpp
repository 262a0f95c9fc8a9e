/*
 * A frame with five controls runs on CQtBackend and is driven from both sides: Qt events sent to
 * the widgets must come out as messages, commands and text, and window calls must show in the
 * widgets' geometry, cursors and pixels. The window procedures record what they get in globals,
 * which the tests read afterwards. Input and changes are generally followed by PumpSettledOnScreen
 * before they are checked. Menus and message boxes block in a loop of their own, so their answers
 * are scheduled with a Qt timer beforehand.
 */
#include "platform/win/qt/QtBackend.h"
#include "platform/base/CodePage.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/sockets/AsyncSocket.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/qt/testing/QtScreenChecks.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScreenshotFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

// This file is UTF-8 like the backend; the window system's texts are CP932.
namespace {

// The result is a temporary, so its c_str() is good for the call it is written in and must not be
// kept.
std::string Sjis(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// Holds the whole wParam of each WM_COMMAND: the control or menu id in the low word, the
// notification code in the high word. SetUp empties it, so tests can count from zero.
std::vector<WPARAM> g_commands;
std::vector<UINT> g_menuMessages;
// SetUp does not reset this; a test that reads it sets it to zero before starting its timer.
int g_timerTicks = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(wParam);
    if (message == WM_INITMENUPOPUP) {
        g_menuMessages.push_back(message);
        // Update-UI as a frame does it: the owner decides the items' state as the pop-up opens.
        EnableMenuItem(HMENU(wParam), 201, MF_BYCOMMAND | MF_GRAYED);
    }
    if (message == WM_TIMER)
        ++g_timerTicks;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The cursor a window of the cursor class sets while the mouse moves over it.
HCURSOR g_moveCursor = nullptr;

LRESULT CALLBACK CursorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE)
        SetCursor(g_moveCursor);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class QtBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the first window is created, so that the frame and its controls get
        // their widgets from this backend.
        m_previous = SetWindowBackend(&m_backend);
        // The class registration outlasts the fixture object, and registering the same name twice
        // would fail, so the flag is static and is set only after success.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ParentProc;
            // A system colour used as a class brush is given as its index plus one, which keeps
            // index 0 apart from a null brush.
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
        // The tests repeat these positions and ids as plain numbers. The button, for example, is
        // 80 by 26 and is clicked at (40, 13), its centre, so a change here has to be carried over
        // to them.
        m_static = Child("STATIC", Sjis("漢字とｶﾀｶﾅ: ABC"), SS_LEFT, 10, 10, 300, 20, 100);
        m_edit = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 40, 200, 24, 101);
        m_button = Child("BUTTON", Sjis("送信"), BS_PUSHBUTTON | WS_TABSTOP, 230, 40, 80, 26, 102);
        m_check = Child("BUTTON", Sjis("保存する"), BS_AUTOCHECKBOX | WS_TABSTOP, 10, 80, 150, 20, 103);
        // Eight items are more than the list's height shows, which gives its scroll bar something
        // to scroll.
        m_list = Child("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 110, 200, 100, 104);
        for (const char* item :
             {"一番目", "二番目", "三番目", "四番目", "五番目", "六番目", "七番目", "八番目"})
            SendMessage(m_list, LB_ADDSTRING, 0, LPARAM(Sjis(item).c_str()));
        PumpSettledOnScreen();
    }
    void TearDown() override
    {
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        PumpSettledOnScreen();
        ResetClipboard(); // the clipboard owns what was put there
        // m_backend is destroyed with the fixture, so it must not stay installed beyond this
        // point.
        SetWindowBackend(m_previous);
    }

    // For a child window the menu parameter carries the control id, hence the cast.
    HWND Child(const char* cls, const std::string& text, DWORD style, int x, int y, int cx, int cy, int id)
    {
        return CreateWindowEx(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_frame,
                              HMENU(INT_PTR(id)), nullptr, nullptr);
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
    // The widget covers the client area alone; caption and borders are not part of its size.
    // Without a menu the two sizes are equal.
    EXPECT_EQ(QSize(client.right, client.bottom), top->size());
    QWidget* button = m_backend.WidgetOf(m_button);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(top, button->parentWidget());
    EXPECT_EQ(QRect(230, 40, 80, 26), button->geometry());

    const QImage shot = m_backend.Grab(m_frame);
    const QString path = QString::fromStdString(ScreenshotPath("quilvex-qt-backend.png"));
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", path.toUtf8().constData());
    // The rectangles lie inside the controls, a few pixels from their edges, so that it is the
    // contents that are looked at.
    EXPECT_TRUE(PaintedSomething(shot, QRect(12, 12, 200, 16))) << "the static's text";
    EXPECT_TRUE(PaintedSomething(shot, QRect(235, 45, 70, 16))) << "the button's face and text";
    EXPECT_TRUE(PaintedSomething(shot, QRect(12, 112, 150, 60))) << "the list's items";
}

TEST_F(QtBackendTest, MouseAndKeysArriveAsTheWindowSystemsInput)
{
    QTest::mouseClick(m_backend.WidgetOf(m_button), Qt::LeftButton, Qt::NoModifier, QPoint(40, 13));
    PumpSettledOnScreen();
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(MAKEWPARAM(102, BN_CLICKED), g_commands[0]);

    // An automatic check box flips its own state on a click; the parent procedure does nothing for
    // it.
    QTest::mouseClick(m_backend.WidgetOf(m_check), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    PumpSettledOnScreen();
    EXPECT_EQ(BST_CHECKED, SendMessage(m_check, BM_GETCHECK, 0, 0));

    SetFocus(m_edit);
    QWidget* top = m_backend.WidgetOf(m_frame);
    // The keys go to the top-level widget, not to the edit's. The window system passes them on to
    // its own focus window, so SetFocus above decides where they arrive.
    QTest::keyClicks(top, "abc");
    QInputMethodEvent japanese;
    japanese.setCommitString(QString::fromUtf8("日本ｶﾅ"));
    QCoreApplication::sendEvent(top, &japanese);
    // The caret stands at the end of "abc日本ｶﾅ". Left puts it before ﾅ, and Backspace then removes
    // ｶ, leaving "abc日本ﾅ". The text mixes one-byte and two-byte characters, so both kinds pass
    // through the edit.
    QTest::keyClick(top, Qt::Key_Left);
    QTest::keyClick(top, Qt::Key_Backspace);
    PumpSettledOnScreen();
    char text[64] = {};
    GetWindowText(m_edit, text, sizeof text);
    EXPECT_EQ(Sjis("abc日本ﾅ"), std::string(text));
}

// A cursor set while the mouse moves over a window shows over that window's widget only: the
// I-beam as Qt's, a cursor of the program's resources as its own image with its hot spot.
TEST_F(QtBackendTest, ACursorSetOnAMouseMoveShowsOverThatWindow)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = CursorProc;
    wc.lpszClassName = "QtTestCursor";
    RegisterClass(&wc);
    HWND pane = Child("QtTestCursor", "", 0, 230, 110, 150, 100, 105);
    PumpSettledOnScreen();
    const HCURSOR margin = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_MESEDIT_MARGIN));
    ASSERT_NE(margin, nullptr);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(margin, &info));
    // GetIconInfo hands out bitmaps that the caller has to delete. The hot spot consists of plain
    // numbers and stays usable for the comparison below.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    QWidget* widget = m_backend.WidgetOf(pane);
    ASSERT_NE(widget, nullptr);
    // Sends a move with no button held straight to the widget, then pumps so that CursorProc gets
    // its WM_MOUSEMOVE and sets g_moveCursor. Therefore g_moveCursor has to be set before each
    // call.
    auto move = [&](QWidget* to) {
        QMouseEvent event(QEvent::MouseMove, QPointF(20, 20), to->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
        PumpSettledOnScreen();
    };
    g_moveCursor = LoadCursor(nullptr, IDC_IBEAM);
    move(widget);
    EXPECT_EQ(widget->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(m_backend.WidgetOf(m_frame)->cursor().shape(), Qt::ArrowCursor) << "the frame keeps its own";

    g_moveCursor = margin;
    move(widget);
    ASSERT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(int(info.xHotspot), int(info.yHotspot)));
    const QImage image = widget->cursor().pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    // The bottom right corner lies outside the cursor's shape; were the mask ignored, this pixel
    // would be opaque.
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0) << "the mask shows through";

    // Going back to a standard shape shows that the widget does not hold on to the earlier image.
    g_moveCursor = LoadCursor(nullptr, IDC_ARROW);
    move(widget);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    DestroyWindow(pane);
}

TEST_F(QtBackendTest, TheListsScrollBarScrollsWhenPressed)
{
    ScrollBarParts parts{};
    ASSERT_TRUE(GetScrollBarParts(m_list, SB_VERT, &parts));
    // The middle of the down arrow; one click there moves the list by one line, so the top index
    // goes from 0 to 1.
    const QPoint arrow((parts.lineDown.left + parts.lineDown.right) / 2,
                       (parts.lineDown.top + parts.lineDown.bottom) / 2);
    QTest::mouseClick(m_backend.WidgetOf(m_list), Qt::LeftButton, Qt::NoModifier, arrow);
    PumpSettledOnScreen();
    EXPECT_EQ(1, SendMessage(m_list, LB_GETTOPINDEX, 0, 0));
    const QImage shot = m_backend.Grab(m_frame);
    ASSERT_TRUE(shot.save(QString::fromStdString(ScreenshotPath("quilvex-qt-scrolled.png"))));
}

// Sockets are told inside Qt's wait, as in the headless loop.
class CCountingSocket : public CAsyncSocket {
public:
    int connects = 0;
    std::string received;

protected:
    // Only a successful connection counts. After a failed one the number stays 0 and the wait in
    // the test runs into its limit.
    void OnConnect(int error) override { connects += error == 0; }
    // Data may arrive in several pieces, so each is appended. Zero means the other side has closed
    // and a negative result is an error; neither adds anything.
    void OnReceive(int) override
    {
        char buffer[64];
        const int n = Receive(buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, size_t(n));
    }
};

TEST_F(QtBackendTest, SocketsAreToldWhileQtWaits)
{
    CLoopbackServer server;
    CCountingSocket socket;
    ASSERT_TRUE(socket.Create());
    // The socket does not block, so the outcome is taken from OnConnect and not from this call's
    // result.
    socket.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(PumpUntil([&] { return socket.connects == 1; }, 5000));
    server.Send("over loopback");
    ASSERT_TRUE(PumpUntil([&] { return socket.received == "over loopback"; }, 5000));
}

TEST_F(QtBackendTest, GeometryAndVisibilityFollowTheWindow)
{
    MoveWindow(m_button, 240, 50, 90, 30, TRUE);
    ShowWindow(m_check, SW_HIDE);
    PumpSettledOnScreen();
    EXPECT_EQ(QRect(240, 50, 90, 30), m_backend.WidgetOf(m_button)->geometry());
    EXPECT_FALSE(m_backend.WidgetOf(m_check)->isVisible());
    DestroyWindow(m_list);
    // No pump comes between the two calls: the widget is given up together with the window, not on
    // a later turn of the loop.
    EXPECT_EQ(nullptr, m_backend.WidgetOf(m_list));
}

// Chooses in the pop-up that opens next, once Qt shows it: keys as the user presses them.
void ChooseInNextPopup(std::vector<Qt::Key> keys)
{
    // Opening a menu does not return until it is closed, so the timer has to be started first and
    // fires inside the menu's loop. The keys are captured by value because this function has
    // returned by then.
    QTimer::singleShot(50, [keys] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(nullptr, popup);
        for (Qt::Key key : keys)
            QTest::keyClick(popup, key);
    });
}

TEST_F(QtBackendTest, MenuBarPopupsAreOpenedByTheWindowSystemAndChooseCommands)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // The character \x1e stands before the access key, where Qt's text has an ampersand. The
    // literal is split after it because a hex escape takes in every hex digit that follows:
    // "\x1eF" would be read as one longer number.
    AppendMenu(file, MF_STRING, 200,
               Sjis("開く(\x1e"
                    "O)...\tCtrl+O")
                   .c_str());
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 201,
               Sjis("終了(\x1e"
                    "X)")
                   .c_str());
    AppendMenu(bar, MF_POPUP, UINT_PTR(file),
               Sjis("ファイル(\x1e"
                    "F)")
                   .c_str());
    AppendMenu(bar, MF_STRING, 202,
               Sjis("ヘルプ(\x1e"
                    "H)")
                   .c_str());
    SetMenu(m_frame, bar);
    PumpSettledOnScreen();

    auto* menuBar = m_backend.WidgetOf(m_frame)->findChild<QMenuBar*>();
    ASSERT_NE(nullptr, menuBar);
    ASSERT_EQ(2, menuBar->actions().size());
    EXPECT_EQ(QString::fromUtf8("ファイル(&F)"), menuBar->actions()[0]->text());
    RECT client;
    GetClientRect(m_frame, &client);
    // The menu bar lies inside the top-level widget but outside the client area. The widget
    // therefore grows by the bar's height and the child widgets move down by it, while the window
    // system's own coordinates stay as they were.
    EXPECT_EQ(client.bottom + menuBar->height(), m_backend.WidgetOf(m_frame)->height());
    EXPECT_EQ(QPoint(230, 40 + menuBar->height()), m_backend.WidgetOf(m_button)->pos());

    // The first item, then Enter: the grayed item is skipped by the keys as by the mouse.
    g_menuMessages.clear();
    g_timerTicks = 0;
    // The pop-up stays open for at least the 50 ms before the keys come, time enough for a 10 ms
    // timer to tick if the menu's loop serves timers.
    SetTimer(m_frame, 7, 10, nullptr);
    ChooseInNextPopup({Qt::Key_Down, Qt::Key_Return});
    menuBar->actions()[0]->trigger();
    PumpSettledOnScreen();
    KillTimer(m_frame, 7);
    ASSERT_FALSE(g_menuMessages.empty());
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(MAKEWPARAM(200, 0), g_commands[0]);
    EXPECT_GT(g_timerTicks, 0) << "timers run while the menu is open";

    // This entry has no pop-up, so triggering it sends its command directly.
    menuBar->actions()[1]->trigger();
    PumpSettledOnScreen();
    ASSERT_EQ(2u, g_commands.size());
    EXPECT_EQ(MAKEWPARAM(202, 0), g_commands[1]);
}

TEST_F(QtBackendTest, ContextMenusReturnTheChosenCommandOrNothing)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 300,
               Sjis("コピー(\x1e"
                    "C)")
                   .c_str());
    AppendMenu(popup, MF_STRING | MF_CHECKED, 301,
               Sjis("折り返し(\x1e"
                    "W)")
                   .c_str());
    ChooseInNextPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // With TPM_RETURNCMD the chosen id is the return value. Two presses of Down reach the second
    // item, 301; closing the menu with Escape gives 0.
    EXPECT_EQ(301, TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, m_frame, nullptr));
    ChooseInNextPopup({Qt::Key_Escape});
    EXPECT_EQ(0, TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, m_frame, nullptr));
    DestroyMenu(popup);
}

TEST_F(QtBackendTest, MessageBoxesAnswerWithTheButtonTheUserPressed)
{
    // Enter presses the default button, which is the first one unless MB_DEFBUTTON2 moves it to
    // the second, here No. Escape means Cancel where there is such a button, and a box with OK
    // alone answers IDOK to it.
    struct Case {
        UINT type;
        Qt::Key key;
        int expected;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Return, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        {MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL},
        {MB_OK | MB_ICONEXCLAMATION, Qt::Key_Escape, IDOK},
    };
    for (const Case& c : cases) {
        g_timerTicks = 0;
        SetTimer(m_frame, 8, 10, nullptr);
        // Started before the box opens, since AfxMessageBox returns only once the box is answered.
        QTimer::singleShot(60, [c] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(nullptr, box);
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(c.expected, AfxMessageBox(Sjis("保存しますか？").c_str(), c.type)) << c.type;
        KillTimer(m_frame, 8);
        EXPECT_GT(g_timerTicks, 0) << "timers run while the box is open";
    }
}

TEST_F(QtBackendTest, ClipboardTextCrossesToTheDesktopAndBack)
{
    const std::string ours = Sjis("一行目\r\n二行目");
    ASSERT_TRUE(OpenClipboard(m_frame));
    EmptyClipboard();
    // One byte more than the text, because CF_TEXT data ends with a null character.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, ours.size() + 1);
    std::memcpy(GlobalLock(data), ours.c_str(), ours.size() + 1);
    GlobalUnlock(data);
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
    // Line ends are converted on the way: CR LF on the window system's side becomes a single LF
    // for Qt, and the second half of the test checks the way back.
    EXPECT_EQ(QString::fromUtf8("一行目\n二行目"), QGuiApplication::clipboard()->text());

    QGuiApplication::clipboard()->setText(QString::fromUtf8("外から\nの文"));
    ASSERT_TRUE(OpenClipboard(m_frame));
    // The handle still belongs to the clipboard, so it is unlocked after reading but not freed.
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(Sjis("外から\r\nの文"), std::string(static_cast<const char*>(GlobalLock(text))));
    GlobalUnlock(text);
    CloseClipboard();
}

TEST_F(QtBackendTest, TheFocusedEditShowsItsCaretAfterTheText)
{
    SetWindowText(m_edit, "abc");
    SetFocus(m_edit);
    // Equal start and end select nothing and put the caret behind the third character.
    SendMessage(m_edit, EM_SETSEL, 3, 3);
    PumpSettledOnScreen();
    const CaretState caret = GetCaretState();
    ASSERT_EQ(m_edit, caret.hwnd);
    EXPECT_TRUE(caret.visible);
    EXPECT_GT(caret.position.x, 1) << "after three characters";
    SetFocus(m_button);
    // Checked without a pump: the caret goes as soon as the edit loses the focus.
    EXPECT_EQ(nullptr, GetCaretState().hwnd);
}

} // namespace
