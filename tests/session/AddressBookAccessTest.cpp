// A whole automatic access that changes the address books on the host: two reserved changes of one
// ID go in one "ADD" with one read, the other ID's change in its own after its log-in; each ID's
// MAIL\<ID>.ADD then equals the host's listing line for line.
#include "platform/base/CodePage.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CToDoItem* BookItem(const char* id, int op, const char* group, const char* ids)
{
    auto* item = new CToDoItem;
    item->m_strUserID = id;
    item->m_strArea = "MAIL";
    item->m_strSubArea = id;
    item->m_nOpCode = op;
    item->m_strParam[0] = group;
    item->m_strParam[1] = ids;
    return item;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

using AddressBookAccessTest = SessionTest;

} // namespace

TEST_F(AddressBookAccessTest, EachIdsChangesInOneVisitAndTheBooksReadBack)
{
    m_folder.Write("fixture/users.txt", "QVX00001 secret no-news\nQVX00002 other no-news\nQVX00003 x no-news\n");
    m_folder.MakeFolder("fixture/mail");
    m_folder.MakeFolder("fixture/mail/QVX00001");
    m_folder.MakeFolder("fixture/mail/QVX00002");
    m_folder.Write("fixture/mail/QVX00001/address.txt", Cp932ToUtf8("友人 QVX00002 花子\n友人 QVX00003\n"));
    const std::string port = StartTelnetHost();
    ASSERT_FALSE(port.empty()) << m_host->Output();
    ASSERT_TRUE(Prepare({"--port", port, "--user2", "QVX00002", "--password2", "other"}));
    Reserve({BookItem("QVX00001", kToDoAddressAdd, "家族", "QVX00002"),
               BookItem("QVX00001", kToDoAddressDelete, "友人", "QVX00003"),
               BookItem("QVX00002", kToDoAddressAdd, "仲間", "QVX00001,QVX00003")});

    EXPECT_EQ(RunAccess(), 0) << m_output;

    const std::string record = Record();
    EXPECT_EQ(Count(record, "host: ADD\n"), 2u) << record;
    EXPECT_EQ(Count(record, "host: 4\n"), 2u) << record;
    EXPECT_TRUE(Reservations().empty()) << ::testing::PrintToString(Reservations()) << Data("ERRORLOG.TXT");
    const std::string header = "同報グループ名    ID                名前\r\n";
    EXPECT_EQ(Data("MAIL/QVX00001.ADD"), header + "友人              QVX00002          花子\r\n"
                                                    "家族              QVX00002\r\n");
    EXPECT_EQ(Data("MAIL/QVX00002.ADD"), header + "仲間              QVX00001\r\n                  QVX00003\r\n");
}
