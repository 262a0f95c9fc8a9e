// The group-forum autopilots against the simulated service's group forums on an in-memory line: a
// first visit and an entry from another group forum, the room's reads and posts, the handle, the
// organiser's setup work, the guest list, and the refusals and faults, each logged as it should.
#include "areas/EnterKiosaAP.h"
#include "areas/KiosaChangeHandleAP.h"
#include "areas/KiosaGuestAP.h"
#include "areas/KiosaRoomAP.h"
#include "areas/KiosaSetupAP.h"

#include "comm/SendDataTrace.h"
#include "hostsim/HostRecord.h"
#include "platform/base/CodePage.h"
#include "res/resource.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"
#include "tests/areas/HostLineSession.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/ErrorLogEntries.h"

#include "core/TextUtils.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const char kPassword[] = "kpw9531";
const char kMaintenance[] = "mnt7720";

// A line that writes every byte sent into SENDDATA.TR as the trace setting asks.
class CTracingLine : public CMemoryLine {
public:
    int WriteRaw(const BYTE* buf, int n) override
    {
        TraceSentData(buf, n);
        return CMemoryLine::WriteRaw(buf, n);
    }
};

class KiosaAPTest : public HostLineSession {
protected:
    void SetUp() override
    {
        HostLineSession::SetUp();
        m_folder.MakeFolder("KIOSA");
        m_folder.MakeFolder("fixture/kiosas");
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        m_app.TraceSendData = TRUE;
    }
    // The host's group forum, given in the program's code page.
    void HostKiosa(const std::string& name, const std::string& text)
    {
        m_folder.Write("fixture/kiosas/" + name + ".txt", Cp932ToUtf8(text));
    }
    // The program's record of it: the current ID as pair 1 with handle.
    CKiosaData* Record(const char* name, const char* handle = "", const char* id = "QVX00001")
    {
        auto* kiosa = new CKiosaData;
        kiosa->m_strName = name;
        kiosa->m_strID1 = id;
        kiosa->m_strHandle1 = handle;
        kiosa->m_strPassword = kPassword;
        kiosa->m_strPassword2 = kMaintenance;
        EXPECT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa));
        return kiosa;
    }
    void StartAtMain(const CTavixOptions& options = {})
    {
        CCommLine*& slot = *m_doc->GetLineSlot();
        delete slot; // the line of an earlier case of the same test
        slot = m_line = new CTracingLine;
        LogIn(options, &m_record, "", "＞");
    }
    // The logged entries as the ids of their messages.
    std::vector<UINT> Logged() const
    {
        std::vector<UINT> ids;
        for (const std::string& line : ErrorLogMessages(ErrorLogText())) {
            for (UINT id : {IDS_10210, IDS_10223, IDS_10238, IDS_10239, IDS_10248, IDS_10401, IDS_10447, IDS_10450}) {
                CString text;
                text.LoadString(id);
                if (line.find(text.GetString()) != std::string::npos) {
                    ids.push_back(id);
                    break;
                }
            }
        }
        return ids;
    }
    std::string RecordText() const { return m_folder.Exists("record.txt") ? m_folder.Read("record.txt") : ""; }

    CHostRecord m_record{m_folder.Path("record.txt")};
    LONG m_nUnread = -1;
};

// An open group forum: room 1 with three messages, the user's pointer after the first.
std::string OpenKiosa(const std::string& extra = "")
{
    return std::string("password ") + kPassword + "\nmaintenance " + kMaintenance +
           "\nopening\n|ようこそ\n|二行目\nroom 1 雑談室\npointer QVX00001 1\n"
           "message 1 AAA11111 はじめ\n|本文一\nmessage 2 BBB22222 二番\n|本文二\n"
           "message 3 AAA11111 三番\n|本文三\n" +
           extra;
}

