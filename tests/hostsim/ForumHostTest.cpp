// The forums of the simulated host over a real loopback telnet connection: entry and its refusals,
// the paged opening screen, joining, a menu first and a split forum; the lists; reads with the read
// pointer moving; titles; reading by number and the pause; posting and its refusals; the option
// menus and MYFORUM; the ways the host misbehaves; and the fixture files that hold it all.
#include "hostsim/ForumHost.h"

#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "tests/hostsim/HostClient.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The fixture files are UTF-8, whatever the program's literals are.
std::string Utf8(const char8_t* text)
{
    // A u8 literal is made of char8_t, which std::string does not accept; the cast passes the same
    // bytes on unchanged, up to the terminating null.
    return reinterpret_cast<const char*>(text);
}

// Held without a line end, so the expected answers in the misbehaviour test add "\r\n" and the
// prompt themselves.
const std::string kCongestion = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";

// Twelve lines of opening screen, so that the host pages it once.
std::string Screen(const std::string& title, int lines)
{
    std::string text = "screen\n|" + title + "\n";
    for (int line = 2; line <= lines; ++line)
        text += "|" + std::to_string(line) + Utf8(u8"行目") + "\n";
    return text;
}

// The counterpart of Screen: the lines first to last as the host sends them, in the encoding of
// the program's literals and ended by CR LF. ScreenLines(kTestTitle, 11, 12) gives
// "11行目\r\n12行目\r\n", the second page of the twelve-line screen.
std::string ScreenLines(const std::string& title, int first, int last)
{
    std::string text = first == 1 ? title + "\r\n" : "";
    for (int line = std::max(first, 2); line <= last; ++line)
        text += std::to_string(line) + "行目\r\n";
    return text;
}

struct Exchange {
    // The typed line without its carriage return; an empty string is a bare return, which the host
    // echoes as "\r\n".
    std::string send;
    std::string answer; // the whole answer, the echo included
};

// Writes a folder of fixture files, loads it and talks to the host built on it. Joining, posting
// and reading change m_fixture itself, so tests can check the stored members, messages and
// pointers after a dialogue. GoogleTest builds a new object for each test, so none sees another's
// changes.
class ForumHostTest : public ::testing::Test {
protected:
    ForumHostTest()
    {
        // Writing to a socket whose other end has closed raises SIGPIPE, which by default ends the
        // whole test process; when it is ignored, the write just fails.
        std::signal(SIGPIPE, SIG_IGN);
        // Passwords follow the ID's last digit, because LogIn derives them that way; a user added
        // here has to keep the pattern.
        m_folder.Write("users.txt", "QVX00001 pass1\nQVX00002 pass2\nQVX00003 pass3\n");
        m_folder.MakeFolder("forums");
        // Many expected answers count on these numbers. The pointer at 1 leaves messages 2 and 3
        // of room 1 unread, room 2 has a single message numbered 7, and messages without "at=" are
        // shown as 26/01/05 10:00. QVX00002 has no member line, so that it must join.
        m_folder.Write("forums/TEST.txt",
                       Utf8(u8"# a forum of every kind of room\n"
                            "member QVX00001 たろう\n"
                            "member QVX00003 はなこ\n") +
                           Screen(Utf8(u8"＜ＴＥＳＴ　テストフォーラム＞"), 12) +
                           Utf8(u8"room 1 雑談\n"
                                "pointer QVX00001 1\n"
                                "message 1 QVX00003 at=26/01/05-09:30 はじめまして\n"
                                "|よろしく\n"
                                "message 2 QVX00001 re=1 at=26/01/06-10:05 Re:はじめまして\n"
                                "|こちらこそ\n"
                                "|/)$MES(20260101000000\n"
                                "message 3 ******** 名無し\n"
                                "room 2 three-digit 三桁の部屋\n"
                                "message 7 QVX00003 at=26/02/01-08:00 古い発言\n"
                                "|本文\n"
                                "room 3 parent-link no-list 親リンク\n"
                                "message 1 QVX00003 根\n"
                                "|a\n"
                                "message 2 QVX00003 re=1 枝\n"
                                "|b\n"
                                "room 4 full 満室\n"
                                "room 5 limit-after-post 制限\n"
                                "library 1 データ\n"
                                "library 12 ツール\n"));
        // The text after "closed" is the notice sent in reply to "GO"; such a forum loads without
        // an opening screen.
        m_folder.Write("forums/CLOSED.txt", Utf8(u8"closed ◆現在このフォーラムは休止中です◆\n"));
        // QVX00002 is a member here, so the menu it meets comes from "menu-first" and not from a
        // missing membership.
        m_folder.Write("forums/MENU.txt",
                       "menu-first\nmember QVX00001\nmember QVX00002\n" + Screen("MENU", 1));
        // An empty list and a switched-off function are refused with different notices, hence this
        // forum and NOFUNC beside it.
        m_folder.Write("forums/EMPTY.txt", "no-rooms\nno-libraries\nmember QVX00001\n" + Screen("EMPTY", 1));
        m_folder.Write("forums/NOFUNC.txt", "no-function\nmember QVX00001\n" + Screen("NOFUNC", 1));
        // Lines under "room-list" and "library-list" are sent as text, so 65537 is accepted
        // although a real room's number ends at 99, and a bare "|" stands for an empty line.
        m_folder.Write("forums/RAW.txt", Utf8(u8"member QVX00001\nroom 1 部屋\nroom-list\n|65537 x\n|\n"
                                              "library 1 資料\nlibrary-list\n|－終わり－\n") +
                                             Screen("RAW", 1));
        m_folder.Write("forums/WIDE.txt", Utf8(u8"member QVX00001\nroom 12 十二番\nroom 40 四十番\n") +
                                              Screen("WIDE", 1));
        // Each entry must have a forum file of its own name, here SUB1.txt and SUB2.txt, or the
        // load fails.
        m_folder.Write("forums/SPLIT.txt", Utf8(u8"split\n"
                                                "entry SUB1 鉄道模型１\n"
                                                "entry SUB2 鉄道模型２\n"
                                                "screen\n"
                                                "|＜鉄道模型フォーラム＞\n"));
        m_folder.Write("forums/SUB1.txt", "member QVX00001\n" + Screen(Utf8(u8"＜ＳＵＢ１＞"), 1));
        // No member line: entering this one from the split menu shows the menu for non-members,
        // while SUB1 opens at its prompt.
        m_folder.Write("forums/SUB2.txt", Screen(Utf8(u8"＜ＳＵＢ２＞"), 1));
        // The "|" line is listed for its user as it stands, without number or forum name. The last
        // line belongs to another user and must stay out of QVX00001's list.
        m_folder.Write("myforum.txt", Utf8(u8"QVX00001 TEST テストフォーラム\n"
                                           "QVX00001 |  番号のない行\n"
                                           "QVX00002 MENU メニュー\n"));
        std::string error;
        // An EXPECT because GoogleTest's fatal ASSERT macros cannot be used in a constructor; the
        // test body still runs after a failed load.
        EXPECT_TRUE(m_fixture.Load(m_folder.Root(), error)) << error;
    }

