// Posting a message against the simulated service: the lines typed, the message the room then holds,
// the files without a body, the host's refusals and congestion; on an in-memory line, the "◆" answer
// and the pacing of the text.
#include "areas/MesSayAP.h"
#include "tests/areas/ForumReadSession.h"
#include "tests/support/TerminalDocFixture.h"

using namespace forumread;

namespace {

class MesSayAPTest : public ForumReadSession {
protected:
    // The message file, written as the editor leaves it; its path.
    std::string Message(const std::string& name, const std::string& text)
    {
        m_folder.MakeFolder("UPLOAD");
        m_folder.Write("UPLOAD/" + name, text);
        return m_folder.Path("UPLOAD/" + name);
    }
    CForumRoom& HostRoom(int number) { return *m_fixture.FindForum("SAY")->FindRoom(number); }
};

MakeAP Say(const char* room, const std::string& path)
{
    const CString r = room, p = path.c_str();
    return [r, p] { return new CMesSayAP("SAY", r, p); };
}

const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＳＡＹ＞\n"
                      "room 1 雑談\nmessage 1 QVX00003 はじめまして\n|よろしく\n"
                      "room 2 full 満室\n"
                      "room 3 limit-after-post 制限\n";

} // namespace

// The file goes out as it stands but for the lines that would end the host's input; "/POST" ends
// it; the room holds the message under its next number, with the title, the number answered and
// the body exact.
TEST_F(MesSayAPTest, ThePostJoinsItsRoom)
{
    Forum("SAY", kForum);
    Register("SAY");
    m_app.FlyingTextUp = 3;
    StartHost();
    const std::string path = Message("26122700.STX", "SUB:ご挨拶\r\nRE:1\r\n本文の一行目\r\n/POST\r\n"
                                                     "\r\n  字下げ /)$MESDLM(\r\n／Ｅ\r\n最後の行");

    const auto results = Run({EnterForum("SAY"), EnterRoom("SAY", "ROOM01"), Say("ROOM01", path)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin(),
              "host: GO SAY\nhost: SEND OFF\nhost: RX 01\nhost: COM\nhost: SUB:ご挨拶\nhost: RE:1\n"
              "host: 本文の一行目\nhost: \nhost:   字下げ /)$MESDLM(\nhost: 最後の行\nhost: /POST\n");
    const CForumRoom& room = HostRoom(1);
    ASSERT_EQ(room.messages.size(), 2u);
    const CForumMessage& posted = room.messages[1];
    EXPECT_EQ(posted.number, 2u);
    EXPECT_EQ(posted.id, "QVX00001");
    EXPECT_EQ(posted.title, "ご挨拶");
    EXPECT_EQ(posted.replyTo, 1u);
    EXPECT_EQ(posted.lines,
              (std::vector<std::string>{"本文の一行目", "", "  字下げ /)$MESDLM(", "最後の行"}));
    EXPECT_EQ(ErrorLogText().find("発言"), std::string::npos) << ErrorLogText();
}

// A second "SUB:" line is body text; a file without any body sends nothing.
TEST_F(MesSayAPTest, FilesWithAndWithoutABody)
{
    Forum("SAY", kForum);
    Register("SAY");
    StartHost();
    const std::string noBody = Message("A.STX", "SUB:題\r\nRE:1\r\n/E\r\n..\r\n");
    const std::string empty = Message("B.STX", "");
    const std::string missing = m_folder.Path("UPLOAD/NONE.STX");
    const std::string secondSubject = Message("C.STX", "SUB:題\r\nSUB:二つ目\r\n");

    const auto results = Run({EnterForum("SAY"), EnterRoom("SAY", "ROOM01"), Say("ROOM01", noBody),
                              Say("ROOM01", empty), Say("ROOM01", missing), Say("ROOM01", secondSubject)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_FAILED, AP_FAILED, AP_FAILED, AP_DONE,
                                         CSequenceAP::kDone}))
        << CommandsAfterLogin();
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "host: COM\n"), 1u) << CommandsAfterLogin();
    ASSERT_EQ(HostRoom(1).messages.size(), 2u);
    EXPECT_EQ(HostRoom(1).messages[1].title, "題");
    EXPECT_EQ(HostRoom(1).messages[1].lines, std::vector<std::string>{"SUB:二つ目"});
    const std::string log = ErrorLogText();
    EXPECT_EQ(CountOf(log, "本文が１行もないため発言をアップできません。"), 3u) << log;
    for (const std::string& path : {noBody, empty, missing})
        EXPECT_NE(log.find(path), std::string::npos) << path;
}

