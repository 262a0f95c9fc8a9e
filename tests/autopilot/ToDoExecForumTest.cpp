// The executor's forum branch against the simulated service over loopback: a forum entered once for
// its items, the room and library lists read once, unread reads of several rooms gathered into one
// multi-room read, entries that fail skipping what depends on them, and the items of codes this
// build has no autopilot for left untouched. Each case shows what was typed, what stays in the run
// list and what the error log holds.
#include "autopilot/ToDoExecAP.h"
#include "core/InternalNotification.h"
#include "platform/win/CWnd.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "tests/areas/ForumReadSession.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/ToDoItems.h"

using namespace forumread;

namespace {

// Room 1 and 2 have unread messages, room 3 none; there is no room 4 or 5. Library 1.
const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＦＡ＞\n"
                      "room 1 一の部屋\npointer QVX00001 0\nmessage 1 QVX00002 一\n|本文一\n"
                      "room 2 二の部屋\npointer QVX00001 0\nmessage 1 QVX00002 二\n|本文二\n"
                      "message 2 QVX00002 re=1 二の二\n|本文二の二\n"
                      "room 3 三の部屋\npointer QVX00001 1\nmessage 1 QVX00002 三\n|本文三\n"
                      "library 1 フリーソフト\n";

// Stands for the main frame: keeps the walk bar's texts.
class CWalkTextSpy : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_nInternalNotification && wParam == kNotifyWalkProgress) {
            const auto* progress = reinterpret_cast<const CWalkProgress*>(lParam);
            told.push_back(std::to_string(progress->count) + " " + progress->text);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> told;
};

class ToDoExecForumTest : public ForumReadSession {
protected:
    ToDoExecForumTest()
    {
        Forum("FA", kForum);
        Register("FA");
    }

    CToDoItem* Add(const char* area, const char* subArea, int op, const char* param1 = "",
                   const char* secondKey = nullptr)
    {
        CToDoItem* item = NewToDoItem("QVX00001", area, subArea, op, param1, secondKey);
        m_run.AddTail(item);
        return item;
    }
    // Logs in, runs the executor over the run list; its result.
    int RunExecutor(const CTavixOptions& options = {})
    {
        StartHost(options);
        const auto results = Run({[this] { return new CToDoAP(&m_run); }});
        EXPECT_GE(results.size(), 2u);
        EXPECT_EQ(results[0], AP_DONE) << CommandsAfterLogin();
        return results.size() < 2 ? kAborted : results[1];
    }
    // The run list as "SUBAREA op".
    std::vector<std::string> Left() const
    {
        std::vector<std::string> out;
        for (POSITION pos = m_run.GetHeadPosition(); pos;) {
            const auto* item = static_cast<const CToDoItem*>(m_run.GetNext(pos));
            char op[16];
            std::snprintf(op, sizeof op, "%x", item->m_nOpCode);
            out.push_back(std::string(item->m_strArea.GetString()) + " " + item->m_strSubArea.GetString() +
                          " " + op);
        }
        return out;
    }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }

    CToDoList m_run;
};

} // namespace

// Unread reads of rooms 1, 2, 3 and 4 and a post in room 2: one "MRE ROOM:" for room 1, room 3 is
// marked walked without host work, room 4 is missing; room 2, which has a post too, is entered
// once for its read and its post.
TEST_F(ToDoExecForumTest, UnreadReadsOfSeveralRoomsAreGathered)
{
    m_folder.Write("post.txt", "SUB:こんにちは\r\n本文です\r\n");
    Add("FA", "ROOM01", kToDoReadUnread);
    Add("FA", "ROOM02", kToDoReadUnread);
    CToDoItem* post = Add("FA", "ROOM02", kToDoPost);
    post->m_strParam[4] = m_folder.Path("post.txt").c_str();
    Add("FA", "ROOM03", kToDoReadUnread);
    Add("FA", "ROOM04", kToDoReadUnread);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "host: GO FA\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: MES\n"), 1u) << commands;
    EXPECT_NE(commands.find("host: MRE ROOM:1\n"), std::string::npos) << commands;
    EXPECT_EQ(CountOf(commands, "host: MRE\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: COM\n"), 1u) << commands;
    EXPECT_LT(commands.find("host: MRE ROOM:1\n"), commands.find("host: MRE\n")) << commands;
    EXPECT_TRUE(Left().empty()) << Left().front();
    EXPECT_EQ(Logged(), std::vector<std::string>{"会議室が存在しないため、未読処理を中止しました。"});
    EXPECT_TRUE(Walked("FA", "ROOM03"));
    EXPECT_EQ(LastRead("FA", "ROOM01"), 1);
    EXPECT_EQ(LastRead("FA", "ROOM02"), 2);
}