    // Starts the host and logs the user in, up to the service's prompt.
    void LogIn(const std::string& id, const CTavixOptions& options = {})
    {
        // Settings such as PAGE belong to this new service and start afresh with it, while forum
        // data stays in the shared m_fixture. The service must exist before the link is given its
        // address and before the client connects.
        m_service = std::make_unique<CTavixHost>(m_fixture, options, nullptr);
        m_link.SetHost(m_service.get());
        m_client = std::make_unique<CHostClient>(m_link, CHostClient::ConnectLoopback(m_link.Port()));
        // Three prompts end in "--->": for the connection, the user ID and the password. Waiting
        // for each keeps a line from being sent ahead of its question.
        m_client->ReadUntil("--->");
        m_client->Exchange("ＳＶＣ", "--->");
        m_client->Exchange(id, "--->");
        // The password is "pass" and what follows the ID's seventh byte, so "QVX00002" gives
        // "pass2".
        m_client->Exchange("pass" + id.substr(7), "＞");
    }
    // The whole expected answer is also the text waited for, so a prompt character in the middle
    // of an answer does not end the reading early. The comparison then catches anything unexpected
    // in front of it.
    void Play(const std::vector<Exchange>& exchanges)
    {
        for (const Exchange& e : exchanges)
            EXPECT_EQ(m_client->Exchange(e.send, e.answer), e.answer) << "after \"" << e.send << "\"";
    }
    // Into the forum with the paging off.
    void EnterTest(const std::string& id = "QVX00001")
    {
        LogIn(id);
        m_client->Exchange("SET PAGE OFF", "＞");
        m_client->Exchange("GO TEST", "FORUM>");
    }
    // Dereferences both lookups, so the number must be one of TEST's rooms 1 to 5. The reference
    // is to the data the host works on, not to a copy.
    CForumRoom& Room(int number) { return *m_fixture.FindForum("TEST")->FindRoom(number); }

    CTestFolder m_folder;
    // Declared ahead of the objects built on it. Members are destroyed in reverse order, so the
    // client goes before the link it uses and the service before this fixture.
    CHostFixture m_fixture;
    CTelnetHost m_link;
    std::unique_ptr<CTavixHost> m_service;
    std::unique_ptr<CHostClient> m_client;
};

// Must stay equal to the title written into TEST.txt, which is the same text in UTF-8.
const std::string kTestTitle = "＜ＴＥＳＴ　テストフォーラム＞";

// Message 2 of room 1 as the host shows it: the first kind of header, the date line with the number
// it answers at byte 23, the body, the blank and backspace at the end.
const std::string kMessage2 = "00002/00003 QVX00001  たろう           Re:はじめまして\r\n"
                              "  26/01/06 10:05       00001\r\n"
                              "こちらこそ\r\n"
                              "/)$MES(20260101000000 \b\r\n";
// Message 3 has no body, so the closing blank and backspace follow the date line directly. It
// answers nothing, and ******** has no member line: both columns stay blank.
const std::string kMessage3 = "00003/00003 ********                   名無し\r\n"
                              "  26/01/05 10:00 \b\r\n";
const std::string kMessage1 = "00001/00003 QVX00003  はなこ           はじめまして\r\n"
                              "  26/01/05 09:30\r\n"
                              "よろしく \b\r\n";