// The host's refusals: a full room before the text (nothing typed), the posting limit after
// "/POST" (the message is not kept); the run goes on at the room prompt.
TEST_F(MesSayAPTest, RefusedPosts)
{
    Forum("SAY", kForum);
    Register("SAY");
    StartHost();
    const std::string path = Message("A.STX", "SUB:題\r\n本文\r\n");

    const auto results = Run({EnterForum("SAY"), EnterRoom("SAY", "ROOM02"), Say("ROOM02", path),
                              EnterRoom("SAY", "ROOM03"), Say("ROOM03", path), Say("ROOM03", path)});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, AP_FAILED, AP_DONE, AP_FAILED, AP_FAILED,
                                         CSequenceAP::kDone}))
        << CommandsAfterLogin();
    const std::string commands = CommandsAfterLogin();
    EXPECT_NE(commands.find(
                  "host: RX 02\nhost: COM\nhost: RX 03\nhost: COM\nhost: SUB:題\nhost: 本文\nhost: /POST\n"),
              std::string::npos)
        << commands;
    EXPECT_TRUE(HostRoom(2).messages.empty());
    EXPECT_TRUE(HostRoom(3).messages.empty());
    const std::string log = ErrorLogText();
    EXPECT_EQ(CountOf(log, "発言ができません。"), 3u) << log;
    EXPECT_EQ(CountOf(log, "－登録個数が最大のため登録出来ません－"), 1u) << log;
    EXPECT_EQ(CountOf(log, "－発言数が制限を越えました－"), 2u) << log;
}

TEST_F(MesSayAPTest, CongestionAfterComEndsTheRun)
{
    Forum("SAY", kForum);
    Register("SAY");
    CTavixOptions options;
    options.congestionAt = "COM";
    StartHost(options);
    const std::string path = Message("A.STX", "本文\r\n");

    const auto results = Run({EnterForum("SAY"), EnterRoom("SAY", "ROOM01"), Say("ROOM01", path)});

    EXPECT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, kAborted})) << CommandsAfterLogin();
    EXPECT_EQ(CommandsAfterLogin().find("host: 本文"), std::string::npos);
    EXPECT_EQ(CountOf(ErrorLogText(), "エラーのためオートパイロットを中断しました。"), 1u) << ErrorLogText();
    EXPECT_EQ(HostRoom(1).messages.size(), 1u);
}

namespace {

// The test is the host, byte for byte.
class MesSayHostTextTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        m_folder.Write("M.STX", "SUB:t\r\nb1\r\nb2\r\n");
        m_app.FlyingTextUp = 0;
    }
    void Start(CMesSayAP* say)
    {
        m_doc->StartAutoPilot(new CRunChildAP(say, m_result), FALSE);
        Pump();
        Pump();
    }
    std::string Answer(const std::string& bytes)
    {
        m_line->Feed(bytes);
        for (int i = 0; i < 4; ++i)
            Pump();
        return m_line->TakeWritten();
    }

    CMemoryLine* m_line = nullptr;
    int m_result = kStillRunning;
};

} // namespace

// Any "◆" line right after the echo refuses the post before the text; the run ends at the room
// prompt only, whatever else comes.
TEST_F(MesSayHostTextTest, ADiamondNoticeRefusesThePost)
{
    Start(new CMesSayAP("F", "ROOM01", m_folder.Path("M.STX").c_str()));
    EXPECT_EQ(m_line->TakeWritten(), "COM\r");
    EXPECT_EQ(Answer("COM\r\n◆只今この会議室には書き込めません◆\r\nFORUM>"), "");
    EXPECT_EQ(m_result, kStillRunning) << "FORUM> is not the room prompt";
    EXPECT_EQ(Answer("\r\nCCS(1)>"), "");
    EXPECT_EQ(m_result, AP_FAILED);
    EXPECT_NE(ErrorLogText().find("◆只今この会議室には書き込めません◆"), std::string::npos);
}

// The text waits for its echoes at the default window, "/POST" follows the last echo, and the
// host's number line passes on the way to the prompt; a group form's prompt pattern is taken.
TEST_F(MesSayHostTextTest, TheTextIsPacedAndEndedByPost)
{
    auto* say = new CMesSayAP("KIOSA", "QVX00009", m_folder.Path("M.STX").c_str());
    say->m_strPromptPattern = "KIOSA(?)>";
    Start(say);
    EXPECT_EQ(m_line->TakeWritten(), "COM\r");
    EXPECT_EQ(Answer("COM\r\n発言を入力してください（/POST:登録  /E:中止）\r\n"), "SUB:t\r");
    EXPECT_EQ(Answer("SUB:t\r\n"), "b1\r");
    EXPECT_EQ(Answer("b1\r\n"), "b2\r");
    EXPECT_EQ(Answer("b2\r\n"), "/POST\r");
    EXPECT_EQ(Answer("/POST\r\n発言番号 00012 で登録しました\r\nCCS(1)>"), "");
    EXPECT_EQ(m_result, kStillRunning);
    EXPECT_EQ(Answer("\r\nKIOSA(1)>"), "");
    EXPECT_EQ(m_result, AP_DONE);
}