// Several items of one room share one entry; the forum is not entered again for the next room.
// Two reads by number in a row: only the second is the last of its run.
TEST_F(ToDoExecForumTest, ItemsOfOnePlaceShareOneEntry)
{
    Add("FA", "ROOM02", kToDoReadGiven, "1");
    Add("FA", "ROOM02", kToDoReadGiven, "2");
    Add("FA", "ROOM02", kToDoReadAllTitles);
    Add("FA", "ROOM02", kToDoMoveReadPointer, "1");
    Add("FA", "ROOM01", kToDoMarkAllRead);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "host: GO FA\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: MES\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: RC D\n"), 1u) << commands;
    EXPECT_LT(commands.find("host: #2\n"), commands.find("host: RC D\n")) << commands;
    EXPECT_NE(commands.find("host: RT\n"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: RC 1\n"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: RC MAX\n"), std::string::npos) << commands;
    EXPECT_TRUE(Left().empty());
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
    EXPECT_EQ(LastRead("FA", "ROOM01"), 1);
}

// A forum that cannot be entered: its items are logged with 10219 and stay; the next forum's run.
// A room that cannot be entered: its items are logged with 10220 and stay; the next room's run.
TEST_F(ToDoExecForumTest, AFailedEntrySkipsWhatDependsOnIt)
{
    Forum("FC", "closed ◆現在このフォーラムはメンテナンス中です\n");
    Register("FC");
    Add("FA", "ROOM05", kToDoReadGiven, "1");
    Add("FA", "ROOM05", kToDoReadAll);
    Add("FA", "ROOM01", kToDoReadAll);
    Add("FC", "ROOM01", kToDoReadUnread);
    Add("FC", "L01", kToDoLibraryList);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find("host: MRE MODE:ALL\n"), std::string::npos) << commands;
    EXPECT_NE(commands.find("host: GO FC\n"), std::string::npos) << commands;
    EXPECT_EQ(Left(), (std::vector<std::string>{"FA ROOM05 3a0", "FA ROOM05 3e0", "FC ROOM01 3c0", "FC L01 1200"}));
    const std::vector<std::string> logged = Logged();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "会議室に入れないため実行できません。"), 2) << ErrorLogText();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "フォーラムに入れないため実行できません。"), 2)
        << ErrorLogText();
}

// A key that is no forum's is logged with 10218 and stays, no forum entered; an item without area
// key and of no known code is done without host work.
TEST_F(ToDoExecForumTest, ItemsWithoutAutopilotsStayUntouched)
{
    Add("NEW", "", 0x7777);
    Add("", "", 0x7778);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(CommandsAfterLogin().find("host: GO"), std::string::npos) << CommandsAfterLogin();
    EXPECT_EQ(Left(), (std::vector<std::string>{"NEW  7777"}));
    EXPECT_EQ(Logged(), std::vector<std::string>{"実行できません。"}) << ErrorLogText();
}

// The library list is read once; a library is entered unless the second key is "L0"; the lists of
// rooms and libraries run as items of their own.
TEST_F(ToDoExecForumTest, LibrariesAndListsOfTheForum)
{
    Add("FA", "L01", 0x7777, "", "L0");
    Add("FA", "L01", 0x7777);
    Add("FA", "", kToDoRoomList);
    Add("FA", "", kToDoLibraryList);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(CountOf(commands, "host: GO FA\n"), 1u) << commands;
    EXPECT_EQ(CountOf(commands, "host: LIB\n"), 2u) << commands;
    EXPECT_EQ(CountOf(commands, "host: MES\n"), 1u) << commands;
    EXPECT_TRUE(Left().empty());
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
    EXPECT_NE(File("FA/LIBLIST.DAT").find("フリーソフト"), std::string::npos);
}

// A forum without libraries: its library items are logged with 10221 and stay.
TEST_F(ToDoExecForumTest, AFailedLibraryListSkipsTheForumsLibraryItems)
{
    Forum("FN", "member QVX00001 太郎\nno-libraries\nscreen\n|＜ＦＮ＞\nroom 1 部屋\n");
    Register("FN");
    Add("FN", "L01", 0x7777);
    Add("FN", "L02", 0x7777);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    EXPECT_EQ(Left(), (std::vector<std::string>{"FN L01 7777", "FN L02 7777"}));
    // The list's own entry, then one for each item that depended on it.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"ライブラリ一覧の読み取りができません。",
                                                  "ライブラリに入れないため実行できません。",
                                                  "ライブラリに入れないため実行できません。"}))
        << ErrorLogText();
}

// A room whose stored read pointer is ahead of the host's (the room was renewed): 10401, and the
// room is not read; a single unread-title read of a room with nothing unread is walked.
TEST_F(ToDoExecForumTest, ARenewedRoomIsNotRead)
{
    m_folder.Write("FA/ROOMDB.DAT", "ROOM01\t1\t50\t0\t\n");
    Add("FA", "ROOM01", kToDoReadUnread);
    Add("FA", "ROOM03", kToDoReadUnreadTitles);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_EQ(commands.find("host: MRE"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("host: RTN"), std::string::npos) << commands;
    EXPECT_TRUE(Left().empty());
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "未読ポインタが若返っています。この会議室に関する処理は中止しました。ホストの会議室が"
                            "リニューアルされている場合は会議室閉鎖をしてください。そうでない場合は巡回オプションを変"
                            "更してください。詳しくは巡回オプションのヘルプをご覧ください。"})
        << ErrorLogText();
    EXPECT_TRUE(Walked("FA", "ROOM03"));
    EXPECT_FALSE(Walked("FA", "ROOM01"));
}

