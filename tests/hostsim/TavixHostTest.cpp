// The service's dialogue over a real loopback telnet connection, driven by a scripted client: the
// log-in prompts and their error answers, the notices and the weekly news, the main prompt's
// commands, the ways the host can be told to misbehave, and the record of what it received.
#include "hostsim/TavixHost.h"

#include "hostsim/HostRecord.h"
#include "hostsim/TelnetHost.h"
#include "tests/hostsim/HostClient.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>

namespace {

const std::string kRule = "      = = = = = = = = = = = = = = = = = = = = = = =";
const std::string kUserPrompt = " Enter User-ID  --->";
const std::string kPasswordPrompt = " Enter Password --->";

// The number is padded with blanks to six bytes, so the title starts in column 7 for 3 as well as
// for 12.
std::string Title(int number, const std::string& title)
{
    std::string text = std::to_string(number);
    text.resize(6, ' ');
    return text + title;
}

// The fixture is filled in memory instead of being loaded from files. Tests begin with Start or
// LogIn, or build a link, a service and a client of their own where a case needs a fresh
// connection.
class TavixHostTest : public ::testing::Test {
protected:
    TavixHostTest()
    {
        std::signal(SIGPIPE, SIG_IGN);
        // The flags are given by position, so their order must stay that of the user type.
        // QVX00001 has unread mail and an absence notice, QVX00002 has read mail and sees the
        // weekly news at log-in, QVX00003 belongs to the closed group, and QVX00004 has page
        // control on.
        m_fixture.users = {
            {"QVX00001", "secret", true, false, true, false, true, false},
            {"QVX00002", "pass2", false, true, false, false, false, false},
            {"QVX00003", "pass3", false, false, false, true, true, false},
            {"QVX00004", "pass4", false, false, false, false, true, true},
        };
        // Twelve titles are two more than a page of the log-in news holds. The index is the number
        // minus one: news[2] is document 3, whose twelve lines need a second page as well.
        for (int number = 1; number <= 12; ++number)
            m_fixture.news.push_back({number, "お知らせ" + std::to_string(number), {}});
        for (int line = 1; line <= 12; ++line)
            m_fixture.news[2].lines.push_back("本文" + std::to_string(line));
        m_fixture.news[4].lines = {"五の一", "五の二"};
    }

    // Starts the host and connects; returns what the host said first.
    std::string Start(const CTavixOptions& options = {})
    {
        m_service = std::make_unique<CTavixHost>(m_fixture, options, &m_record);
        m_link.SetHost(m_service.get());
        EXPECT_EQ(m_link.GetError(), "");
        m_client = std::make_unique<CHostClient>(m_link, CHostClient::ConnectLoopback(m_link.Port()));
        return m_client->ReadUntil("--->");
    }
    void LogIn(const std::string& id, const std::string& password)
    {
        Start();
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_EQ(Client().Exchange("ＳＶＣ", "--->"), "ＳＶＣ\r\n" + kUserPrompt);
        ASSERT_EQ(Client().Exchange(id, "--->"), id + "\r\n" + kPasswordPrompt);
        Client().Exchange(password, "＞");
    }
    CHostClient& Client() { return *m_client; }

