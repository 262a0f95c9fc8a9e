// Unread reading of one room and of several against the simulated service: the captures, the
// read pointers in ROOMDB.DAT, the walk and done lists, and the host pause switched once a login.
#include "areas/ForumMReadAP.h"
#include "areas/MultiMReadAP.h"
#include "areas/SetPauseAP.h"
#include "store/OutputFile.h"
#include "store/RoomDoc.h"
#include "tests/areas/ForumReadSession.h"
#include "tests/store/TestStoreLists.h"

#include <regex>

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

[[maybe_unused]] MakeAP MultiRead(std::vector<WORD> rooms)
{
    return [rooms] {
        CWordArray array;
        for (WORD room : rooms)
            array.Add(room);
        return new CMultiMReadAP("PCTALK", array);
    };
}

// " \b", then "/)$MESDLM(" and 14 digits, each with CR LF: the opening of every message record.
const std::regex kRecordStart(" \b\r\n/\\)\\$MESDLM\\(\\d{14}\r\n");

std::vector<std::string> Records(const std::string& capture)
{
    std::vector<std::string> out;
    for (std::sregex_iterator it(capture.begin(), capture.end(), kRecordStart), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

} // namespace

// The unread messages into one record: the two opening lines, the host's lines as they came (the
// marker-like body line escaped), the pointer at the highest number, the room walked and done.
TEST_F(ForumMReadAPTest, OneRoomReadsTheUnreadMessagesIntoOneRecord)
{
    Forum("PCTALK", kForum);
    Register("PCTALK");
    StartHost();

    const auto results = Run({EnterForum("PCTALK"), EnterRoom("PCTALK", "ROOM01"), MRead("ROOM01")});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Commands();
    EXPECT_NE(Commands().find("host: RX 01\nhost: MRE\n"), std::string::npos) << Commands();
    EXPECT_EQ(Commands().find("PAUSE"), std::string::npos) << "the pause is known off";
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
}
