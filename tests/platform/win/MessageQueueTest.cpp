// The message queue: the order Win32 takes messages in, PeekMessage's filters, timers on the one
// clock, registered messages and what TranslateMessage makes of keys.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/WindowBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>

namespace {

class MessageQueueTest : public WindowTest {};

// Each message is dispatched before the next peek, so what a handler posts joins the same drain.
// WM_PAINT depends on this: a paint taken but never handled leaves the window invalid and would
// come back for ever. WM_QUIT is recorded but does not end the loop, and having no window it is
// not dispatched.
std::vector<UINT> TakeAll(HWND filter = nullptr)
{
    std::vector<UINT> taken;
    MSG msg;
    while (PeekMessage(&msg, filter, 0, 0, PM_REMOVE)) {
        taken.push_back(msg.message);
        if (msg.message != WM_QUIT)
            DispatchMessage(&msg);
    }
    return taken;
}

TEST_F(MessageQueueTest, TakesSentPostedQuitInputPaintThenTimerAsWin32Does)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    TakeAll(); // the creation's own painting
    std::vector<UINT> sent;
    // Returning false leaves the message to its usual handling. WM_PAINT needs that here, or the
    // window would stay invalid and TakeAll would never end.
    SetMessageAnswer([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_USER + 2)
            sent.push_back(message);
        if (message == WM_PAINT) // what a paint handler posts still goes before the timer
            PostMessage(hwnd, WM_USER + 3, 0, 0);
        return false;
    });
    // The messages are made in exactly the reverse of the order they should be handled in: timer,
    // paint, key, quit, posted, sent. A queue that merely kept the order of arrival would fail.
    SetTimer(hwnd, 1, 100, nullptr);
    m_clock.Advance(100);
    InvalidateRect(hwnd, nullptr, TRUE);
    QueueInputMessage(MSG{hwnd, WM_KEYDOWN, 'A', 1, 0, POINT{}});
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    SendMessage(hwnd, WM_USER + 2, 0, 0);
    EXPECT_EQ(sent, std::vector<UINT>{WM_USER + 2}) << "a sent message runs at once";

    // WM_USER + 2 is missing because a sent message goes straight to the window procedure. WM_USER
    // + 3 comes into being only while WM_PAINT is dispatched, yet it overtakes the timer that has
    // been due all along.
    const UINT expected[] = {WM_USER + 1, WM_QUIT, WM_KEYDOWN, WM_PAINT, WM_USER + 3, WM_TIMER};
    EXPECT_EQ(TakeAll(), std::vector<UINT>(std::begin(expected), std::end(expected)));
    KillTimer(hwnd, 1);
}

TEST_F(MessageQueueTest, PeekMessageFiltersByRangeAndWindowAndCanLeaveTheMessage)
{
    HWND first = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    HWND child = CreateLogWindow(WS_CHILD, first, 5);
    HWND second = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    TakeAll();
    PostMessage(first, WM_USER + 1, 1, 0);
    PostMessage(second, WM_USER + 5, 2, 0);
    PostMessage(nullptr, WM_APP, 3, 0);
    PostMessage(child, WM_USER + 7, 4, 0);

    // The cases share one queue and depend on their order, since a PM_REMOVE row takes its message
    // away from later rows. In the third, both WM_APP and the child's WM_USER + 7 are in range,
    // and WM_APP wins because it was posted earlier. That leaves no thread message for the filter
    // of -1.
    struct Case {
        HWND filter;
        UINT first, last, flags;
        UINT message; // 0: none
        WPARAM tag;
    } cases[] = {
        {nullptr, WM_USER + 2, WM_USER + 9, PM_NOREMOVE, WM_USER + 5, 2}, // skips what is out of range
        {nullptr, WM_USER + 2, WM_USER + 9, PM_NOREMOVE, WM_USER + 5, 2}, // and left it there
        {nullptr, WM_USER + 6, 0, PM_REMOVE, WM_APP, 3},                  // a last of 0 is no limit
        {reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE, 0, 0},              // thread messages only
        {first, 0, 0, PM_REMOVE, WM_USER + 1, 1},
        {first, 0, 0, PM_REMOVE, WM_USER + 7, 4}, // a window's filter takes its children's
        {first, 0, 0, PM_REMOVE, 0, 0},
        {second, WM_USER + 5, WM_USER + 5, PM_REMOVE, WM_USER + 5, 2},
        {nullptr, 0, 0, PM_REMOVE, 0, 0},
    };
    for (const Case& c : cases) {
        MSG msg;
        BOOL found = PeekMessage(&msg, c.filter, c.first, c.last, c.flags);
        EXPECT_EQ(found, c.message != 0);
        if (found && c.message) {
            EXPECT_EQ(msg.message, c.message);
            EXPECT_EQ(msg.wParam, c.tag);
        }
    }

    // WM_PAINT and WM_TIMER obey the range as posted messages do, and WM_PAINT never leaves by
    // being taken: only validation ends it.
    ShowWindow(first, SW_SHOWNA);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    ValidateRect(first, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(MessageQueueTest, ADueTimerGivesOneMessageAndNoBacklogAfterALongPause)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    TakeAll();
    SetTimer(hwnd, 7, 100, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    m_clock.Advance(1000); // ten periods
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "left by PM_NOREMOVE";
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "no backlog";
    // The take above happened 1000 ms after SetTimer, so the next message is due at 1100: nothing
    // at 1099, one at 1100.
    m_clock.Advance(99);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "the period starts when taken";
    m_clock.Advance(1);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));

    // Of two due timers the one due first comes first; a killed timer gives nothing more.
    SetTimer(hwnd, 8, 50, nullptr);
    SetTimer(hwnd, 7, 80, nullptr); // setting it again starts its period again
    // Timer 8 fell due after 50 ms and timer 7 after 80, so 8 is taken first although 7 was
    // created earlier.
    m_clock.Advance(200);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 8u);
    // Timer 7 is due but not yet taken when it is killed. Timer 8 has just started a new period,
    // so the empty peek below shows that 7 left nothing behind.
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(hwnd, 8);
}

