// One whole automatic access that works a forum's board, the BBS and the clipping service: tavixsim
// plays them, quilvex /AQ carries out the reservations, and the test reads the host's record, the
// captures and data files the access leaves and the reservations that remain.
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "platform/base/CodePage.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/support/RecordText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BoardAccessTest : public SessionTest {
protected:
    BoardAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
    }
    void Fixture(const std::string& name, const std::string& text)
    {
        m_folder.Write("fixture/" + name, Cp932ToUtf8(text));
    }
    CToDoItem* Item(const char* area, const std::string& subArea, int op, const char* p1 = "", const char* p2 = "",
                    const std::string& p3 = "")
    {
        CToDoItem* item = ReservationItem(area, subArea.c_str(), op, p1, p2);
        item->m_strParam[2] = p3.c_str();
        return item;
    }
    // The forum BRD with a board, the BBS tree with two themes under 趣味 kept in BBSDB.DAT, two
    // holders kept in CLIP.DAT; the journal on.
    void Places()
    {
        const CTime recent = CTime::GetCurrentTime() - CTimeSpan(3 * 24 * 60 * 60);
        const std::string date = FormatDateSlashed(recent).GetString(); // YY/MM/DD
        m_monthDay = date.substr(3);
        Fixture("forums/BRD.txt", "member QVX00001 デモ太郎\nscreen\n|＜ＢＲＤ＞\nboard\nboard-guide\n|掲示板の案内\n"
                                  "board-keys\n|  1:パソコン  2:ソフト\n|  0:その他\nposting 1 QVX00002 " +
                                      date + " 売ります\n|売りますの本文\n");
        Fixture("bbs.txt", "opening\n|ＢＢＳの案内\nusage\n|ご利用方法の本文\nmenu 趣味\ntheme 趣味/釣り\n"
                           "posting 1 QVX00002 26/01/03 大物\n|大物の本文\ntheme 趣味/将棋\n"
                           "posting 1 QVX00003 26/01/04 定跡\n|定跡の本文\n");
        Fixture("clip.txt", "holder QVX00001 経済\narticle\n|経済の記事一\narticle\n|経済の記事二\n"
                            "holder QVX00001 科学\narticle\n|科学の記事\n");
        const std::string port = StartTelnetHost();
        ASSERT_FALSE(port.empty()) << m_host->Output();
        ASSERT_TRUE(Prepare({"--port", port, "--forum", "BRD:" + Cp932ToUtf8("デモ太郎")}));
        InDataFolder([&](CQuilvexApp& app) {
            app.LoadSettings();
            app.WhatsNew = TRUE;
            app.SaveSettings();
            CreateDirectory("BBS", nullptr);
            CreateDirectory("CLIP", nullptr);
            CreateDirectory("UPLOAD", nullptr);
            CBBSList bbs;
            auto* top = new CBBSDir("");
            top->AddTail("1\tご利用方法");
            top->AddTail("2\t趣味");
            auto* hobby = new CBBSDir("\t趣味");
            hobby->AddTail("1\t釣り");
            hobby->AddTail("2\t将棋");
            bbs.m_DirList.AddReplace(top);
            bbs.m_DirList.AddReplace(hobby);
            bbs.SyncWithFolder();
            bbs.LoadSave(TRUE);
            m_fishing = bbs.FindByTitle("\t趣味\t釣り")->m_strLogFileName.GetString();
            m_shogi = bbs.FindByTitle("\t趣味\t将棋")->m_strLogFileName.GetString();
            CClipList clip;
            clip.Add(new CClipData("QVX00001", "経済"));
            clip.Add(new CClipData("QVX00001", "科学"));
            clip.LoadSave(TRUE);
        });
    }

    std::string m_fishing, m_shogi, m_monthDay;
};

} // namespace

