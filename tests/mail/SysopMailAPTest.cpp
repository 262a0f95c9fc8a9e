// Mail to a forum's sysop against the simulated service over loopback: typed after "SYM" at
// "FORUM>", the sent record under the forum's name right after "/POST", each sysop's absence notice
// in its own record, "MEXP" before a long text, a forum without sysop mail and a missing text
// refused and logged; and the executor's forum row for it.
#include "areas/EnterForumAP.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/PathUtils.h"
#include "mail/SendSysopMailAP.h"
#include "store/DoneList.h"
#include "tests/support/TavixSession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char kForum[] = "member QVX00001 デモ太郎\nscreen\n|＜ＰＣＴＡＬＫ＞\nroom 1 雑談\n";

class SysopMailAPTest : public TavixSessionTest {
protected:
    SysopMailAPTest()
    {
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("out");
        m_folder.MakeFolder("fixture/mail");
        m_folder.Write("fixture/users.txt", std::string(kUsers) + "QVX00003 pw3 no-news\n");
        Register("PCTALK");
        m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent = 0;
        ErrorLogStart();
    }
    void Sysops(const char* line, const char* absence2 = nullptr, const char* absence3 = nullptr)
    {
        Forum("PCTALK", std::string(kForum) + line);
        const char* notices[] = {absence2, absence3};
        for (int i = 0; i < 2; ++i) {
            if (!notices[i])
                continue;
            const std::string box = "mail/QVX0000" + std::to_string(i + 2);
            m_folder.MakeFolder("fixture/" + box);
            Fixture(box + "/absence.txt", notices[i]);
        }
    }
    std::vector<int> SendText(const std::string& text, const char* forum = "PCTALK")
    {
        m_folder.Write("sysop.txt", text);
        CTavixOptions options;
        options.mailOutFolder = m_folder.Path("out");
        StartHost(options);
        const CString path = MakePath(m_app.m_strDataFolder, "sysop.txt"), name = forum;
        return Run("QVX00001", {[name] { return new CEnterForumAP(name, nullptr); },
                                [path, name] { return new CSendSysopMailAP(path, name); }});
    }
    std::string Capture() const
    {
        std::string text = WithoutCR(File("MAIL/QVX00001.NE$"));
        for (size_t at = text.find("/)$"); at != std::string::npos; at = text.find("/)$", at + 1)) {
            const size_t open = text.find('(', at);
            if ((at == 0 || text[at - 1] == '\n') && open != std::string::npos && open + 15 <= text.size())
                text.replace(open + 1, 14, "<stamp>");
        }
        return text;
    }
    std::string AfterForum() const
    {
        const std::string commands = CommandsAfterLogin();
        const size_t at = commands.find("host: SET PAGE OFF\n");
        return at == std::string::npos ? commands : commands.substr(at + 19);
    }
};

} // namespace

// Typed after "1" at "＞"; the record carries the forum's name and the lines sent; the host got them
// byte for byte; the ID now has unconfirmed sent mail and the done item is under "MAIL".
TEST_F(SysopMailAPTest, TypesTheMailAndKeepsItsRecord)
{
    Sysops("sysop QVX00002\n");
    const auto results = SendText("こんにちは\r\n二行目\r\n");

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(AfterForum(), "host: SYM\nhost: 1\nhost: こんにちは\nhost: 二行目\nhost: /POST\n"
                            "mail: sysop mail PCTALK to QVX00002 bytes 18\n");
    EXPECT_EQ(File("out/001.mail"), "こんにちは\n二行目\n");
    EXPECT_EQ(Capture(), "/)$SM(<stamp>PCTALK SYSOP\nこんにちは\n二行目\n");
    EXPECT_EQ(m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent, 1);
    EXPECT_TRUE(m_app.m_bMailSentThisLogin);
    EXPECT_NE(m_app.m_pSessionDoneList->Find(CDoneItem("MAIL", "QVX00001")), nullptr);
}

// Two sysops away: each notice opens its own record after the sent one.
TEST_F(SysopMailAPTest, TwoAbsenceNoticesInARow)
{
    Sysops("sysop QVX00002 QVX00003\n", "旅行中です\n", "出張中\n");
    const auto results = SendText("本文\r\n");

    ASSERT_EQ(results.size(), 4u) << Record();
    EXPECT_EQ(results[2], AP_DONE);
    EXPECT_EQ(Capture(), "/)$SM(<stamp>PCTALK SYSOP\n本文\n/)$NPM(<stamp>\nQVX00002不在通知：\n旅行中です\n"
                         "/)$NPM(<stamp>\nQVX00003不在通知：\n出張中\n");
}

