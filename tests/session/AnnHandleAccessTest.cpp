// Whole automatic accesses that read a forum's announcement board and change or read handles:
// tavixsim plays the forum, quilvex /AQ carries out the reservations, and the test reads the host's
// record, the board's capture as the announcement window takes it in, the walk list and FORUMDB.DAT.
#include "autopilot/ToDoItem.h"
#include "autopilot/WalkList.h"
#include "platform/base/CodePage.h"
#include "store/AnnDoc.h"
#include "store/AutoDeleteList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/RoomNameList.h"
#include "tests/session/SessionFixture.h"
#include "tests/session/SessionSupport.h"
#include "tests/store/TestStoreLists.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class AnnHandleAccessTest : public SessionTest {
protected:
    AnnHandleAccessTest()
    {
        m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\n");
        m_folder.MakeFolder("fixture/forums");
    }
    void Forum(const char* name, const char* text)
    {
        m_folder.Write(std::string("fixture/forums/") + name + ".txt", Cp932ToUtf8(text));
    }
    bool PrepareForums(const std::vector<std::string>& forums)
    {
        const std::string port = StartTelnetHost();
        EXPECT_FALSE(port.empty()) << m_host->Output();
        std::vector<std::string> flags = {"--port", port};
        for (const std::string& forum : forums)
            flags.insert(flags.end(), {"--forum", Cp932ToUtf8(forum)});
        return Prepare(flags);
    }
    CForumData Stored(const char* forum)
    {
        CForumData copy;
        InDataFolder([&](CQuilvexApp&) {
            CForumList list;
            ASSERT_TRUE(list.Load());
            const CForumData* data = list.Find(forum);
            ASSERT_NE(data, nullptr) << forum;
            copy.m_strHandle1 = data->m_strHandle1;
            copy.m_strID1 = data->m_strID1;
        });
        return copy;
    }
};

const char kBoard[] = "member QVX00001 デモ太郎\nscreen\n|＜ＡＮＮＦ＞\n"
                      "announcement 1 26/01/04 年始\n|年始の本文\n"
                      "announcement 2 26/02/01 二月\n|二月の本文\n"
                      "announcement 3 26/02/10 glued 保守\n|保守の本文\n|保守の最後\n"
                      "announcement 5 26/03/01 三月\n|三月の本文\n";

} // namespace

// A dated read takes 2, 3 and 5 (3's last line glued to its prompt) and walks the board; a read by
// number takes 1 and 5 and logs 4 as missing. Both items are done; the announcement window takes
// the five texts in, each its own record.
TEST_F(AnnHandleAccessTest, AnnouncementsByDateAndByNumber)
{
    Forum("ANNF", kBoard);
    ASSERT_TRUE(PrepareForums({"ANNF:デモ太郎"}));
    Reserve({ReservationItem("ANNF", "ANN", kToDoAnnouncementsNew, "260201"),
             ReservationItem("ANNF", "ANN", kToDoAnnouncementsGiven, "1,4-5")});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO ANNF\n", "host: ANN\n", "host: 2-3,5\n", "host: E\n", "host: ANN\n",
                                 "host: 1,5\n", "host: E\n", "host: BYE\n"}))
        << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{"アーティクルが読み取れません。"}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Reservations(), std::vector<std::string>{});

    InDataFolder([&](CQuilvexApp&) {
        CWalkList walk;
        walk.LoadSave(FALSE);
        const CForumWalkData* forum = walk.FindForum("ANNF");
        const CRoomWalkData* board = forum ? forum->Find("ANN") : nullptr;
        ASSERT_NE(board, nullptr);
        EXPECT_NE(board->m_LastWalkTime, CRoomWalkData::NeverWalked());
        CDoneList done;
        EXPECT_TRUE(done.Load());
        EXPECT_NE(done.Find(CDoneItem("ANNF", "ANN")), nullptr);

        CAutoDeleteList rules;
        rules.AddMissingDefaults();
        CUnReadList unread;
        CTestStoreLists lists(&unread, nullptr, nullptr, &done, &rules);
        CAnnDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("ANNF/ANN.AIX"));
        doc.ImportCaptureFile();
        ASSERT_EQ(doc.GetRecordCount(), 5);
        std::string texts;
        for (int i = 0; i < doc.GetRecordCount(); ++i) {
            CString text;
            texts += doc.GetArticleText(text, nullptr, 0, i).str() + "|";
        }
        for (const char* line : {"二月の本文", "保守の本文\r\n保守の最後\r\n", "三月の本文", "年始の本文"})
            EXPECT_NE(texts.find(line), std::string::npos) << line << "\n" << texts;
        EXPECT_EQ(texts.find("next>"), std::string::npos) << texts;
    });
}

// A due walk entry of the board reads it from its last walk on: never walked, every announcement.
TEST_F(AnnHandleAccessTest, ADueWalkOfTheBoardReadsItFromItsLastWalk)
{
    Forum("ANNF", kBoard);
    ASSERT_TRUE(PrepareForums({"ANNF:デモ太郎"}));
    InDataFolder([&](CQuilvexApp&) { KeepDueWalks({{"ANNF", "ANN", kWalkContents}}); });

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO ANNF\n", "host: ANN\n", "host: 1-3,5\n", "host: E\n", "host: BYE\n"}))
        << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    InDataFolder([&](CQuilvexApp&) {
        CWalkList walk;
        walk.LoadSave(FALSE);
        const CRoomWalkData* board = walk.FindForum("ANNF")->Find("ANN");
        EXPECT_NE(board->m_LastWalkTime, CRoomWalkData::NeverWalked());
    });
}

// A reserved handle goes to the host and into FORUMDB.DAT; an empty one reads the host's into the
// other forum's record; the reserved handle of a forum joined in this very access is not sent again.
TEST_F(AnnHandleAccessTest, AHandleChangedAndRead)
{
    Forum("HF", "member QVX00001 旧名\nscreen\n|＜ＨＦ＞\n");
    Forum("HG", "member QVX00001 ホストの名\nscreen\n|＜ＨＧ＞\n");
    Forum("HN", "screen\n|＜ＨＮ＞\n");
    ASSERT_TRUE(PrepareForums({"HF:旧名", "HG:手元の名", "HN:新人"}));
    Reserve({ReservationItem("HF", "", kToDoHandleChange, "新しい名"), ReservationItem("HG", "", kToDoHandleChange, ""),
             ReservationItem("HN", "", kToDoHandleChange, "新人", "新規")});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = WithoutCR(Record());
    EXPECT_TRUE(InOrder(record, {"host: GO HF\n", "host: OPT\n", "host: 3\n", "host: 新しい名\n", "host: 1\n",
                                 "host: E\n", "host: GO HG\n", "host: OPT\n", "host: 3\n", "host: \n",
                                 "host: E\n", "host: GO HN\n", "host: BYE\n"}))
        << record;
    const size_t joined = record.find("host: GO HN\n");
    ASSERT_NE(joined, std::string::npos);
    EXPECT_EQ(record.find("host: OPT\n", joined), std::string::npos) << record;
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
    EXPECT_EQ(Reservations(), std::vector<std::string>{});
    EXPECT_EQ(Stored("HF").m_strHandle1, CString("新しい名"));
    EXPECT_EQ(Stored("HG").m_strHandle1, CString("ホストの名"));
    EXPECT_EQ(Stored("HN").m_strHandle1, CString("新人"));
}
