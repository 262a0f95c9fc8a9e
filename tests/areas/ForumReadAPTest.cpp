// Titles, reading by number and the read pointer against the simulated service: the commands
// typed, the captures, ROOMDB.DAT and the access's lists.
#include "areas/ForumRCAP.h"
#include "areas/ForumRTNAP.h"
#include "areas/ForumReadAP.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "tests/areas/ForumReadSession.h"


using namespace forumread;

namespace {

class ForumReadAPTest : public ForumReadSession {};

// Room 1: 1 to 3, read up to 1, 3 answers 2. Room 2: nothing new. Room 5 takes one number at a
// time and holds 65534 and 65535. Room 6 is in parent-link mode, 2 answering 1.
const char kForum[] = "member QVX00001 デモ太郎\nmember QVX00002 花子\nscreen\n|＜ＰＣＴＡＬＫ＞\n"
                      "room 1 雑談の部屋\npointer QVX00001 1\n"
                      "message 1 QVX00001 最初\n|一行目\n"
                      "message 2 QVX00002 二番目\n|二行目\n"
                      "message 3 QVX00001 re=2 三番目\n|三行目\n"
                      "room 2 読み終えた部屋\npointer QVX00001 4\nmessage 4 QVX00002 古い\n|古い本文\n"
                      "room 5 no-list 一つずつの部屋\nmessage 1 QVX00002 一\n|いち\n"
                      "message 65534 QVX00002 前\n|まえ\nmessage 65535 QVX00001 後\n|あと\n"
                      "room 6 parent-link 親子の部屋\nmessage 1 QVX00001 親\n|おや\n"
                      "message 2 QVX00002 re=1 子\n|こ\nmessage 3 QVX00002 別\n|べつ\n";

MakeAP Titles(const char* room, const char* command)
{
    const CString r = room, c = command;
    return [r, c] { return new CForumRTNAP("PCTALK", r, c); };
}

MakeAP ReadNumbers(const char* room, const char* numbers, BOOL last)
{
    const CString r = room, n = numbers;
    return [r, n, last] { return new CForumReadAP("PCTALK", r, n, last); };
}

MakeAP Pointer(const char* room, const char* argument)
{
    const CString r = room, a = argument;
    return [r, a] { return new CForumRCAP("PCTALK", r, a); };
}

const char kMessageRecord[] = " \b\r\n/)$MESDLM(";
const char kTitleRecord[] = "/)$TITLE(";

size_t Matches(const std::string& text, const char* prefix)
{
    return RecordStarts(text, prefix).size();
}

} // namespace

// "RTN": the unread titles into one .TT$ record, "RC" past the highest, the local pointer with it,
// the room done and walked; the room then takes the titles in as title-only records. "RT" lists all.
// Nothing new: the notice is not written, no "RC", walked but not done.
TEST_F(ForumReadAPTest, TitlesMoveThePointerPastTheHighest)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), Titles("ROOM01", "RTN"),
                              EnterRoom("PCTALK", "ROOM02"), Titles("ROOM02", "RTN"),
                              Titles("ROOM02", "RT")});

    ASSERT_EQ(results.size(), 8u) << CommandsAfterLogin();
    EXPECT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 01\nhost: RTN\nhost: RC 3\nhost: RX 02\nhost: RTN\nhost: RT\n"
                              "host: RC 4\n"),
              std::string::npos)
        << CommandsAfterLogin();
    const std::string titles = File("PCTALK/ROOM01.TT$");
    EXPECT_EQ(Matches(titles, kTitleRecord), 1u) << titles;
    EXPECT_NE(titles.find("\r\n 00002 QVX00002 01/05 10:00"), std::string::npos) << titles;
    EXPECT_NE(titles.find("\r\n 00003 QVX00001 01/05 10:00 00002"), std::string::npos) << titles;
    EXPECT_EQ(titles.find("00001 QVX00001"), std::string::npos);
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 3);
    EXPECT_EQ(m_fixture.FindForum("PCTALK")->FindRoom(1)->Pointer("QVX00001"), 3u);
    EXPECT_TRUE(Done("PCTALK", "ROOM01"));
    EXPECT_TRUE(Walked("PCTALK", "ROOM01"));

    const std::string none = File("PCTALK/ROOM02.TT$");
    EXPECT_EQ(Matches(none, kTitleRecord), 2u) << none;
    EXPECT_EQ(none.find("◆"), std::string::npos);
    EXPECT_NE(none.find(" 00004 QVX00002"), std::string::npos) << "RT lists the read ones too";
    EXPECT_EQ(LastRead("PCTALK", "ROOM02"), 4);

    CUnReadList unread;
    CRoomDoc doc;
    ASSERT_NO_FATAL_FAILURE(TakeIn(doc, "PCTALK/ROOM01.IDX", unread));
    ASSERT_EQ(doc.GetRecordCount(), 2);
    EXPECT_EQ(doc.GetTable().GetRecord(0)->wNumber, 2);
    EXPECT_EQ(doc.GetTable().GetRecord(1)->wNumber, 3);
    EXPECT_EQ(doc.GetTable().GetRecord(1)->wReplyTo, 2);
    EXPECT_EQ(doc.GetTable().GetRecord(0)->wFlags & 0x0041, 0x0040) << "title only, unread";
    EXPECT_FALSE(m_folder.Exists("PCTALK/ROOM01.TT$"));
}

