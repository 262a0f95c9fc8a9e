/*
 * Forks a child that makes a window and runs its message loop. The constructor blocks on a pipe
 * until the child, by then accepting messages, writes one byte. The child leaves through _exit, so
 * it never returns into the test program.
 */
#include "tests/support/WindowProcess.h"

#include "platform/win/CrossProcess.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void RunWindowProcess(const char* className, const char* title, WNDPROC windowProc,
                                   const std::function<void()>& setup, int ready)
{
    CloseCrossProcessChannel(); // the test's own, inherited
    if (setup)
        setup();
    WNDCLASS wndClass;
    wndClass.lpfnWndProc = windowProc;
    wndClass.lpszClassName = className;
    ::RegisterClass(&wndClass);
    ::CreateWindowEx(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                     nullptr);
    AcceptCrossProcessMessages();
    if (::write(ready, "y", 1) != 1)
        ::_exit(1);
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessage(&msg);
    ::_exit(0);
}

} // namespace

CWindowProcess::CWindowProcess(const char* className, const char* title, WNDPROC windowProc,
                               const std::function<void()>& setup)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0)
        RunWindowProcess(className, title, windowProc, setup, ready[1]);
    ::close(ready[1]);
    char byte = 0;
    // The parent's write end is closed by now, so a child that dies early gives end of file here,
    // not an endless wait.
    if (::read(ready[0], &byte, 1) != 1)
        ADD_FAILURE() << "the other program did not come up";
    ::close(ready[0]);
}

CWindowProcess::~CWindowProcess()
{
    Signal(SIGKILL);
}

void CWindowProcess::Signal(int signal)
{
    // kill would take -1 as every process it may signal and 0 as the caller's own group.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, signal);
    if (signal == SIGKILL) {
        ::waitpid(m_pid, nullptr, 0);
        // The reaped id may be reused, so a later Signal or the destructor must do nothing.
        m_pid = -1;
    }
}
