/*
 * Log windows share one procedure, which appends each message to a single log and then offers it
 * to the installed answer before DefWindowProc. The log and the answer are global and outlast a
 * test, so TearDown resets both.
 */
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/win/testing/WindowHarness.h"

namespace {

MessageAnswer g_answer;

LRESULT LogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog().push_back(LoggedMessage{hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (g_answer) {
        MessageAnswer answer = g_answer; // the answer may replace itself
        if (answer(hwnd, message, wParam, lParam, result))
            return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* LogClass()
{
    // The static initializer registers the class once, on first use; later calls just return the
    // name.
    static const char* name = [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = LogProc;
        wc.lpszClassName = "QvxTestLog";
        RegisterClass(&wc);
        return "QvxTestLog";
    }();
    return name;
}

BOOL CollectWindow(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

} // namespace

std::vector<LoggedMessage>& MessageLog()
{
    static std::vector<LoggedMessage> log;
    return log;
}

// The pairs keep the log's order, whatever the order of the numbers asked for.
std::vector<std::pair<HWND, UINT>> LoggedOf(std::initializer_list<UINT> messages)
{
    std::vector<std::pair<HWND, UINT>> out;
    for (const LoggedMessage& logged : MessageLog())
        for (UINT message : messages)
            if (logged.message == message)
                out.emplace_back(logged.hwnd, logged.message);
    return out;
}

void SetMessageAnswer(MessageAnswer answer)
{
    g_answer = std::move(answer);
}

HWND CreateLogWindow(DWORD style, HWND parent, int id, RECT rect)
{
    return CreateWindowEx(0, LogClass(), "", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr,
                          nullptr);
}

void WindowTest::TearDown()
{
    // Goes first because destroying windows sends messages, and the answer may refer to locals of
    // the finished test body.
    SetMessageAnswer(nullptr);
    // The handles are collected before any window is destroyed, so the enumeration never walks a
    // list that is changing.
    std::vector<HWND> topLevel;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&topLevel));
    for (HWND hwnd : topLevel)
        DestroyWindow(hwnd);
    DiscardPendingMessages();
    MessageLog().clear();
    EXPECT_EQ(GetTopWindow(nullptr), nullptr) << "a test left a window behind";
}