TEST_F(ForumHostTest, EntersAForumPagingItsOpeningScreenWhilePageModeIsOn)
{
    LogIn("QVX00001");
    Play({
        {"GO TEST", "GO TEST\r\n" + ScreenLines(kTestTitle, 1, 10) + "続き (改行で次頁)\r\n＞"},
        {"SET PAGE OFF", "SET PAGE OFF\r\n＞"},
        {"", "\r\n" + ScreenLines(kTestTitle, 11, 12) + "FORUM>"},
        {"SEND OFF", "SEND OFF\r\nFORUM>"},
        {"E", "E\r\n＞"},
        {"go test", "go test\r\n" + ScreenLines(kTestTitle, 1, 12) + "FORUM>"},
    });
    // Both settings were changed inside the forum dialogue yet belong to the service, so they
    // outlast leaving the forum with "E".
    EXPECT_EQ(m_service->Setting("SEND"), "OFF");
    EXPECT_EQ(m_service->Setting("PAGE"), "OFF");
}

TEST_F(ForumHostTest, RefusesWhatCannotBeEntered)
{
    LogIn("QVX00001");
    // The final "MES" shows where the refusal left the user: it is no command at the service's
    // prompt, so the room and its forum were really left.
    Play({
        {"GO CLOSED", "GO CLOSED\r\n◆現在このフォーラムは休止中です◆\r\n＞"},
        {"GO NOSUCH", "GO NOSUCH\r\nそのサービスはありません\r\n＞"},
        {"SET PAGE OFF", "SET PAGE OFF\r\n＞"},
        {"GO TEST", "GO TEST\r\n" + ScreenLines(kTestTitle, 1, 12) + "FORUM>"},
        // From a room straight into another forum, and a refusal there leaves the service's prompt.
        {"RX 1", "RX 1\r\n雑談\r\nCCS(1)>"},
        {"GO CLOSED", "GO CLOSED\r\n◆現在このフォーラムは休止中です◆\r\n＞"},
        {"MES", "MES\r\nコマンドが正しくありません\r\n＞"},
    });
}

TEST_F(ForumHostTest, MakesANewMemberJoinAndShowsAMenuFirstUntilTheMenuIsOff)
{
    LogIn("QVX00002");
    m_client->Exchange("SET PAGE OFF", "＞");
    // Joining takes a handle, its confirmation and a confirmation of the joining itself. The
    // second "GO TEST" passes the menu by, because membership is now stored.
    Play({
        {"GO TEST", "GO TEST\r\n" + ScreenLines(kTestTitle, 1, 12) +
                        "1:フォーラム概要\r\n2:フォーラム会則\r\n3:入会する\r\nE:終了\r\n＞"},
        {"3", "3\r\nハンドル名（全角８文字以内）を入力してください\r\n："},
        {"じろう", "じろう\r\n確認　じろう           でよろしいですか\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\n入会の手続きをします\r\n1:入会する  2:入会しない\r\n："},
        {"1", "1\r\n入会を受け付けました\r\nFORUM>"},
        {"E", "E\r\n＞"},
        {"GO TEST", "GO TEST\r\n" + ScreenLines(kTestTitle, 1, 12) + "FORUM>"},
    });
    EXPECT_EQ(m_fixture.FindForum("TEST")->members.at("QVX00002"), "じろう");
    // The 16 bytes after "確認　" hold the handle.
    EXPECT_EQ(std::string("確認　").size(), 6u);

    // "SET MENU OFF" acts twice: it leaves the menu now on screen for "FORUM>", and it keeps the
    // menu away at the next entry.
    Play({
        {"GO MENU", "GO MENU\r\nMENU\r\n1:お知らせ\r\n2:会議室\r\n3:ライブラリ\r\nE:終了\r\n＞"},
        {"SET MENU OFF", "SET MENU OFF\r\nFORUM>"},
        {"GO MENU", "GO MENU\r\nMENU\r\nFORUM>"},
    });
}

TEST_F(ForumHostTest, ShowsASplitForumsMenuAndItsSubForums)
{
    LogIn("QVX00001");
    // "E" inside a sub-forum, or at its joining menu, returns to the split menu, though only "＞"
    // is sent. That is why "2" still opens SUB2 and "3" is refused as a missing entry; one more
    // "E" leaves for the service.
    Play({
        {"GO SPLIT", "GO SPLIT\r\n＜鉄道模型フォーラム＞\r\n 1.鉄道模型１\r\n 2.鉄道模型２\r\n＞"},
        {"1", "1\r\n＜ＳＵＢ１＞\r\nFORUM>"},
        {"E", "E\r\n＞"},
        {"2", "2\r\n＜ＳＵＢ２＞\r\n1:フォーラム概要\r\n2:フォーラム会則\r\n3:入会する\r\nE:終了\r\n＞"},
        {"E", "E\r\n＞"},
        {"3", "3\r\n◆番号又はコマンドを入力して下さい◆\r\n＞"},
        {"E", "E\r\n＞"},
        {"GO QVX", "GO QVX\r\nそのサービスはありません\r\n＞"},
    });
}

