// Whole automatic accesses in a forum: tavixsim plays the forum, quilvex /AQ carries out the
// reservations and the due walk entries of a registered forum, and the test then reads what the
// access left (the host's record, the captures, ROOMLIST.DAT, ROOMDB.DAT, the walk, done and unread
// lists, the reservations) and opens the rooms in process as their windows would.
#include "autopilot/WalkList.h"
#include "platform/base/CodePage.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "store/LastRoomData.h"
#include "store/RoomDoc.h"
#include "store/RoomNameList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/store/TestStoreLists.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ForumAccessTest = SessionTest;

// Room 1: 2 and 3 answer 1, the user has read 1 and 2 is new to the user... Rooms 2 and 6 hold one
// unread message each; room 3 has titles to read, room 4 messages to read by number and a post to
// take, room 5 a pointer to move.
const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ　談話室＞\n"
                      "room 1 雑談\npointer QVX00001 1\n"
                      "message 1 QVX00002 最初\n|本文一\n"
                      "message 2 QVX00002 re=1 二番目\n|本文二\n"
                      "message 3 QVX00001 re=1 三番目\n|本文三\n"
                      "message 4 QVX00002 re=2 四番目\n|本文四\n"
                      "room 2 質問\nmessage 1 QVX00002 質問です\n|質問の本文\n"
                      "room 3 題名\nmessage 1 QVX00002 題一\n|x\nmessage 2 QVX00002 題二\n|y\n"
                      "room 4 番号\nmessage 1 QVX00002 番一\n|a\nmessage 2 QVX00002 番二\n|b\n"
                      "message 3 QVX00002 番三\n|c\n"
                      "room 5 指定\nmessage 1 QVX00002 指一\n|a\nmessage 2 QVX00002 指二\n|b\n"
                      "room 6 巡回\nmessage 1 QVX00002 巡一\n|w\n";


class ForumSession : public ForumAccessTest {
protected:
    ForumSession()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
    }
    void Forum(const char* name, const char* text)
    {
        m_folder.Write(std::string("fixture/forums/") + name + ".txt", Cp932ToUtf8(text));
    }
    bool PrepareForums(std::vector<std::string> forums, std::vector<std::string> hostFlags = {})
    {
        const std::string port = StartTelnetHost(hostFlags);
        EXPECT_FALSE(port.empty()) << m_host->Output();
        std::vector<std::string> flags = {"--port", port};
        for (const std::string& forum : forums)
            flags.insert(flags.end(), {"--forum", Cp932ToUtf8(forum)});
        return Prepare(flags);
    }
    // Walk entries of the forum's rooms, due now.
    void Walk(const char* forum, std::vector<std::string> rooms, WORD mode = kWalkContents)
    {
        std::vector<DueWalk> entries;
        for (const std::string& room : rooms)
            entries.push_back({forum, room, mode});
        InDataFolder([&](CQuilvexApp&) { KeepDueWalks(entries); });
    }
    bool Walked(const char* forum, const char* room)
    {
        bool walked = false;
        InDataFolder([&](CQuilvexApp&) {
            CWalkList walk;
            walk.LoadSave(FALSE);
            const CForumWalkData* area = walk.FindForum(forum);
            const CRoomWalkData* entry = area ? area->Find(room) : nullptr;
            walked = entry && entry->m_LastWalkTime != CRoomWalkData::NeverWalked();
        });
        return walked;
    }
    int LastRead(const char* forum, const char* room)
    {
        int number = -1;
        InDataFolder([&](CQuilvexApp&) {
            CLastRoomData last(forum, room);
            if (last.Load())
                number = last.m_wLastRead;
        });
        return number;
    }
    // The reservations as "AREA ROOM op hold".
    std::vector<std::string> Held()
    {
        CToDoList list;
        InDataFolder([&](CQuilvexApp&) { list.Load(); });
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* item = static_cast<CToDoItem*>(list.GetNext(pos));
            char text[80];
            std::snprintf(text, sizeof text, " %x %d", item->m_nOpCode, item->m_nHoldState);
            out.push_back(std::string(item->m_strArea.GetString()) + " " + item->m_strSubArea.GetString() + text);
        }
        return out;
    }
};

} // namespace

