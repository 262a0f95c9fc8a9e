// The executor's profile branch against the simulated service over loopback: the area entered once,
// two reads in a row in the reading mode left only after the last, a deletion after them, each done
// item leaving the run list; and the area under maintenance failing its items.
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"
#include "tests/support/TavixSession.h"
#include "tests/support/ToDoItems.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ToDoExecProfileTest : public TavixSessionTest {
protected:
    ToDoExecProfileTest()
    {
        m_folder.MakeFolder("PROFILE");
        m_folder.MakeFolder("fixture/profiles");
    }
    void Add(int op, const char* param1 = "", const char* param2 = "")
    {
        CToDoItem* item =
            NewToDoItem("QVX00001", "PROFILE", op == kToDoProfileRead ? "PROFILE" : "QVX00001", op, param1, "");
        item->m_strParam[1] = param2;
        m_run.AddTail(item);
    }
    int RunExecutor()
    {
        StartHost();
        const auto results = Run("QVX00001", {[this] { return new CToDoAP(&m_run); }}, 30000);
        EXPECT_GE(results.size(), 2u);
        return results.size() < 2 ? -99 : results[1];
    }
    CToDoList m_run;
};

} // namespace

TEST_F(ToDoExecProfileTest, ReadsInARowThenADeletion)
{
    Fixture("profiles/QVX00002.txt", "二番目の利用者です\n");
    Fixture("profiles/QVX00001.txt", "自分\n");
    Add(kToDoProfileRead, "QVX00002", "はなこ");
    Add(kToDoProfileRead, "ZZZ99999");
    Add(kToDoProfileDeregister);
    EXPECT_EQ(RunExecutor(), 0);
    EXPECT_TRUE(m_run.IsEmpty());
    const std::string commands = CommandsAfterLogin();
    const std::string expected =
        "host: GO PROFILE\nhost: 1\nhost: QVX00002\nhost: ZZZ99999\nhost: \nhost: 4\nhost: 1\n";
    EXPECT_NE(commands.find(expected), std::string::npos) << commands;
    const std::string capture = File("PROFILE/PROFILE.NE$");
    EXPECT_NE(capture.find("はなこ\r\n二番目の利用者です\r\n"), std::string::npos) << capture;
    EXPECT_NE(ErrorLogText().find("ZZZ99999"), std::string::npos);
}

TEST_F(ToDoExecProfileTest, MaintenanceFailsTheItems)
{
    Fixture("profiles/closed", "");
    Add(kToDoProfileRead, "QVX00002");
    Add(kToDoProfileRead, "QVX00003");
    EXPECT_EQ(RunExecutor(), 0);
    EXPECT_EQ(m_run.GetCount(), 2);
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("プロフィールに入れません。"), std::string::npos) << log;
    EXPECT_NE(log.find("プロフィールに入れないので実行できません。"), std::string::npos) << log;
    EXPECT_EQ(CommandsAfterLogin().find("host: 1\n"), std::string::npos);
}