TEST_F(ForumHostTest, ListsRoomsAndLibrariesInTheirColumns)
{
    EnterTest();
    // The second column is the newest message's number, the third the count of unread messages.
    // Room 1 has 3 messages and its pointer at 1, hence 2; room 2 shows 7 but holds one message,
    // hence 1. Room 3 is listed in spite of its "no-list".
    const std::string rooms = "MES\r\n"
                              "番号  最新  (未読)          会議室名\r\n"
                              " 1   00003 (   2)           雑談 \r\n"
                              " 2   00007 (   1)           三桁の部屋 \r\n"
                              " 3   00002 (   2)           親リンク \r\n"
                              " 4   00000 (   0)           満室 \r\n"
                              " 5   00000 (   0)           制限 \r\n"
                              "＞";
    const std::string libraries = "LIB\r\n"
                                  "番号                        ライブラリ名\r\n"
                                  "   1                        データ \r\n"
                                  "  12                        ツール \r\n"
                                  "＞";
    // After "MES" or "LIB" the host waits for a number at "＞", where other commands are taken as
    // well. "RX" and "LX" go straight to a room or library, and a wrong number there leaves the
    // user in place. A room marked "parent-link" prompts with P instead of its number.
    Play({
        {"MES", rooms},
        {"1", "1\r\n雑談\r\nCCS(1)>"},
        {"E", "E\r\nFORUM>"},
        {"LIB", libraries},
        {"12", "12\r\nツール\r\nLIB>"},
        {"E", "E\r\nFORUM>"},
        {"LX 1", "LX 1\r\nデータ\r\nLIB>"},
        {"LX 9", "LX 9\r\n◆該当するライブラリがありません◆\r\nLIB>"},
        {"RX 9", "RX 9\r\n◆該当する会議室がありません◆\r\nLIB>"},
        {"RX 3", "RX 3\r\n親リンク\r\nCCS(P)>"},
        {"GO EMPTY", "GO EMPTY\r\nEMPTY\r\nFORUM>"},
        {"MES", "MES\r\n－現在会議室には登録されていません－\r\n＞"},
        {"LIB", "LIB\r\n－現在、公開ライブラリはありません－\r\n＞"},
        {"GO NOFUNC", "GO NOFUNC\r\nNOFUNC\r\nFORUM>"},
        {"MES", "MES\r\n◆この機能は本フォーラムではご利用できません◆\r\n＞"},
        {"LIB", "LIB\r\n◆この機能は本フォーラムではご利用できません◆\r\n＞"},
        {"E", "E\r\nFORUM>"},
        {"OPT", "OPT\r\n◆この機能は本フォーラムではご利用できません◆\r\nFORUM>"},
    });
    // The room line's title stands at byte 28, the library's number at bytes 2 and 3.
    EXPECT_EQ(rooms.find("雑談") - rooms.find(" 1   00003"), 28u);
}

// A forum's own list lines follow its rooms and libraries as they stand.
TEST_F(ForumHostTest, SendsAForumsOwnListLinesAfterItsLists)
{
    LogIn("QVX00001");
    m_client->Exchange("SET PAGE OFF", "＞");
    Play({
        {"GO RAW", "GO RAW\r\nRAW\r\nFORUM>"},
        {"MES", "MES\r\n番号  最新  (未読)          会議室名\r\n 1   00000 (   0)           部屋 \r\n65537 x\r\n\r\n＞"},
        {"LIB", "LIB\r\n番号                        ライブラリ名\r\n   1                        資料 \r\n－終わり－\r\n＞"},
    });
}

// The prompt holds one character between its parentheses, as the program's "CCS(?)>" waits for:
// from room 10 on, the number's last digit.
TEST_F(ForumHostTest, RoomPromptsHoldOneCharacter)
{
    LogIn("QVX00001");
    m_client->Exchange("SET PAGE OFF", "＞");
    // 12 gives "2" and 40 gives "0", so the prompt alone does not tell room 12 from room 2.
    Play({
        {"GO WIDE", "GO WIDE\r\nWIDE\r\nFORUM>"},
        {"RX 12", "RX 12\r\n十二番\r\nCCS(2)>"},
        {"RX 40", "RX 40\r\n四十番\r\nCCS(0)>"},
    });
}

TEST_F(ForumHostTest, ReadsUnreadMessagesAndMovesTheUsersPointer)
{
    EnterTest();
    // "MRE" starts behind the pointer: from 1 it shows messages 2 and 3 and moves to 3, so the
    // repeat finds nothing. "MODE:ALL" starts at the first message whatever the pointer says. An
    // empty room has a notice of its own, distinct from having nothing unread.
    Play({
        {"RX 1", "RX 1\r\n雑談\r\nCCS(1)>"},
        {"MRE", "MRE\r\n" + kMessage2 + kMessage3 + "CCS(1)>"},
        {"MRE", "MRE\r\n◆現在未読の発言はありません◆\r\nCCS(1)>"},
        {"MRE MODE:ALL", "MRE MODE:ALL\r\n" + kMessage1 + kMessage2 + kMessage3 + "CCS(1)>"},
        {"RX 4", "RX 4\r\n満室\r\nCCS(4)>"},
        {"MRE", "MRE\r\n◆発言が登録されていません◆\r\nCCS(4)>"},
        {"RX 2", "RX 2\r\n三桁の部屋\r\nCCS(2)>"},
        // The second kind of header: three-digit numbers, the ID from byte 10.
        {"MRE",
         "MRE\r\n007/007   QVX00003  はなこ            古い発言\r\n  26/02/01 08:00\r\n本文 \b\r\nCCS(2)>"},
    });
    EXPECT_EQ(Room(1).Pointer("QVX00001"), 3u);
    // The pointer holds a message number, not a count: one message was read, and it is number 7.
    EXPECT_EQ(Room(2).Pointer("QVX00001"), 7u);
    // Pointers are kept per user. QVX00003 has no pointer line and read nothing here, so it stands
    // at 0.
    EXPECT_EQ(Room(1).Pointer("QVX00003"), 0u);
}