// The board: a post with the key menu and its read-back, a listing, a read of a chosen message; the
// BBS: the theme list read and a listing in each of two themes of one submenu (one "E" between
// them); the clipping service: the holder list and two holders' articles. Every reservation is used
// up, each place leaves its files, and the journal holds the menus, themes and holders.
TEST_F(BoardAccessTest, BoardsTheBBSAndTheClippingServiceInOneAccess)
{
    ASSERT_NO_FATAL_FAILURE(Places());
    m_folder.Write("data/UPLOAD/26122701.BTX", "新しい件\r\n新しい本文\r\n");
    CToDoItem* post = Item("BRD", "BUL", kToDoBoardPost, "新しい件", "ソフト");
    post->m_strParam[4] = m_folder.Path("data/UPLOAD/26122701.BTX").c_str();
    Reserve({post, Item("BRD", "BUL", kToDoBoardTitles),
             Item("BRD", "BUL", kToDoBoardRead, "QVX00002", m_monthDay.c_str(),
                  std::string("売ります") + std::string(32, ' ') + "1"),
             Item("BBS", "", kToDoThemeList), Item("BBS", m_shogi, kToDoBoardTitles),
             Item("BBS", m_fishing, kToDoBoardTitles), Item("CLIP", "", kToDoClipList),
             Item("CLIP", "CLIP0000", kToDoClipUnread), Item("CLIP", "CLIP0001", kToDoClipUnread)});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: BBS\n", "host: 1\n", "host: E\n", "host: 2\n", "host: 1\n", "host: E\n",
                                 "host: 2\n", "host: E\n", "host: E\n", "host: 2\n", "host: 2\n", "host: REA\n",
                                 "host: E\n", "host: 1\n", "host: REA\n", "host: E\n", "host: GO BRD\n",
                                 "host: BUL\n", "host: COM\n", "host: 新しい件\n", "host: /E\n", "host: 2\n",
                                 "host: 2\n", "host: 1\n", "host: 1\n", "board: BRD posted 2 key=ソフト",
                                 "host: REA\n", "host: SCA ID:QVX00002 DATE:", "board: BRD read 1\n",
                                 "host: SCA ID:QVX00001 DATE:870101\n", "host: 2\n", "board: BRD read 2\n",
                                 "host: GO CLIP\n", "host: 2\n", "host: 2\n", "host: GO CLIP\n", "host: 3\n",
                                 "host: 1\n", "host: 2-1\n", "host: E\n", "clip: QVX00001 経済 read 2\n",
                                 "host: 2\n", "host: 1\n", "host: E\n", "clip: QVX00001 科学 read 1\n",
                                 "host: BYE\n"}))
        << record;
    EXPECT_EQ(Reservations(), std::vector<std::string>{});
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Data("BRD/BULHEAD.TXT"), "掲示板の案内\r\n");
    EXPECT_EQ(Data("BRD/BUL.KWD"), "パソコン\r\nソフト\r\n");
    const std::string board = Data("BRD/BUL.NE$");
    EXPECT_NE(board.find("/)$TITLE("), std::string::npos) << board;
    EXPECT_NE(board.find("売りますの本文\r\n"), std::string::npos) << board;
    EXPECT_NE(board.find("新しい本文\r\n"), std::string::npos) << board;
    EXPECT_EQ(Data("BBS/BULHEAD.TXT"), "ＢＢＳの案内\r\n");
    EXPECT_EQ(Data("BBS/USAGE.TXT"), "ご利用方法の本文\r\n");
    EXPECT_NE(Data(("BBS/" + m_fishing + ".NE$").c_str()).find("大物"), std::string::npos);
    EXPECT_NE(Data(("BBS/" + m_shogi + ".NE$").c_str()).find("定跡"), std::string::npos);
    EXPECT_NE(Data("CLIP/CLIP0000.NE$").find("経済の記事二\r\n"), std::string::npos);
    EXPECT_NE(Data("CLIP/CLIP0001.NE$").find("科学の記事\r\n"), std::string::npos);
    EXPECT_NE(Data("CLIP.DAT").find("HolderName=科学\r\nFileName=CLIP0001\r\nInHost=1\r\n"), std::string::npos)
        << Data("CLIP.DAT");
    EXPECT_NE(Data("BBSDB.DAT").find(m_fishing), std::string::npos);

    // The two-machine journal: the menus (B), each theme reached (S), each holder read three times
    // (H), and the files (F).
    const std::string journal = Data("WHATSNEW.OUT");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = journal.find(what); at != std::string::npos; at = journal.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_GE(count("\x05" "B"), 2u);
    EXPECT_EQ(count("\x05" "S" + m_fishing), 1u);
    EXPECT_EQ(count("\x05" "S" + m_shogi), 1u);
    EXPECT_EQ(count("\x05" "HQVX00001\\CLIP0000\\"), 3u);
    EXPECT_EQ(count("\x05" "HQVX00001\\CLIP0001\\"), 3u);
    EXPECT_GE(count("\x05" "F"), 6u);
}

// Due walk entries of the board, a theme and a holder make their items: the board and the theme are
// listed from their last walk (never walked: everything), the holder's new articles are read, and
// each entry's last walk moves to now.
TEST_F(BoardAccessTest, DueWalkEntriesMakeTheirItems)
{
    ASSERT_NO_FATAL_FAILURE(Places());
    InDataFolder([&](CQuilvexApp&) {
        KeepDueWalks({{"BRD", "BUL", kWalkTitles}, {"BBS", m_fishing, kWalkTitles}, {"CLIP", "CLIP0000", kWalkContents}});
    });

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: BBS\n", "host: 2\n", "host: 1\n", "host: REA\n", "host: GO BRD\n",
                                 "host: BUL\n", "host: REA\n", "host: GO CLIP\n", "host: 3\n", "host: 1\n",
                                 "host: 2-1\n", "clip: QVX00001 経済 read 2\n", "host: BYE\n"}))
        << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    EXPECT_NE(Data(("BBS/" + m_fishing + ".NE$").c_str()).find("大物"), std::string::npos);
    EXPECT_NE(Data("BRD/BUL.NE$").find("/)$TITLE("), std::string::npos);
    EXPECT_NE(Data("CLIP/CLIP0000.NE$").find("経済の記事一\r\n"), std::string::npos);
    InDataFolder([&](CQuilvexApp&) {
        CWalkList walk;
        walk.LoadSave(FALSE);
        for (const auto& [area, key] : std::vector<std::pair<const char*, std::string>>{
                 {"BRD", "BUL"}, {"BBS", m_fishing}, {"CLIP", "CLIP0000"}}) {
            const CForumWalkData* forum = walk.FindForum(area);
            const CRoomWalkData* entry = forum ? forum->Find(key.c_str()) : nullptr;
            ASSERT_NE(entry, nullptr) << area;
            EXPECT_NE(entry->m_LastWalkTime, CRoomWalkData::NeverWalked()) << area;
        }
    });
}
