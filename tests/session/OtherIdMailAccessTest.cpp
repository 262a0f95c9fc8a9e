// A whole automatic access with two IDs where the first checks the second's mailbox: with nothing
// waiting there, "SMCHK" saves the second ID's log-in; with a mail waiting, the second ID logs in
// and lists it.
#include "mail/MailDB.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class OtherIdMailAccessTest : public SessionTest, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(OtherIdMailAccessTest, SmchkDecidesTheSecondLogIn)
{
    const bool waiting = GetParam();
    m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\nQVX00002 other no-news\n");
    m_folder.MakeFolder("fixture/mail");
    m_folder.MakeFolder("fixture/mail/QVX00002");
    if (waiting)
        m_folder.Write("fixture/mail/QVX00002/1.txt", "key: TXT00001\nsender: QVX00001\nsubject: s\n\nbody\n");
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port, "--user2", "QVX00002", "--password2", "other"}));
    InDataFolder([](CQuilvexApp&) {
        CMailList list;
        list.Find("QVX00001")->m_SmchkIDs.AddTail("QVX00002");
        list.Find("QVX00002");
        EXPECT_TRUE(list.LoadSave(TRUE));
    });

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = Record();
    EXPECT_NE(record.find("host: SMCHK QVX00002\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("host: QVX00002\n") != std::string::npos, waiting) << record;
    if (waiting) {
        EXPECT_LT(record.find("host: QVX00002\n"), record.rfind("host: LIST\n")) << record;
    }
}

INSTANTIATE_TEST_SUITE_P(Mailbox, OtherIdMailAccessTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "MailWaits" : "Empty"); });
