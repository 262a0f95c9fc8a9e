// The TAPI line against a modem: the profile lists one modem on COM3, the terminal end of a
// pseudo-terminal pair, and the modem emulator on its master end answers the AT commands. The TAPI waits run on a
// manual clock; the emulator keeps real time only to give up on a lost byte.
#include "comm/TapiLine.h"

#include "app/QuilvexApp.h"
#include "comm/TapiDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tests/support/ModemEmulator.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Saves the handler in force and restores it on destruction, so the silence does not outlast the
// fixture.
class CQuietDebugOutput {
public:
    CQuietDebugOutput() : m_previous(SetDebugOutputHandler([](const char*) {})) {}
    ~CQuietDebugOutput() { SetDebugOutputHandler(std::move(m_previous)); }
    CQuietDebugOutput(const CQuietDebugOutput&) = delete;
    CQuietDebugOutput& operator=(const CQuietDebugOutput&) = delete;

private:
    DebugOutputHandler m_previous;
};

// Empties the queue and returns at once when nothing is waiting, so it can be called from a
// polling loop without blocking it.
void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

class TapiLineTest : public ::testing::Test {
protected:
    static constexpr const char* kOneModem =
        "[Modems]\r\nModem1=Test Modem\r\n[Modem Test Modem]\r\nPort=COM3\r\nInit=ATZ\r\n";

    // COM3 is the pseudo-terminal end in the given sub-folder.
    void WriteProfile(const std::string& modems, const std::string& modemFolder = "modem")
    {
        // Rewrites the whole profile, so an empty modem list really removes the earlier modem
        // while COM3 stays mapped.
        m_folder.Write("quilvex.ini",
                       "[Ports]\r\nCOM3=" + m_folder.Path(modemFolder + "/a") + "\r\n" + modems);
        m_app.m_strDataFolder = m_folder.Root().c_str();
    }
    void SetUp() override { WriteProfile(kOneModem); }
    void TearDown() override
    {
        // The line goes before TAPI is shut down, because destroying it still has to release its
        // call.
        m_line.reset();
        TapiShutdown();
    }

    // Each modem in a sub-folder of its own: its links start afresh.
    CModemEmulator& StartModem(std::vector<CModemEmulator::HostStep> script = {},
                               const std::string& modemFolder = "modem")
    {
        // The folder must exist before the emulator can place its links in it. One that is already
        // there is no error.
        std::filesystem::create_directory(m_folder.Path(modemFolder));
        // Points COM3 at the new modem. Tests initialise TAPI after this call, so that it starts
        // from the changed profile.
        WriteProfile(kOneModem, modemFolder);
        m_modem = std::make_unique<CModemEmulator>(m_folder.Path(modemFolder), std::move(script));
        EXPECT_EQ(m_modem->StartError(), "");
        return *m_modem;
    }

    // Polls the dial until it ends, with the message loop delivering TAPI's callbacks in between.
    bool Dial(const char* lineName, const char* dialString, int* connected, CString* message)
    {
        m_line = std::make_unique<CTapiLine>(&m_record);
        // The null block of size 0 passes no configuration of its own, so the modem gets the
        // profile's init command, ATZ, before the number.
        m_line->BeginDial(lineName, nullptr, 0, dialString, "03-1234-5678");
        // True means just that the dial ended, whether connected or not; the outcome is in the two
        // output arguments. False means that it was still going when the wait gave up.
        return CModemEmulator::WaitUntil([&] {
            PumpMessages();
            return m_line->PollDial(connected, message) == TRUE;
        });
    }

    std::string ReadUntil(const std::string& text)
    {
        std::string got;
        // A wait that runs out is not reported here: the caller gets the partial text and its own
        // comparison fails.
        CModemEmulator::WaitUntil([&] {
            BYTE buffer[256];
            const int n = m_line->Read(buffer, sizeof buffer);
            got.append(reinterpret_cast<const char*>(buffer), size_t(n));
            return got.find(text) != std::string::npos;
        });
        return got;
    }

    // Declared in order of dependence: folder before profile path, clock before the object that
    // installs it. The line is last and would be destroyed first, before the modem it talks to.
    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CScopedEnv m_zone{"TZ", "JST-9"};
    CManualClock m_clock{1000};
    CScopedClock m_useClock{m_clock};
    CQuietDebugOutput m_quiet;
    CQuilvexApp m_app;
    CCommStatistics m_record;
    std::unique_ptr<CModemEmulator> m_modem;
    std::unique_ptr<CTapiLine> m_line;
};