TEST_F(KiosaAPTest, FirstVisitThenReadPostAndLearnTheHandle)
{
    HostKiosa("GRP1", OpenKiosa());
    CKiosaData* kiosa = Record("GRP1", "たろう");
    StartAtMain();
    size_t from = 0;
    BOOL newMember = FALSE;
    auto* enter = new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread);
    enter->SetNewMemberFlag(&newMember);
    EXPECT_EQ(RunAP(enter), 0);
    EXPECT_EQ(TypedSince(from), std::string("GO KIOSA\r2\rGRP1\r") + kPassword + "\r1\rたろう\r1\r");
    EXPECT_TRUE(newMember);
    EXPECT_EQ(m_nUnread, 2);
    // After the first visit's last answer every line is the opening message's, its echo too.
    EXPECT_EQ(File("KIOSA/GRP1.DAT"), "：1\r\nようこそ\r\n二行目\r\n");
    ASSERT_GE(kiosa->m_strTitle.GetLength(), 30);
    EXPECT_EQ(kiosa->m_strTitle.Left(17), " 1   00003 (   2)");
    EXPECT_EQ(kiosa->m_strTitle.Mid(28), "雑談室 ");
    EXPECT_EQ(m_fixture.kiosas[0].forum.members.at("QVX00001"), "たろう");
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();

    EXPECT_EQ(RunAP(new CEnterKiosaRoomAP), 0);
    EXPECT_EQ(TypedSince(from), "1\r");
    EXPECT_EQ(RunAP(new CKiosaMReadAP("GRP1", "")), 0);
    EXPECT_NE(TypedSince(from).find("MRE\r"), std::string::npos);
    const std::string capture = File("KIOSA/GRP1.ME$");
    EXPECT_NE(capture.find("本文二"), std::string::npos) << capture;
    EXPECT_NE(capture.find("本文三"), std::string::npos) << capture;
    EXPECT_EQ(capture.find("本文一"), std::string::npos) << capture;
    EXPECT_TRUE(Walked("KIOSA", "GRP1"));

    m_folder.Write("say.txt", "SUB:こんにちは\r\n書き込みです\r\n");
    EXPECT_EQ(RunAP(new CKiosaSayAP("GRP1", m_folder.Path("say.txt").c_str())), 0);
    ASSERT_EQ(m_fixture.kiosas[0].forum.rooms[0].messages.size(), 4u);
    EXPECT_EQ(m_fixture.kiosas[0].forum.rooms[0].messages.back().lines[0], "書き込みです");

    // From the room: out to the top, the handle read with an empty answer, the room line renewed.
    kiosa->m_strHandle1.Empty();
    from = TypedText().size();
    EXPECT_EQ(RunAP(new CKiosaChangeHandleAP("GRP1", "", &m_nUnread)), 0);
    EXPECT_EQ(TypedSince(from), "E\rOPT\r1\r\rE\r");
    EXPECT_EQ(kiosa->m_strHandle1, "たろう");
    // The own post stays unread on the host.
    EXPECT_EQ(kiosa->m_strTitle.Left(17), " 1   00004 (   1)");
    EXPECT_EQ(m_nUnread, 1);

    // The password never reached the trace or the host's record.
    EXPECT_EQ(File("SENDDATA.TR").find(kPassword), std::string::npos);
    EXPECT_EQ(RecordText().find(kPassword), std::string::npos);
    EXPECT_NE(RecordText().find("host: (password)"), std::string::npos) << RecordText();
    EXPECT_FALSE(IsSendTraceSuspended());
}

TEST_F(KiosaAPTest, MoveFromOneGroupForumToAnotherAndChangeTheHandle)
{
    HostKiosa("GRP1", OpenKiosa("member QVX00001 たろう\n"));
    HostKiosa("GRP2", OpenKiosa("member QVX00001 じろう\n"));
    Record("GRP1", "たろう");
    CKiosaData* second = Record("GRP2", "じろう", "QVX00009");
    StartAtMain();
    BOOL newMember = FALSE;
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), 0);
    size_t from = TypedText().size();
    auto* move = new CEnterKiosaAP(TRUE, "GRP2", &m_nUnread);
    move->SetNewMemberFlag(&newMember);
    m_nUnread = -1;
    EXPECT_EQ(RunAP(move), 0);
    EXPECT_EQ(TypedSince(from), std::string("MOV GRP2\r") + kPassword + "\r");
    EXPECT_FALSE(newMember);
    // Not the reading ID: the record's line stays, the count and the opening message are written.
    EXPECT_TRUE(second->m_strTitle.IsEmpty());
    EXPECT_EQ(m_nUnread, 2);
    EXPECT_EQ(File("KIOSA/GRP2.DAT"), "ようこそ\r\n二行目\r\n");

    // QVX00001 is pair 2 of GRP2's record here: its handle changes and is confirmed.
    second->m_strID2 = "QVX00001";
    second->m_strHandle2 = "じろう";
    EXPECT_EQ(RunAP(new CKiosaChangeHandleAP("GRP2", "さぶろう", &m_nUnread)), 0);
    EXPECT_EQ(TypedSince(from), "OPT\r1\rさぶろう\r1\rE\r");
    EXPECT_EQ(m_fixture.kiosas[1].forum.members.at("QVX00001"), "さぶろう");
    // No handle slot for the current ID: at once -1, unlogged, nothing sent.
    EXPECT_EQ(RunAP(new CKiosaChangeHandleAP("GRP9", "x", &m_nUnread)), -1);
    EXPECT_EQ(TypedSince(from), "");
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
}