TEST_F(MessageQueueTest, TimersRunAcrossTheWrapOfTheTick)
{
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW);
    TakeAll();
    // From 0xFFFFFF00 the timer falls due at 0x100, past the wrap, where a plain comparison of
    // tick and due time would fire at once. 0x7FFFFFF0 crosses the sign bit instead, which would
    // upset a signed comparison, and 0xFFFFFFFF wraps on the first millisecond.
    const DWORD starts[] = {0, 0xFFFFFF00u, 0x7FFFFFF0u, 0xFFFFFFFFu};
    for (DWORD start : starts) {
        CManualClock clock(start);
        CScopedClock scoped(clock);
        SetTimer(hwnd, 1, 0x200, nullptr);
        MSG msg;
        clock.Advance(0x1FF);
        EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << std::hex << start;
        clock.Advance(1);
        EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << std::hex << start;
        clock.Advance(0x200);
        EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << std::hex << start;
        // The due time was reckoned on this round's clock, so the timer must go before another
        // clock takes over.
        KillTimer(hwnd, 1);
    }
}

// A timer procedure gets no context pointer, so the test and CountTimer share these two globals.
UINT_PTR g_procTimer = 0;
int g_procCalls = 0;
void CALLBACK CountTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    EXPECT_EQ(id, g_procTimer);
    ++g_procCalls;
}

TEST_F(MessageQueueTest, ThreadTimersCallTheirProcedureAndOnlyALiveOne)
{
    g_procCalls = 0;
    g_procTimer = SetTimer(nullptr, 0, 40, CountTimer);
    ASSERT_NE(g_procTimer, 0u);
    // This one must be killed before the pump runs, since CountTimer would fail on its number.
    UINT_PTR other = SetTimer(nullptr, 0, 40, CountTimer);
    EXPECT_NE(other, g_procTimer) << "each thread timer gets its own number";
    EXPECT_TRUE(KillTimer(nullptr, other));
    EXPECT_TRUE(PumpFor(200));
    // 200 / 40 gives five calls, so PumpFor has to let each period be handled by itself: one jump
    // of 200 would give a single call, as there is no backlog.
    EXPECT_EQ(g_procCalls, 5);
    // A WM_TIMER whose procedure is not a live timer's is not called through.
    MSG forged{nullptr, WM_TIMER, g_procTimer + 100, reinterpret_cast<LPARAM>(&CountTimer), 0, POINT{}};
    DispatchMessage(&forged);
    EXPECT_EQ(g_procCalls, 5);
    EXPECT_TRUE(KillTimer(nullptr, g_procTimer));
}

TEST_F(MessageQueueTest, RegisteredMessagesShareANumberPerNameIgnoringAsciiCase)
{
    UINT first = RegisterWindowMessage("QVX_TEST_NOTIFY");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("qvx_test_notify"), first);
    EXPECT_NE(RegisterWindowMessage("QVX_TEST_OTHER"), first);
    // A trail byte that looks like a letter is not folded: these are two different names.
    UINT kana = RegisterWindowMessage("\x83\x41");
    // The second bytes are 0x41 and 0x61, ASCII 'A' and 'a', so folding byte by byte would merge
    // the two names.
    EXPECT_NE(RegisterWindowMessage("\x83\x61"), kana);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST_F(MessageQueueTest, TranslateMessagePostsTheCharacterOfAKey)
{
    CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE); // active, with the focus
    TakeAll();
    // Control with a letter gives the letter's place in the alphabet, so C gives 3. Alt turns the
    // character into WM_SYSCHAR, and keys without a character must give neither message.
    struct Case {
        UINT modifiers;
        UINT vk;
        UINT charMessage; // 0: no character
        WPARAM ch;
    } cases[] = {
        {0, 'A', WM_CHAR, 'a'},
        {kShift, 'A', WM_CHAR, 'A'},
        {kShift, '1', WM_CHAR, '!'},
        {kControl, 'C', WM_CHAR, 3},
        {0, VK_RETURN, WM_CHAR, '\r'},
        {kAlt, 'X', WM_SYSCHAR, 'x'},
        {0, VK_LEFT, 0, 0},
        {0, VK_F1, 0, 0},
    };
    for (const Case& c : cases) {
        MessageLog().clear();
        PressKey(c.vk, c.modifiers);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        auto chars = LoggedOf({WM_CHAR, WM_SYSCHAR});
        if (!c.charMessage) {
            EXPECT_TRUE(chars.empty()) << c.vk;
            continue;
        }
        ASSERT_EQ(chars.size(), 1u) << c.vk;
        EXPECT_EQ(chars[0].second, c.charMessage);
        // The check above compares only the message number, so the character is looked up in the
        // whole log. The size check makes the match unique.
        for (const LoggedMessage& logged : MessageLog()) {
            if (logged.message == c.charMessage) {
                EXPECT_EQ(logged.wParam, c.ch) << c.vk;
            }
        }
    }
}

} // namespace
