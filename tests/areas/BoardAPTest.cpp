// A forum's board against the simulated service on an in-memory line and the manual clock: entering
// it (the guide as sent, a forum without one), posting with the key menu and its failures, and one
// visit of a board's run of items with the own posts read back.
#include "areas/BulComAP.h"
#include "areas/DoBulCommandsAP.h"
#include "areas/EnterBulAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <filesystem>

namespace {

const char kBoard[] = "member QVX00001 太郎\nscreen\n|＜ＢＲＤ＞\n"
                      "board\nboard-guide\n|＜掲示板のご案内＞\n|/)$TITLE( 案内の行\n"
                      "board-keys\n|  1:パソコン  2:ソフト  3:ABCD\n|  0:その他\n"
                      "posting 1 QVX00002 26/01/03 売ります\n|本文1\n"
                      "posting 2 QVX00003 26/01/04 買います\n|本文2\n"
                      "posting 3 QVX00002 26/01/03 売ります\n|本文3\n";

class BoardAPTest : public HostLineSession {
protected:
    std::string Message(const std::string& text)
    {
        m_folder.MakeFolder("UPLOAD");
        m_folder.Write("UPLOAD/26122700.BTX", text);
        return m_folder.Path("UPLOAD/26122700.BTX");
    }
    CHostBoard& HostBoard() { return m_fixture.FindForum("BRD")->board; }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }
};

MakeAP EnterBoard()
{
    return [] { return new CEnterBulAP("BRD"); };
}

MakeAP Post(const std::string& path, const char* key)
{
    const CString p = path.c_str(), k = key;
    return [p, k] { return new CBulComAP("BRD", "BUL", p, "件名", k); };
}

CToDoItem* Item(int op, const char* p1 = "", const char* p2 = "", const char* p3 = "", const std::string& p5 = "",
                const char* subArea = "BUL")
{
    auto* item = new CToDoItem;
    item->m_strArea = "BRD";
    item->m_strSubArea = subArea;
    item->m_nOpCode = op;
    item->m_strParam[0] = p1;
    item->m_strParam[1] = p2;
    item->m_strParam[2] = p3;
    item->m_strParam[4] = p5.c_str();
    return item;
}

} // namespace

// The guide is kept as the host sent it, a line that looks like a record marker too; "BBS>" stands.
TEST_F(BoardAPTest, EnteringKeepsTheGuideAsSent)
{
    Forum("BRD", kBoard);
    ASSERT_NO_FATAL_FAILURE(StartAt("BRD"));

    EXPECT_EQ(RunAP(new CEnterBulAP("BRD")), AP_DONE);

    EXPECT_EQ(TypedText(), "BUL\r");
    EXPECT_EQ(File("BRD/BULHEAD.TXT"), "＜掲示板のご案内＞\r\n/)$TITLE( 案内の行\r\n");
}

// A forum without a board: 10282 with the host's line, the prompt "FORUM>" waited for, failure; the
// old guide stays.
TEST_F(BoardAPTest, AForumWithoutABoardFails)
{
    Forum("BRD", "member QVX00001 太郎\nscreen\n|＜ＢＲＤ＞\n");
    m_folder.Write("BRD/BULHEAD.TXT", "old\r\n");
    ASSERT_NO_FATAL_FAILURE(StartAt("BRD"));

    EXPECT_EQ(RunAP(new CEnterBulAP("BRD")), AP_FAILED);

    EXPECT_EQ(Logged(), std::vector<std::string>{"フォーラム掲示板に入れません。"});
    EXPECT_NE(ErrorLogText().find("◆この機能は本フォーラムではご利用できません◆"), std::string::npos);
    EXPECT_EQ(File("BRD/BULHEAD.TXT"), "old\r\n");
}

