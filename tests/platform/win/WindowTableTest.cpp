// The window table: handles that die with their window, the order of destruction, text kept as
// CP932 bytes, dialog items, geometry and its messages, focus and activation.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/testing/WindowHarness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// The tests build windows with CreateLogWindow, whose class records each message in the shared
// MessageLog, then call the window functions and check return values, rectangles or the exact
// message order. Creating windows writes to the same log, so a test clears it just before the
// action it measures. Time stands still until a test advances m_clock, so timers fire only on
// purpose. Windows still open at the end are left to the fixture's TearDown.
class WindowTableTest : public WindowTest {};

using Logged = std::vector<std::pair<HWND, UINT>>;

TEST_F(WindowTableTest, DestroyingSendsWmDestroyParentFirstAndWmNcDestroyParentLast)
{
    // In spite of its name this window has no link to parent; it must survive and so shows that
    // the destruction stays within parent's own tree.
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND parent = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND first = CreateLogWindow(WS_CHILD | WS_VISIBLE, parent, 1);
    HWND grandchild = CreateLogWindow(WS_CHILD | WS_VISIBLE, first, 3);
    HWND second = CreateLogWindow(WS_CHILD | WS_VISIBLE, parent, 2);
    HWND popup = CreateLogWindow(WS_POPUP, parent); // owned by parent
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
    EXPECT_EQ(GetParent(popup), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    MessageLog().clear();

    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY runs down the tree, a window before its children and siblings in creation order,
    // so a parent still has its children while it handles the message. WM_NCDESTROY runs back up:
    // grandchild before first, then second, and parent last of all. The owned popup gets both of
    // its messages before parent gets any.
    const Logged expected = {
        {popup, WM_DESTROY},        {popup, WM_NCDESTROY}, // owned windows go first
        {parent, WM_DESTROY},       {first, WM_DESTROY},   {grandchild, WM_DESTROY}, {second, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY}, {second, WM_NCDESTROY},   {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(LoggedOf({WM_DESTROY, WM_NCDESTROY}), expected);
    for (HWND hwnd : {parent, first, grandchild, second, popup})
        EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(WindowTableTest, MessagesToADestroyedWindowAreDropped)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Three kinds of pending work are left behind on purpose: a posted message, a 10 ms timer and
    // a paint request. Destroying the window has to take all of them along.
    PostMessage(hwnd, WM_USER, 0, 0);
    SetTimer(hwnd, 1, 10, nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
    DestroyWindow(hwnd);
    MessageLog().clear();

    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(SetTimer(hwnd, 2, 10, nullptr));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_FALSE(SetWindowText(hwnd, "x"));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_EQ(SetFocus(hwnd), nullptr);
    // Ten periods of the first timer pass here, so a timer that outlived its window would come due
    // in the pump below.
    m_clock.Advance(100);
    EXPECT_TRUE(PumpPending());
    EXPECT_TRUE(MessageLog().empty()) << "what was queued for the window died with it";

    // A new window may take the slot; the old handle stays dead.
    HWND next = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    // Code may still hold the old handle. If the new window got the same value, IsWindow would
    // call that stale handle alive and messages would reach the wrong window.
    EXPECT_NE(next, hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x12345)));
    EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(WindowTableTest, TextIsKeptAsCp932BytesAndNeverCutInsideACharacter)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(SetWindowText(hwnd, "ab表示")); // 表 is 95 5C: its trail byte is a backslash
    // The length counts bytes without the terminator: two ASCII letters and two double-byte
    // characters make 2 + 2 * 2 = 6.
    EXPECT_EQ(GetWindowTextLength(hwnd), 6);
    // The size includes the terminator. Size 6 leaves room for five bytes, and the fifth would be
    // the lead byte of the last character, so the copy stops after four, as it does for size 5.
    // Size 4 leaves three and would split 表, so only "ab" remains. Size 1 holds the terminator
    // alone.
    struct Case {
        int bufferSize;
        const char* expected;
    } cases[] = {{7, "ab表示"}, {6, "ab表"}, {5, "ab表"}, {4, "ab"}, {3, "ab"}, {1, ""}};
    for (const Case& c : cases) {
        char buffer[16];
        // With the buffer full of X, a missing terminator makes the string comparison fail instead
        // of passing on a lucky zero.
        std::memset(buffer, 'X', sizeof buffer);
        int copied = GetWindowText(hwnd, buffer, c.bufferSize);
        EXPECT_STREQ(buffer, c.expected) << c.bufferSize;
        EXPECT_EQ(copied, int(std::strlen(c.expected)));
    }
    EXPECT_STREQ(WindowText(hwnd), "ab表示");
    // CreateLogWindow gives its windows an empty text, so this one is created directly. The class
    // name is known because the CreateLogWindow call above has already registered it.
    HWND titled = CreateWindowEx(0, "QvxTestLog", "題名", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    EXPECT_STREQ(WindowText(titled), "題名");
    // The class name matches although its case differs.
    EXPECT_EQ(FindWindow("qvxtestlog", "題名"), titled);
}

TEST_F(WindowTableTest, DialogItemsAreFoundByIdAndReadAsNumbers)
{
    HWND dialog = CreateLogWindow(WS_POPUP);
    HWND item = CreateLogWindow(WS_CHILD, dialog, 101);
    HWND deep = CreateLogWindow(WS_CHILD, item, 102);
    EXPECT_EQ(GetDlgItem(dialog, 101), item);
    EXPECT_EQ(GetDlgItem(dialog, 102), nullptr) << "only direct children";
    EXPECT_EQ(GetDlgItem(item, 102), deep);
    EXPECT_EQ(GetDlgCtrlID(item), 101);

    // A failed conversion gives 0 and clears translated, which is how a caller tells it from a
    // real zero. Blanks around the number are accepted, trailing letters are not. The limits
    // follow the signedness: 4294967295 is the largest unsigned value and one more fails, while
    // -2147483648 still fits the signed range and comes back as the bits 0x80000000.
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"123", TRUE, TRUE, 123},
        {"  -42 ", TRUE, TRUE, UINT(-42)},
        {"-42", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"12abc", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"+7", TRUE, TRUE, 7},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 101, c.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten is noticed.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    // The same 32 bits are written both ways: signed they are -5, unsigned 2^32 - 5 = 4294967291.
    SetDlgItemInt(dialog, 101, UINT(-5), TRUE);
    EXPECT_STREQ(WindowText(item), "-5");
    SetDlgItemInt(dialog, 101, UINT(-5), FALSE);
    EXPECT_STREQ(WindowText(item), "4294967291");
}

TEST_F(WindowTableTest, GeometryIsKeptAndReportedAsWin32ReportsIt)
{
    const DisplayMetrics& display = GetDisplayMetrics();
    HWND frame = CreateLogWindow(WS_OVERLAPPEDWINDOW, nullptr, 0, RECT{100, 50, 500, 350});
    RECT client;
    GetClientRect(frame, &client);
    // The frame is 400 by 300 outside. The client area loses a border on each side, and the
    // caption once from its height.
    const int border = display.frameSize;
    EXPECT_EQ(client.right, 400 - 2 * border);
    EXPECT_EQ(client.bottom, 300 - 2 * border - display.captionHeight);
    // The reverse calculation: growing the client rectangle by borders and caption must give the
    // outer size again. Only the size is compared, as the corner no longer lies at the origin.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 400);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 300);

    HWND child = CreateLogWindow(WS_CHILD | WS_VISIBLE, frame, 7, RECT{10, 20, 110, 70});
    RECT rect;
    GetWindowRect(child, &rect);
    // A child's position counts from its parent's client area, so the screen position adds the
    // frame's corner, its border and, vertically, its caption.
    EXPECT_EQ(rect.left, 100 + border + 10);
    EXPECT_EQ(rect.top, 50 + border + display.captionHeight + 20);
    POINT pt{rect.left + 3, rect.top + 4};
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 4);

    // Creation sends WM_SIZE then WM_MOVE; a move and resize goes through WM_WINDOWPOSCHANGING and
    // WM_WINDOWPOSCHANGED, whose default sends WM_MOVE then WM_SIZE.
    MessageLog().clear();
    MoveWindow(child, 30, 40, 50, 60, TRUE);
    const Logged moved = {
        {child, WM_WINDOWPOSCHANGING}, {child, WM_WINDOWPOSCHANGED}, {child, WM_MOVE}, {child, WM_SIZE}};
    EXPECT_EQ(LoggedOf({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), moved);
    // WM_SIZE must be the last message of the whole log, not just of the filtered list. It carries
    // the client size, which equals the window size because this child has no border.
    EXPECT_EQ(MessageLog().back().lParam, MAKELPARAM(50, 60));
    MessageLog().clear();
    MoveWindow(child, 31, 40, 50, 60, TRUE);
    EXPECT_EQ(LoggedOf({WM_MOVE, WM_SIZE}), (Logged{{child, WM_MOVE}})) << "a move alone does not resize";

    // Maximised, the frame fills the screen with its borders outside; restored, it comes back.
    MessageLog().clear();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(frame));
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, display.screenWidth);
    // WM_SIZE comes among other messages, so the log is searched instead of checking one position.
    bool sawMaximized = false;
    for (const LoggedMessage& logged : MessageLog())
        sawMaximized |= logged.message == WM_SIZE && logged.wParam == SIZE_MAXIMIZED;
    EXPECT_TRUE(sawMaximized);
    WINDOWPLACEMENT placement;
    GetWindowPlacement(frame, &placement);
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMAXIMIZED));
    // While maximised, the window still remembers its normal rectangle, and SW_RESTORE below
    // returns to it.
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    ShowWindow(frame, SW_RESTORE);
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 500);
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(frame));
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 0);
}