TEST_F(ForumHostTest, ReadsSeveralRoomsInSectionsAfterTheRoomList)
{
    EnterTest();
    m_client->Exchange("MES", "＞");
    // "1-2,4" names rooms 1, 2 and 4. A room with nothing to show gets no section heading, so room
    // 4 is missing from the answer; when no named room has anything, one notice stands for them
    // all.
    Play({
        {"MRE ROOM:1-2,4", "MRE ROOM:1-2,4\r\n- (1) 雑談\r\n" + kMessage2 + kMessage3 +
                               "- (2) 三桁の部屋\r\n007/007   QVX00003  はなこ            古い発言\r\n  "
                               "26/02/01 08:00\r\n本文 \b\r\n＞"},
        {"MRE ROOM:1-2,4", "MRE ROOM:1-2,4\r\n◆現在未読の発言はありません◆\r\n＞"},
        {"MRE ROOM:x", "MRE ROOM:x\r\n◆番号又はコマンドを入力して下さい◆\r\n＞"},
    });
    EXPECT_EQ(Room(1).Pointer("QVX00001"), 3u);
    EXPECT_EQ(Room(2).Pointer("QVX00001"), 7u);
}

TEST_F(ForumHostTest, ListsTitlesInTheTitleColumnsAndTakesTheReadPointer)
{
    EnterTest();
    // The number before the title is one more than the body's lines: one line gives 2 here, two
    // give 3 for message 2, and the empty message 3 gives 1. The date has no year.
    const std::string title1 = " 00001 QVX00003 01/05 09:30         2 はじめまして\r\n";
    const std::string title2 = " 00002 QVX00001 01/06 10:05 00001   3 Re:はじめまして\r\n";
    const std::string title3 = " 00003 ******** 01/05 10:00         1 名無し\r\n";
    // "RTN" lists titles behind the pointer but does not move it; "RC 2" does, after which title 3
    // alone remains. A list ends at "＞", where a bare return leads back to the room's prompt,
    // while a list with nothing in it goes there at once.
    Play({
        {"RX 1", "RX 1\r\n雑談\r\nCCS(1)>"},
        {"RT", "RT\r\n" + title1 + title2 + title3 + "＞"},
        {"", "\r\nCCS(1)>"},
        {"RTN", "RTN\r\n" + title2 + title3 + "＞"},
        {"RC 2", "RC 2\r\nCCS(1)>"},
        {"RTN", "RTN\r\n" + title3 + "＞"},
        {"RC 3", "RC 3\r\nCCS(1)>"},
        {"RTN", "RTN\r\n◆現在未読の発言はありません◆\r\nCCS(1)>"},
        {"RX 2", "RX 2\r\n三桁の部屋\r\nCCS(2)>"},
        {"RT", "RT\r\n 007 QVX00003 02/01 08:00       2 古い発言\r\n＞"},
        {"#7",
         "#7\r\n007/007   QVX00003  はなこ            古い発言\r\n  26/02/01 08:00\r\n本文 \b\r\nCCS(2)>"},
        {"RX 4", "RX 4\r\n満室\r\nCCS(4)>"},
        {"RT", "RT\r\n◆発言が登録されていません◆\r\nCCS(4)>"},
    });
    EXPECT_EQ(Room(1).Pointer("QVX00001"), 3u);
    // Reply-to at bytes 28-32 of a five-digit title line, 26-28 of a three-digit one.
    EXPECT_EQ(title2.substr(28, 5), "00001");
}

TEST_F(ForumHostTest, ReadsByNumberAndStopsAfterEachMessageWithThePauseOn)
{
    EnterTest();
    // A range is cut to the messages that exist, so "#2-9" shows 2 and 3, while "#9" alone is
    // refused. With the pause on, "next>" comes only when something is left: message 2 in room 3
    // answers message 1, which a return then shows, and as that one answers nothing the room's
    // prompt follows.
    Play({
        {"RX 1", "RX 1\r\n雑談\r\nCCS(1)>"},
        {"#1,3", "#1,3\r\n" + kMessage1 + kMessage3 + "CCS(1)>"},
        {"#2-9", "#2-9\r\n" + kMessage2 + kMessage3 + "CCS(1)>"},
        {"#9", "#9\r\n－指定された発言は表示出来ません－\r\nCCS(1)>"},
        {"#x", "#x\r\n◆番号又はコマンドを入力して下さい◆\r\nCCS(1)>"},
        {"SET PAUSE ON", "SET PAUSE ON\r\nCCS(1)>"},
        {"MRE MODE:ALL", "MRE MODE:ALL\r\n" + kMessage1 + "next>"},
        {"", "\r\n" + kMessage2 + "next>"},
        {"E", "E\r\nCCS(1)>"},
        {"RX 3", "RX 3\r\n親リンク\r\nCCS(P)>"},
        // One number at a time here; a reply leads on to the message it answers.
        {"#1-2", "#1-2\r\n－この会議室では複数の発言を一度に表示出来ません－\r\nCCS(P)>"},
        {"#2",
         "#2\r\n00002/00002 QVX00003  はなこ           枝\r\n  26/01/05 10:00       00001\r\nb \b\r\nnext>"},
        {"", "\r\n00001/00002 QVX00003  はなこ           根\r\n  26/01/05 10:00\r\na \b\r\nCCS(P)>"},
        {"#2",
         "#2\r\n00002/00002 QVX00003  はなこ           枝\r\n  26/01/05 10:00       00001\r\nb \b\r\nnext>"},
        {"E", "E\r\nCCS(P)>"},
    });
    // "#" leaves the pointer; "MRE" moved it past what it showed.
    EXPECT_EQ(Room(1).Pointer("QVX00001"), 2u);
    // Room 3 was read by number and along its reply link, and neither moves the pointer.
    EXPECT_EQ(Room(3).Pointer("QVX00001"), 0u);
}