TEST_F(KiosaAPTest, TheOrganiserChangesTheOpeningMessageAndTheRoomTitle)
{
    HostKiosa("QVX00001", OpenKiosa("member QVX00001 たろう\n"));
    CKiosaData* kiosa = Record("QVX00001", "たろう");
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "QVX00001", &m_nUnread)), 0);
    m_folder.Write("opening.txt", "新しいご挨拶\r\n二行目も\r\n");
    size_t from = TypedText().size();
    EXPECT_EQ(RunAP(new CKiosaUploadOpeningMessageAP("QVX00001", m_folder.Path("opening.txt").c_str(), &m_nUnread)),
              0);
    EXPECT_EQ(TypedSince(from), std::string("SETUP\r") + kMaintenance +
                                    "\r1\r2\r1\r1\r新しいご挨拶\r二行目も\r/POST\r2\r1\rE\rE\r");
    EXPECT_EQ(m_fixture.kiosas[0].forum.screen, (std::vector<std::string>{"新しいご挨拶", "二行目も"}));
    EXPECT_EQ(File("KIOSA/QVX00001.DAT"), "新しいご挨拶\r\n二行目も\r\n");

    EXPECT_EQ(RunAP(new CKiosaChangeRoomTitleAP("QVX00001", "新しい部屋", &m_nUnread)), 0);
    EXPECT_EQ(TypedSince(from), std::string("SETUP\r") + kMaintenance + "\r2\r新しい部屋\r1\r1\rE\r");
    EXPECT_EQ(m_fixture.kiosas[0].forum.rooms[0].title, "新しい部屋");
    EXPECT_EQ(kiosa->m_strTitle.Mid(28), "新しい部屋 ");
    EXPECT_EQ(m_nUnread, 2);
    EXPECT_TRUE(Logged().empty()) << ErrorLogText();
    EXPECT_EQ(File("SENDDATA.TR").find(kMaintenance), std::string::npos);
    EXPECT_EQ(RecordText().find(kMaintenance), std::string::npos);
}

TEST_F(KiosaAPTest, TheGuestListIsStoredUpToItsEnd)
{
    HostKiosa("GRP1", OpenKiosa("member QVX00001 たろう\nguest AAA11111 山田花子\nguest BBB22222 佐藤\n"));
    Record("GRP1", "たろう");
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), 0);
    EXPECT_EQ(RunAP(new CEnterKiosaRoomAP), 0);
    size_t from = TypedText().size();
    EXPECT_EQ(RunAP(new CKiosaGuestAP("GRP1")), 0);
    EXPECT_EQ(TypedSince(from), "E\rGUE\rE\r");
    EXPECT_EQ(File("KIOSA/GRP1.GUE"),
              "ID            名前\r\nAAA11111      山田花子\r\nBBB22222      佐藤\r\n");
}

struct EntryFailure {
    const char* name;
    std::string host;     // the host's group forum GRP1, empty for none
    bool recorded;        // the program's record of GRP1 exists
    const char* password; // the stored password
    int result;
    std::vector<UINT> logged;
    const char* typed; // what the program typed, "" for nothing
};

TEST_F(KiosaAPTest, EntryFailuresAreLoggedOnce)
{
    const EntryFailure cases[] = {
        {"not in the list", OpenKiosa(), false, kPassword, -1, {IDS_10238}, ""},
        {"unknown on the host", "", true, kPassword, -1, {IDS_10239}, "GO KIOSA\r2\rGRP1\rGRP1\r"},
        {"suspended", "refused ◆現在、主催者のID一時停止のため、このサービスは利用いただけません◆\n", true, kPassword,
         -1, {IDS_10239}, "GO KIOSA\r2\rGRP1\rGRP1\r"},
        {"maintenance", "refused －保守作業の為しばらくの間御利用頂けません－\n", true, kPassword, -1, {IDS_10239},
         "GO KIOSA\r2\rGRP1\rGRP1\r"},
        {"not set up", "setup-question\n", true, kPassword, -1, {IDS_10239}, "GO KIOSA\r2\rGRP1\r2\r"},
        {"wrong password", OpenKiosa(), true, "wrong", -1, {IDS_10239}, "GO KIOSA\r2\rGRP1\rwrong\rwrong\r"},
    };
    for (const EntryFailure& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.Path("fixture/kiosas"));
        m_folder.MakeFolder("fixture/kiosas");
        if (!c.host.empty())
            HostKiosa("GRP1", c.host);
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        if (c.recorded)
            Record("GRP1")->m_strPassword = c.password;
        std::filesystem::remove(m_folder.Path("ERRORLOG.TXT"));
        m_typed.clear();
        m_app.m_nHostPauseState = 0;
        StartAtMain();
        EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), c.result);
        EXPECT_EQ(Logged(), c.logged) << ErrorLogText();
        EXPECT_EQ(TypedText(), c.typed);
        EXPECT_EQ(m_app.m_nHostPauseState, 2);
    }
}

