// The service-wide BBS against the simulated service on an in-memory line and the manual clock: the
// menus read into the BBS list, the usage guide and the opening text, the walk of the whole tree
// (and of a tree that loops), and one visit that moves between themes and hands back what failed.
#include "areas/BBSMenu.h"
#include "areas/BBSReadSettingAP.h"
#include "areas/DoBBSCommandsAP.h"
#include "areas/EnterBBSAP.h"
#include "areas/MoveBBSPathAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "store/BBSList.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/ToDoItems.h"

namespace {

const char kTree[] = "opening\n|ＢＢＳのご案内\nusage\n|ご利用方法です\n|続き (改行で次頁)\n|二頁目\n"
                     "menu 趣味\ntheme 趣味/釣り\nboard-guide\n|釣りの案内\n"
                     "posting 1 QVX00002 26/01/03 大物\n|本文\n"
                     "theme 趣味/将棋\nmenu 仕事\ntheme 仕事/求人\n";

class BBSAPTest : public HostLineSession {
protected:
    BBSAPTest()
    {
        m_app.m_pBBSList = std::make_unique<CBBSList>();
        m_app.m_pReservationList = &m_reservations;
        m_folder.MakeFolder("BBS");
    }
    ~BBSAPTest() override
    {
        m_app.m_pReservationList = nullptr;
        m_reservations.DeleteAll();
    }
    // Walks over every theme of the tree take longer than one forum's work.
    static constexpr DWORD kTreeLimitMs = 600000;

    void Tree(const std::string& text) { m_folder.Write("fixture/bbs.txt", Cp932ToUtf8(text)); }
    std::string LogFileOf(const char* title) const
    {
        const CBBSData* theme = m_app.m_pBBSList->FindByTitle(title);
        return theme ? theme->m_strLogFileName.GetString() : "";
    }
    CToDoItem* Item(int op, const std::string& subArea, const char* id = "")
    {
        return NewToDoItem(id, "BBS", subArea.c_str(), op, "", "");
    }
    std::vector<std::string> Logged() const { return ErrorLogMessages(ErrorLogText()); }

    CToDoList m_reservations;
};

MakeAP Walk()
{
    return [] { return new CBBSReadSettingAP(""); };
}

MakeAP Enter()
{
    return [] { return new CEnterBBSAP; };
}

} // namespace

// Menu entries are blanks, digits and "." after a blank; names lose trailing blanks and their TABs
// and 0x05 bytes; a number without "." or at the very start is none.
TEST(BBSMenuTest, EntriesOfAMenuText)
{
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {" 1. ご利用方法  2. 趣味 ", {"1\tご利用方法", "2\t趣味"}},
        {"【趣味】  12. 釣り　 13.将棋 ", {"12\t釣り", "13\t将棋"}},
        {"1. 先頭 2. 次", {"2\t次"}},
        {"数字なし 3 という 4.x", {"4\tx"}},
        {" 1. 名\tに\x05あり ", {"1\t名 に あり"}},
        {" 1.  2. 空の次 ", {"2\t空の次"}},
        {"", {}},
        {" 5.", {}},
    };
    for (const auto& c : cases) {
        CBBSDir node("\tx");
        node.AddTail("stale");
        ParseBBSMenu(c.text, node);
        std::vector<std::string> got;
        for (POSITION pos = node.GetHeadPosition(); pos;)
            got.push_back(node.GetNext(pos).GetString());
        EXPECT_EQ(got, c.entries) << c.text;
    }
    EXPECT_EQ(FindMenuNumber(" 12. a"), 1);
    EXPECT_EQ(FindMenuNumber("12. a"), 5);
}

