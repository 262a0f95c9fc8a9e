#pragma once
// Top-level windows of this user's other running programs, and the few registered messages that
// cross to them. Each program that lets others reach its windows listens on a private channel in
// the runtime folder (a local socket, mode 0600); its message loop serves the requests, so a
// message from another program is handled between messages like a local send. Only numbers cross:
// an lParam address means nothing in the other process.
#include "platform/base/Types.h"
#include "platform/win/WinUser.h"

#include <cstdint>
#include <functional>
#include <vector>

// A top-level window of another process: that process's id and the window's handle there.
struct CRemoteWnd {
    DWORD processId = 0;
    std::uint64_t handle = 0;
    explicit operator bool() const { return processId != 0; }
    bool operator==(const CRemoteWnd&) const = default;
};

// How long a send waits for the other program's answer (real time).
constexpr UINT kCrossProcessTimeoutMs = 2000;

DWORD GetCurrentProcessId();
DWORD GetParentProcessId();

// RegisterWindowMessage, and the name may cross between processes: a message travels by its name,
// since each process numbers its registered messages itself.
UINT RegisterCrossProcessMessage(LPCSTR name);

// Opens this process's channel; FALSE when there is no runtime folder. Closed at exit.
BOOL AcceptCrossProcessMessages();
void CloseCrossProcessChannel();
// Waits up to timeoutMs (real time) for the channel of processId to open: TRUE once that process
// has reached its message loop.
BOOL WaitForCrossProcessChannel(DWORD processId, DWORD timeoutMs);
// While a window handles a message that came from another process: that process's id; 0 otherwise.
DWORD GetCrossProcessSender();

// The top-level windows of every other process with an open channel, process by process, each in
// its Z order. A process that does not answer within the bound is left out.
std::vector<CRemoteWnd> GetRemoteTopLevelWindows();
// FindWindow over the other processes: nullptr matches any class or title.
CRemoteWnd FindRemoteWindow(LPCSTR className, LPCSTR windowName);

// Sends a message of RegisterCrossProcessMessage to a window of another process and waits up to
// timeoutMs for its answer. FALSE, with *result 0, when the process has ended, the window is gone,
// the message may not cross or no answer came in time.
BOOL SendMessageTimeout(const CRemoteWnd& window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        LRESULT* result);
// The same within kCrossProcessTimeoutMs; no answer counts as 0.
LRESULT SendMessage(const CRemoteWnd& window, UINT message, WPARAM wParam, LPARAM lParam);

// Calls onEnd from the message loop once the parent process has ended, or at the next message when
// it has already (this process was handed to another parent). FALSE when the parent cannot be
// watched.
BOOL WatchParentProcess(std::function<void()> onEnd);