TEST_F(KiosaAPTest, AReadPointerAheadOfTheHostsIsRefused)
{
    HostKiosa("GRP1", OpenKiosa("member QVX00001 たろう\n"));
    Record("GRP1", "たろう");
    CLastRoomData last("KIOSA", "GRP1");
    last.m_wLastRead = 9;
    ASSERT_TRUE(last.Save());
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), -1);
    EXPECT_EQ(Logged(), std::vector<UINT>{IDS_10401}) << ErrorLogText();
}

TEST_F(KiosaAPTest, ARefusedMaintenancePasswordIsSentOncePerQuestion)
{
    HostKiosa("QVX00001", OpenKiosa("member QVX00001 たろう\n"));
    Record("QVX00001", "たろう")->m_strPassword2 = "wrong";
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "QVX00001", &m_nUnread)), 0);
    size_t from = TypedText().size();
    m_folder.Write("opening.txt", "x\r\n");
    EXPECT_EQ(RunAP(new CKiosaUploadOpeningMessageAP("QVX00001", m_folder.Path("opening.txt").c_str(), &m_nUnread)),
              -1);
    // The host asks three times; each question gets the password once, however long it stands.
    EXPECT_EQ(TypedSince(from), "SETUP\rwrong\rwrong\rwrong\r");
    EXPECT_EQ(Logged(), std::vector<UINT>{IDS_10447}) << ErrorLogText();
    EXPECT_EQ(File("KIOSA/QVX00001.DAT"), "ようこそ\r\n二行目\r\n");
}

TEST_F(KiosaAPTest, ARefusedGuestListKeepsTheEarlierFile)
{
    HostKiosa("GRP1", OpenKiosa("member QVX00001 たろう\nguests-refused\n"));
    Record("GRP1", "たろう");
    m_folder.Write("KIOSA/GRP1.GUE", "ID old\r\n");
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), 0);
    EXPECT_EQ(RunAP(new CKiosaGuestAP("GRP1")), -1);
    EXPECT_EQ(Logged(), std::vector<UINT>{IDS_10450}) << ErrorLogText();
    EXPECT_EQ(File("KIOSA/GRP1.GUE"), "ID old\r\n");
}

TEST_F(KiosaAPTest, CongestionWhileEnteringAborts)
{
    HostKiosa("GRP1", OpenKiosa("member QVX00001 たろう\n"));
    Record("GRP1", "たろう");
    CTavixOptions options;
    options.congestionAt = "GRP1";
    StartAtMain(options);
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "GRP1", &m_nUnread)), kAborted);
    EXPECT_EQ(Logged(), (std::vector<UINT>{IDS_10248, IDS_10210})) << ErrorLogText();
}

// A refused maintenance password: each "：" gets it once, however many polls the question stands.
class KiosaSetupModeScriptTest : public TerminalDocFixture {};

TEST_F(KiosaSetupModeScriptTest, AStandingQuestionGetsThePasswordOnce)
{
    CMemoryLine* line = AttachLine();
    int result = kStillRunning;
    m_doc->StartAutoPilot(new CRunChildAP(new CEnterKiosaSetupModeAP("QVX00001", "mpw"), result), FALSE);
    const char* const host[] = {"＞", "SETUP\r\n保守パスワードを入力してください\r\n：",
                                "\r\n◆保守パスワードが違います◆\r\n：", "\r\n◆保守パスワードが違います◆\r\n：",
                                "\r\n－保守を中止します－\r\n＞"};
    for (const char* text : host) {
        line->Feed(text);
        for (int i = 0; i < 20; ++i)
            Pump();
    }
    EXPECT_EQ(result, AP_FAILED);
    EXPECT_EQ(line->TakeWritten(), "SETUP\rmpw\rmpw\rmpw\r");
    EXPECT_EQ(ErrorLogMessages(ErrorLogText()).size(), 1u) << ErrorLogText();
}