// The reservations and a due walk entry of one registered forum: the unread reads of rooms 1, 2 and
// the walked room 6 in one multi-room read, the titles of room 3, messages 1-2 of room 4 and a post
// there, room 5's pointer moved to 2; then the rooms opened as their windows would.
TEST_F(ForumSession, AnAccessCarriesOutTheForumsItemsAndTheRoomsTakeThemIn)
{
    Forum("PCTALK", kForum);
    ASSERT_TRUE(PrepareForums({"PCTALK:デモ太郎"}));
    m_folder.Write("post.txt", "SUB:投稿の題\r\n投稿の本文です。\r\n");
    CToDoItem* post = ReservationItem("PCTALK", "ROOM04", kToDoPost);
    post->m_strParam[4] = m_folder.Path("post.txt").c_str();
    Reserve({ReservationItem("PCTALK", "ROOM01", kToDoReadUnread), ReservationItem("PCTALK", "ROOM02", kToDoReadUnread),
             ReservationItem("PCTALK", "ROOM03", kToDoReadUnreadTitles), ReservationItem("PCTALK", "ROOM04", kToDoReadGiven, "1-2"),
             post, ReservationItem("PCTALK", "ROOM05", kToDoMoveReadPointer, "2")});
    Walk("PCTALK", {"ROOM06"});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    // In the run list's order: room by room, and in a room by code.
    EXPECT_TRUE(InOrder(record, {"host: GO PCTALK\n", "host: MES\n", "host: MRE ROOM:1-2,6\n", "host: 03\n",
                                 "host: RTN\n", "host: RX 04\n", "host: COM\n", "host: /POST\n", "host: #1-2\n",
                                 "host: RC D\n", "host: RX 05\n", "host: RC 2\n", "host: BYE\n"}))
        << record;
    EXPECT_EQ(record.find("host: GO PCTALK\n", record.find("host: GO PCTALK\n") + 1), std::string::npos) << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Reservations(), std::vector<std::string>{}) << "every item was carried out";

    for (const char* capture : {"PCTALK/ROOM01.ME$", "PCTALK/ROOM02.ME$", "PCTALK/ROOM06.ME$", "PCTALK/ROOM03.TT$",
                                "PCTALK/ROOM04.ME$"})
        EXPECT_NE(Data(capture).find("/)$"), std::string::npos) << capture;
    EXPECT_NE(Data("PCTALK/ROOM01.ME$").find("本文四"), std::string::npos);
    EXPECT_NE(Data("PCTALK/ROOM03.TT$").find("題二"), std::string::npos);
    const std::string roomList = Data("PCTALK/ROOMLIST.DAT");
    for (const char* title : {"雑談", "質問", "題名", "番号", "指定", "巡回"})
        EXPECT_NE(roomList.find(title), std::string::npos) << title << "\n" << roomList;
    EXPECT_EQ(LastRead("PCTALK", "ROOM01"), 4);
    EXPECT_EQ(LastRead("PCTALK", "ROOM06"), 1);
    EXPECT_EQ(LastRead("PCTALK", "ROOM05"), 2);
    EXPECT_TRUE(Walked("PCTALK", "ROOM06"));
    EXPECT_TRUE(Walked("PCTALK", "ROOM01"));

    InDataFolder([&](CQuilvexApp&) {
        CDoneList done;
        EXPECT_TRUE(done.Load());
        for (const char* room : {"ROOM01", "ROOM02", "ROOM06"})
            EXPECT_NE(done.Find(CDoneItem("PCTALK", room)), nullptr) << room;
        CUnReadList unread;
        unread.LoadSave(FALSE);
        EXPECT_TRUE(unread.Contains("PCTALK", "ROOM01"));

        // Room 1 as its window opens it: 2, 3 and 4 unread with their text, 2 and 3 under 1's
        // absent root, 4 under 2; new to the access.
        CTestStoreLists lists(&unread, nullptr, nullptr, &done, nullptr);
        CRoomDoc room;
        ASSERT_TRUE(room.OnOpenDocument("PCTALK\\ROOM01.IDX"));
        room.ImportCaptureFile();
        ASSERT_EQ(room.GetRecordCount(), 3);
        std::vector<int> numbers, replies;
        for (int i = 0; i < room.GetRecordCount(); ++i) {
            const IdxRecord* r = room.GetTable().GetRecord(i);
            numbers.push_back(r->wNumber);
            replies.push_back(r->wReplyTo);
            EXPECT_EQ(r->wFlags & (CArticleDoc::kTextPresent | CArticleDoc::kUnread),
                      CArticleDoc::kTextPresent | CArticleDoc::kUnread)
                << r->wNumber;
            EXPECT_TRUE(room.IsNewRecord(0, i)) << r->wNumber;
        }
        EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(replies, (std::vector<int>{1, 1, 2}));
        std::string threads;
        for (int t = 0; t < room.GetThreadCount(); ++t)
            threads += std::to_string(room.GetThreadEntry(t)->wDepth) + ":" +
                       std::to_string(room.GetThreadEntry(t)->wNumber) + " ";
        EXPECT_EQ(threads, "0:2 1:4 0:3 ");

        // Room 3's titles come in without text.
        CRoomDoc titles;
        ASSERT_TRUE(titles.OnOpenDocument("PCTALK\\ROOM03.IDX"));
        titles.ImportCaptureFile();
        ASSERT_EQ(titles.GetRecordCount(), 2);
        EXPECT_EQ(titles.GetTable().GetRecord(1)->wFlags & CArticleDoc::kTextPresent, 0);
    });
}