// Rooms 0 and 100 never take part in a multi-room read; each runs by itself. Room 0 is not in the
// room list; room 100 lies beyond the room table, so its entry decides.
TEST_F(ToDoExecForumTest, OnlyRoomsOneToNinetyNineAreGathered)
{
    Forum("FZ", "member QVX00001 太郎\nscreen\n|＜ＦＺ＞\nroom 1 部屋\nmessage 1 QVX00002 一\n|本文\n");
    Register("FZ");
    Add("FZ", "ROOM00", kToDoReadUnread);
    Add("FZ", "ROOM01", kToDoReadUnread);
    Add("FZ", "ROOM100", kToDoReadUnread);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find("host: MRE ROOM:1\n"), std::string::npos) << commands;
    EXPECT_EQ(Logged(), (std::vector<std::string>{"会議室が存在しないため、未読処理を中止しました。",
                                                  "会議室に入れません。", "会議室に入れないため実行できません。"}))
        << ErrorLogText();
    EXPECT_EQ(Left(), std::vector<std::string>{"FZ ROOM100 3c0"});
}

// Congestion while a room is read ends the run; the room's items stay for the next access.
TEST_F(ToDoExecForumTest, CongestionInARoomEndsTheRunWithItsItemsKept)
{
    Add("FA", "ROOM01", kToDoReadUnread);
    Add("FA", "ROOM01", kToDoReadAllTitles);
    Add("FA", "ROOM02", kToDoReadAll);
    CTavixOptions options;
    options.congestionAt = "MRE";

    EXPECT_EQ(RunExecutor(options), kAborted);

    EXPECT_EQ(Left(), (std::vector<std::string>{"FA ROOM01 3c0", "FA ROOM01 3e1", "FA ROOM02 3e0"}));
    EXPECT_EQ(CommandsAfterLogin().find("host: RT\n"), std::string::npos) << CommandsAfterLogin();
}

// An item without area key: the option optimisation for 0x80, done when it succeeds; the forum
// after it is entered afresh.
TEST_F(ToDoExecForumTest, TheServiceOptionsItemRunsOutsideEveryForum)
{
    Add("FA", "ROOM02", kToDoReadAll);
    Add("", "", kToDoOptimizeOptions);
    m_run.AddTail(m_run.RemoveHead()); // the forum item after the options item
    m_app.WalkOptimizedIDs.RemoveAll();
    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find("host: GO TERMINAL\n"), std::string::npos) << commands;
    EXPECT_LT(commands.find("host: GO TERMINAL\n"), commands.find("host: GO FA\n")) << commands;
    EXPECT_TRUE(Left().empty()) << Left().front();
    EXPECT_NE(m_app.WalkOptimizedIDs.Find("QVX00001"), nullptr);
}

// A post the room refuses stays reserved (done when OK); the read after it in the room runs and is
// done.
TEST_F(ToDoExecForumTest, ARefusedPostStaysAndTheRoomsNextItemRuns)
{
    Forum("FF", "member QVX00001 太郎\nscreen\n|＜ＦＦ＞\nroom 1 full 満室\nmessage 1 QVX00002 一\n|本文\n");
    Register("FF");
    m_folder.Write("post.txt", "SUB:題\r\n本文\r\n");
    CToDoItem* post = Add("FF", "ROOM01", kToDoPost);
    post->m_strParam[4] = m_folder.Path("post.txt").c_str();
    Add("FF", "ROOM01", kToDoReadAll);

    EXPECT_EQ(RunExecutor(), AP_DONE);

    const std::string commands = CommandsAfterLogin();
    EXPECT_LT(commands.find("host: COM\n"), commands.find("host: MRE MODE:ALL\n")) << commands;
    EXPECT_EQ(CountOf(commands, "host: GO FF\n"), 1u) << commands;
    EXPECT_EQ(Left(), std::vector<std::string>{"FF ROOM01 390"});
}

// The walk bar names the multi-room read by its forum, with the items left after it.
TEST_F(ToDoExecForumTest, TheWalkBarShowsTheMultiRoomRead)
{
    RegisterInternalNotification();
    CWalkTextSpy spy;
    ASSERT_TRUE(spy.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    m_app.m_pMainWnd = &spy;
    Add("FA", "ROOM01", kToDoReadUnread);
    Add("FA", "ROOM02", kToDoReadUnread);
    Add("FA", "ROOM03", kToDoReadAllTitles);
    const std::string first = static_cast<CToDoItem*>(m_run.GetHead())->GetDisplayText().GetString();

    EXPECT_EQ(RunExecutor(), AP_DONE);

    m_app.m_pMainWnd = nullptr;
    spy.DestroyWindow();
    ASSERT_GE(spy.told.size(), 3u);
    EXPECT_EQ(spy.told[0], "2 " + first);
    EXPECT_EQ(spy.told[1], "1 FA 未読発言読み取り");
    EXPECT_NE(CommandsAfterLogin().find("host: MRE ROOM:1-2\n"), std::string::npos) << CommandsAfterLogin();
}