TEST_F(WindowTableTest, FocusMovesWithKillFocusBeforeSetFocus)
{
    HWND frame = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND first = CreateLogWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, 1);
    HWND second = CreateLogWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, 2);
    HWND other = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE); // active, with the focus
    ASSERT_EQ(GetActiveWindow(), other);
    HWND focusDuringKill = nullptr;
    // Returning false leaves every message to DefWindowProc, so the answer only observes. It
    // refers to a local variable, which is why TearDown removes it before destroying windows.
    SetMessageAnswer([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_KILLFOCUS)
            focusDuringKill = GetFocus();
        return false;
    });

    // The steps build on each other: each starts from the focus and activation the previous one
    // left, so they can't be reordered. In the first, the activated frame takes the focus itself
    // before it passes to the child, which is why frame gets WM_SETFOCUS and at once WM_KILLFOCUS.
    struct Step {
        std::function<void()> action;
        Logged expected;
        HWND focus;
    } steps[] = {
        // The focus goes into an inactive frame: the frame is activated first.
        {[&] { SetFocus(first); },
         {{other, WM_ACTIVATE},
          {frame, WM_ACTIVATE},
          {other, WM_KILLFOCUS},
          {frame, WM_SETFOCUS},
          {frame, WM_KILLFOCUS},
          {first, WM_SETFOCUS}},
         first},
        {[&] { SetFocus(second); }, {{first, WM_KILLFOCUS}, {second, WM_SETFOCUS}}, second},
        {[&] { SetFocus(second); }, {}, second},
        // A hidden window gives the focus to its parent.
        {[&] { ShowWindow(second, SW_HIDE); }, {{second, WM_KILLFOCUS}, {frame, WM_SETFOCUS}}, frame},
        {[&] { SetFocus(first); }, {{frame, WM_KILLFOCUS}, {first, WM_SETFOCUS}}, first},
        // A disabled one loses it.
        {[&] { EnableWindow(first, FALSE); }, {{first, WM_KILLFOCUS}}, nullptr},
        {[&] { EXPECT_EQ(SetFocus(first), nullptr); }, {}, nullptr},
        // Activating another window gives that window the focus.
        {[&] { SetActiveWindow(other); },
         {{frame, WM_ACTIVATE}, {other, WM_ACTIVATE}, {other, WM_SETFOCUS}},
         other},
        // A destroyed active window passes activation on.
        {[&] { DestroyWindow(other); },
         {{frame, WM_ACTIVATE}, {other, WM_KILLFOCUS}, {frame, WM_SETFOCUS}},
         frame},
    };
    int index = 0;
    for (Step& step : steps) {
        MessageLog().clear();
        step.action();
        Logged log = LoggedOf({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
        // Messages to the destroyed window after it lost everything do not matter here.
        std::erase_if(
            log, [&](const auto& entry) { return !IsWindow(entry.first) && entry.second == WM_ACTIVATE; });
        EXPECT_EQ(log, step.expected) << "step " << index;
        EXPECT_EQ(GetFocus(), step.focus) << "step " << index;
        ++index;
    }
    EXPECT_EQ(GetActiveWindow(), frame);
    // Each WM_KILLFOCUS overwrites the variable, so it holds the value from the last step, where
    // the destroyed window lost the focus to frame.
    EXPECT_EQ(focusDuringKill, frame) << "during WM_KILLFOCUS the new focus is already in force";
}

} // namespace