// The moves: up to the shared part, then down through the rest.
TEST(BBSMenuTest, MovesGoUpToTheSharedPart)
{
    const struct {
        const char* from;
        const char* to;
        int up;
        std::vector<std::string> down;
    } cases[] = {
        {"", "\t趣味\t釣り", 0, {"趣味", "釣り"}},
        {"\t趣味\t釣り", "\t趣味\t将棋", 1, {"将棋"}},
        {"\t趣味\t釣り", "\t仕事\t求人", 2, {"仕事", "求人"}},
        {"\t趣味\t釣り", "", 2, {}},
        {"\t趣味\t釣り", "\t趣味\t釣り", 0, {}},
    };
    for (const auto& c : cases) {
        CMoveBBSPathAP move(c.from, c.to);
        std::vector<std::string> down;
        for (POSITION pos = move.GetNamesDown().GetHeadPosition(); pos;)
            down.push_back(move.GetNamesDown().GetNext(pos).GetString());
        EXPECT_EQ(move.GetLevelsUp(), c.up) << c.from << " -> " << c.to;
        EXPECT_EQ(down, c.down) << c.from << " -> " << c.to;
    }
}

// The whole tree: the opening text, the usage guide without its paging lines, each menu kept and
// every theme given a log file name; each level is left with "E".
TEST_F(BBSAPTest, TheThemeListReadingWalksTheTree)
{
    Tree(kTree);
    ASSERT_NO_FATAL_FAILURE(StartAtMain());

    EXPECT_EQ(RunAll({Enter(), Walk()}, kTreeLimitMs), (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone}));

    EXPECT_EQ(TypedText(), "BBS\r1\rE\r2\r1\rE\r2\rE\rE\r3\r1\rE\rE\r");
    EXPECT_EQ(File("BBS/BULHEAD.TXT"), "ＢＢＳのご案内\r\n");
    EXPECT_EQ(File("BBS/USAGE.TXT"), "ご利用方法です\r\n二頁目\r\n");
    const CBBSDirList& menus = m_app.m_pBBSList->m_DirList;
    ASSERT_NE(menus.Find(""), nullptr);
    ASSERT_NE(menus.Find("\t趣味"), nullptr);
    EXPECT_EQ(menus.Find("\t趣味")->GetHead(), "1\t釣り");
    EXPECT_NE(menus.Find("\t仕事"), nullptr);
    for (const char* title : {"\t趣味\t釣り", "\t趣味\t将棋", "\t仕事\t求人"}) {
        EXPECT_FALSE(LogFileOf(title).empty()) << title;
        // The autopilots move by the title as the list holds it, TABs and all.
        EXPECT_EQ(GetBBSThemeTitle(LogFileOf(title).c_str()), title);
    }
    EXPECT_EQ(GetBBSThemeTitle(""), "");
    EXPECT_EQ(GetBBSThemeTitle("B9999999"), "");
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
}

// A tree that leads back into itself: the walk stops where a path would pass 1000 bytes, logs it
// once and comes back up with "E" level by level to the top.
TEST_F(BBSAPTest, AMenuThatLoopsIsNotWalkedForEver)
{
    Tree("menu 迷路\nmenu 迷路/奥\nlink 迷路/奥 迷路\n");
    ASSERT_NO_FATAL_FAILURE(StartAtMain());

    const std::vector<int> results = RunAll({Enter(), Walk()}, kTreeLimitMs);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone}));
    EXPECT_EQ(Logged(), std::vector<std::string>{"掲示板に入れません。"});
    const std::string typed = TypedText();
    size_t downs = 0, ups = 0;
    for (size_t at = typed.find("1\r"); at != std::string::npos; at = typed.find("1\r", at + 1))
        ++downs;
    for (size_t at = typed.find("E\r"); at != std::string::npos; at = typed.find("E\r", at + 1))
        ++ups;
    EXPECT_EQ(ups, downs + 1) << "every level entered is left, \"2\" for the first one";
    EXPECT_GT(downs, 300u);
    EXPECT_LT(downs, 340u);
}

