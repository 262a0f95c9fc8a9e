// The application's message loop: idle processing with its count, the loop's end when the main
// window goes, and modal loops that keep the program running without the application's idle time.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/Readiness.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

// Records every idle call; there is more to do until the count reaches 2.
class CIdleApp : public CWinApp {
public:
    // Returns TRUE for counts 0 and 1, so an undisturbed idle phase records 0, 1, 2. The hook runs
    // before the return, so a message it causes is already waiting when the loop decides what
    // comes next. The base class's result is dropped to keep the sequence independent of it.
    BOOL OnIdle(LONG lCount) override
    {
        m_counts.push_back(lCount);
        if (m_onIdle)
            m_onIdle(lCount);
        CWinApp::OnIdle(lCount);
        return lCount < 2;
    }
    std::vector<LONG> m_counts;
    std::function<void(LONG)> m_onIdle;
};

class CWinThreadTest : public WindowTest {};

TEST_F(CWinThreadTest, IdleProcessingStartsAgainAfterEveryMessageButPaintCaretTimerAndAStillMouse)
{
    CIdleApp app;
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetTimer(hwnd, 1, 100, nullptr);
    SetSystemTimer(hwnd, 2, 100);
    // Both mouse rows use this same point, so the second counts as not moved only because it runs
    // right after the first. Keep their order.
    const POINT at{20, 20};
    struct Case {
        const char* what;
        std::function<void()> make;
        bool restarts;
    } cases[] = {
        {"posted message", [&] { PostMessage(hwnd, WM_USER, 0, 0); }, true},
        {"WM_PAINT", [&] { InvalidateRect(hwnd, nullptr, TRUE); }, false},
        {"WM_TIMER",
         [&] {
             // With the system timer gone, advancing 100 ms makes only timer 1 due. The caret row
             // does the reverse; a WM_TIMER arriving there would restart idle processing and hide
             // the result.
             KillSystemTimer(hwnd, 2);
             m_clock.Advance(100);
         },
         true},
        {"caret WM_SYSTIMER",
         [&] {
             KillTimer(hwnd, 1);
             SetSystemTimer(hwnd, 2, 100);
             m_clock.Advance(100);
         },
         false},
        {"mouse move",
         [&] {
             QueueInputMessage(MSG{hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, at});
         },
         true},
        {"mouse move that did not move",
         [&] {
             QueueInputMessage(MSG{hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, at});
         },
         false},
        {"key", [&] { PressKey('A'); }, true},
    };
    // Handles what creating the window queued and uses up the first idle phase, so that the cases
    // start with no idle calls owed.
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(app.m_counts, (std::vector<LONG>{0, 1, 2})) << "the count rises until OnIdle has nothing more";
    for (const Case& c : cases) {
        app.m_counts.clear();
        c.make();
        ASSERT_TRUE(PumpPending());
        // A message that does not restart idle time brings no OnIdle call at all, hence the empty
        // list.
        const std::vector<LONG> expected = c.restarts ? std::vector<LONG>{0, 1, 2} : std::vector<LONG>();
        EXPECT_EQ(app.m_counts, expected) << c.what;
    }
    // The caret row started this timer again and had already killed timer 1.
    KillSystemTimer(hwnd, 2);
}

TEST_F(CWinThreadTest, APaintInTheMiddleOfIdleTimeDoesNotRestartTheCount)
{
    CIdleApp app;
    HWND hwnd = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(PumpPending());
    app.m_counts.clear();
    SetTimer(hwnd, 1, 100, nullptr);
    bool painted = false, timed = false;
    app.m_onIdle = [&](LONG count) {
        // The flags let each disturbance happen once; without them the restarted count would
        // invalidate and advance the clock again.
        if (count == 0 && !painted) {
            painted = true;
            InvalidateRect(hwnd, nullptr, TRUE); // WM_PAINT waits before count 1
        } else if (count == 1 && !timed) {
            timed = true;
            m_clock.Advance(100); // WM_TIMER waits before count 2
        }
    };
    PostMessage(hwnd, WM_USER, 0, 0);
    ASSERT_TRUE(PumpPending());
    // Count 0 causes a paint, after which the count goes on to 1. The timer made due there is an
    // ordinary message, so the count starts over and runs through 0, 1, 2.
    EXPECT_EQ(app.m_counts, (std::vector<LONG>{0, 1, 0, 1, 2}));
    KillTimer(hwnd, 1);
}