TEST_F(TapiLineTest, EachResultCodeOfTheModemEndsTheDialAsItsCallStateSays)
{
    // A busy number ends the dial with an empty message and is told apart by the status text
    // alone, while the other failures give the same text in both places.
    struct Case {
        const char* result;
        int connected;
        const char* message;
        const char* status;
    } cases[] = {
        {"CONNECT 9600", 1, "", "接続されています"},
        {"BUSY", 0, "", "ﾋﾞｼﾞｰ"},
        {"NO CARRIER", 0, "切断されました: 応答なし", "切断されました: 応答なし"},
        {"NO ANSWER", 0, "切断されました: 応答なし", "切断されました: 応答なし"},
        {"NO DIALTONE", 0, "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし", "切断されました: ﾀﾞｲﾔﾙﾄｰﾝなし"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The result code doubles as the folder name, which gives every pass fresh links.
        CModemEmulator& modem = StartModem({}, c.result);
        ASSERT_TRUE(TapiInitialize(nullptr));
        modem.SetDialResult(c.result);
        // Neither outcome, so the check below proves that the poll stored one.
        int connected = -1;
        CString message;
        ASSERT_TRUE(Dial("Test Modem", "T0312345678", &connected, &message));
        EXPECT_EQ(connected, c.connected);
        EXPECT_STREQ(message, c.message);
        EXPECT_STREQ(TapiStatusText(), c.status);
        EXPECT_EQ(m_line->IsConnected(), c.connected);
        EXPECT_EQ(m_line->IsOpen(), c.connected); // a failed call is dropped
        // The init command comes first, and the T of the dial string becomes the tone form of the
        // command, ATDT.
        EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATZ", "ATDT0312345678"}));
        // Destroying the line has to clear the call mark, which the next line checks before the
        // next dial.
        m_line.reset();
        EXPECT_FALSE(GetTapiState().bCallInProgress);
        // TearDown runs once, after the last pass, so the loop takes down modem and TAPI itself,
        // in that order after the line.
        m_modem.reset();
        TapiShutdown();
    }
}

TEST_F(TapiLineTest, DataFlowsThroughTheHandleOfTheConnectedCall)
{
    // The first step waits for nothing, so the host sends its greeting unasked; the second answers
    // the ID.
    CModemEmulator& modem = StartModem({{"", "WELCOME\r\n"}, {"ID\r", "PASSWORD:"}});
    ASSERT_TRUE(TapiInitialize(nullptr));
    int connected = 0;
    CString message;
    ASSERT_TRUE(Dial("Test Modem", "P0312345678", &connected, &message));
    ASSERT_EQ(connected, 1);
    // The P of the dial string selects pulse dialling and gives ATDP.
    EXPECT_EQ(modem.Commands().back(), "ATDP0312345678");
    EXPECT_STREQ(m_line->GetDescription(), "Test Modem 接続されています 03-1234-5678");

    // Searched for instead of compared, so bytes ahead of the greeting do not matter here; the
    // answer after it is compared exactly.
    EXPECT_NE(ReadUntil("WELCOME\r\n").find("WELCOME\r\n"), std::string::npos);
    const std::string id = "ID\r";
    EXPECT_EQ(m_line->Write(reinterpret_cast<const BYTE*>(id.data()), int(id.size())), 3);
    EXPECT_EQ(ReadUntil("PASSWORD:"), "PASSWORD:");
    EXPECT_TRUE(modem.HostDone());

    m_line->HangUp();
    // Unlike the COM-port line, which keeps its port open between calls, this one is closed by
    // hanging up.
    EXPECT_FALSE(m_line->IsOpen());
    EXPECT_FALSE(m_line->IsConnected());
    BYTE byte;
    // Reading after the hang-up gives 0 bytes, the same as an idle line.
    EXPECT_EQ(m_line->Read(&byte, 1), 0);
    // The trace of the first reads: ReadFile succeeded, nothing pended.
    const std::string trace = m_folder.Read("COMEVENT.DAT");
    ASSERT_FALSE(trace.empty());
    // Tracing stops after a fixed number of reads, so a long session does not keep filling the
    // file.
    EXPECT_LE(std::count(trace.begin(), trace.end(), '\n'), CTapiLine::kTracedReads);
    // Seven characters and the two of the line end make nine; the \r shows that \n was expanded on
    // writing.
    EXPECT_EQ(trace.substr(0, 9), "1 0 0 0\r\n"); // a text file
}

TEST_F(TapiLineTest, WithoutAConfiguredModemTheDialFindsNone)
{
    // Replaces the profile written by SetUp; it has to happen before TAPI is initialised.
    WriteProfile("");
    ASSERT_TRUE(TapiInitialize(nullptr)); // TAPI is there, with no line devices
    EXPECT_EQ(GetTapiState().dwNumDevs, 0u);
    EXPECT_EQ(FindTapiLineByName("Test Modem"), -1);
    int connected = -1;
    CString message;
    // Finding no modem still counts as a dial that ended: the poll returns TRUE with 0 and the
    // message, so the dialler is not left waiting.
    ASSERT_TRUE(Dial("Test Modem", "T0312345678", &connected, &message));
    EXPECT_EQ(connected, 0);
    EXPECT_STREQ(message, "モデムが見つかりません。");
    EXPECT_STREQ(m_line->GetDescription(), "Test Modem モデムが見つかりません。 03-1234-5678");
}

TEST_F(TapiLineTest, AReplyThatNeverComesEndsTheWaitAndIsNotTakenLater)
{
    ASSERT_TRUE(TapiInitialize(nullptr));
    TapiState& state = GetTapiState();
    // Set by hand, because this test waits for a reply without having started a dial.
    state.bCallInProgress = TRUE;
    const DWORD start = GetTickCount();
    // No request 77 was made, so nothing can answer it and the wait runs to its limit on the
    // manual clock.
    EXPECT_EQ(WaitForReply(77), LINEERR_OPERATIONFAILED);
    EXPECT_GT(GetTickCount() - start, kTapiReplyTimeoutMs);
    // The reply to 77 now arrives late, with result 0. It must not be marked as received, or a
    // later wait could take it for its own.
    lineCallbackFunc(0, LINE_REPLY, 0, 77, 0, 0);
    EXPECT_FALSE(state.bReplyReceived);
    EXPECT_EQ(WaitForReply(0), 0); // an immediate result is returned as it is
    // Puts back the state changed by hand before TearDown shuts TAPI down.
    state.bCallInProgress = FALSE;
}

TEST_F(TapiLineTest, CallStatesOfTheCallbackSetTheTexts)
{
    ASSERT_TRUE(TapiInitialize(nullptr));
    TapiState& state = GetTapiState();
    // Handle 5 plays our call, so the busy state of handle 6 must change nothing. A disconnect
    // clears the call mark and sets both texts, and a reason code without a text of its own, such
    // as 0x8000, gets the fallback wording.
    struct Case {
        DWORD device;
        DWORD callState;
        DWORD detail;
        const char* status;
        const char* reason;
        BOOL inProgress;
    } cases[] = {
        {5, LINECALLSTATE_DIALING, 0, "ﾀﾞｲﾔﾙ中...", "", TRUE},
        {6, LINECALLSTATE_BUSY, 0, "準備中...", "", TRUE}, // not our call
        {5, LINECALLSTATE_RINGBACK, 0, "ﾘﾝｸﾞﾊﾞｯｸ", "", TRUE},
        {5, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BUSY, "切断されました: 話し中",
         "切断されました: 話し中", FALSE},
        {5, LINECALLSTATE_DISCONNECTED, 0x8000, "切断されました: LINECALLSTATE; Bad Reason",
         "切断されました: LINECALLSTATE; Bad Reason", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Texts and call mark are shared state that outlives a pass, so they are set afresh;
        // otherwise a result of the previous case could pass for this one.
        TapiStatusText() = "準備中...";
        TapiDisconnectReason().Empty();
        state.bCallInProgress = TRUE;
        state.hCall = 5;
        lineCallbackFunc(c.device, LINE_CALLSTATE, 0, c.callState, c.detail, 0);
        EXPECT_STREQ(TapiStatusText(), c.status);
        EXPECT_STREQ(TapiDisconnectReason(), c.reason);
        EXPECT_EQ(state.bCallInProgress, c.inProgress);
        // 5 is no real call, so it is removed before anything could try to drop it.
        state.hCall = 0;
        state.bCallInProgress = FALSE;
    }
}

} // namespace
