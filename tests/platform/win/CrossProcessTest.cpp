#include "platform/win/CrossProcess.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowProcess.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kCrossing[] = "QVXTESTCROSSING";
constexpr char kLocalOnly[] = "QVXTESTLOCALONLY";

// Another program with one top-level window: code 1 answers with the sender's process id, any
// other code with twice the code plus lParam.
UINT g_crossing = 0;
UINT g_localOnly = 0;

LRESULT CALLBACK RemoteWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_crossing || message == g_localOnly)
        return wParam == 1 ? LRESULT(GetCrossProcessSender()) : LRESULT(2 * wParam) + lParam;
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

class CRemoteProgram : public CWindowProcess {
public:
    CRemoteProgram()
        : CWindowProcess("QvxTestRemoteClass", "Remote", RemoteWndProc, [] {
              g_crossing = RegisterCrossProcessMessage(kCrossing);
              g_localOnly = ::RegisterWindowMessage(kLocalOnly);
          })
    {
    }
};

class CrossProcessTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Root().c_str()};
};

} // namespace

TEST_F(CrossProcessTest, AWindowOfAnotherProcessIsFoundAndAnswers)
{
    CRemoteProgram other;
    const UINT crossing = RegisterCrossProcessMessage(kCrossing);
    ASSERT_TRUE(WaitForCrossProcessChannel(other.Id(), 2000));

    struct Case {
        const char* className;
        const char* title;
        bool found;
    } cases[] = {
        {"QvxTestRemoteClass", "Remote", true},
        {"qvxtestremoteclass", nullptr, true},
        {nullptr, "Remote", true},
        {nullptr, "remote", false},
        {"OtherClass", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(FindRemoteWindow(c.className, c.title)), c.found)
            << (c.className ? c.className : "-") << " " << (c.title ? c.title : "-");

    const CRemoteWnd window = FindRemoteWindow("QvxTestRemoteClass", "Remote");
    EXPECT_EQ(window.processId, other.Id());
    EXPECT_EQ(::SendMessage(window, crossing, 20, 2), 42);
    EXPECT_EQ(::SendMessage(window, crossing, 1, 0), LRESULT(GetCurrentProcessId()));
    // A message that is not let across does not reach the window, whatever the other side knows.
    LRESULT result = -1;
    EXPECT_FALSE(SendMessageTimeout(window, ::RegisterWindowMessage(kLocalOnly), 20, 2, 500, &result));
    EXPECT_EQ(result, 0);
    // Nor does one to a handle that is no top-level window there.
    EXPECT_FALSE(
        SendMessageTimeout(CRemoteWnd{window.processId, window.handle + 1}, crossing, 20, 2, 500, &result));
}

TEST_F(CrossProcessTest, NoAnswerWithinTheBoundOrFromAnEndedProcessCountsAsZero)
{
    CRemoteProgram other;
    const UINT crossing = RegisterCrossProcessMessage(kCrossing);
    ASSERT_TRUE(WaitForCrossProcessChannel(other.Id(), 2000));
    const CRemoteWnd window = FindRemoteWindow("QvxTestRemoteClass", nullptr);
    ASSERT_TRUE(window);

    other.Signal(SIGSTOP);
    LRESULT result = -1;
    EXPECT_FALSE(SendMessageTimeout(window, crossing, 20, 2, 200, &result));
    EXPECT_EQ(result, 0);
    other.Signal(SIGCONT);
    EXPECT_EQ(::SendMessage(window, crossing, 20, 2), 42);

    other.Signal(SIGKILL);
    EXPECT_EQ(::SendMessage(window, crossing, 20, 2), 0);
    EXPECT_FALSE(WaitForCrossProcessChannel(window.processId, 0));
    // The ended program's channel is tidied away by the next look at the others.
    EXPECT_TRUE(GetRemoteTopLevelWindows().empty());
    EXPECT_FALSE(m_folder.Exists("wnd-" + std::to_string(window.processId)));
}