// The answers after "/E" for each kind of key, the key list written from the menu, what the board
// then holds, and the failures logged.
TEST_F(BoardAPTest, PostingAnswersTheRegistrationQuestions)
{
    const struct Case {
        const char* name;
        const char* forumFlags;
        bool keys;
        const char* key;
        int result;
        const char* answers; // typed after the text
        const char* stored;  // the key the board holds, or null when nothing was posted
        const char* logged;
        const char* kwd;
    } cases[] = {
        {"listed key", "", true, "ソフト　 ", AP_DONE, "/E\r2\r2\r1\r1\r", "ソフト", nullptr,
         "パソコン\r\nソフト\r\nABCD\r\n"},
        {"typed under 0", "", true, "ABC", AP_DONE, "/E\r2\r0\rABC\r1\r1\r", "ABC", nullptr, nullptr},
        {"no key", "", true, "", AP_FAILED, "/E\r2\r1\r1\r2\r", nullptr,
         "掲示板にアップロードできません。検索キーが指定されていないか、指定が不適当です。予約リストから「情報修正」を選んで検索キーを指定しなおしてください。",
         nullptr},
        {"not needed", "", true, "(不要)", AP_FAILED, "/E\r2\r1\r1\r2\r", nullptr,
         "掲示板にアップロードできません。検索キーが指定されていないか、指定が不適当です。予約リストから「情報修正」を選んで検索キーを指定しなおしてください。",
         nullptr},
        {"board without keys", "", false, "何か", AP_DONE, "/E\r2\r1\r", "", nullptr, "(不要)\r\n"},
        {"refused", " refuse-post", true, "ソフト", AP_FAILED, "", nullptr, "掲示板にアップロードできません。",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_typed.clear();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        std::filesystem::remove(m_folder.Path("BRD/BUL.KWD"));
        std::string text = "member QVX00001 太郎\nscreen\n|＜ＢＲＤ＞\nboard" + std::string(c.forumFlags) + "\n";
        if (c.keys)
            text += "board-keys\n|  1:パソコン  2:ソフト  3:ABCD\n|  0:その他\n";
        Forum("BRD", text);
        ASSERT_NO_FATAL_FAILURE(StartAt("BRD"));
        const std::string path = Message("売ります\r\n本文の行\r\n");

        const std::vector<int> results = RunAll({EnterBoard(), Post(path, c.key)});

        ASSERT_EQ(results.size(), 3u) << TypedText();
        EXPECT_EQ(results[1], c.result);
        const std::string typed = TypedText();
        const std::string sent = c.forumFlags[0] ? "BUL\rCOM\r" : "BUL\rCOM\r売ります\r本文の行\r";
        EXPECT_EQ(typed, sent + c.answers);
        const CHostBoard& board = HostBoard();
        if (c.stored) {
            ASSERT_EQ(board.postings.size(), 1u);
            EXPECT_EQ(board.postings[0].key, c.stored);
            EXPECT_EQ(board.postings[0].title, "売ります");
            EXPECT_EQ(board.postings[0].lines, std::vector<std::string>{"本文の行"});
        } else {
            EXPECT_TRUE(board.postings.empty());
        }
        if (c.logged) {
            EXPECT_EQ(Logged(), std::vector<std::string>{c.logged}) << ErrorLogText();
        } else {
            EXPECT_TRUE(Logged().empty()) << ErrorLogText();
        }
        if (c.kwd) {
            EXPECT_EQ(File("BRD/BUL.KWD"), c.kwd);
        }
        ASSERT_FALSE(m_shown.empty());
        EXPECT_TRUE(m_shown.back().bytes.size() >= 4 &&
                    m_shown.back().bytes.compare(m_shown.back().bytes.size() - 4, 4, "BBS>") == 0);
        NewDoc();
    }
}

// One visit: a post, a reserved listing of all titles, a read by poster, date and title column, a
// read that is not there and one whose date is no date; then the own post read back. The visit ends
// at the first item of another place and hands it back.
TEST_F(BoardAPTest, AVisitRunsTheBoardsItems)
{
    m_clock.SetWallSeconds(CTime(2026, 1, 20, 12, 0, 0).GetTime());
    Forum("BRD", kBoard);
    ASSERT_NO_FATAL_FAILURE(StartAt("BRD"));
    const std::string path = Message("新しい件\r\n新しい本文\r\n");
    const std::string column2 = std::string("買います") + std::string(32, ' ') + "1";
    CToDoList run;
    run.AddTail(Item(kToDoBoardPost, "新しい件", "パソコン", "", path));
    run.AddTail(Item(kToDoBoardTitles));
    run.AddTail(Item(kToDoBoardRead, "QVX00003", "01/04", column2.c_str()));
    run.AddTail(Item(kToDoBoardRead, "QVX00003", "01/04", "ない題"));
    run.AddTail(Item(kToDoBoardRead, "QVX00003", "1/4x", "日付なし"));
    CToDoItem* other = Item(kToDoReadUnread, "", "", "", "", "ROOM01");
    run.AddTail(other);
    POSITION next = run.GetHeadPosition();

    const std::vector<int> results = RunAll(
        {EnterBoard(), [&run, &next] { return new CDoBulCommandsAP("BRD", "BUL", &run, run.GetHeadPosition(), &next); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << TypedText();
    EXPECT_EQ(TypedText(), "BUL\rCOM\r新しい件\r新しい本文\r/E\r2\r1\r1\r1\r"
                           "REA\rE\r"
                           "SCA ID:QVX00003 DATE:260104\r2\rE\r"
                           "SCA ID:QVX00003 DATE:260104\rE\r"
                           "SCA ID:QVX00001 DATE:870101\r4\rE\r");
    ASSERT_EQ(run.GetCount(), 1);
    EXPECT_EQ(run.GetHead(), other);
    EXPECT_EQ(next, run.GetHeadPosition());
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 2u) << ErrorLogText();
    EXPECT_EQ(logged[0], "該当するアーティクルがホストにありません。");
    EXPECT_EQ(logged[1], "該当するアーティクルがホストにありません。");
    EXPECT_NE(ErrorLogText().find("QVX00003 01/04 ない題"), std::string::npos);
    EXPECT_TRUE(Done("BRD", "BUL"));
    EXPECT_TRUE(Walked("BRD", "BUL"));

    const std::string capture = File("BRD/BUL.NE$");
    const size_t title = capture.find("/)$TITLE(");
    ASSERT_NE(title, std::string::npos) << capture;
    auto slot = [](const std::string& line, const char* ordinal) {
        std::string s = line;
        s.resize(70, ' ');
        return s + ordinal;
    };
    const std::string line4 = CBoardHost::TitleLine(HostBoard().postings[3]);
    const std::string line2 = CBoardHost::TitleLine(HostBoard().postings[1]);
    EXPECT_EQ(capture.substr(title + 25, capture.find("/)$CONTENTS(") - title - 25),
              slot(line4, "1") + "\r\n" + slot(CBoardHost::TitleLine(HostBoard().postings[2]), "1") + "\r\n" +
                  slot(line2, "1") + "\r\n" + slot(CBoardHost::TitleLine(HostBoard().postings[0]), "2") + "\r\n");
    const size_t read2 = capture.find("/)$CONTENTS(");
    const size_t read4 = capture.find("/)$CONTENTS(", read2 + 1);
    ASSERT_NE(read4, std::string::npos) << capture;
    EXPECT_EQ(capture.substr(read2 + 28, read4 - read2 - 28), slot(line2, "1") + "\r\n本文2\r\n");
    EXPECT_EQ(capture.substr(read4 + 28), slot(line4, "1") + "\r\n新しい本文\r\n");
}

// Congestion at the answer to "COM" or in a listing ends the chain (-2) with 10210.
TEST_F(BoardAPTest, CongestionEndsTheChain)
{
    for (const char* command : {"COM", "REA"}) {
        SCOPED_TRACE(command);
        m_typed.clear();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        Forum("BRD", kBoard);
        CTavixOptions options;
        options.congestionAt = command;
        ASSERT_NO_FATAL_FAILURE(StartAt("BRD", options));
        CToDoList run;
        CToDoItem* item = std::string(command) == "COM" ? Item(kToDoBoardPost, "件名", "ソフト", "", Message("本文\r\n"))
                                                        : Item(kToDoBoardTitles);
        run.AddTail(item);
        POSITION next = nullptr;

        const std::vector<int> results = RunAll(
            {EnterBoard(), [&run, &next] { return new CDoBulCommandsAP("BRD", "BUL", &run, run.GetHeadPosition(), &next); }});

        EXPECT_EQ(results, std::vector<int>{AP_DONE}) << "the chain ended with the abort";
        const std::vector<std::string> logged = Logged();
        ASSERT_FALSE(logged.empty()) << ErrorLogText();
        EXPECT_EQ(logged.back(), "エラーのためオートパイロットを中断しました。");
        EXPECT_EQ(run.GetCount(), 1) << "the item stays";
        run.DeleteAll();
        NewDoc();
    }
}

// A read whose message the listing shows with a number above 512 is not read: 10284, the item done.
TEST_F(BoardAPTest, AReadAbove512IsNotRead)
{
    m_clock.SetWallSeconds(CTime(2026, 1, 20, 12, 0, 0).GetTime());
    Forum("BRD", "member QVX00001 太郎\nscreen\n|＜ＢＲＤ＞\nboard\nposting 600 QVX00003 26/01/04 大きい\n|本文\n");
    ASSERT_NO_FATAL_FAILURE(StartAt("BRD"));
    const std::string column = std::string("大きい") + std::string(34, ' ') + "1";
    CToDoList run;
    run.AddTail(Item(kToDoBoardRead, "QVX00003", "01/04", column.c_str()));
    POSITION next = nullptr;

    const std::vector<int> results = RunAll(
        {EnterBoard(), [&run, &next] { return new CDoBulCommandsAP("BRD", "BUL", &run, run.GetHeadPosition(), &next); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << TypedText();
    EXPECT_EQ(TypedText(), "BUL\rSCA ID:QVX00003 DATE:260104\rE\r");
    EXPECT_EQ(Logged(), std::vector<std::string>{"該当するアーティクルがホストにありません。"});
    EXPECT_TRUE(run.IsEmpty());
}
