// Whole automatic accesses: tavixsim on a free port, a data folder prepared by qvxprep, and quilvex
// started with /AQ on it, offscreen, until it quits by itself. The files it leaves and the host's
// record of what it was sent tell how the access went.
#include "res/resource.h"
#include "tests/session/SessionFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using AutomaticAccessTest = SessionTest;

CToDoItem* NewsItem(int code, const char* title = "")
{
    auto* item = new CToDoItem;
    item->m_strArea = "NEW";
    item->m_strSecondKey = "NEW";
    item->m_strSubArea = "NEW";
    item->m_nOpCode = code;
    item->m_strParam[0] = title;
    return item;
}

// One whole access per dialler: telnet, the COM-port modem and the TAPI modem (both behind the
// simulated modem and packet network on a pseudo-terminal).
TEST_F(AutomaticAccessTest, EachDiallerReadsTheReservedNewsAndLogsOff)
{
    struct Case {
        const char* road;
        std::vector<std::string> hostFlags; // empty: telnet
        const char* methodFlag;
        const char* network;
        std::vector<std::string> sent; // in the record besides the service's commands
    } cases[] = {
        {"telnet", {}, "--port", "telnet", {}},
        {"COM-port modem", {"--pty", "", "--dialect", "1"}, "--com", "ZOND1", {"modem: ATD", "pad: "}},
        {"TAPI modem", {"--pty", "", "--dialect", "2"}, "--tapi", "ZOND2", {"modem: ATD", "pad: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        std::vector<std::string> hostFlags = c.hostFlags;
        const bool telnet = hostFlags.empty();
        if (!telnet)
            hostFlags[1] = m_folder.Path("");
        const std::string where = telnet ? StartTelnetHost() : StartHost(hostFlags);
        ASSERT_FALSE(where.empty()) << m_host->Output();
        std::vector<std::string> flags = {c.methodFlag, where, "--network", c.network};
        if (!telnet)
            flags.insert(flags.end(), {"--profile", m_folder.Path("quilvex.ini")});
        ASSERT_TRUE(Prepare(flags));
        Reserve({NewsItem(kToDoNewsTitles), NewsItem(kToDoNewsRead, "Spring rates")});

        EXPECT_EQ(RunAccess(), 0) << m_output;

        std::vector<std::string> sent = c.sent;
        for (const char* command : {"host: ＳＶＣ\n", "host: QVX00001\n", "host: (password)\n",
                                    "host: SET DLM ON\n", "host: GO NEW\n", "host: 1\n", "host: BYE\n"})
            sent.push_back(command);
        const std::string record = Record();
        for (const std::string& command : sent)
            EXPECT_NE(record.find(command), std::string::npos) << command << "\n" << record;
        EXPECT_EQ(record.find("secret"), std::string::npos);
        EXPECT_EQ(Logged(), std::vector<std::string>{}) << Data("ERRORLOG.TXT");
        const std::string news = Data("NEW/NEW.NE$");
        EXPECT_NE(news.find("/)$TITLE("), std::string::npos) << news;
        EXPECT_NE(news.find("rates line"), std::string::npos) << news;
        EXPECT_EQ(Reservations(), std::vector<std::string>{}) << "both news items were carried out";
        EXPECT_FALSE(Data("ACCESS.LOG").empty());
        EXPECT_EQ(Data("SENDDATA.TR").find("secret"), std::string::npos);

        m_host.reset();
        std::filesystem::remove_all(m_folder.Path("data"));
        std::filesystem::remove(m_folder.Path("record.txt"));
    }
}

// With two IDs, the items of the second run after a log-in of their own on the same connection.
TEST_F(AutomaticAccessTest, TheItemsOfASecondIdRunAfterItsOwnLogIn)
{
    m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\nQVX00002 other no-news\n");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port, "--user2", "QVX00002", "--password2", "other"}));

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = Record();
    const size_t first = record.find("host: QVX00001\n"), log = record.find("host: LOG\n"),
                 second = record.find("host: QVX00002\n"), bye = record.find("host: BYE\n");
    EXPECT_NE(first, std::string::npos) << record;
    EXPECT_NE(second, std::string::npos) << record;
    EXPECT_LT(first, log) << record;
    EXPECT_LT(log, second) << record;
    EXPECT_LT(second, bye) << record;
    EXPECT_EQ(record.find("other"), std::string::npos);
    EXPECT_EQ(Record().find("secret"), std::string::npos);
}

// An access that cannot log in or loses its host ends with the reason in the error log, the
// reservations kept for the next access, and the program quits as asked.
TEST_F(AutomaticAccessTest, AFailedAccessLogsWhyAndKeepsTheReservations)
{
    struct Case {
        const char* what;
        std::vector<std::string> hostFlags;
        const char* password;
        std::vector<UINT> logged; // among the entries, in this order
    } cases[] = {
        {"wrong password", {}, "wrong", {IDS_10457, IDS_10210}},
        {"double login", {"--double-login"}, "secret", {IDS_10457, IDS_10210}},
        {"congestion", {"--congestion"}, "secret", {IDS_10248, IDS_10210}},
        {"line dropped", {"--drop-after", "main"}, "secret", {IDS_10244}},
        {"host silent", {"--silent-after", "password"}, "secret", {IDS_10243}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string port = StartTelnetHost(c.hostFlags);
        ASSERT_FALSE(port.empty()) << m_host->Output();
        ASSERT_TRUE(Prepare({"--port", port, "--timeout", "3"}, c.password));
        Reserve({NewsItem(kToDoNewsTitles), NewsItem(kToDoNewsRead, "Spring rates")});

        EXPECT_EQ(RunAccess(), 0) << m_output;

        const std::vector<std::string> logged = Logged();
        size_t at = 0;
        for (UINT id : c.logged) {
            const std::string text(LoadStringResource(id));
            while (at < logged.size() && logged[at] != text)
                ++at;
            EXPECT_LT(at, logged.size()) << text << "\n" << Data("ERRORLOG.TXT");
        }
        EXPECT_EQ(Reservations(), (std::vector<std::string>{"NEW 5120 ", "NEW 5376 Spring rates"}));
        EXPECT_EQ(Record().find("secret"), std::string::npos);

        m_host.reset();
        std::filesystem::remove_all(m_folder.Path("data"));
        std::filesystem::remove(m_folder.Path("record.txt"));
    }
}

} // namespace
