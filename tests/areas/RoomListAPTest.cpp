// The room and library lists: against the simulated service, ROOMLIST.DAT and LIBLIST.DAT byte for
// byte, the room table, the refusals and the IDs that keep no list; on an in-memory line, the host
// texts tavixsim does not say (other prompts, NULs, numbers past 16 and 32 bits).
#include "areas/LibListAP.h"
#include "areas/MesListAP.h"
#include "tests/areas/ForumReadSession.h"
#include "tests/support/TerminalDocFixture.h"

#include <array>

using namespace forumread;

namespace {

class RoomListAPTest : public ForumReadSession {};

using RoomTable = std::array<LONG, CMesListAP::kRoomTableSize>;

MakeAP RoomList(const char* forum, RoomTable* table)
{
    const CString f = forum;
    return [f, table] { return new CMesListAP(f, table ? table->data() : nullptr); };
}

MakeAP LibraryList(const char* forum)
{
    const CString f = forum;
    return [f] { return new CLibListAP(f); };
}

// What the host pads its list lines to: the title from byte 28.
std::string Padded(const std::string& head, const std::string& title)
{
    return head + std::string(28 - head.size(), ' ') + title;
}

const std::string kDashes(30005, '-');

// Rooms 1 (two new for QVX00001), 5 (none) and 99; the list's own lines: numbers that wrap into
// rooms 1 and 5 at 16 and 32 bits, room 0, room 100 (one past the table), a short line, a line
// longer than the pump's longest.
std::string ListForum()
{
    return "member QVX00001 太郎\nmember QVX00002 花子\nscreen\n|＜ＬＩＳＴ＞\n"
           "room 1 雑談\npointer QVX00001 1\npointer QVX00002 3\n"
           "message 1 QVX00003 一\nmessage 2 QVX00003 二\nmessage 3 QVX00003 三\n"
           "room 5 五番\nroom 99 最後\nmessage 1 QVX00003 一\n"
           "room-list\n"
           "|65537   00009 (  77) 十六ビット\n"
           "|4294967301   00009 (  88) 三十二ビット\n"
           "| 0   00001 (   3) 零\n"
           "|100  00001 (   3) 百\n"
           "| 7\n"
           "|" +
           kDashes +
           "\n"
           "library 1 データ\nlibrary 12 ツール\n"
           "library-list\n|－以上－\n";
}

std::string ExpectedRoomList()
{
    return Padded("番号  最新  (未読)", "会議室名") + "\r\n" + Padded(" 1   00003 (   2)", "雑談 ") + "\r\n" +
           Padded(" 5   00000 (   0)", "五番 ") + "\r\n" + Padded("99   00001 (   1)", "最後 ") + "\r\n" +
           "65537   00009 (  77) 十六ビット\r\n4294967301   00009 (  88) 三十二ビット\r\n"
           " 0   00001 (   3) 零\r\n100  00001 (   3) 百\r\n 7\r\n" +
           std::string(30000, '-') + "\r\n" + std::string(5, '-') + "\r\n";
}

RoomTable Unlisted()
{
    RoomTable table;
    table.fill(-1);
    return table;
}

} // namespace

