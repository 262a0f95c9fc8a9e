// The executor's board rows against the simulated service over loopback: a forum's board entered
// once for its run of items, which one visit works, and a forum without a board skipping its board
// items while the forum's other items run.
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "tests/areas/ForumReadSession.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/ToDoItems.h"

using namespace forumread;

namespace {

class ToDoExecBoardTest : public ForumReadSession {
protected:
    CToDoItem* Add(const char* subArea, int op, const char* param1 = "")
    {
        CToDoItem* item = NewToDoItem("QVX00001", "FB", subArea, op, param1);
        m_run.AddTail(item);
        return item;
    }
    int RunExecutor()
    {
        StartHost();
        const auto results = Run({[this] { return new CToDoAP(&m_run); }});
        EXPECT_GE(results.size(), 2u);
        return results.size() < 2 ? kAborted : results[1];
    }
    std::vector<std::string> Left() const
    {
        std::vector<std::string> out;
        for (POSITION pos = m_run.GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CToDoItem*>(m_run.GetNext(pos));
            out.push_back(std::string(item->m_strSubArea.GetString()) + " " + std::to_string(item->m_nOpCode));
        }
        return out;
    }
    CToDoList m_run;
};

const char kScreen[] = "member QVX00001 デモ太郎\nscreen\n|＜ＦＢ＞\nroom 1 一の部屋\npointer QVX00001 1\n"
                       "message 1 QVX00002 一\n|本文一\n";

} // namespace

// Two listings of the board and a room's read: "BUL" once, both listings in one visit, then the room.
TEST_F(ToDoExecBoardTest, TheBoardIsEnteredOnceForItsItems)
{
    Forum("FB", std::string(kScreen) + "board\nboard-guide\n|案内\nposting 1 QVX00002 26/01/03 売ります\n|本文\n");
    Register("FB");
    Add("BUL", kToDoBoardTitles);
    Add("BUL", kToDoBoardTitles, "870101");
    Add("ROOM01", kToDoReadUnread);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "host: BUL\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: REA\n"), 2u) << commands;
    EXPECT_TRUE(Left().empty()) << Left().front();
    EXPECT_TRUE(ErrorLogMessages(ErrorLogText()).empty()) << ErrorLogText();
    EXPECT_EQ(File("FB/BULHEAD.TXT"), "案内\r\n");
}

// No board: 10282 once, then 10283 for each of the board's items, which stay; the room still runs.
TEST_F(ToDoExecBoardTest, AForumWithoutABoardSkipsItsItems)
{
    Forum("FB", kScreen);
    Register("FB");
    Add("BUL", kToDoBoardPost);
    Add("BUL", kToDoBoardRead, "QVX00002");
    Add("ROOM01", kToDoReadUnread);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(Left(), (std::vector<std::string>{"BUL 4192", "BUL 4240"}));
    EXPECT_EQ(ErrorLogMessages(ErrorLogText()),
              (std::vector<std::string>{"フォーラム掲示板に入れません。", "掲示板に入れないため実行できません。",
                                        "掲示板に入れないため実行できません。"}))
        << ErrorLogText();
}
