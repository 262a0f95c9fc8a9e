// The fixture folder: the demo fixture as shipped, and files that are wrong in each way the reader
// refuses, with the file and line named.
#include "hostsim/HostFixture.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The fixture files are UTF-8, whatever the program's literals are.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// The source tree's root, from this file's place in it.
std::string SourceRoot()
{
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/hostsim/"));
}

TEST(HostFixtureTest, ReadsTheDemoFixture)
{
    CHostFixture fixture;
    std::string error;
    ASSERT_TRUE(fixture.Load(SourceRoot() + "/hostsim/fixtures/demo", error)) << error;
    const CHostUser* user = fixture.FindUser("QVX00001");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->password, "demo1234");
    EXPECT_TRUE(user->bUnreadMail);
    EXPECT_FALSE(user->bAbsence);
    ASSERT_EQ(fixture.news.size(), 3u);
    EXPECT_EQ(fixture.news[0].number, 1);
    EXPECT_EQ(fixture.news[0].title, "年末年始のサポート窓口について"); // CP932, as it goes on the line
    EXPECT_EQ(fixture.news[2].lines.size(), 2u);
    EXPECT_FALSE(fixture.bNewsClosed);
}

TEST(HostFixtureTest, ReadsFlagsCommentsAndCrLf)
{
    CTestFolder folder;
    folder.Write("users.txt",
                 "# comment\r\nA1 pw1 cug page-control\r\n\r\nB2 pw2 read-mail absence no-news\r\n");
    folder.Write("news.txt", Utf8(u8"# comment\nclosed\n= 7 題名 二語\n本文\n"));
    CHostFixture fixture;
    std::string error;
    ASSERT_TRUE(fixture.Load(folder.Root(), error)) << error;
    ASSERT_EQ(fixture.users.size(), 2u);
    EXPECT_TRUE(fixture.users[0].bCug && fixture.users[0].bPageControl && !fixture.users[0].bReadMail);
    EXPECT_TRUE(fixture.users[1].bReadMail && fixture.users[1].bAbsence && fixture.users[1].bNoNews);
    EXPECT_TRUE(fixture.bNewsClosed);
    ASSERT_EQ(fixture.news.size(), 1u);
    EXPECT_EQ(fixture.news[0].title, "題名 二語");
    EXPECT_EQ(fixture.news[0].lines, std::vector<std::string>{"本文"});
}

TEST(HostFixtureTest, RefusesAMalformedFixtureAndKeepsNothingOfIt)
{
    const struct Case {
        const char* users; // null: no users.txt
        const char* news;  // null: no news.txt
        const char* error;
    } cases[] = {
        {nullptr, nullptr, "users.txt: cannot be read"},
        {"A1\n", nullptr, "users.txt:1: a user needs an ID and a password"},
        {"A1 pw\nB2 pw mail\n", nullptr, "users.txt:2: unknown flag \"mail\""},
        {"A1 pw\nA1 pw2\n", nullptr, "users.txt:2: the ID is there twice"},
        {"A1 pw\n", "text\n", "news.txt:1: text before the first \"= NUMBER TITLE\""},
        {"A1 pw\n", "= x title\n", "news.txt:1: a document needs a number above 0"},
        {"A1 pw\n", "= 0 title\n", "news.txt:1: a document needs a number above 0"},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        if (c.users)
            folder.Write("users.txt", c.users);
        if (c.news)
            folder.Write("news.txt", c.news);
        CHostFixture fixture;
        std::string error;
        EXPECT_FALSE(fixture.Load(folder.Root(), error)) << c.error;
        EXPECT_EQ(error, folder.Root() + "/" + c.error);
        EXPECT_TRUE(fixture.users.empty() && fixture.news.empty()) << c.error;
    }
}

} // namespace