TEST_F(ForumHostTest, SetsTheReadPointerAndCorrectsANumberOutOfRange)
{
    EnterTest();
    m_client->Exchange("RX 1", "CCS(1)>");
    // The rows run in order on one connection, each starting from the pointer the row before left.
    // The refused "RC X" therefore expects 1, the value set by "RC 1".
    const struct Case {
        std::string send;
        // Carries its own line end, so that an empty notice adds nothing between the echo and the
        // prompt.
        std::string notice;
        unsigned pointer;
    } cases[] = {
        {"RC", "", 0},
        {"RC MAX", "", 3},
        {"RC 2", "", 2},
        {"RC ALL", "", 3},
        {"RC 0", "", 0},
        {"RC D", "", 3},
        {"RC 99", "－有効範囲外の番号なので3に設定しました－\r\n", 3},
        {"RC 1", "", 1},
        {"RC X", "◆番号又はコマンドを入力して下さい◆\r\n", 1},
    };
    for (const Case& c : cases) {
        const std::string answer = c.send + "\r\n" + c.notice + "CCS(1)>";
        EXPECT_EQ(m_client->Exchange(c.send, answer), answer);
        EXPECT_EQ(Room(1).Pointer("QVX00001"), c.pointer) << c.send;
    }
    // The client takes the number from the 25th byte of the notice.
    EXPECT_EQ(std::string("－有効範囲外の番号なので").size(), 24u);
}

TEST_F(ForumHostTest, PostsAMessageIntoItsRoomAndRefusesAsTheRoomSays)
{
    EnterTest();
    const std::string invite = "発言を入力してください（/POST:登録  /E:中止）\r\n";
    // While a text is being entered the host echoes lines without a prompt. "SUB:" and "RE:" are
    // headers only ahead of the body; after "本文一" the same "SUB:" is ordinary text. The full room
    // 4 refuses at "COM", but room 5 accepts the text and refuses at "/POST".
    Play({
        {"RX 1", "RX 1\r\n雑談\r\nCCS(1)>"},
        {"COM", "COM\r\n" + invite},
        {"SUB:投稿テスト", "SUB:投稿テスト\r\n"},
        {"RE:2", "RE:2\r\n"},
        {"本文一", "本文一\r\n"},
        {"SUB:本文の行", "SUB:本文の行\r\n"},
        {"/POST", "/POST\r\n発言番号 00004 で登録しました\r\nCCS(1)>"},
        {"COM", "COM\r\n" + invite},
        {"やめる", "やめる\r\n"},
        {"/E", "/E\r\n発言を中止しました\r\nCCS(1)>"},
        {"RX 4", "RX 4\r\n満室\r\nCCS(4)>"},
        {"COM", "COM\r\n－登録個数が最大のため登録出来ません－\r\nCCS(4)>"},
        {"RX 5", "RX 5\r\n制限\r\nCCS(5)>"},
        {"COM", "COM\r\n" + invite},
        {"一行", "一行\r\n"},
        {"/POST", "/POST\r\n－発言数が制限を越えました－\r\nCCS(5)>"},
    });
    const CForumMessage* posted = Room(1).Find(4);
    // Fatal, because the checks below dereference the pointer.
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->id, "QVX00001");
    EXPECT_EQ(posted->title, "投稿テスト");
    EXPECT_EQ(posted->replyTo, 2u);
    EXPECT_EQ(posted->lines, (std::vector<std::string>{"本文一", "SUB:本文の行"}));
    // Three messages from the file and the one posted; the text ended by "/E" left nothing behind.
    EXPECT_EQ(Room(1).messages.size(), 4u);
    EXPECT_TRUE(Room(5).messages.empty());
    // The dialogue above ended in room 5, and "#4" reads from the current room.
    m_client->Exchange("RX 1", "CCS(1)>");
    const std::string header = m_client->Exchange("#4", "CCS(1)>");
    EXPECT_NE(header.find("00004/00004 QVX00001  たろう           投稿テスト\r\n"), std::string::npos)
        << header;
}