// A record whose name came unchecked from KIOSADB.DAT and cannot name a file: refused before
// anything is sent, and no file outside KIOSA is written.
TEST_F(KiosaAPTest, ANameThatCannotNameAFileIsRefused)
{
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "../GRP1";
    kiosa->m_strID1 = "QVX00001";
    kiosa->m_strPassword = kPassword;
    m_app.m_pKiosaList->AddTail(kiosa);
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterKiosaAP(FALSE, "../GRP1", &m_nUnread)), -1);
    EXPECT_EQ(Logged(), std::vector<UINT>{IDS_10239}) << ErrorLogText();
    EXPECT_EQ(TypedText(), "");
    EXPECT_FALSE(m_folder.Exists("GRP1.DAT"));
}

// A guest list that stops at the prompt without its end line: the earlier file stays.
TEST_F(KiosaSetupModeScriptTest, AGuestListWithoutItsEndKeepsTheEarlierFile)
{
    m_folder.MakeFolder("KIOSA");
    m_folder.Write("KIOSA/GRP1.GUE", "ID old\r\n");
    CMemoryLine* line = AttachLine();
    int result = kStillRunning;
    m_doc->StartAutoPilot(new CRunChildAP(new CKiosaGuestAP("GRP1"), result), FALSE);
    for (const char* text : {"＞", "GUE\r\nID            名前\r\nAAA11111      山田\r\n＞"}) {
        line->Feed(text);
        for (int i = 0; i < 20; ++i)
            Pump();
    }
    EXPECT_EQ(result, AP_FAILED);
    EXPECT_EQ(line->TakeWritten(), "GUE\r");
    EXPECT_EQ(m_folder.Read("KIOSA/GRP1.GUE"), "ID old\r\n");
    EXPECT_EQ(ErrorLogMessages(ErrorLogText()).size(), 1u) << ErrorLogText();
}

// A "：" that shows for one poll only and is followed by more text is no question: nothing answers it.
TEST_F(KiosaSetupModeScriptTest, APromptSeenOnceIsNotAnswered)
{
    m_folder.MakeFolder("KIOSA");
    m_app.m_strCurrentID = "QVX00001";
    m_app.m_pKiosaList = std::make_unique<CKiosaList>();
    auto* kiosa = new CKiosaData;
    kiosa->m_strName = "GRP1";
    kiosa->m_strID1 = "QVX00001";
    kiosa->m_strHandle1 = "たろう";
    kiosa->m_strPassword = kPassword;
    ASSERT_TRUE(m_app.m_pKiosaList->AddSorted(kiosa));
    CMemoryLine* line = AttachLine();
    int result = kStillRunning;
    LONG unread = -1;
    m_doc->StartAutoPilot(new CRunChildAP(new CEnterKiosaAP(FALSE, "GRP1", &unread), result), FALSE);
    const struct {
        const char* text;
        int pumps;
    } host[] = {
        {"＞", 5},
        {"GO KIOSA\r\nキオサ\r\n＞", 5},
        {"2\r\nキオサ名を入力してください\r\n：", 5},
        {"GRP1\r\n：", 1},
        {"お知らせ\r\n番号　発言  最新  (未読)\r\n 1   00002 (   1)           部屋 \r\n＞", 300},
    };
    for (const auto& step : host) {
        line->Feed(step.text);
        for (int i = 0; i < step.pumps; ++i)
            Pump();
    }
    EXPECT_EQ(result, AP_DONE);
    EXPECT_EQ(line->TakeWritten(), "GO KIOSA\r2\rGRP1\r");
    EXPECT_EQ(unread, 1);
    EXPECT_EQ(m_folder.Read("KIOSA/GRP1.DAT"), "：お知らせ\r\n");
}

TEST(KiosaRoomLine, UnreadCountAndRoomPrompts)
{
    const struct {
        const char* line;
        LONG unread;
    } counts[] = {
        {" 1   00012 (0005)", 5}, {" 1   00012 (   7)    x", 7}, {" 1   00012 (", 0}, {" 1   00012 ( ", 0}, {"", 0},
        {" 1   00012 (abcd)", 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(GetKiosaUnreadCount(c.line), c.unread) << c.line;
    EXPECT_TRUE(IsKiosaRoomPrompt("KIOSA(1)>"));
    EXPECT_TRUE(IsKiosaRoomPrompt("KIOSA(12)>"));
    EXPECT_FALSE(IsKiosaRoomPrompt("KIOSA(1)"));
    EXPECT_FALSE(IsKiosaRoomPrompt("CCS(1)>"));
    EXPECT_TRUE(MatchWildcard(kKiosaRoomPattern, "KIOSA(1)>"));
    EXPECT_FALSE(MatchWildcard(kKiosaRoomPattern, "KIOSA(12)>"));
}

} // namespace