    CHostFixture m_fixture;
    CHostRecord m_record;
    CTelnetHost m_link;
    std::unique_ptr<CTavixHost> m_service;
    std::unique_ptr<CHostClient> m_client;
};

// The lines form one session, so their order counts. A wrong password leads back to the user ID,
// not to the password prompt, which is why QVX00001 is sent again.
TEST_F(TavixHostTest, PlaysTheLogInPromptsAndTheirErrorAnswers)
{
    EXPECT_EQ(Start(), " Enter Connection-ID  --->");
    const struct Case {
        const char* send;
        std::string answer;
    } cases[] = {
        {"SVX", "SVX\r\n Enter Connection-ID  --->"},
        {"ＳＶＣ", "ＳＶＣ\r\n" + kUserPrompt},
        {"", "\r\n" + kUserPrompt},
        {"NOBODY", "NOBODY\r\n User-ID Error\r\n" + kUserPrompt},
        {"QVX00001", "QVX00001\r\n" + kPasswordPrompt},
        {"wrong", "\r\n Password ERROR\r\n" + kUserPrompt}, // the password is never echoed
        {"QVX00001", "QVX00001\r\n" + kPasswordPrompt},
        {"secret", "\r\n－－メールが届いています－－\r\n－現在，不在通知が登録されています－\r\n＞"},
    };
    for (const Case& c : cases) {
        // The last four bytes serve as the marker for either kind of reply: "--->", or CR LF and
        // the two bytes of "＞".
        const std::string last = std::string(c.answer.end() - 4, c.answer.end());
        EXPECT_EQ(Client().Exchange(c.send, last), c.answer) << "after " << c.send;
    }
    EXPECT_EQ(m_service->LoggedInId(), "QVX00001");
}

TEST_F(TavixHostTest, ShowsTheWeeklyNewsAtLogInPageByPage)
{
    Start();
    Client().Exchange("ＳＶＣ", "--->");
    Client().Exchange("QVX00002", "--->");
    std::string first =
        "\r\n－メールボックスにメールがあります－\r\n今週のお知らせ    NEW\r\n" + kRule + "\r\n";
    for (int number = 1; number <= 10; ++number)
        first += Title(number, "お知らせ" + std::to_string(number)) + "\r\n";
    first += "番号またはコマンド (改行で次頁)\r\n＞";
    EXPECT_EQ(Client().Exchange("pass2", "＞"), first);
    const std::string second =
        "\r\n" + Title(11, "お知らせ11") + "\r\n" + Title(12, "お知らせ12") + "\r\n" + kRule + "\r\n＞";
    // The marker includes the closing rule, so the reading ends at the end of the list and not at
    // an earlier prompt.
    EXPECT_EQ(Client().Exchange("", kRule + "\r\n＞"), second);
    // Six blanks, 23 signs and the 22 blanks between them: 6 + 45 = 51.
    EXPECT_EQ(kRule.size(), 51u);
}

TEST_F(TavixHostTest, AnswersTheCommandsOfTheMainPrompt)
{
    LogIn("QVX00001", "secret");
    // The table is one session that changes users at "LOG". In CP932 the second byte of "ソ" is
    // 0x5C, the code of a backslash, and it too must come back unchanged.
    const struct Case {
        std::string send;
        std::string answer;
    } cases[] = {
        {"SET DLM ON", "SET DLM ON\r\n＞"},
        {"set menu off", "set menu off\r\n＞"},
        {"SET PAGE OFF", "SET PAGE OFF\r\n＞"},
        {"", "\r\n＞"},
        // Eight-bit CP932 comes through without BINARY and is echoed as it came.
        {"GO 日本語ソフト", "GO 日本語ソフト\r\nそのサービスはありません\r\n＞"},
        {"HELLO", "HELLO\r\nコマンドが正しくありません\r\n＞"},
        {"LOG", "LOG\r\n" + kUserPrompt},
        {"QVX00004", "QVX00004\r\n" + kPasswordPrompt},
        {"pass4", "\r\n＞"},
        // Page control on: the screen is cleared before the prompt.
        {"SET DLM ON", "SET DLM ON\r\n\x1b[2J\x1b[1;1H＞"},
    };
    for (const Case& c : cases) {
        // The two bytes of "＞" at the end tell the main prompt from "--->" and so decide what to
        // wait for.
        const bool main = c.answer.substr(c.answer.size() - 2) == "＞";
        EXPECT_EQ(Client().Exchange(c.send, main ? "＞" : "--->"), c.answer) << "after " << c.send;
    }
    EXPECT_EQ(m_service->Setting("DLM"), "ON");
    EXPECT_EQ(m_service->Setting("MENU"), "OFF");
    EXPECT_EQ(m_service->LoggedInId(), "QVX00004");
}

// The group's menu stands in front of the service: "GO QVX" opens it, "1" passes through, and
// after that the same command is no longer known.
TEST_F(TavixHostTest, LeadsAClosedUserGroupThroughToTheService)
{
    LogIn("QVX00003", "pass3");
    EXPECT_EQ(Client().Exchange("GO QVX", "＞"), "GO QVX\r\n1     TAVIX\r\n＞");
    EXPECT_EQ(Client().Exchange("1", "＞"), "1\r\n＞");
    EXPECT_EQ(Client().Exchange("GO QVX", "＞"), "GO QVX\r\nそのサービスはありません\r\n＞");
}

TEST_F(TavixHostTest, ShowsTheNewsTitlesAndTheDocumentsAskedFor)
{
    LogIn("QVX00001", "secret");
    std::string titles = "GO NEW\r\n今週のお知らせ\r\n" + kRule + "\r\n";
    // With "GO NEW" all twelve titles come at once, without the page break of the log-in news.
    for (int number = 1; number <= 12; ++number)
        titles += Title(number, "お知らせ" + std::to_string(number)) + "\r\n";
    EXPECT_EQ(Client().Exchange("GO NEW", "＞"), titles + "＞");
    // A document opens with its number, the day and its title from column 19.
    const std::time_t now = std::time(nullptr);
    // The result is copied because localtime returns a shared buffer. tm_year counts from 1900, so
    // 126 % 100 gives 26, and tm_mon counts from 0.
    const std::tm local = *std::localtime(&now);
    char day[40];
    std::snprintf(day, sizeof day, "%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    // Six bytes of number, eight of date and four blanks put the title in column 19. The heading
    // and nine lines fill a page of ten. The unknown 99 is passed over within a list, while 77
    // asked for alone is an error.
    std::string page = "3,99,5\r\n3     " + std::string(day) + "    お知らせ3\r\n";
    for (int line = 1; line <= 9; ++line)
        page += "本文" + std::to_string(line) + "\r\n";
    EXPECT_EQ(Client().Exchange("3,99,5", "＞"), page + "続き (改行で次頁)\r\n＞");
    EXPECT_EQ(Client().Exchange("", "＞"), "\r\n本文10\r\n本文11\r\n本文12\r\n続き (改行で次文書)\r\n＞");
    EXPECT_EQ(Client().Exchange("", "＞"),
              "\r\n5     " + std::string(day) + "    お知らせ5\r\n五の一\r\n五の二\r\n表示終了\r\n＞");
    EXPECT_EQ(Client().Exchange("77", "＞"), "77\r\n番号が正しくありません\r\n＞");
}

TEST_F(TavixHostTest, SaysWhenTheNewsAreaCannotBeEntered)
{
    const struct Case {
        bool closed;
        bool empty;
        std::string line;
    } cases[] = {
        {true, false, "－保守作業の為しばらくの間御利用頂けません－"},
        {false, true, "－現在情報はありません－"},
    };
    // Each case changes the shared fixture before its service is built. The cleared news is not
    // brought back, so a case that needs titles would have to come before the empty one.
    for (const Case& c : cases) {
        m_fixture.bNewsClosed = c.closed;
        if (c.empty)
            m_fixture.news.clear();
        CTelnetHost link;
        CTavixHost service(m_fixture, {}, nullptr);
        link.SetHost(&service);
        CHostClient client(link, CHostClient::ConnectLoopback(link.Port()));
        client.ReadUntil("--->");
        client.Exchange("ＳＶＣ", "--->");
        client.Exchange("QVX00001", "--->");
        client.Exchange("secret", "＞");
        EXPECT_EQ(client.Exchange("GO NEW", "＞"), "GO NEW\r\n" + c.line + "\r\n＞");
    }
}

TEST_F(TavixHostTest, SaysFarewellAndClosesAfterBye)
{
    LogIn("QVX00001", "secret");
    EXPECT_EQ(Client().Exchange("BYE", "\r\n　"), "BYE\r\n　ご利用誠にありがとうございました。\r\n");
    const long closedMs = Client().WaitClosed();
    EXPECT_GE(closedMs, 0);
    EXPECT_LT(closedMs, 2000);
    // Eighteen double-byte characters make 36 bytes, which holds when the literals are compiled as
    // CP932.
    EXPECT_EQ(std::string("　ご利用誠にありがとうございました。").size(), 36u);
}

TEST_F(TavixHostTest, MisbehavesAsTold)
{
    const std::string congestion = "現在、サービスは大変混雑しています。後ほどのご利用をお願いします。";
    // A silent host leaves the connection open and does not even echo; a dropping one sends its
    // answer first and then closes. The drop after "password" comes once that prompt is out,
    // before a password is sent. The options are given by position.
    const struct Case {
        const char* name;
        CTavixOptions options;
        std::vector<std::string> sends; // after the connection ID; each answered with a prompt but the last
        std::string lastAnswer;         // all that came after the last send
        bool closed;
    } cases[] = {
        {"double login",
         {true, false, "", "", "\r\n", "", "", ""},
         {"QVX00001", "secret"},
         "\r\n◆二重ログインです◆\r\n",
         true},
        {"congestion",
         {false, true, "", "", "\r\n", "", "", ""},
         {"QVX00001"},
         "QVX00001\r\n" + congestion + "\r\n",
         true},
        {"silent after user", {false, false, "user", "", "\r\n", "", "", ""}, {"QVX00001"}, "", false},
        {"silent after main",
         {false, false, "main", "", "\r\n", "", "", ""},
         {"QVX00001", "secret", "SET DLM ON"},
         "",
         false},
        {"drop after password",
         {false, false, "", "password", "\r\n", "", "", ""},
         {"QVX00001"},
         "QVX00001\r\n" + kPasswordPrompt,
         true},
        {"drop after main",
         {false, false, "", "main", "\r\n", "", "", ""},
         {"QVX00004", "pass4"},
         "\r\n＞",
         true},
    };
    for (const Case& c : cases) {
        CTelnetHost link;
        CTavixHost service(m_fixture, c.options, nullptr);
        link.SetHost(&service);
        CHostClient client(link, CHostClient::ConnectLoopback(link.Port()));
        client.ReadUntil("--->");
        client.Exchange("ＳＶＣ", "--->");
        // The lines before the last are exchanged normally: the user ID is answered with "--->"
        // and later ones with "＞". Of QVX00001, secret and SET DLM ON, the third is left for the
        // Send below.
        for (size_t i = 0; i + 1 < c.sends.size(); ++i)
            client.Exchange(c.sends[i], i == 0 ? "--->" : "＞");
        client.Send(c.sends.back() + "\r");
        // The reading goes by time because a silent host gives no end to wait for.
        EXPECT_EQ(client.ReadFor(300), c.lastAnswer) << c.name;
        EXPECT_EQ(client.IsClosed(), c.closed) << c.name;
    }
}

TEST_F(TavixHostTest, RecordsEveryCommandButNotThePassword)
{
    CTestFolder folder;
    CHostRecord record(folder.Path("record.txt"));
    ASSERT_TRUE(record.IsOpen());
    CTavixHost service(m_fixture, {}, &record);
    m_link.SetHost(&service);
    CHostClient client(m_link, CHostClient::ConnectLoopback(m_link.Port()));
    client.ReadUntil("--->");
    client.Exchange("ＳＶＣ", "--->");
    client.Exchange("QVX00001", "--->");
    client.Exchange("secret", "＞");
    client.Exchange("SET DLM ON", "＞");
    client.Exchange("BYE", "\r\n　");
    const std::string expected =
        "host: ＳＶＣ\nhost: QVX00001\nhost: (password)\nhost: SET DLM ON\nhost: BYE\n";
    EXPECT_EQ(record.Text(), expected);
    // The file is read while the record is still open, so its lines must have been written out by
    // then.
    EXPECT_EQ(folder.Read("record.txt"), expected);
}

} // namespace