TEST_F(ForumHostTest, ShowsAndChangesTheHandleInTheForumOptions)
{
    EnterTest();
    const std::string menu =
        "フォーラムオプション\r\n1:発言の表示形式\r\n2:未読管理\r\n3:ハンドル名の変更\r\nE:終了\r\n＞";
    const std::string ask = "新しいハンドル名を入力してください（改行のみで変更しません）\r\n：";
    // A bare return keeps the handle and goes back to the option menu, of which only the prompt is
    // sent again; so "3" can be chosen a second time.
    Play({
        {"OPT", "OPT\r\n" + menu},
        {"3", "3\r\n現在：たろう\r\n" + ask},
        {"", "\r\n＞"},
        {"3", "3\r\n現在：たろう\r\n" + ask},
        {"ジロー", "ジロー\r\n確認　ジロー           でよろしいですか\r\n1:はい  2:いいえ\r\n："},
        {"1", "1\r\nハンドル名を変更しました\r\n＞"},
        {"E", "E\r\nFORUM>"},
    });
    EXPECT_EQ(m_fixture.FindForum("TEST")->members.at("QVX00001"), "ジロー");
}

TEST_F(ForumHostTest, ListsTheUsersForumsWithTheNameAtByte52)
{
    LogIn("QVX00001");
    std::string first = "  1  テストフォーラム";
    // Pads with blanks up to the forum name's column. Full-width characters take two bytes, so the
    // text before is 5 + 16 = 21 bytes long and 31 blanks follow.
    first.resize(52, ' ');
    Play({
        {"MYFORUM", "MYFORUM\r\nマイフォーラム一覧\r\n" + first + "TEST\r\n  番号のない行\r\n＞"},
    });
}

TEST_F(ForumHostTest, WalksTheOptionMenusWithTheirPrompts)
{
    LogIn("QVX00001");
    const std::string terminal =
        "端末オプション\r\n1:画面の行数\r\n2:漢字コード\r\n3:改行コード\r\n4:画面制御\r\n"
        "5:エコーバック\r\nE:終了\r\n＞";
    const std::string value = "設定値を入力してください\r\n:";
    // The terminal menu takes an item and then its value, returning to "＞" after each pair. "GO
    // FORUMOPT" instead asks its six questions in a row, each answer bringing the next question.
    // The two also end their questions differently, with ":" and "：".
    Play({
        {"GO TERMINAL", "GO TERMINAL\r\n" + terminal},
        {"1", "1\r\n" + value},
        {"99", "99\r\n＞"},
        {"2", "2\r\n" + value},
        {"1", "1\r\n＞"},
        {"5", "5\r\n" + value},
        {"2", "2\r\n＞"},
        {"GO FORUMOPT", "GO FORUMOPT\r\nフォーラムオプションの設定\r\n発言の表示形式 (1:通常 2:簡易)\r\n："},
        {"1", "1\r\nタイトルの表示順 (1:新しい順 2:古い順)\r\n："},
        {"2", "2\r\n未読管理 (1:する 2:しない)\r\n："},
        {"2", "2\r\n入室時のメッセージ (1:表示 2:省略)\r\n："},
        {"1", "1\r\nコメントの表示 (1:ツリー 2:番号順)\r\n："},
        {"2", "2\r\nハンドルの表示 (1:する 2:しない)\r\n："},
        {"1", "1\r\n設定を終了しました\r\n＞"},
        {"SET PAGE OFF", "SET PAGE OFF\r\n＞"},
    });
    // Settings are named after the menu and the item's or question's number: 99 was given for item
    // 1, and 2 for item 5.
    EXPECT_EQ(m_service->Setting("TERMINAL1"), "99");
    EXPECT_EQ(m_service->Setting("TERMINAL5"), "2");
    EXPECT_EQ(m_service->Setting("FORUMOPT2"), "2");
    EXPECT_EQ(m_service->Setting("FORUMOPT6"), "1");
}

