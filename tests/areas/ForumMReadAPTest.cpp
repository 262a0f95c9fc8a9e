// Unread reading of one room and of several against the simulated service: the captures, the
// read pointers in ROOMDB.DAT, the walk and done lists, and the host pause switched once a login.
#include "areas/ForumMReadAP.h"
#include "areas/ForumRTNAP.h"
#include "areas/RoomReadSupport.h"
#include "areas/MultiMReadAP.h"
#include "areas/SetPauseAP.h"
#include "store/OutputFile.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "tests/areas/ForumReadSession.h"

#include <filesystem>

using namespace forumread;

namespace {

class ForumMReadAPTest : public ForumReadSession {};

// Room 1 holds 1 to 3 (the user read 1), 3 answers 2 and its body holds a marker-like line; room 2
// has nothing new; room 3 has two messages.
const char kForum[] = "member QVX00001 デモ太郎\nmember QVX00002 花子\nscreen\n|＜ＰＣＴＡＬＫ＞\n"
                      "room 1 雑談の部屋\npointer QVX00001 1\n"
                      "message 1 QVX00001 最初\n|一行目\n"
                      "message 2 QVX00002 二番目\n|二行目\n"
                      "message 3 QVX00001 re=2 三番目\n|/)$MESDLM(20200101000000\n|おわり\n"
                      "room 2 読み終えた部屋\npointer QVX00001 4\nmessage 4 QVX00002 古い\n|古い本文\n"
                      "room 3 three-digit 三桁の部屋\nmessage 7 QVX00002 七\n|七の本文\n"
                      "message 8 QVX00001 re=7 八\n|八の本文\n";

MakeAP MRead(const char* room, const char* option = "")
{
    const CString r = room, o = option;
    return [r, o] { return new CForumMReadAP("PCTALK", r, o); };
}

MakeAP MultiRead(std::vector<WORD> rooms)
{
    return [rooms] {
        CWordArray array;
        for (WORD room : rooms)
            array.Add(room);
        return new CMultiMReadAP("PCTALK", array);
    };
}

// " \b", then "/)$MESDLM(" and 14 digits, each with CR LF: the opening of every message record.
std::vector<std::string> Records(const std::string& capture)
{
    return RecordStarts(capture, " \b\r\n/)$MESDLM(");
}

} // namespace

// The unread messages into one record: the two opening lines, the host's lines as they came (the
// marker-like body line escaped), the pointer at the highest number, the room walked and done.
TEST_F(ForumMReadAPTest, OneRoomReadsTheUnreadMessagesIntoOneRecord)
{
    m_app.WhatsNew = TRUE;
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 01\nhost: MRE\n"), std::string::npos) << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin().find("PAUSE"), std::string::npos) << "the pause is known off";
    const std::string capture = File("PCTALK/ROOM01.ME$");
    ASSERT_EQ(Records(capture).size(), 1u) << capture;
    EXPECT_EQ(capture.find(" \b\r\n/)$MESDLM("), 0u);
    const std::string body = capture.substr(Records(capture)[0].size());
    EXPECT_EQ(body.find("00002/00003 QVX00002  花子"), 0u) << body;
    EXPECT_NE(body.find("\r\n00003/00003 QVX00001  デモ太郎"), std::string::npos) << body;
    EXPECT_NE(body.find("\r\n/)!/)$MESDLM(20200101000000\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("おわり \b\r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("最初"), std::string::npos) << "message 1 was read before";
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 3);
    EXPECT_TRUE(Walked("PCTALK", "ROOM01"));
    EXPECT_TRUE(Done("PCTALK", "ROOM01"));
    EXPECT_EQ(m_fixture.FindForum("PCTALK")->FindRoom(1)->Pointer("QVX00001"), 3u);
    EXPECT_NE(File("WHATSNEW.OUT").find("ROOM01\t1\t3\t0\t"), std::string::npos) << "the line journaled";
}