// A title read with nothing to list leaves the pointer and is not done.
TEST_F(ForumReadAPTest, TitlesWithNothingNewKeepThePointer)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM02"), Titles("ROOM02", "RTN")});

    ASSERT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin().find("RC"), std::string::npos) << CommandsAfterLogin();
    EXPECT_EQ(LastRead("PCTALK", "ROOM02"), -1);
    EXPECT_FALSE(Done("PCTALK", "ROOM02"));
    EXPECT_TRUE(Walked("PCTALK", "ROOM02"));
    EXPECT_EQ(Matches(File("PCTALK/ROOM02.TT$"), kTitleRecord), 1u);
}

// A list in one "#" command, then "RC D" for the last read of the room; the pointer file is not
// touched and the room is done.
TEST_F(ForumReadAPTest, NumbersInOneCommand)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"),
                              ReadNumbers("ROOM01", "1,3", FALSE), ReadNumbers("ROOM01", "2", TRUE)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 01\nhost: #1,3\nhost: #2\nhost: RC D\n"), std::string::npos) << CommandsAfterLogin();
    const std::string capture = File("PCTALK/ROOM01.ME$");
    EXPECT_EQ(Matches(capture, kMessageRecord), 2u) << capture;
    EXPECT_LT(capture.find("00001/00003"), capture.find("00003/00003"));
    EXPECT_LT(capture.find("00003/00003"), capture.find("00002/00003"));
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), -1);
    EXPECT_TRUE(Done("PCTALK", "ROOM01"));
    EXPECT_EQ(m_fixture.FindForum("PCTALK")->FindRoom(1)->Pointer("QVX00001"), 3u) << "RC D";
}

// A room that refuses lists: the same numbers one "#" each, into the same record; a number the
// host cannot show is logged with its number; a range that ends at 65535 ends.
TEST_F(ForumReadAPTest, RefusedListIsReadOneNumberAtATime)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM05"),
                              ReadNumbers("ROOM05", "1,9,65534-65535", FALSE)},
                             "QVX00001", 10000);

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: #1,9,65534-65535\nhost: #1\nhost: #9\nhost: #65534\nhost: #65535\n"),
              std::string::npos)
        << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin().find("host: #0"), std::string::npos) << "the count wrapped";
    const std::string capture = File("PCTALK/ROOM05.ME$");
    EXPECT_EQ(Matches(capture, kMessageRecord), 1u) << capture;
    EXPECT_NE(capture.find("00001/65535"), std::string::npos);
    EXPECT_NE(capture.find("65534/65535"), std::string::npos);
    EXPECT_NE(capture.find("65535/65535"), std::string::npos);
    EXPECT_EQ(capture.find("表示出来ません"), std::string::npos) << capture;
    const std::string log = ErrorLogText();
    EXPECT_EQ(CountOf(log, "アーティクルが読み取れません。"), 1u) << log;
    EXPECT_NE(log.find("9"), std::string::npos);
}

// Congestion at "#": 10210 and the run ends.
TEST_F(ForumReadAPTest, CongestionEndsTheRead)
{
    CTavixOptions options;
    options.congestionAt = "#";
    StartForum(kForum, options);

    const auto results =
        Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), ReadNumbers("ROOM01", "1", TRUE)});

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, kAborted})) << CommandsAfterLogin();
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
    EXPECT_EQ(CommandsAfterLogin().find("RC D"), std::string::npos);
}

