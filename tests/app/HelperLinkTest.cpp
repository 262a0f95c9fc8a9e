#include "app/HelperLink.h"

#include "core/InternalNotification.h"
#include "platform/base/CodePage.h"
#include "platform/os/ProgramStart.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowProcess.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kNotificationName[] = "QUILVEXINTERNALNOTIFICATION";

// Waits (real time, a few seconds at most) for another process to have done something.
template <class Predicate> bool Eventually(Predicate done)
{
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        ::usleep(10000);
    }
    return done();
}

// A private runtime folder and a PATH of the test's own: bin/ holds a program that records its
// arguments and a desktop opener that records what it opens; nobin/ holds nothing.
class HelperLinkTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Path("run").c_str()};
    CScopedEnv m_path{"PATH", m_folder.Path("bin").c_str()};
    CMessageBoxResponder m_boxes;

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("run"));
        ASSERT_TRUE(m_folder.MakeFolder("bin"));
        ASSERT_TRUE(m_folder.MakeFolder("nobin"));
        // Shell built-ins only: PATH leads nowhere else.
        WriteScript("bin/qvxmark", "printf '[%s]' \"$@\" > '" + m_folder.Path("marked") + "'");
        WriteScript("bin/xdg-open", "printf '%s' \"$1\" > '" + m_folder.Path("opened") + "'");
    }

    void WriteScript(const std::string& name, const std::string& body)
    {
        m_folder.Write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(m_folder.Path(name).c_str(), 0755);
    }

    // A link with its block and a running helper whose window has been found.
    void StartLink(CHelperLink& link)
    {
        CString failure;
        ASSERT_TRUE(link.CreateParamBlock(failure)) << failure.str();
        ASSERT_GE(link.StartHelper(QVX_HELPER_FOLDER), 32u);
        WriteParamBlockDword(link.GetParamBlock(), kParamBlockCommand, 7); // does nothing
        EXPECT_EQ(link.CallHelper(FALSE), 0);
        ASSERT_TRUE(link.m_hHelperWnd);
        EXPECT_EQ(link.m_hHelperWnd.processId, link.GetHelperProcessId());
    }

    std::string ChannelOf(DWORD processId) const { return "run/wnd-" + std::to_string(processId); }
};

// Another main program: one top-level window that answers code 22 with the given value.
LRESULT g_probeAnswer = 0;
UINT g_notification = 0;

LRESULT CALLBACK FakeMainFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_notification)
        return wParam == kNotifyProbeRunning ? g_probeAnswer : 0;
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

class CFakeMainProgram : public CWindowProcess {
public:
    explicit CFakeMainProgram(LRESULT answer)
        : CWindowProcess("QuilvexTestMainFrame", "Quilvex", FakeMainFrameProc, [answer] {
              g_probeAnswer = answer;
              g_notification = RegisterCrossProcessMessage(kNotificationName);
          })
    {
    }
    void Kill() { Signal(SIGKILL); }
};

template <class Body> LRESULT InOtherProcess(Body body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        CloseCrossProcessChannel();
        const LRESULT result = body();
        ::_exit(::write(pipeFds[1], &result, sizeof result) == sizeof result ? 0 : 1);
    }
    ::close(pipeFds[1]);
    LRESULT result = -1;
    if (::read(pipeFds[0], &result, sizeof result) != sizeof result)
        result = -1;
    ::close(pipeFds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

} // namespace