// What goes wrong in a forum, a row each: what the host is, what was reserved, what the error log
// holds (in order, among its entries) and what stays reserved (area, room, code, hold state).
TEST_F(ForumSession, FailuresInAForumLogAndKeepWhatTheyMust)
{
    struct Row {
        const char* what;
        std::vector<std::string> hostFlags;
        std::vector<CToDoItem*> items;
        std::vector<UINT> logged;
        std::vector<std::string> left;
    } rows[] = {
        {"a closed forum",
         {},
         {ReservationItem("FCLOSED", "ROOM01", kToDoReadUnread), ReservationItem("FCLOSED", "ROOM02", kToDoReadAll),
          ReservationItem("PCTALK", "ROOM02", kToDoReadAll)},
         {IDS_10229, IDS_10219, IDS_10219},
         {"FCLOSED ROOM01 3c0 0", "FCLOSED ROOM02 3e0 0"}},
        {"a split forum",
         {},
         {ReservationItem("FSPLIT", "ROOM01", kToDoReadUnread), ReservationItem("PCTALK", "ROOM02", kToDoReadAll)},
         {IDS_10219},
         {"FSPLIT ROOM01 3c0 3"}},
        {"a missing room",
         {},
         {ReservationItem("PCTALK", "ROOM09", kToDoReadAll), ReservationItem("PCTALK", "ROOM09", kToDoReadAllTitles),
          ReservationItem("PCTALK", "ROOM02", kToDoReadAll)},
         {IDS_10220, IDS_10220},
         {"PCTALK ROOM09 3e0 0", "PCTALK ROOM09 3e1 0"}},
        {"an unread read of a missing room",
         {},
         {ReservationItem("PCTALK", "ROOM09", kToDoReadUnread), ReservationItem("PCTALK", "ROOM02", kToDoReadUnread)},
         {IDS_10224},
         {}},
        {"congestion in a room",
         {"--congestion-at", "MRE"},
         {ReservationItem("PCTALK", "ROOM01", kToDoReadUnread), ReservationItem("PCTALK", "ROOM01", kToDoReadAllTitles)},
         {IDS_10248, IDS_10210},
         {"PCTALK ROOM01 3c0 0", "PCTALK ROOM01 3e1 0"}},
        {"a renewed room",
         {},
         {ReservationItem("PCTALK", "ROOM01", kToDoReadUnread), ReservationItem("PCTALK", "ROOM02", kToDoReadUnread)},
         {IDS_10401},
         {}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        Forum("PCTALK", kForum);
        Forum("FCLOSED", "closed ◆現在このフォーラムはメンテナンス中です\n");
        Forum("FSPLIT", "split\nscreen\n|＜分割＞\nentry FSUB1 その一\nentry FSUB2 その二\n");
        Forum("FSUB1", "member QVX00001 太郎\nscreen\n|＜その一＞\nroom 1 部屋\n");
        Forum("FSUB2", "member QVX00001 太郎\nscreen\n|＜その二＞\nroom 1 部屋\n");
        ASSERT_TRUE(PrepareForums({"PCTALK:デモ太郎", "FCLOSED:太郎", "FSPLIT:太郎"}, row.hostFlags));
        const bool split = std::string(row.what) == "a split forum";
        if (std::string(row.what) == "a renewed room")
            m_folder.Write("data/PCTALK/ROOMDB.DAT", "ROOM01\t1\t50\t0\t\r\n");
        if (split)
            Walk("FSPLIT", {"ROOM02"});
        Reserve(row.items);

        EXPECT_EQ(RunAccess(), 0) << m_output;

        const std::vector<std::string> logged = Logged();
        size_t at = 0;
        for (UINT id : row.logged) {
            const std::string text(LoadStringResource(id));
            while (at < logged.size() && logged[at] != text)
                ++at;
            EXPECT_LT(at, logged.size()) << id << "\n" << Data("ERRORLOG.TXT");
            ++at;
        }
        EXPECT_EQ(Held(), row.left) << Data("ERRORLOG.TXT");
        if (split)
            InDataFolder([](CQuilvexApp&) {
                CWalkList walk;
                walk.LoadSave(FALSE);
                const CForumWalkData* forum = walk.FindForum("FSPLIT");
                const CRoomWalkData* entry = forum ? forum->Find("ROOM02") : nullptr;
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->m_nHoldState, kHoldUntilReleased) << "the split forum's walk waits";
            });
        // Congestion hangs up; every other row logs off.
        EXPECT_EQ(WithoutCR(Record()).find("host: BYE\n") != std::string::npos, row.hostFlags.empty()) << Record();

        m_host.reset();
        std::filesystem::remove_all(m_folder.Path("data"));
        std::filesystem::remove(m_folder.Path("record.txt"));
    }
}