class CMainWnd : public CWnd {
protected:
    // Destroying the main window here is what lets Run return.
    afx_msg void OnClose() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(CWinThreadTest, RunEndsWhenTheMainWindowIsDestroyed)
{
    CIdleApp app;
    CMainWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr));
    app.m_pMainWnd = &main;
    // The close is posted from idle time, so it reaches the window only through the running loop.
    app.m_onIdle = [&](LONG count) {
        if (count == 1)
            main.PostMessage(WM_CLOSE);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(main.m_hWnd, nullptr);

    CIdleApp windowless;
    EXPECT_EQ(windowless.Run(), 0) << "without a main window the loop ends at once";
}

// A modal window that ends its loop on its second timer message.
class CModalWnd : public CWnd {
public:
    std::vector<std::string> m_events;
    int m_kicks = 0;

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        // The first tick is only recorded; the second ends the loop, and 42 becomes RunModalLoop's
        // result.
        m_events.push_back("timer");
        if (++m_timers == 2)
            EndModalLoop(42);
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        m_events.push_back("posted");
        return 0;
    }
    afx_msg LRESULT OnKickIdle(WPARAM reason, LPARAM count)
    {
        EXPECT_EQ(reason, WPARAM(MSGF_DIALOGBOX));
        ++m_kicks;
        return count < 1; // one more kick wanted after the first
    }
    DECLARE_MESSAGE_MAP()

private:
    int m_timers = 0;
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 5, OnPosted)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST_F(CWinThreadTest, AModalLoopDispatchesAndKicksTheWindowInsteadOfCallingOnIdle)
{
    CIdleApp app;
    CModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Written before the loop starts, so the descriptor is readable from the first poll.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    // The callback has to take the byte out, or poll would keep reporting the descriptor as
    // readable.
    WatchDescriptor(fds[0], POLLIN, [&](int fd, short) {
        char byte;
        EXPECT_EQ(read(fd, &byte, 1), 1);
        wnd.m_events.push_back("readable");
    });
    wnd.PostMessage(WM_USER + 5);
    wnd.SetTimer(1, 500);
    app.m_counts.clear();
    {
        // Allows up to 5000 ms of test time; two ticks of the 500 ms timer use exactly 1000.
        CLoopClockDriver driver(5000);
        EXPECT_EQ(wnd.RunModalLoop(), 42);
        EXPECT_EQ(driver.Used(), 1000u);
    }
    // Stop watching before closing, so the loop is not left with a closed descriptor.
    UnwatchDescriptor(fds[0]);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(wnd.m_events, (std::vector<std::string>{"readable", "posted", "timer", "timer"}));
    // A lower bound: the kick with count 0 asks for one with count 1, and later idle phases may
    // add more.
    EXPECT_GE(wnd.m_kicks, 2);
    EXPECT_TRUE(app.m_counts.empty()) << "no OnIdle inside a modal loop";
    wnd.KillTimer(1);
}

TEST_F(CWinThreadTest, AModalLoopNothingCanEndFailsAtOnce)
{
    CModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    EXPECT_THROW(wnd.RunModalLoop(), CLoopStalled) << "no timer, no input: it would wait for ever";
    // A timer does exist now, but its 60000 ms lie past the driver's 10000, so the loop must fail
    // rather than wait.
    wnd.SetTimer(1, 60000);
    {
        CLoopClockDriver driver(10000);
        EXPECT_THROW(wnd.RunModalLoop(), CLoopStalled) << "the next timer lies beyond what the test allows";
    }
    wnd.KillTimer(1);
}

} // namespace
