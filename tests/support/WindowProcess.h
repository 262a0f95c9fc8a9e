#pragma once
// Another program for the cross-process tests: a forked child with one top-level window of the
// given class and title, reachable from other processes, running its message loop until it is
// signalled. The constructor returns once the window can be reached.
#include "platform/win/WinUser.h"

#include <functional>

class CWindowProcess {
public:
    // setup runs in the child before its window is made (registering the messages it answers).
    CWindowProcess(const char* className, const char* title, WNDPROC windowProc,
                   const std::function<void()>& setup = {});
    ~CWindowProcess();
    CWindowProcess(const CWindowProcess&) = delete;
    CWindowProcess& operator=(const CWindowProcess&) = delete;

    DWORD Id() const { return DWORD(m_pid); }
    // SIGKILL also waits for the end.
    void Signal(int signal);

private:
    int m_pid = -1;
};
