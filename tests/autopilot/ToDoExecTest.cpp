// The to-do executor over a run list, with a scripted login child on an in-memory line: items of
// areas without autopilots stay untouched, an item of another ID logs in first, and a login that
// fails ends the call with every item kept. The forum branch is ToDoExecForumTest's.
#include "core/InternalNotification.h"
#include "autopilot/ToDoDispatch.h"
#include "autopilot/ToDoExecAP.h"
#include "platform/win/CWnd.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include "tests/support/TerminalDocFixture.h"
#include "tests/support/ToDoItems.h"
#include <map>
#include <string>
#include <vector>

namespace {

// Sends "LOGIN <id>" and ends by the host's one-line answer: "OK" logs the ID in, "NG" fails,
// anything else aborts.
class CScriptedLoginAP : public CStepAutoPilot<CScriptedLoginAP> {
public:
    explicit CScriptedLoginAP(const CString& id) : m_strId(id) {}
    AutoPilotResult FirstStep() override
    {
        Send("LOGIN " + m_strId + "\r");
        m_nWaitMode = WAIT_LINE;
        SetStep(&CScriptedLoginAP::AnswerStep);
        return AP_RUNNING;
    }

private:
    AutoPilotResult AnswerStep()
    {
        if (m_strText == "OK") {
            GetQuilvexApp()->m_strCurrentID = m_strId;
            return AP_DONE;
        }
        return m_strText == "NG" ? AP_FAILED : AP_ABORT;
    }

    CString m_strId;
};

// Stands for the main frame: keeps what the walk bar is told.
class CWalkBarSpy : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_nInternalNotification && wParam == kNotifyWalkRun)
            told.push_back("run " + std::to_string(lParam));
        if (message == g_nInternalNotification && wParam == kNotifyWalkProgress) {
            const auto* progress = reinterpret_cast<const CWalkProgress*>(lParam);
            told.push_back(std::to_string(progress->count) + " " + progress->text);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> told;
};

class ToDoExecTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        m_app.m_strCurrentID = "AAA00001";
    }

    void Add(const char* id, const char* area, const char* subArea, int op, const char* param1 = "")
    {
        m_run.AddTail(NewToDoItem(id, area, subArea, op, param1));
    }

    std::vector<std::string> Snapshot() const
    {
        std::vector<std::string> lines;
        for (POSITION pos = m_run.GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CToDoItem*>(m_run.GetNext(pos));
            lines.push_back(std::string(item->m_strUserID.GetString()) + "|" +
                            item->GetDisplayText().GetString());
        }
        return lines;
    }

    CToDoAP::LoginFactory ScriptedLogin()
    {
        return [](const CString& id) { return new CScriptedLoginAP(id); };
    }

    // Runs the executor to its end; each command it sends is answered with the reply for it.
    AutoPilotResult Run(CToDoAP& ap)
    {
        AutoPilotResult result = ap.Begin(m_doc->GetLineSlot(), m_doc.get());
        if (result > AP_DONE)
            result = ap.OnEvent(EV_PARTIAL, CString());
        for (int turn = 0; result > AP_DONE && turn < 50; ++turn) {
            // A child's first step runs at the event after it was adopted.
            result = ap.OnEvent(EV_PARTIAL, CString());
            const std::string sent = m_line->TakeWritten();
            if (result <= AP_DONE)
                break;
            if (sent.empty()) {
                ADD_FAILURE() << "the executor waits with nothing sent";
                break;
            }
            m_sent.push_back(sent);
            result = ap.OnEvent(EV_LINE, m_replies[sent].c_str());
        }
        return result;
    }

    CMemoryLine* m_line = nullptr;
    CToDoList m_run;
    std::map<std::string, std::string> m_replies;
    std::vector<std::string> m_sent;
};

TEST_F(ToDoExecTest, AreaKeysChooseTheirBranch)
{
    struct Case {
        const char* area;
        ToDoBranch branch;
    } cases[] = {
        {"MAIL", kBranchMail},       {"zMAIL", kBranchMail},
        {"BBS", kBranchBBS},         {"HP", kBranchHomeParty},
        {"KIOSA", kBranchKiosa},     {"BILL", kBranchBill},
        {"CLIP", kBranchClip},       {"", kBranchOptions},
        {"PROFILE", kBranchProfile}, {"zzzzzzzzz", kBranchOtherIdMail},
        {"FCOMPU", kBranchForum},    {"mail", kBranchForum},
        {"MAIL SDL", kBranchForum},  {"NEW", kBranchForum},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetToDoBranch(c.area), c.branch) << c.area;
}

// Areas whose autopilots this build does not have: nothing is sent, nothing leaves the run list, and
// only a key that is no forum's name is logged.
TEST_F(ToDoExecTest, ItemsOfAreasWithoutAutopilotsStayUntouched)
{
    Add("AAA00001", "zMAIL", "AAA00001", kToDoAddressDelete);
    Add("AAA00001", "HP", "", kToDoReadUnread);
    Add("AAA00001", "NEW", "", 0x7777);
    const std::vector<std::string> before = Snapshot();

    auto* ap = new CToDoAP(&m_run, ScriptedLogin());
    std::unique_ptr<CToDoAP> owner(ap);
    EXPECT_EQ(Run(*ap), AP_DONE);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_sent.empty());
    const std::string log = ErrorLogText();
    CToDoItem news;
    news.m_strUserID = "AAA00001";
    news.m_strArea = "NEW";
    news.m_nOpCode = 0x7777;
    EXPECT_NE(log.find(news.GetDisplayText().GetString()), std::string::npos) << log;
    EXPECT_NE(log.find("実行できません。"), std::string::npos) << log;
}