TEST(ParamBlockTest, FieldsSitAtTheirOffsetsLittleEndian)
{
    BYTE block[kParamBlockSize] = {};
    struct Case {
        DWORD offset;
        DWORD value;
        BYTE bytes[4];
    } cases[] = {
        {kParamBlockCommand, 999, {0xE7, 0x03, 0x00, 0x00}},
        {kParamBlockWindow, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
        {kParamBlockParam1, SW_SHOW, {0x05, 0x00, 0x00, 0x00}},
        {kParamBlockParam2, 0xFFFFFFFE, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        WriteParamBlockDword(block, c.offset, c.value);
        EXPECT_EQ(std::memcmp(block + c.offset, c.bytes, 4), 0) << c.offset;
        EXPECT_EQ(ReadParamBlockDword(block, c.offset), c.value);
    }
    ASSERT_TRUE(WriteParamBlockText(block, "C:\\QUILVEX\\ヘルプ.HLP"));
    EXPECT_EQ(std::memcmp(block + 16, "C:\\QUILVEX\\", 11), 0);
    EXPECT_EQ(ReadParamBlockText(block), CString("C:\\QUILVEX\\ヘルプ.HLP"));
    // Writing the text leaves the fields before it alone.
    EXPECT_EQ(ReadParamBlockDword(block, kParamBlockParam2), 0xFFFFFFFEu);
}

TEST(ParamBlockTest, TheTextFillsTheBlockButNeverOverruns)
{
    BYTE block[kParamBlockSize] = {};
    const std::string longest(kParamBlockTextMax, 'x');
    ASSERT_TRUE(WriteParamBlockText(block, longest.c_str()));
    EXPECT_EQ(block[kParamBlockSize - 1], 0);
    EXPECT_EQ(ReadParamBlockText(block).GetLength(), 4079);
    // One more would be a cut command line: refused, the block as it was.
    EXPECT_FALSE(WriteParamBlockText(block, (longest + "y").c_str()));
    EXPECT_EQ(ReadParamBlockText(block).str(), longest);
    // A block without a terminator (someone else's bytes) reads to its end and no further.
    std::memset(block + kParamBlockText, 'z', kParamBlockSize - kParamBlockText);
    EXPECT_EQ(ReadParamBlockText(block).GetLength(), 4080);
}

TEST_F(HelperLinkTest, BlockAndChannelArePrivateToTheUser)
{
    CHelperLink link;
    CString failure;
    ASSERT_TRUE(link.CreateParamBlock(failure));
    struct stat block {
    }, channel{};
    ASSERT_EQ(::stat(m_folder.Path("run/mapping-QUILVEXYPARAMBLOCK").c_str(), &block), 0);
    EXPECT_EQ(block.st_mode & 0777, 0600u);
    EXPECT_EQ(block.st_size, 4096);
    ASSERT_EQ(::stat(m_folder.Path(ChannelOf(DWORD(::getpid()))).c_str(), &channel), 0);
    EXPECT_TRUE(S_ISSOCK(channel.st_mode));
    EXPECT_EQ(channel.st_mode & 0777, 0600u);
    link.StopHelper();
    EXPECT_TRUE(m_folder.Names("run").empty());
}

TEST_F(HelperLinkTest, TheHelperRunsOnlyWithItsMarkerAndTheBlock)
{
    const std::string program = std::string(QVX_HELPER_FOLDER) + "/" + kHelperProgramName;
    struct Case {
        const char* argument;
        bool block;
        bool runs;
    } cases[] = {
        {"InvokedFromQuilvex", true, true},
        {"xInvokedFromQuilvexy", true, true}, // any occurrence counts
        {"invokedfromquilvex", true, false},
        {"InvokedFromQuilvex", false, false},
    };
    for (const Case& c : cases) {
        CHelperLink link;
        CString failure;
        if (c.block) {
            ASSERT_TRUE(link.CreateParamBlock(failure));
        }
        DWORD helper = 0;
        ASSERT_GE(StartChildProgram({program, c.argument}, &helper), 32u);
        const bool reachable = WaitForCrossProcessChannel(helper, 2000);
        EXPECT_EQ(reachable, c.runs) << c.argument << " " << c.block;
        // A helper that refused ends by itself; one that runs is ended here.
        EXPECT_EQ(EndChildProgram(helper, c.runs ? 0 : 2000), !c.runs) << c.argument;
    }
}

TEST_F(HelperLinkTest, TheHelperIsStartedProbedUsedAndToldToQuit)
{
    CHelperLink link;
    StartLink(link);
    const UINT message = RegisterCrossProcessMessage(kNotificationName);
    EXPECT_EQ(::SendMessage(link.m_hHelperWnd, message, kNotifyProbeHelper, 0), kQuilvexYIdentity);
    EXPECT_EQ(::SendMessage(link.m_hHelperWnd, message, kNotifyProbeRunning, 0), 0);
    EXPECT_TRUE(ProbeRunningCopy()); // the helper is no second copy

    // The command line is split with the quote rule, each token from CP932, the program from PATH.
    EXPECT_GE(link.RequestProgramStart("qvxmark \"a b\" 漢字"), 32);
    EXPECT_TRUE(Eventually([&] { return m_folder.Read("marked") == Cp932ToUtf8("[a b][漢字]"); }))
        << m_folder.Read("marked");
    EXPECT_EQ(link.RequestProgramStart("qvxnothere now"), 2);
    EXPECT_EQ(link.RequestProgramStart(std::string(5000, 'q').c_str()), 0);
    EXPECT_TRUE(m_boxes.Shown().empty());

    const DWORD helper = link.GetHelperProcessId();
    EXPECT_TRUE(m_folder.Exists(ChannelOf(helper)));
    link.StopHelper();
    // It ended by itself on command 999: its channel went with its clean exit.
    EXPECT_FALSE(m_folder.Exists(ChannelOf(helper)));
    EXPECT_FALSE(IsChildProgramRunning(helper));
    EXPECT_FALSE(link.m_hHelperWnd);
    EXPECT_FALSE(link.IsBlockMapped());
}

TEST_F(HelperLinkTest, WinHelpOpensTheNamedFileWithTheDesktopsOpener)
{
    m_folder.Write(reinterpret_cast<const char*>(u8"ヘルプ.hlp"), "help");
    // The path in the block is the program's (CP932, its own case); the opener gets the disk's.
    const std::string helpFile = Utf8ToCp932(m_folder.Root()) + "/ヘルプ.HLP";
    struct Case {
        const char* path;
        std::string file;
        LRESULT expected;
    } cases[] = {
        {"bin", helpFile, TRUE},
        {"bin", Utf8ToCp932(m_folder.Path("missing.hlp")), 0},
        {"nobin", helpFile, 0},
    };
    for (const Case& c : cases) {
        std::remove(m_folder.Path("opened").c_str());
        CScopedEnv path("PATH", m_folder.Path(c.path).c_str());
        CHelperLink link;
        StartLink(link);
        EXPECT_EQ(link.RequestWinHelp(nullptr, c.file.c_str(), 1, 7), c.expected) << c.path << " " << c.file;
        if (c.expected) {
            EXPECT_TRUE(Eventually([&] {
                return m_folder.Read("opened") ==
                       m_folder.Path(reinterpret_cast<const char*>(u8"ヘルプ.hlp"));
            })) << m_folder.Read("opened");
        }
    }
}

TEST_F(HelperLinkTest, WithoutItsHelperALinkShows10341AndGetsZero)
{
    CHelperLink running;
    StartLink(running);
    // A link that started no helper does not borrow one that answers for another program.
    CHelperLink other;
    m_boxes.OnMessage(IDS_10341, IDOK, CMessageBoxResponder::Repeat::Always);
    EXPECT_EQ(other.CallHelper(TRUE), 0);
    EXPECT_EQ(other.CallHelper(FALSE), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].messageId, UINT(IDS_10341));

    CHelperLink missing;
    EXPECT_EQ(missing.StartHelper(m_folder.Path("nobin").c_str()), 2u);
    EXPECT_EQ(missing.RequestWinHelp(nullptr, "x.hlp", 1, 0), 0);
}

TEST_F(HelperLinkTest, ARequestFromAnotherProcessIsIgnored)
{
    CHelperLink link;
    StartLink(link);
    WriteParamBlockDword(link.GetParamBlock(), kParamBlockCommand, kHelperStartProgram);
    ASSERT_TRUE(WriteParamBlockText(link.GetParamBlock(), "qvxmark stranger"));
    const CRemoteWnd helper = link.m_hHelperWnd;
    const LRESULT strangers = InOtherProcess([helper] {
        const UINT message = RegisterCrossProcessMessage(kNotificationName);
        const LRESULT probe = ::SendMessage(helper, message, kNotifyProbeHelper, 0);
        return probe == kQuilvexYIdentity ? ::SendMessage(helper, message, kNotifyHelperRequest, 0) : -2;
    });
    EXPECT_EQ(strangers, 0); // probed like anyone, but its request was not carried out
    EXPECT_FALSE(m_folder.Exists("marked"));
    EXPECT_GE(link.CallHelper(TRUE), 32);
    EXPECT_TRUE(Eventually([&] { return m_folder.Read("marked") == "[stranger]"; }));
}

TEST_F(HelperLinkTest, ASendToAnEndedOrStuckHelperReturnsZero)
{
    CHelperLink link;
    StartLink(link);
    const pid_t helper = pid_t(link.GetHelperProcessId());

    ::kill(helper, SIGSTOP); // alive but not answering: the bound ends the wait
    WriteParamBlockDword(link.GetParamBlock(), kParamBlockCommand, kHelperStartProgram);
    ASSERT_TRUE(WriteParamBlockText(link.GetParamBlock(), "qvxmark late"));
    EXPECT_EQ(link.CallHelper(FALSE), 0);
    ::kill(helper, SIGCONT);
    EXPECT_GE(link.CallHelper(FALSE), 32);

    ::kill(helper, SIGKILL);
    EXPECT_TRUE(Eventually([&] { return !IsChildProgramRunning(DWORD(helper)); }));
    m_boxes.OnMessage(IDS_10341, IDOK, CMessageBoxResponder::Repeat::Always);
    EXPECT_EQ(link.CallHelper(TRUE), 0);
    EXPECT_TRUE(link.m_hHelperWnd); // kept: a helper that ended simply answers nothing
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(HelperLinkTest, TheHelperEndsWhenItsMainProgramDies)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t main = ::fork();
    if (main == 0) {
        CloseCrossProcessChannel();
        auto* link = new CHelperLink; // dies with this process, never cleaned up
        CString failure;
        DWORD helper = link->CreateParamBlock(failure) && link->StartHelper(QVX_HELPER_FOLDER) >= 32
                           ? link->GetHelperProcessId()
                           : 0;
        if (::write(pipeFds[1], &helper, sizeof helper) != sizeof helper)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    DWORD helper = 0;
    ASSERT_EQ(::read(pipeFds[0], &helper, sizeof helper), ssize_t(sizeof helper));
    ::close(pipeFds[0]);
    ASSERT_NE(helper, 0u);
    EXPECT_TRUE(m_folder.Exists(ChannelOf(helper)));
    ::kill(main, SIGKILL);
    ::waitpid(main, nullptr, 0);
    EXPECT_TRUE(Eventually([&] { return !m_folder.Exists(ChannelOf(helper)); }));
    if (::kill(pid_t(helper), 0) == 0 && m_folder.Exists(ChannelOf(helper)))
        ::kill(pid_t(helper), SIGKILL); // it would hold this run's output open
}

TEST_F(HelperLinkTest, OnlyTheMainProgramsOwnIdentityCountsAsARunningCopy)
{
    struct Case {
        LRESULT answer;
        BOOL expected;
    } cases[] = {{kQuilvexIdentity, FALSE}, {kQuilvexYIdentity, TRUE}, {1, TRUE}};
    for (const Case& c : cases) {
        CFakeMainProgram other(c.answer);
        EXPECT_EQ(ProbeRunningCopy(), c.expected) << c.answer;
    }
    CFakeMainProgram crashed(kQuilvexIdentity);
    crashed.Kill();
    EXPECT_TRUE(ProbeRunningCopy());
}