// The forum's first ID: the list as received into ROOMLIST.DAT, the table from the room lines, the
// session left at "＞", where a room is entered by its number alone.
TEST_F(RoomListAPTest, FirstIdWritesTheListAndFillsTheTable)
{
    Forum("LIST", ListForum());
    Register("LIST");
    StartHost();
    RoomTable table;
    table.fill(12345);

    const auto results = Run({EnterForum("LIST"), RoomList("LIST", &table), EnterRoom("LIST", "ROOM05"),
                              Command("E\r", "FORUM>"), LibraryList("LIST")});

    ASSERT_EQ(results,
              (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin(), "host: GO LIST\nhost: SEND OFF\nhost: MES\nhost: 05\nhost: E\nhost: LIB\n");
    EXPECT_EQ(File("LIST/ROOMLIST.DAT"), ExpectedRoomList());
    RoomTable expected = Unlisted();
    expected[1] = 2;
    expected[5] = 0;
    expected[7] = 0; // listed, its count field missing
    expected[99] = 1;
    EXPECT_EQ(table, expected);
    EXPECT_EQ(File("LIST/LIBLIST.DAT"), Padded("番号", "ライブラリ名") + "\r\n" + Padded("   1", "データ ") +
                                            "\r\n" + Padded("  12", "ツール ") + "\r\n－以上－\r\n");
    EXPECT_EQ(ErrorLogText().find("一覧"), std::string::npos) << ErrorLogText();
}

// Another ID fills the table with its own counts but leaves ROOMLIST.DAT as it was; LIBLIST.DAT is
// written for every ID. No table asked: the list is read all the same.
TEST_F(RoomListAPTest, OtherIdsKeepTheOldRoomList)
{
    Forum("LIST", ListForum());
    Register("LIST", "QVX00001");
    m_folder.Write("LIST/ROOMLIST.DAT", "old list\r\n");
    m_app.WalkOptimizedIDs.AddTail("QVX00002");
    StartHost();
    RoomTable table;

    const auto results = Run({EnterForum("LIST"), RoomList("LIST", &table), RoomList("LIST", nullptr),
                              Command("E\r", "FORUM>"), LibraryList("LIST")},
                             "QVX00002");

    ASSERT_EQ(results,
              (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_EQ(File("LIST/ROOMLIST.DAT"), "old list\r\n");
    EXPECT_EQ(table[1], 0) << "QVX00002 has read room 1";
    EXPECT_EQ(table[99], 1);
    EXPECT_EQ(table[2], -1);
    EXPECT_NE(File("LIST/LIBLIST.DAT").find("ツール"), std::string::npos);
}

// The forums without rooms or libraries: the notice logged, the old list kept, -1 at "＞".
TEST_F(RoomListAPTest, ListsThatTheForumDoesNotHave)
{
    Forum("EMPTY", "member QVX00001 太郎\nno-rooms\nno-libraries\nscreen\n|＜ＥＭＰＴＹ＞\n");
    Forum("NOFUNC", "member QVX00001 太郎\nno-function\nscreen\n|＜ＮＯＦＵＮＣ＞\n");
    Register("EMPTY");
    Register("NOFUNC");
    for (const char* forum : {"EMPTY", "NOFUNC"}) {
        m_folder.Write(std::string(forum) + "/ROOMLIST.DAT", "old rooms\r\n");
        m_folder.Write(std::string(forum) + "/LIBLIST.DAT", "old libraries\r\n");
    }
    StartHost();
    RoomTable table;
    table.fill(3);

    const auto results = Run({EnterForum("EMPTY"), RoomList("EMPTY", &table), Command("E\r", "FORUM>"),
                              LibraryList("EMPTY"), EnterForum("NOFUNC"), RoomList("NOFUNC", nullptr),
                              Command("E\r", "FORUM>"), LibraryList("NOFUNC")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_FAILED, AP_DONE, AP_FAILED, AP_DONE, AP_FAILED,
                                         AP_DONE, AP_FAILED, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_EQ(table, Unlisted());
    for (const char* forum : {"EMPTY", "NOFUNC"}) {
        SCOPED_TRACE(forum);
        EXPECT_EQ(File(std::string(forum) + "/ROOMLIST.DAT"), "old rooms\r\n");
        EXPECT_EQ(File(std::string(forum) + "/LIBLIST.DAT"), "old libraries\r\n");
    }
    const std::string log = ErrorLogText();
    EXPECT_EQ(CountOf(log, "会議室一覧の読み取りができません。"), 2u) << log;
    EXPECT_EQ(CountOf(log, "ライブラリ一覧の読み取りができません。"), 2u) << log;
    EXPECT_EQ(CountOf(log, "－現在会議室には登録されていません－"), 1u) << log;
    EXPECT_EQ(CountOf(log, "－現在、公開ライブラリはありません－"), 1u) << log;
    EXPECT_EQ(CountOf(log, "◆この機能は本フォーラムではご利用できません◆"), 2u) << log;
}

// Congestion answering the list command ends the whole run; no list is written.
class RoomListCongestionTest : public RoomListAPTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoomListCongestionTest, CongestionEndsTheRun)
{
    const std::string command = GetParam();
    Forum("LIST", ListForum());
    Register("LIST");
    CTavixOptions options;
    options.congestionAt = command;
    StartHost(options);

    const auto results =
        Run({EnterForum("LIST"), command == "MES" ? RoomList("LIST", nullptr) : LibraryList("LIST")});

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, kAborted})) << CommandsAfterLogin();
    EXPECT_EQ(CountOf(ErrorLogText(), "エラーのためオートパイロットを中断しました。"), 1u) << ErrorLogText();
    EXPECT_FALSE(m_folder.Exists("LIST/ROOMLIST.DAT"));
    EXPECT_FALSE(m_folder.Exists("LIST/LIBLIST.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Lists, RoomListCongestionTest, ::testing::Values("MES", "LIB"));

namespace {

// The lists on an in-memory line: the test is the host, byte for byte.
class ListHostTextTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        m_app.m_pForumList = std::make_unique<CForumList>();
        auto* data = new CForumData;
        data->m_strName = "F";
        data->m_strID1 = "QVX00001";
        ASSERT_TRUE(m_app.m_pForumList->AddSorted(data));
        m_app.m_strCurrentID = "QVX00001";
        m_folder.MakeFolder("F");
    }
    // Runs the list against the host's bytes after the echo; its result (kAborted when the run ended).
    int Play(CAutoPilot* list, const char* command, const std::string& answer)
    {
        int result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(list, result), FALSE);
        Pump(); // the root adopts the list
        Pump(); // which sends its command
        EXPECT_EQ(m_line->TakeWritten(), command);
        m_line->Feed(answer);
        for (int i = 0; i < 5 && result == kStillRunning && m_doc->GetAutoPilot(); ++i)
            Pump();
        return m_doc->GetAutoPilot() ? result : kAborted;
    }

    CMemoryLine* m_line = nullptr;
};

} // namespace

TEST_F(ListHostTextTest, RoomListHostTexts)
{
    const std::string nul("\0", 1);
    struct Row {
        const char* name;
        std::string answer;
        int result;
        std::vector<std::pair<int, LONG>> entries; // the rest -1
        std::string file;                          // ROOMLIST.DAT afterwards
    } rows[] = {
        {"the second line is never a room",
         "MES\r\n 3   00005 (   4) x\r\n 4   00005 (   2) y\r\n＞",
         AP_DONE,
         {{4, 2}},
         " 3   00005 (   4) x\r\n 4   00005 (   2) y\r\n"},
        {"three blanks and 0",
         "MES\r\nh\r\n 9   00005 (   0) x\r\n＞",
         AP_DONE,
         {{9, 0}},
         "h\r\n 9   00005 (   0) x\r\n"},
        // The pump drops NULs before the lines reach the list.
        {"a NUL in the count",
         "MES\r\nh\r\n 9   00005 (  " + nul + "7) x" + nul + "\r\n＞",
         AP_DONE,
         {{9, 7}},
         "h\r\n 9   00005 (  7) x\r\n"},
        {"past 16 and 32 bits",
         "MES\r\nh\r\n65538 00005 (   6)\r\n4294967298   (   6)\r\n＞",
         AP_DONE,
         {},
         "h\r\n65538 00005 (   6)\r\n4294967298   (   6)\r\n"},
        {"short lines",
         "MES\r\nh\r\n2\r\n\r\n12 (  4\r\n＞",
         AP_DONE,
         {{2, 0}, {12, 0}},
         "h\r\n2\r\n\r\n12 (  4\r\n"},
        {"back at FORUM>", "MES\r\n◆番号又はコマンドを入力して下さい◆\r\nFORUM>", AP_FAILED, {}, "old\r\n"},
        {"back at BBS>", "MES\r\nh\r\n 1   00001 (   1)\r\nBBS>", AP_FAILED, {{1, 1}}, "old\r\n"},
        {"back at LIB>", "MES\r\nh\r\nLIB>", AP_FAILED, {}, "old\r\n"},
        {"a prompt that only begins so",
         "MES\r\nh\r\n＞ \r\nFORUM> x\r\n＞",
         AP_DONE,
         {},
         "h\r\n＞ \r\nFORUM> x\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_folder.Write("F/ROOMLIST.DAT", "old\r\n");
        RoomTable table;
        table.fill(7);
        EXPECT_EQ(Play(new CMesListAP("F", table.data()), "MES\r", row.answer), row.result);
        RoomTable expected = Unlisted();
        for (const auto& [room, count] : row.entries)
            expected[size_t(room)] = count;
        EXPECT_EQ(table, expected);
        EXPECT_EQ(m_folder.Read("F/ROOMLIST.DAT"), row.file);
    }
}

TEST_F(ListHostTextTest, LibraryListHostTexts)
{
    struct Row {
        const char* name;
        std::string answer;
        int result;
        std::string file;
    } rows[] = {
        {"kept as received", "LIB\r\nh\r\n   1   a\r\n\r\n＞", AP_DONE, "h\r\n   1   a\r\n\r\n"},
        {"no public library, the notice not kept", "LIB\r\n－現在、公開ライブラリはありません－ です\r\n＞",
         AP_FAILED, "old\r\n"},
        {"back at FORUM>", "LIB\r\nh\r\nFORUM>", AP_FAILED, "old\r\n"},
        {"back at BBS>", "LIB\r\nh\r\nBBS>", AP_FAILED, "old\r\n"},
        {"LIB> is no end of the list", "LIB\r\nh\r\nLIB>\r\n＞", AP_DONE, "h\r\nLIB>\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_folder.Write("F/LIBLIST.DAT", "old\r\n");
        EXPECT_EQ(Play(new CLibListAP("F"), "LIB\r", row.answer), row.result);
        EXPECT_EQ(m_folder.Read("F/LIBLIST.DAT"), row.file);
    }
}