// One visit: the items of two themes of one submenu (one "E", one step down between them), a theme
// that is not in the list failing with its item handed back (held too), a forum item left in place
// as the caller's next, another ID's item not looked at.
TEST_F(BBSAPTest, AVisitMovesBetweenThemes)
{
    Tree(kTree);
    ASSERT_NO_FATAL_FAILURE(StartAtMain());
    ASSERT_EQ(RunAll({Enter(), Walk()}, kTreeLimitMs).size(), 3u);
    m_typed.clear();
    const std::string fishing = LogFileOf("\t趣味\t釣り"), shogi = LogFileOf("\t趣味\t将棋");
    CToDoList run;
    run.AddTail(Item(kToDoBoardTitles, shogi));
    CToDoItem* forum = Item(kToDoReadUnread, "ROOM01");
    forum->m_strArea = "FX";
    run.AddTail(forum);
    CToDoItem* lost = Item(kToDoBoardTitles, "B9999999");
    lost->m_nHoldState = kHoldNextAccess;
    run.AddTail(lost);
    run.AddTail(Item(kToDoBoardTitles, fishing));
    CToDoItem* otherId = Item(kToDoBoardTitles, fishing, "QVX00009");
    run.AddTail(otherId);
    POSITION next = nullptr;

    const std::vector<int> results =
        RunAll({[&] { return new CDoBBSCommandsAP(&run, run.GetHeadPosition(), &next); }}, kTreeLimitMs);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, CSequenceAP::kDone}));
    // The lost theme's title is empty: it sorts first and fails at the top ("BBS" again). 将棋 sorts
    // before 釣り; its empty listing ends at "BBS>", so one "E" goes up to the submenu for 釣り.
    EXPECT_EQ(TypedText(), "BBS\rBBS\r2\r2\rREA\rE\r1\rREA\rE\r");
    ASSERT_EQ(run.GetCount(), 2);
    EXPECT_EQ(run.GetHead(), forum);
    EXPECT_EQ(next, run.GetHeadPosition());
    EXPECT_EQ(run.GetTail(), otherId);
    ASSERT_EQ(m_reservations.GetCount(), 1);
    EXPECT_EQ(m_reservations.GetHead(), lost);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"掲示板に入れません。", "掲示板に入れないため実行できません。"}))
        << ErrorLogText();
    EXPECT_NE(File("BBS/" + fishing + ".NE$").find("/)$TITLE("), std::string::npos);
    EXPECT_TRUE(Done("BBS", shogi.c_str()));
}

// The host refuses a theme's number during a call: 10021 with the path, 10367 for each of the
// theme's items, "BBS" back to the top, and the items go to the call's side list.
TEST_F(BBSAPTest, ARefusedNumberDuringACallSendsTheItemsToTheSideList)
{
    Tree("menu 趣味\ntheme 趣味/釣り refused\n");
    CBBSDir* top = new CBBSDir("");
    top->AddTail("1\tご利用方法");
    top->AddTail("2\t趣味");
    CBBSDir* hobby = new CBBSDir("\t趣味");
    hobby->AddTail("1\t釣り");
    m_app.m_pBBSList->m_DirList.AddReplace(top);
    m_app.m_pBBSList->m_DirList.AddReplace(hobby);
    m_app.m_pBBSList->SyncWithFolder();
    const std::string fishing = LogFileOf("\t趣味\t釣り");
    CToDoList side;
    m_app.m_pReturnedList = &side;
    m_app.m_bCallRunning = TRUE;
    ASSERT_NO_FATAL_FAILURE(StartAtMain());
    CToDoList run;
    run.AddTail(Item(kToDoBoardTitles, fishing));
    run.AddTail(Item(kToDoBoardRead, fishing));
    POSITION next = nullptr;

    const std::vector<int> results =
        RunAll({[&] { return new CDoBBSCommandsAP(&run, run.GetHeadPosition(), &next); }}, kTreeLimitMs);

    m_app.m_bCallRunning = FALSE;
    m_app.m_pReturnedList = nullptr;
    ASSERT_EQ(results, (std::vector<int>{AP_DONE, CSequenceAP::kDone}));
    EXPECT_EQ(TypedText(), "BBS\r2\r1\rBBS\r");
    EXPECT_EQ(Logged(), (std::vector<std::string>{"掲示板に入れません。", "掲示板に入れないため実行できません。",
                                                  "掲示板に入れないため実行できません。"}))
        << ErrorLogText();
    EXPECT_NE(ErrorLogText().find("趣味\t釣り"), std::string::npos) << ErrorLogText();
    EXPECT_TRUE(run.IsEmpty());
    EXPECT_EQ(side.GetCount(), 2);
    EXPECT_TRUE(m_reservations.IsEmpty());
    side.DeleteAll();
}