// 300 counted lines: "MEXP" at "FORUM>" before "SYM".
TEST_F(SysopMailAPTest, LongTextSendsMexpFirst)
{
    Sysops("sysop QVX00002\n");
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "x\r\n";
    const auto results = SendText(text);

    ASSERT_EQ(results.size(), 4u) << Record();
    EXPECT_EQ(results[2], AP_DONE);
    EXPECT_EQ(AfterForum().substr(0, 21), "host: MEXP\nhost: SYM\n") << AfterForum();
}

struct SysopRefusalCase {
    const char* name;
    const char* forumLine;
    bool textMissing;
    const char* logged;
    const char* commands;
};

class SysopMailRefusalTest : public SysopMailAPTest, public ::testing::WithParamInterface<SysopRefusalCase> {};

TEST_P(SysopMailRefusalTest, FailsLoggedAndSendsNothing)
{
    const SysopRefusalCase& c = GetParam();
    Sysops(c.forumLine);
    m_folder.Write("sysop.txt", "x\r\n");
    CTavixOptions options;
    options.mailOutFolder = m_folder.Path("out");
    StartHost(options);
    const CString path = MakePath(m_app.m_strDataFolder, c.textMissing ? "missing.txt" : "sysop.txt");
    const auto results = Run("QVX00001", {[] { return new CEnterForumAP("PCTALK", nullptr); },
                                          [path] { return new CSendSysopMailAP(path, "PCTALK"); }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_FAILED, CSequenceAP::kDone})) << Record();
    EXPECT_EQ(AfterForum(), c.commands);
    EXPECT_NE(ErrorLogText().find(c.logged), std::string::npos) << ErrorLogText();
    EXPECT_NE(ErrorLogText().find("PCTALK SYSOP"), std::string::npos) << ErrorLogText();
    EXPECT_FALSE(m_folder.Exists("out/001.mail"));
    EXPECT_EQ(m_app.m_pMailList->Find("QVX00001")->m_nUnconfirmedSent, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SysopMailRefusalTest,
    ::testing::Values(SysopRefusalCase{"NoSysopMail", "no-sysop-mail\nsysop QVX00002\n", false, "SYSOP宛メールを送れません。",
                                  "host: SYM\n"},
                      SysopRefusalCase{"TextMissing", "sysop QVX00002\n", true,
                                  "アップロード用のテキストファイルが読めません。", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The executor's forum row 0x380: the forum entered, the mail sent, the item done; a second one
// in a forum without sysop mail stays.
TEST_F(SysopMailAPTest, TheExecutorSendsItFromTheForum)
{
    Sysops("sysop QVX00002\n");
    Forum("OTHER", "member QVX00001 別名\nno-sysop-mail\nscreen\n|＜ＯＴＨＥＲ＞\n");
    Register("OTHER");
    m_folder.Write("sysop.txt", "本文\r\n");
    CToDoList run;
    for (const char* forum : {"OTHER", "PCTALK"}) {
        auto* item = new CToDoItem;
        item->m_strUserID = "QVX00001";
        item->m_strArea = forum;
        item->m_nOpCode = kToDoSysopMail;
        item->m_strParam[4] = MakePath(m_app.m_strDataFolder, "sysop.txt");
        run.AddTail(item);
    }
    CTavixOptions options;
    options.mailOutFolder = m_folder.Path("out");
    StartHost(options);

    const auto results = Run("QVX00001", {[&run] { return new CToDoAP(&run); }});

    ASSERT_EQ(results.size(), 3u) << Record();
    EXPECT_EQ(results[1], AP_DONE);
    ASSERT_EQ(run.GetCount(), 1);
    EXPECT_EQ(static_cast<const CToDoItem*>(run.GetHead())->m_strArea, "OTHER");
    EXPECT_EQ(File("out/001.mail"), "本文\n");
    EXPECT_EQ(CountOf(CommandsAfterLogin(), "host: SYM\n"), 2u) << CommandsAfterLogin();
}

// A line the host would take as the end of the text is neither typed nor kept in the record.
TEST_F(SysopMailAPTest, AnEndOfTextLineIsNeitherSentNorRecorded)
{
    Sysops("sysop QVX00002\n");
    const auto results = SendText("一行目\r\n..\r\n");

    ASSERT_EQ(results.size(), 4u) << Record();
    EXPECT_EQ(results[2], AP_DONE);
    EXPECT_EQ(AfterForum().find("host: ..\n"), std::string::npos) << AfterForum();
    EXPECT_EQ(Capture(), "/)$SM(<stamp>PCTALK SYSOP\n一行目\n");
    EXPECT_EQ(File("out/001.mail"), "一行目\n");
}
