#pragma once
// Shared by the window-system tests: a window class that logs every message it gets (and lets a
// test answer some), and a fixture that runs each test on a manual clock and leaves no window,
// message or timer behind.
#include "platform/os/Clock.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a log window got, in order.
std::vector<LoggedMessage>& MessageLog();
// The logged messages of these numbers only, as (window, message) pairs.
std::vector<std::pair<HWND, UINT>> LoggedOf(std::initializer_list<UINT> messages);
// Answers a message for a log window instead of DefWindowProc when it returns true.
using MessageAnswer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void SetMessageAnswer(MessageAnswer answer);

HWND CreateLogWindow(DWORD style, HWND parent = nullptr, int id = 0, RECT rect = RECT{10, 10, 210, 160});

class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
};
