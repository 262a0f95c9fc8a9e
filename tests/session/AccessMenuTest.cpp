// The access menu as a person uses it: the program started in process on a folder qvxprep
// prepared, with its real main frame and terminal window, calling tavixsim on a free port. アクセス...
// with a due walk entry held in 巡回確認, and ログインのみ... dialling only or logging in with the ID,
// each line then taken down with 回線切断.
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "comm/TerminalDoc.h"
#include "platform/base/CodePage.h"
#include "platform/win/CWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScopedEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCallMs = 30000;
constexpr int kReserveLines = 237;
constexpr int kHoldUntilAccessEnd = 543;

const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ　談話室＞\n"
                      "room 1 雑談\nmessage 1 QVX00002 最初\n|本文一\n"
                      "room 6 巡回\nmessage 1 QVX00002 巡一\n|w\n";

// The program without its helper process.
class CMenuTestApp : public CQuilvexApp {
protected:
    void StartHelper() override {}
};

class AccessMenuTest : public SessionTest {
protected:
    AccessMenuTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
        m_folder.Write("fixture/forums/PCTALK.txt", Cp932ToUtf8(kForum));
    }
    ~AccessMenuTest() override
    {
        if (m_app)
            EndProgram();
        SetCurrentDirectory(m_startFolder);
    }
    bool PrepareFolder()
    {
        const std::string port = StartTelnetHost();
        EXPECT_FALSE(port.empty()) << m_host->Output();
        return !port.empty() && Prepare({"--port", port, "--forum", Cp932ToUtf8("PCTALK:デモ太郎")});
    }
    // The start-up's questions of a new folder: the mail system and the MIME option were settled
    // earlier, the mark databases are made now.
    bool StartProgram()
    {
        InDataFolder([](CQuilvexApp& settings) {
            settings.LoadSettings();
            settings.UseNewMail = 1;
            settings.MimeIDs = "QVX00001";
            settings.SaveSettings();
        });
        m_startBoxes.OnMessage(IDS_10143, IDYES);
        m_app = std::make_unique<CMenuTestApp>();
        m_app->m_strCmdLine = m_folder.Path("data").c_str();
        return m_app->InitInstance();
    }
    void EndProgram()
    {
        if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd())
            m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        MSG quit;
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_app->ExitInstance();
        m_app.reset();
        DiscardPendingMessages();
    }
    void Command(UINT id) { m_app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    bool LineUp()
    {
        return PumpUntil([&] { return m_app->IsBusy() && !m_app->m_pTerminalDoc->GetAutoPilot(); }, kCallMs);
    }
    bool LineDown()
    {
        return PumpUntil([&] { return !m_app->IsBusy(); }, kCallMs);
    }
    // Takes the line down as the user does, answering 10017 with Yes.
    void HangUp()
    {
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10017, IDYES);
        Command(IDM_DISCONNECT);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_TRUE(LineDown());
    }
    bool Walked(const char* room)
    {
        CWalkList* walk = m_app->m_pWalkList.get();
        const CForumWalkData* forum = walk ? walk->FindForum("PCTALK") : nullptr;
        const CRoomWalkData* entry = forum ? forum->Find(room) : nullptr;
        return entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked();
    }

    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Path("runtime").c_str()};
    CString m_startFolder = GetCurrentDirectoryString();
    // Every dialog the program shows is answered by a rule, or the test fails at once.
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_startBoxes;
    std::unique_ptr<CMenuTestApp> m_app;
};

TEST_F(AccessMenuTest, TheAccessCommandWalksWhatIsNotHeldInTheWalkCheck)
{
    ASSERT_TRUE(PrepareFolder());
    InDataFolder([](CQuilvexApp&) {
        KeepDueWalks({{"PCTALK", "ROOM01", kWalkContents}, {"PCTALK", "ROOM06", kWalkContents}});
    });
    std::vector<std::string> dueLines;
    m_dialogs.OnHelpId(IDD_RESERVE_LIST, [&](HWND list) {
        dueLines = ListBoxLines(list, kReserveLines);
        // The second due entry held until the access ends.
        HWND box = GetDlgItem(list, kReserveLines);
        const int height = int(SendMessage(box, LB_GETITEMHEIGHT, 0, 0));
        Click(box, POINT{5, height + height / 2});
        PumpPending();
        Click(list, kHoldUntilAccessEnd);
        PumpPending();
        Click(list, IDCANCEL);
    });
    m_dialogs.OnHelpId(IDD_ACCESS, [](HWND access) {
        Click(access, IDC_ACCESS_WALK_LIST);
        PumpPending();
        Click(access, IDOK); // ｱｸｾｽ
        PumpPending();
    });
    ASSERT_TRUE(StartProgram());
    Command(IDM_ACCESS);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    ASSERT_NE(m_app->m_pTerminalFrame, nullptr);
    EXPECT_TRUE(
        PumpUntil([&] { return m_app->m_pTerminalDoc && !m_app->m_pTerminalDoc->GetAutoPilot(); }, kCallMs));
    EXPECT_TRUE(LineDown());
    EXPECT_TRUE(Walked("ROOM01"));
    EXPECT_FALSE(Walked("ROOM06")) << "held in the walk check";
    EndProgram();

    EXPECT_EQ(dueLines.size(), 2u) << "both entries are due; the second, room 6, was held";
    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(
        InOrder(record, {"host: QVX00001\n", "host: GO PCTALK\n", "host: MRE ROOM:1\n", "host: BYE\n"}))
        << record;
    EXPECT_EQ(record.find("ROOM:1,6"), std::string::npos) << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
}

TEST_F(AccessMenuTest, LoginOnlyDialsOnlyOrLogsInAndStaysOnLine)
{
    struct Case {
        const char* name;
        int idLine; // in dialog 182: the ID, or "(ﾀﾞｲﾔﾙのみ)" after it
        bool loggedIn;
    } cases[] = {{"dial only", 1, false}, {"with the ID", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrepareFolder());
        m_dialogs.OnHelpId(IDD_DIAL, [&](HWND dial) {
            SendDlgItemMessage(dial, IDC_DIAL_ID, CB_SETCURSEL, WPARAM(c.idLine), 0);
            Click(dial, IDOK);
            PumpPending();
        });
        ASSERT_TRUE(StartProgram());
        Command(IDM_LOGIN_ONLY);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        ASSERT_TRUE(LineUp()) << "the line stays up after the autopilot";
        HangUp();
        EndProgram();

        const std::string record = WithoutCR(Record());
        EXPECT_EQ(record.find("host: QVX00001\n") != std::string::npos, c.loggedIn) << record;
        EXPECT_EQ(record.find("host: BYE\n"), std::string::npos) << record;
        EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
        m_host.reset();
        std::filesystem::remove_all(m_folder.Path("data"));
        std::filesystem::remove(m_folder.Path("record.txt"));
    }
}

} // namespace