TEST_F(ForumHostTest, MisbehavesAtTheForumPromptsAsTold)
{
    const struct Case {
        const char* name;
        // Filled by position: the third value names the place after which the host falls silent,
        // the fourth the place after which it drops the line, the fifth is the line end and the
        // sixth the command met with the congestion notice. A member inserted among them would
        // shift every row.
        CTavixOptions options;
        std::vector<std::string> sends; // after "GO TEST"; the last one's answer is checked
        // An empty string means that nothing at all comes back, not even the echo.
        std::string lastAnswer;
        bool closed;
    } cases[] = {
        {"congestion at MRE",
         {false, false, "", "", "\r\n", "MRE", "", ""},
         {"RX 1", "MRE"},
         "MRE\r\n" + kCongestion + "\r\nCCS(1)>",
         false},
        {"congestion at a number",
         {false, false, "", "", "\r\n", "#", "", ""},
         {"RX 1", "#1"},
         "#1\r\n" + kCongestion + "\r\nCCS(1)>",
         false},
        {"congestion not in a text",
         {false, false, "", "", "\r\n", "MRE", "", ""},
         {"RX 1", "COM", "MRE"},
         "MRE\r\n",
         false},
        {"silent after forum", {false, false, "forum", "", "\r\n", "", "", ""}, {"MES"}, "", false},
        {"drop after room",
         {false, false, "", "room", "\r\n", "", "", ""},
         {"RX 1"},
         "RX 1\r\n雑談\r\nCCS(1)>",
         true},
        {"drop after number",
         {false, false, "", "number", "\r\n", "", "", ""},
         {"MES"},
         "MES\r\n番号  最新  (未読)          会議室名\r\n 1   00003 (   2)           雑談 \r\n"
         " 2   00007 (   1)           三桁の部屋 \r\n 3   00002 (   2)           親リンク \r\n"
         " 4   00000 (   0)           満室 \r\n 5   00000 (   0)           制限 \r\n＞",
         true},
    };
    // The options are fixed when a service is built, so each case gets its own link, service and
    // client. m_fixture is shared: the last case still lists 2 unread messages in room 1, which
    // holds because the congested reads before it moved no pointer.
    for (const Case& c : cases) {
        CTelnetHost link;
        CTavixHost service(m_fixture, c.options, nullptr);
        link.SetHost(&service);
        CHostClient client(link, CHostClient::ConnectLoopback(link.Port()));
        client.ReadUntil("--->");
        client.Exchange("ＳＶＣ", "--->");
        client.Exchange("QVX00001", "--->");
        client.Exchange("pass1", "＞");
        client.Exchange("SET PAGE OFF", "＞");
        client.Exchange("GO TEST", "FORUM>");
        // Sends everything but the last line. The first one leads to a room, whose prompt ends in
        // ">"; a later one is "COM", after which text entry has no prompt, so a line end is
        // awaited. A case with one line skips the loop.
        for (size_t i = 0; i + 1 < c.sends.size(); ++i)
            client.Exchange(c.sends[i], i == 0 ? ">" : "\r\n");
        // Sent and then read for a set time, because a silent host gives no text to wait for and
        // the closing of the connection has to be noticed too.
        client.Send(c.sends.back() + "\r");
        EXPECT_EQ(client.ReadFor(300), c.lastAnswer) << c.name;
        EXPECT_EQ(client.IsClosed(), c.closed) << c.name;
    }
}

TEST_F(ForumHostTest, ReadsEveryLineOfTheForumFilesAndRefusesMalformedOnes)
{
    // Asked for in lower case on purpose: the lookup finds TEST all the same.
    CHostForum& test = *m_fixture.FindForum("test");
    EXPECT_EQ(test.name, "TEST");
    EXPECT_EQ(test.screen.size(), 12u);
    // Fatal, because the lines below index the rooms. They stand in file order, so rooms[1] is
    // room 2.
    ASSERT_EQ(test.rooms.size(), 5u);
    EXPECT_TRUE(test.rooms[1].bThreeDigit);
    EXPECT_TRUE(test.rooms[2].bParentLink && test.rooms[2].bNoList && !test.rooms[2].bFull);
    EXPECT_TRUE(test.rooms[3].bFull && test.rooms[4].bLimitAfterPost);
    EXPECT_EQ(test.rooms[0].messages[1].lines[1], "/)$MES(20260101000000"); // a body holds any line
    // The file holds this title in UTF-8; equality with a plain literal shows that loading
    // converted it to the program's encoding.
    EXPECT_EQ(test.rooms[0].title, "雑談");
    EXPECT_EQ(m_fixture.FindForum("SPLIT")->entries[1].name, "SUB2");
    EXPECT_EQ(m_fixture.myForums.size(), 3u);
    EXPECT_TRUE(m_fixture.myForums[1].bRaw);

    const struct Case {
        std::string text;
        // The expected part of the message, with the file and the line at fault. What shows only
        // once the file has been read to its end, such as a missing opening screen, is reported
        // without a line number.
        const char* error;
    } cases[] = {
        {"|a\n", "BAD.txt:1: a \"|\" line belongs under \"screen\", a \"message\", a \"data\", an "
                  "\"announcement\", \"room-list\" or \"library-list\""},
        {"room 1 A\nmessage 2 QVX00001 B\nmessage 2 QVX00001 C\n", "BAD.txt:3: \"message NUMBER ID"},
        {"room 2 three-digit A\nmessage 1000 QVX00001 B\n", "BAD.txt:2: \"message NUMBER ID"},
        {"room 100 A\n", "BAD.txt:1: a room needs a number from 1 to 99, once"},
        {"room 1 A\nroom 1 B\n", "BAD.txt:2: a room needs a number from 1 to 99, once"},
        {"pointer QVX00001 3\n", "BAD.txt:1: \"pointer ID NUMBER\" belongs under a room"},
        {"member QVX00001 12345678901234567\n", "BAD.txt:1: a handle has at most 16 bytes"},
        {"closed\n", "BAD.txt:1: \"closed\" needs the notice"},
        {"split now\n", "BAD.txt:1: unknown line \"split\""},
        {"library 0 A\n", "BAD.txt:1: a library needs a number from 1 to 99, once"},
        {"member QVX00001\n", "BAD.txt: an open forum needs its opening screen"},
        {"split\nentry NONE A\nscreen\n|x\n", "BAD.txt: the entry NONE has no file of its own"},
    };
    for (const Case& c : cases) {
        // Overwrites the same file for each case. The forum files beside it loaded without error
        // in the constructor, so the failure comes from this text.
        m_folder.Write("forums/BAD.txt", c.text);
        CHostFixture fixture;
        std::string error;
        EXPECT_FALSE(fixture.Load(m_folder.Root(), error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // One malformed file empties the whole result, the well-formed forums beside it included.
        EXPECT_TRUE(fixture.forums.empty());
    }
}

} // namespace
