// The forum, room and library entries against the simulated service on a loopback telnet
// connection: each run logs in, then enters. The host's record shows what was typed.
#include "areas/EnterForumAP.h"
#include "areas/EnterLibAP.h"
#include "areas/EnterMesAP.h"
#include "areas/GetHandleAP.h"
#include "store/LastRoomData.h"
#include "tests/support/TavixSession.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class ForumEntryAPTest : public TavixSessionTest {
protected:
    ForumEntryAPTest() { m_app.CheckLastMesNumber = TRUE; }
    std::string Header(const std::string& forum) const
    {
        return m_folder.Exists(forum + "/HEADER.DAT") ? WithoutCR(m_folder.Read(forum + "/HEADER.DAT")) : "<none>";
    }
};

MakeAP EnterForum(const char* forum, int* joined = nullptr)
{
    const CString name = forum;
    return [name, joined] { return new CEnterForumAP(name, joined); };
}

const char kMemberForum[] =
    "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ　パソコン談話室＞\n"
    "|パソコンの話題ならなんでもどうぞ。\nroom 1 雑談の部屋\nlibrary 1 フリーソフト\n";

} // namespace

// A member's entry: the screen into HEADER.DAT, "SEND OFF" once a login, "SET PAGE OFF" at the
// forum prompt, and no handle fetch when the record has the handle.
TEST_F(ForumEntryAPTest, MemberEntersAndSetsTheSessionOnce)
{
    Forum("PCTALK", kMemberForum);
    Forum("OTHER", "member QVX00001 別名\nscreen\n|＜ＯＴＨＥＲ＞\n");
    Register("PCTALK", "QVX00001", "デモ太郎");
    m_app.m_bSendOffSent = TRUE; // an earlier login's flag: the login clears it
    StartHost();

    const auto results = Run("QVX00001", {EnterForum("PCTALK"), EnterForum("OTHER")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(), "host: GO PCTALK\nhost: SEND OFF\nhost: SET PAGE OFF\nhost: GO OTHER\n"
                                    "host: SET PAGE OFF\n");
    EXPECT_EQ(Header("PCTALK"), "＜ＰＣＴＡＬＫ　パソコン談話室＞\nパソコンの話題ならなんでもどうぞ。\n");
    EXPECT_EQ(m_app.m_nHostPauseState, 2);
    EXPECT_EQ(CountOf(ErrorLogText(), "\n"), 1u) << "only the section's opening line";
}

// An ID whose options were optimised: pause known off, no "SET PAGE OFF" in the forum; a long
// opening screen is paged: the paging line is not written, the rest is.
TEST_F(ForumEntryAPTest, PagedScreenIsWrittenWholeForAnOptimisedId)
{
    std::string forum = "member QVX00001 太郎\nscreen\n";
    std::string expected;
    for (int i = 1; i <= 13; ++i) {
        forum += "|行" + std::to_string(i) + "\n";
        expected += "行" + std::to_string(i) + "\n";
    }
    Forum("LONG", forum);
    m_folder.MakeFolder("LONG");
    m_app.WalkOptimizedIDs.AddTail("QVX00001");
    StartHost();

    const auto results = Run("QVX00001", {EnterForum("LONG")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(), "host: GO LONG\nhost: SET PAGE OFF\nhost: \nhost: SEND OFF\n");
    EXPECT_EQ(Header("LONG"), expected);
    EXPECT_EQ(m_app.m_nHostPauseState, 0);
}

// The refusals and the failures of the entry, each a row: what the host is, what the run gives,
// what the error log holds.
TEST_F(ForumEntryAPTest, RefusedEntries)
{
    struct Row {
        const char* forum;
        const char* text;
        const char* congestionAt;
        int result;
        std::vector<std::string> logged;
    } rows[] = {
        {"CLOSED",
         "closed ◆現在このフォーラムはメンテナンス中です\n",
         "",
         AP_FAILED,
         {"フォーラムに入れません。", "◆現在このフォーラムはメンテナンス中です"}},
        {"MAINT",
         "closed －現在、保守作業中です。しばらくお待ちください\n",
         "",
         AP_FAILED,
         {"フォーラムに入れません。"}},
        {"NOSUCH", "", "", AP_FAILED, {"フォーラム以外のサービスの名前のようです。"}},
        {"BUSY",
         "member QVX00001 太郎\nscreen\n|＜ＢＵＳＹ＞\n",
         "GO",
         kAborted,
         {"エラーのためオートパイロットを中断しました。"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.forum);
        CTestFolder folder;
        m_app.m_strDataFolder = folder.Root().c_str();
        folder.MakeFolder("fixture");
        folder.MakeFolder("fixture/forums");
        folder.Write("fixture/users.txt", kUsers);
        if (*row.text)
            folder.Write(std::string("fixture/forums/") + row.forum + ".txt", Cp932ToUtf8(row.text));
        CHostFixture fixture;
        std::string error;
        ASSERT_TRUE(fixture.Load(folder.Path("fixture"), error)) << error;
        CTavixOptions options;
        options.congestionAt = row.congestionAt;
        CHostRecord record(folder.Path("record.txt"));
        CTavixHost host(fixture, options, &record);
        CTelnetHost telnet;
        telnet.SetHost(&host);
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        AddTelnetAccess(m_app, telnet.Port(), 3);
        m_doc.reset();
        m_doc = std::make_unique<CTerminalDoc>();
        ASSERT_TRUE(m_doc->OnNewDocument());

        std::vector<int> results;
        const CString login = "QVX00001";
        const CString name = row.forum;
        m_doc->StartAutoPilot(
            new CSequenceAP({[login] { return new CLoginAP(login, 0, FALSE, FALSE, nullptr, nullptr); },
                             [name] { return new CEnterForumAP(name, nullptr); }},
                            results),
            FALSE);
        for (const DWORD start = GetTickCount();
             results.size() < 3 && m_doc->GetAutoPilot() && GetTickCount() - start < 20000;) {
            PumpPending();
            telnet.Pump(1);
            m_doc->PollGuarded();
        }
        if (!m_doc->GetAutoPilot())
            results.push_back(kAborted);
        ASSERT_GE(results.size(), 2u);
        EXPECT_EQ(results[1], row.result);
        const std::string log = folder.Exists("ERRORLOG.TXT") ? folder.Read("ERRORLOG.TXT") : "";
        for (const std::string& text : row.logged)
            EXPECT_NE(log.find(text), std::string::npos) << log;
        EXPECT_FALSE(folder.Exists(std::string(row.forum) + "/HEADER.DAT") && row.result == AP_FAILED &&
                     *row.text == 'c')
            << "a refused forum writes no header";
        m_doc.reset();
    }
}

// Joining: the handle of the record is sent, the host's confirmation becomes the stored handle,
// both answers "1" go, and the joined flag is raised; the handle then needs no fetch.
TEST_F(ForumEntryAPTest, JoiningSendsTheHandleAndKeepsTheConfirmedOne)
{
    Forum("PCTALK", kMemberForum);
    Register("PCTALK", "QVX00002", "新人花子");
    StartHost();
    int joined = -1;

    const auto results = Run("QVX00002", {EnterForum("PCTALK", &joined)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(CommandsAfterLogin(), "host: GO PCTALK\nhost: 3\nhost: 新人花子\nhost: 1\nhost: 1\n"
                                    "host: SEND OFF\nhost: SET PAGE OFF\n");
    EXPECT_EQ(m_app.m_pForumList->Find("PCTALK")->m_strHandle1, CString("新人花子"));
    EXPECT_EQ(m_fixture.FindForum("PCTALK")->members.count("QVX00002"), 1u);
    EXPECT_EQ(Header("PCTALK").find("1:フォーラム概要"), std::string::npos);
}

// No record of the forum: joining sends an empty handle, and no handle is fetched.
TEST_F(ForumEntryAPTest, JoiningWithoutARecordSendsAnEmptyHandle)
{
    Forum("PCTALK", kMemberForum);
    StartHost();
    int joined = -1;

    const auto results = Run("QVX00002", {EnterForum("PCTALK", &joined)});

    ASSERT_GE(results.size(), 2u) << Record();
    EXPECT_EQ(joined, 1);
    EXPECT_NE(CommandsAfterLogin().find("host: 3\nhost: \n"), std::string::npos) << Record();
    EXPECT_EQ(CommandsAfterLogin().find("OPT"), std::string::npos);
    EXPECT_EQ(m_app.m_pForumList->Find("PCTALK"), nullptr);
}

// A record without the handle: the forum options give it.
TEST_F(ForumEntryAPTest, MissingHandleIsFetchedFromTheOptions)
{
    Forum("PCTALK", kMemberForum);
    Register("PCTALK", "QVX00001", "");
    StartHost();

    const auto results = Run("QVX00001", {EnterForum("PCTALK")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(m_app.m_pForumList->Find("PCTALK")->m_strHandle1, CString("デモ太郎"));
    EXPECT_NE(CommandsAfterLogin().find("host: OPT\nhost: 3\nhost: \nhost: E\n"), std::string::npos)
        << Record();
}

// A forum that shows its menu first: "SET MENU OFF", and the menu stays out of HEADER.DAT.
TEST_F(ForumEntryAPTest, MenuFirstForumTurnsTheMenuOff)
{
    Forum("MENU", std::string("menu-first\n") + kMemberForum);
    StartHost();

    const auto results = Run("QVX00001", {EnterForum("MENU")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin(),
              "host: GO MENU\nhost: SET MENU OFF\nhost: SEND OFF\nhost: SET PAGE OFF\n");
    EXPECT_EQ(Header("MENU").find("お知らせ"), std::string::npos) << Header("MENU");
}

// A split forum: the bare "＞" holds, the sub-forums are walked, their titles logged, the forum
// recorded as split, and the entry fails.
TEST_F(ForumEntryAPTest, SplitForumIsWalkedAndReported)
{
    Forum("BIG", "split\nscreen\n|＜ＢＩＧ　分割されました＞\nentry BIGA 第一部\nentry BIGB 第二部\n");
    Forum("BIGA", "member QVX00001 太郎\nscreen\n|＜ＢＩＧＡ　第一部＞\n");
    Forum("BIGB", "member QVX00001 太郎\nscreen\n|＜ＢＩＧＢ　第二部＞\n");
    m_folder.MakeFolder("BIG");
    StartHost();

    const auto results = Run("QVX00001", {EnterForum("BIG")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_FAILED, CSequenceAP::kDone})) << Record();
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("フォーラムが分割されています。[サービス]"), std::string::npos) << log;
    EXPECT_NE(log.find("＜ＢＩＧＡ　第一部＞\r\n  ＜ＢＩＧＢ　第二部＞"), std::string::npos) << log;
    EXPECT_NE(log.find("巡回と予約の設定は保留にしました"), std::string::npos) << log;
    ASSERT_EQ(m_app.m_SplitForumList.GetCount(), 1);
    EXPECT_EQ(m_app.m_SplitForumList.GetHead(), CString("BIG"));
    EXPECT_EQ(CommandsAfterLogin(), "host: GO BIG\nhost: 1\nhost: E\nhost: 2\nhost: E\n");
}

// Rooms: "RX nn" from the forum prompt, the room prompt whatever it holds, an unknown room refused.
TEST_F(ForumEntryAPTest, RoomAndLibraryEntries)
{
    Forum("PCTALK", std::string(kMemberForum) + "room 5 parent-link 親子の部屋\n");
    m_app.WalkOptimizedIDs.AddTail("QVX00001");
    StartHost();
    auto room = [](const char* key) {
        const CString k = key;
        return MakeAP([k] { return new CEnterMesAP("PCTALK", k); });
    };
    auto library = [](const char* key) {
        const CString k = key;
        return MakeAP([k] { return new CEnterLibAP("PCTALK", k); });
    };

    const auto results = Run("QVX00001", {EnterForum("PCTALK"), room("ROOM01"), room("ROOM05"),
                                          room("ROOM09"), library("L01"), library("L07")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_FAILED, AP_DONE, AP_FAILED,
                                         CSequenceAP::kDone}))
        << Record();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 01\nhost: RX 05\nhost: RX 09\nhost: LX 01\nhost: LX 07\n"),
              std::string::npos)
        << Record();
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("会議室に入れません。"), std::string::npos) << log;
    EXPECT_NE(log.find("ライブラリに入れません。"), std::string::npos) << log;
}

// The forum's first ID with a read pointer ahead of the room list: 10401 before anything is sent;
// another ID is not checked.
TEST_F(ForumEntryAPTest, RenewedRoomStopsTheFirstIdOnly)
{
    Forum("PCTALK", kMemberForum);
    Register("PCTALK", "QVX00001", "デモ太郎");
    m_folder.Write("PCTALK/ROOMLIST.DAT", "01   00002 (   0)          雑談の部屋 \r\n");
    CLastRoomData last("PCTALK", "ROOM01");
    last.m_wLastRead = 40;
    ASSERT_TRUE(last.Save());
    m_app.WalkOptimizedIDs.AddTail("QVX00001");
    StartHost();

    const auto results =
        Run("QVX00001", {EnterForum("PCTALK"), [] { return new CEnterMesAP("PCTALK", "ROOM01"); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_FAILED, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(CommandsAfterLogin().find("RX"), std::string::npos);
    EXPECT_NE(ErrorLogText().find("未読ポインタが若返っています。"), std::string::npos);
}