// A parent-link room reads each number alone with the pause on: the message the host would follow
// with its parent ends at "next>" with "E"; the last one at the held room prompt.
TEST_F(ForumReadAPTest, ParentLinkRoomReadsEachNumberAloneWithThePauseOn)
{
    StartForum(kForum);

    const auto results =
        Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM06"), ReadNumbers("ROOM06", "2-3", FALSE)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 06\nhost: SET PAUSE ON\nhost: #2\nhost: E\nhost: #3\n"), std::string::npos)
        << CommandsAfterLogin();
    EXPECT_EQ(m_app.m_nHostPauseState, 1);
    const std::string capture = File("PCTALK/ROOM06.ME$");
    EXPECT_EQ(Matches(capture, kMessageRecord), 1u) << capture;
    EXPECT_NE(capture.find("00002/00003"), std::string::npos) << capture;
    EXPECT_NE(capture.find("00003/00003"), std::string::npos) << capture;
    EXPECT_EQ(capture.find("00001/00003"), std::string::npos) << "the parent was not read";
    EXPECT_EQ(capture.find("next>"), std::string::npos) << capture;
}

// The read pointer: "MAX" from the room list, "" to 0, a number, one past the highest as the host
// corrects it, and an argument that names no number leaves ROOMDB.DAT as it was.
TEST_F(ForumReadAPTest, PointerFollowsTheArgumentAndTheHostsCorrection)
{
    Forum("PCTALK", kForum);
    Register("PCTALK");
    m_folder.Write("PCTALK/ROOMLIST.DAT", "01   00003 (   2)           雑談の部屋 \r\n");
    StartHost();
    struct Row {
        const char* argument;
        const char* typed;
        int lastRead;
    } rows[] = {{"MAX", "RC MAX", 3}, {"", "RC", 0}, {"2", "RC 2", 2}, {"99", "RC 99", 3}, {"X", "RC X", 3}};
    std::vector<MakeAP> steps = {EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01")};
    for (const Row& row : rows) {
        steps.push_back(Pointer("ROOM01", row.argument));
        steps.push_back([this, &row] {
            EXPECT_EQ(LastRead("PCTALK", "ROOM01"), row.lastRead) << row.argument;
            return new CCommandAP("\r", "CCS(1)>");
        });
    }
    steps.push_back(EnterRoom("PCTALK", "ROOM02"));
    steps.push_back(Pointer("ROOM02", "MAX"));

    const auto results = Run(steps);

    ASSERT_EQ(results.size(), steps.size() + 2) << CommandsAfterLogin();
    for (size_t i = 0; i + 1 < results.size(); ++i)
        EXPECT_EQ(results[i], AP_DONE) << i;
    for (const Row& row : rows)
        EXPECT_NE(CommandsAfterLogin().find(std::string("host: ") + row.typed + "\n"), std::string::npos) << row.typed;
    EXPECT_EQ(LastRead("PCTALK", "ROOM02"), -1) << "no room-list line: nothing changes";
}

// A list the host answers with "◆番号又はコマンドを入力して下さい◆" goes again one number at a time
// (up to where no number stands); with "DoReadInParentLinkMode=" on, a parent-link room takes the
// list in one command, the host's followed parents included, and the pause stays off.
TEST_F(ForumReadAPTest, BadCommandFallbackAndListsInParentLinkMode)
{
    m_app.DoReadInParentLinkMode = TRUE;
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"),
                              ReadNumbers("ROOM01", "2-3,x", FALSE), EnterRoom("PCTALK", "ROOM06"),
                              ReadNumbers("ROOM06", "2-3", FALSE)});

    ASSERT_EQ(results.size(), 7u) << CommandsAfterLogin();
    EXPECT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: #2-3,x\nhost: #2\nhost: #3\nhost: RX 06\nhost: #2-3\n"),
              std::string::npos)
        << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin().find("PAUSE"), std::string::npos);
    const std::string room1 = File("PCTALK/ROOM01.ME$");
    EXPECT_EQ(Matches(room1, kMessageRecord), 1u) << room1;
    EXPECT_EQ(room1.find("◆"), std::string::npos);
    EXPECT_LT(room1.find("00002/00003"), room1.find("00003/00003"));
    const std::string room6 = File("PCTALK/ROOM06.ME$");
    EXPECT_NE(room6.find("00001/00003"), std::string::npos) << "the parent the host followed";
    EXPECT_NE(room6.find("00003/00003"), std::string::npos);
}
