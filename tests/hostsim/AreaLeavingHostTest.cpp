// "BBS" and "SMCHK" are commands of the whole service, typed in any area of the simulated host as an
// access does when its BBS items or its check of another ID's mail follow another area's: "BBS"
// leaves the area for the BBS's top menu, "SMCHK" is answered there, at the prompt it was typed at.
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "platform/base/CodePage.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class AreaLeavingHostTest : public ::testing::Test {
protected:
    AreaLeavingHostTest()
    {
        m_folder.MakeFolder("fixture");
        for (const char* folder : {"fixture/mail", "fixture/mail/QVX00001", "fixture/forums", "fixture/kiosas",
                                   "fixture/bills", "fixture/profiles"})
            m_folder.MakeFolder(folder);
        m_folder.Write("fixture/users.txt", "QVX00001 pw1 no-news\nQVX00002 pw2 no-news\n");
        m_folder.MakeFolder("fixture/mail/QVX00002");
        Fixture("bbs.txt", "opening\n|ＢＢＳの案内\nmenu 趣味\ntheme 趣味/釣り\n");
        Fixture("mail/QVX00001/1.txt", "key: TXT00001\nsender: QVX00002\nsubject: s\n\n本文\n");
        Fixture("mail/QVX00002/1.txt", "key: TXT00002\nsender: QVX00001\nsubject: s\n\n本文\n");
        Fixture("forums/FB.txt", "member QVX00001 太郎\nscreen\n|＜ＦＢ＞\nroom 1 雑談\nboard\n");
        Fixture("kiosas/GRP1.txt", "password kpw\nmember QVX00001 太郎\nroom 1 雑談室\n");
        Fixture("clip.txt", "holder QVX00001 経済\n");
        Fixture("bills/QVX00001.txt", "[monthly]\nご利用状況\n");
        Fixture("profiles/QVX00001.txt", "自己紹介\n");
    }
    void Fixture(const std::string& name, const std::string& cp932)
    {
        m_folder.Write("fixture/" + name, Cp932ToUtf8(cp932));
    }
    // The log-in's last answer.
    std::string LogIn()
    {
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_host = std::make_unique<CTavixHost>(m_fixture, CTavixOptions{}, &m_record);
        m_host->TakeOutput();
        Say("SVC");
        Say("QVX00001");
        return Say("pw1");
    }
    std::string Say(const std::string& line)
    {
        m_host->Receive(line + "\r");
        return m_host->TakeOutput();
    }

    CTestFolder m_folder;
    CHostFixture m_fixture;
    CHostRecord m_record;
    std::unique_ptr<CTavixHost> m_host;
};

} // namespace

// The places of the service, each with the lines typed after the log-in to reach it and its prompt.
const struct Place {
    const char* place;
    std::vector<std::string> reach;
    const char* prompt;
} kPlaces[] = {
    {"the service", {}, "＞"},
    {"mail", {"MAIL"}, "MAIL>"},
    {"a forum", {"GO FB"}, "FORUM>"},
    {"a room", {"GO FB", "RX 1"}, "CCS(1)>"},
    {"a forum's board", {"GO FB", "BUL"}, "BBS>"},
    {"the BBS", {"BBS"}, "＞"},
    {"the group forums' menu", {"GO KIOSA"}, "＞"},
    {"a group forum's top", {"GO KIOSA", "2", "GRP1", "kpw"}, "＞"},
    {"a group forum's room", {"GO KIOSA", "2", "GRP1", "kpw", "1"}, "KIOSA(1)>"},
    {"the clipping service", {"GO CLIP"}, "＞"},
    {"the bills", {"GO BILL"}, "＞"},
    {"the profiles", {"GO PROFILE"}, "＞"},
};

TEST_F(AreaLeavingHostTest, BBSLeavesEveryAreaForTheBBS)
{
    const std::string top = "BBS\r\nＢＢＳの案内\r\n 1. ご利用方法\r\n 2. 趣味\r\n＞";
    for (const Place& row : kPlaces) {
        SCOPED_TRACE(row.place);
        std::string reached = LogIn();
        for (const std::string& line : row.reach)
            reached = Say(line);
        ASSERT_GE(reached.size(), std::string(row.prompt).size());
        EXPECT_EQ(reached.substr(reached.size() - std::string(row.prompt).size()), row.prompt) << reached;
        EXPECT_EQ(Say("BBS"), top);
        EXPECT_EQ(Say("E"), "E\r\n＞") << "at the service's prompt again";
    }
}

TEST_F(AreaLeavingHostTest, SmchkIsAnsweredWhereItIsTyped)
{
    std::string counts = "QVX00002";
    counts.resize(11, ' ');
    counts += "1通 (1通未読)";
    for (const Place& row : kPlaces) {
        SCOPED_TRACE(row.place);
        LogIn();
        for (const std::string& line : row.reach)
            Say(line);
        EXPECT_EQ(Say("SMCHK QVX00002"), "SMCHK QVX00002\r\n" + counts + "\r\n" + row.prompt);
        EXPECT_EQ(Say("SMCHK QVX00009"), std::string("SMCHK QVX00009\r\n◆指定されたＩＤのメールは確認できません◆\r\n") + row.prompt);
    }
    EXPECT_NE(m_record.Text().find("mail: smchk QVX00002\n"), std::string::npos);
}