// Rooms read one after another in one login: nothing new (the notice not written, the pointer
// untouched, still walked and done), every message with "MODE:ALL", a three-digit room, a room
// prompt inside a message body, and the number 65535. The pause is switched off once.
TEST_F(ForumMReadAPTest, EdgeRoomsInOneLogin)
{
    m_app.WalkOptimizedIDs.RemoveAll();
    StartForum(std::string(kForum) + "room 4 端の部屋\nmessage 65534 QVX00002 前\n|CCS(4)>\n|続き\n"
                                     "message 65535 QVX00002 最後\n|終わり\n");

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM02"), MRead("ROOM02"),
                              EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01", "MODE:ALL"),
                              EnterRoom("PCTALK", "ROOM03"), MRead("ROOM03"), EnterRoom("PCTALK", "ROOM04"),
                              MRead("ROOM04")});

    ASSERT_EQ(results.size(), 11u) << CommandsAfterLogin();
    EXPECT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "SET PAUSE OFF"), 1u) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: RX 01\nhost: MRE MODE:ALL\n"), std::string::npos) << CommandsAfterLogin();

    const std::string empty = File("PCTALK/ROOM02.ME$");
    ASSERT_EQ(Records(empty).size(), 1u) << empty;
    EXPECT_EQ(empty, Records(empty)[0]) << "only the two opening lines";
    EXPECT_EQ(LastRead("PCTALK", "ROOM02"), -1);
    EXPECT_TRUE(Walked("PCTALK", "ROOM02"));
    EXPECT_TRUE(Done("PCTALK", "ROOM02"));

    const std::string all = File("PCTALK/ROOM01.ME$");
    EXPECT_NE(all.find("00001/00003"), std::string::npos) << all;
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 3);

    EXPECT_NE(File("PCTALK/ROOM03.ME$").find("\r\n008/008   QVX00001"), std::string::npos);
    EXPECT_EQ(LastRead("PCTALK", "ROOM03"), 8);

    const std::string edge = File("PCTALK/ROOM04.ME$");
    EXPECT_NE(edge.find("\r\nCCS(4)>\r\n続き \b\r\n65535/65535"), std::string::npos) << edge;
    EXPECT_NE(edge.find("終わり \b\r\n"), std::string::npos) << edge;
    EXPECT_EQ(LastRead("PCTALK", "ROOM04"), 65535);
}

// Congestion at "MRE": 10210 and the run ends; the record holds its opening only and the pointer
// stays.
TEST_F(ForumMReadAPTest, CongestionEndsTheRun)
{
    CTavixOptions options;
    options.congestionAt = "MRE";
    StartForum(kForum, options);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01")});

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, kAborted})) << CommandsAfterLogin();
    EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
    EXPECT_EQ(Records(File("PCTALK/ROOM01.ME$")).size(), 1u);
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), -1);
    EXPECT_FALSE(Done("PCTALK", "ROOM01"));
}

// A forum name that can name no folder fails at once instead of retrying the capture for ever.
TEST_F(ForumMReadAPTest, NameThatCanNameNoFileFailsInsteadOfWaitingForEver)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"),
                              [] { return new CForumMReadAP("..", "ROOM01", ""); }},
                             "QVX00001", 8000);

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_FAILED, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_NE(ErrorLogText().find("会議室から読み取ったデータをファイルに書き込めません。"), std::string::npos);
    EXPECT_EQ(CommandsAfterLogin().find("MRE"), std::string::npos);
}

// A capture the room takes in: the records with their text, unread, the reply under its target.
TEST_F(ForumMReadAPTest, CaptureIsTakenInByTheRoom)
{
    StartForum(kForum);
    ASSERT_EQ(Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01")}).back(),
              CSequenceAP::kDone);

    CUnReadList unread;
    CRoomDoc doc;
    ASSERT_NO_FATAL_FAILURE(TakeIn(doc, "PCTALK/ROOM01.IDX", unread));

    ASSERT_EQ(doc.GetRecordCount(), 2);
    const IdxRecord* second = doc.GetTable().GetRecord(0);
    const IdxRecord* third = doc.GetTable().GetRecord(1);
    EXPECT_EQ(second->wNumber, 2);
    EXPECT_EQ(third->wNumber, 3);
    EXPECT_EQ(third->wReplyTo, 2);
    EXPECT_EQ(third->wParent, 2);
    EXPECT_EQ(second->wFlags & 0x0041, 0x0041) << "text and unread";
    EXPECT_FALSE(m_folder.Exists("PCTALK/ROOM01.ME$")) << "taken in and removed";
    EXPECT_FALSE(m_folder.Exists("PCTALK/ROOM01.ERR"));
    CString text;
    doc.GetArticleText(text, nullptr, 0, 1);
    EXPECT_NE(text.str().find("/)$MESDLM(20200101000000"), std::string::npos) << "the escape taken off";
    EXPECT_TRUE(unread.Contains("PCTALK", "ROOM01"));
}

// Rooms 2 and 3 asked for, only room 3 shown: one record in ROOM03.ME$, room 2 walked without one.
// Room 3's capture in use elsewhere: the second file takes the record.
TEST_F(ForumMReadAPTest, SeveralRoomsInOneCommand)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), Command("MES\r", "＞"), MultiRead({1, 2, 3})});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: MES\nhost: MRE ROOM:1-3\n"), std::string::npos) << CommandsAfterLogin();
    EXPECT_EQ(Records(File("PCTALK/ROOM01.ME$")).size(), 1u);
    EXPECT_EQ(File("PCTALK/ROOM01.ME$").find("- ("), std::string::npos) << "the section line is not written";
    EXPECT_NE(File("PCTALK/ROOM01.ME$").find("00002/00003"), std::string::npos);
    EXPECT_FALSE(m_folder.Exists("PCTALK/ROOM02.ME$"));
    EXPECT_NE(File("PCTALK/ROOM03.ME$").find("007/008"), std::string::npos);
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 3);
    EXPECT_EQ(LastRead("PCTALK", "ROOM02"), -1);
    EXPECT_EQ(LastRead("PCTALK", "ROOM03"), 8);
    EXPECT_TRUE(Walked("PCTALK", "ROOM02"));
    EXPECT_FALSE(Done("PCTALK", "ROOM02"));
    EXPECT_TRUE(Done("PCTALK", "ROOM01") && Done("PCTALK", "ROOM03"));
}