// IDs A, B, none, A: a login to B, the ID-less item under B, a login back to A. The done pairs of
// the access so far reach the accumulated lists before the first login.
TEST_F(ToDoExecTest, AnItemOfAnotherIdLogsInFirst)
{
    m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
    m_app.m_pDoneList = std::make_unique<CDoneList>();
    m_app.m_pUnReadList = std::make_unique<CUnReadList>();
    m_app.m_pSessionDoneList->InsertSorted(CDoneItem("FCOMPU", "ROOM01"));
    Add("AAA00001", "zMAIL", "AAA00001", kToDoAddressDelete);
    Add("BBB00002", "zMAIL", "BBB00002", kToDoAddressDelete);
    Add("", "HP", "", kToDoReadUnread);
    Add("AAA00001", "HP", "", kToDoReadUnread);
    m_replies = {{"LOGIN BBB00002\r", "OK"}, {"LOGIN AAA00001\r", "OK"}};
    const std::vector<std::string> before = Snapshot();

    std::unique_ptr<CToDoAP> ap(new CToDoAP(&m_run, ScriptedLogin()));
    EXPECT_EQ(Run(*ap), AP_DONE);

    EXPECT_EQ(m_sent, (std::vector<std::string>{"LOGIN BBB00002\r", "LOGIN AAA00001\r"}));
    EXPECT_EQ(m_app.m_strCurrentID, "AAA00001");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_app.m_pSessionDoneList->IsEmpty());
    EXPECT_NE(m_app.m_pDoneList->Find(CDoneItem("FCOMPU", "ROOM01")), nullptr);
    EXPECT_TRUE(m_app.m_pUnReadList->Contains("FCOMPU", "ROOM01"));
}

// A login that fails leaves the connection under the old ID: no item may run under it, so the
// call ends as for an abort, with the whole run list kept for the reservations.
TEST_F(ToDoExecTest, ALoginThatFailsOrAbortsEndsTheCall)
{
    for (const char* reply : {"NG", "ABORT"}) {
        m_run.DeleteAll();
        m_sent.clear();
        m_app.m_strCurrentID = "AAA00001";
        Add("BBB00002", "MAIL", "BBB00002", kToDoMailReceive);
        Add("BBB00002", "FCOMPU", "ROOM01", kToDoReadUnread);
        Add("CCC00003", "FCOMPU", "ROOM01", kToDoReadUnread);
        m_replies = {{"LOGIN BBB00002\r", reply}};
        const std::vector<std::string> before = Snapshot();

        std::unique_ptr<CToDoAP> ap(new CToDoAP(&m_run, ScriptedLogin()));
        EXPECT_EQ(Run(*ap), AP_ABORT) << reply;
        EXPECT_EQ(m_sent, std::vector<std::string>{"LOGIN BBB00002\r"}) << reply;
        EXPECT_EQ(Snapshot(), before) << reply;
        EXPECT_EQ(m_app.m_strCurrentID, "AAA00001") << reply;
    }
}

TEST_F(ToDoExecTest, WithoutALoginAnItemOfAnotherIdStays)
{
    Add("BBB00002", "MAIL", "BBB00002", kToDoMailReceive);
    Add("AAA00001", "HP", "", kToDoReadUnread);
    const std::vector<std::string> before = Snapshot();

    std::unique_ptr<CToDoAP> ap(new CToDoAP(&m_run));
    EXPECT_EQ(Run(*ap), AP_DONE);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ToDoExecTest, TheWalkBarFollowsTheRun)
{
    RegisterInternalNotification();
    CWalkBarSpy spy;
    ASSERT_TRUE(spy.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    m_app.m_pMainWnd = &spy;
    Add("AAA00001", "HP", "", kToDoReadUnread);
    Add("AAA00001", "HP", "", kToDoPost);
    Add("AAA00001", "zMAIL", "AAA00001", kToDoAddressDelete);
    std::vector<std::string> expected{"run 1"};
    int left = 2;
    for (POSITION pos = m_run.GetHeadPosition(); pos; --left)
        expected.push_back(std::to_string(left) + " " +
                           static_cast<CToDoItem*>(m_run.GetNext(pos))->GetDisplayText().GetString());
    expected.push_back("run 0");

    auto ap = std::make_unique<CToDoAP>(&m_run, ScriptedLogin());
    EXPECT_EQ(Run(*ap), AP_DONE);
    ap.reset();
    EXPECT_EQ(spy.told, expected);
    m_app.m_pMainWnd = nullptr;
    spy.DestroyWindow();
}

TEST_F(ToDoExecTest, AnEmptyRunListEndsAtOnce)
{
    std::unique_ptr<CToDoAP> ap(new CToDoAP(&m_run, ScriptedLogin()));
    EXPECT_EQ(Run(*ap), AP_DONE);
    EXPECT_TRUE(m_sent.empty());
}

} // namespace