TEST_F(ForumMReadAPTest, SeveralRoomsFallBackToTheSecondFile)
{
    StartForum(kForum);
    COutputFile busy;
    ASSERT_TRUE(busy.Open("PCTALK/ROOM03.ME$", TRUE));

    const auto results = Run({EnterForum("PCTALK"), Command("MES\r", "＞"), MultiRead({3, 1})});

    busy.Close();
    ASSERT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_NE(CommandsAfterLogin().find("host: MRE ROOM:3,1\n"), std::string::npos) << CommandsAfterLogin();
    EXPECT_EQ(Records(File("PCTALK/ROOM03.M2$")).size(), 1u);
    EXPECT_EQ(File("PCTALK/ROOM03.ME$"), "");
    EXPECT_EQ(LastRead("PCTALK", "ROOM03"), 8);
}

// Nothing unread in any room: the notice is not written anywhere, every room is walked.
TEST_F(ForumMReadAPTest, SeveralRoomsWithNothingNew)
{
    StartForum(kForum);

    const auto results = Run({EnterForum("PCTALK"), Command("MES\r", "＞"), MultiRead({2})});

    ASSERT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_FALSE(m_folder.Exists("PCTALK/ROOM02.ME$"));
    EXPECT_TRUE(Walked("PCTALK", "ROOM02"));
    EXPECT_FALSE(Done("PCTALK", "ROOM02"));
}

// A capture in use elsewhere is tried again every second until it is free; "MRE" goes once.
TEST_F(ForumMReadAPTest, BusyCaptureIsTriedAgainUntilFree)
{
    StartForum(kForum);
    auto busy = std::make_unique<COutputFile>();
    ASSERT_TRUE(busy->Open("PCTALK/ROOM01.ME$", TRUE));
    busy->WriteString("held\n");
    DWORD heldSince = 0;
    m_onPump = [&] {
        if (CommandsAfterLogin().find("RX 01") == std::string::npos || !busy)
            return;
        if (!heldSince)
            heldSince = GetTickCount();
        else if (GetTickCount() - heldSince > 1500)
            busy.reset();
    };

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01")});

    ASSERT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "MRE"), 1u);
    const std::string capture = File("PCTALK/ROOM01.ME$");
    EXPECT_EQ(capture.find("held\r\n \b\r\n/)$MESDLM("), 0u) << capture;
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 3);
}

// The host's lines as the pump gives them: one longer than the pump's longest comes in two pieces,
// each written whole; a zero after a lead byte does not cut a line.
TEST_F(ForumMReadAPTest, LongestLinesAndZerosAreWrittenWhole)
{
    StartForum(std::string(kForum) + "room 4 長い部屋\nmessage 1 QVX00002 長文\n|" + std::string(40000, 'x') +
               "\n|後\n");

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM04"), MRead("ROOM04")});

    ASSERT_EQ(results.back(), CSequenceAP::kDone) << CommandsAfterLogin();
    const std::string capture = File("PCTALK/ROOM04.ME$");
    EXPECT_NE(capture.find(std::string(30000, 'x') + "\r\n" + std::string(10000, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(LastRead("PCTALK", "ROOM04"), 1);

    COutputFile file;
    ASSERT_TRUE(file.Open("PCTALK/ZERO.ME$", TRUE));
    WriteHostLine(file, CString(std::string("\x82\0tail", 6).c_str(), 6));
    file.Close();
    EXPECT_EQ(File("PCTALK/ZERO.ME$"), std::string("\x82\0tail\r\n", 8));
}

// Congestion in the other reads: the title list and the multi-room read end the run.
TEST_F(ForumMReadAPTest, CongestionInTitlesAndSeveralRooms)
{
    struct Row {
        const char* command;
        std::vector<MakeAP> steps;
    } rows[] = {
        {"RTN", {EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"),
                 [] { return new CForumRTNAP("PCTALK", "ROOM01", "RTN"); }}},
        {"MRE", {EnterForum("PCTALK"), Command("MES\r", "＞"), MultiRead({1, 3})}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.command);
        m_doc.reset();
        m_doc = std::make_unique<CTerminalDoc>();
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        std::filesystem::remove(m_folder.Path("record.txt"));
        CTavixOptions options;
        options.congestionAt = row.command;
        StartForum(kForum, options);

        const auto results = Run(row.steps);

        EXPECT_EQ(results.back(), kAborted) << CommandsAfterLogin();
        EXPECT_NE(ErrorLogText().find("エラーのためオートパイロットを中断しました。"), std::string::npos);
        EXPECT_EQ(LastRead("PCTALK", "ROOM01"), -1);
    }
}
