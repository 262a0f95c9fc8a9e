// The profile autopilots against the simulated service's profile area on an in-memory line: two
// reads in a row staying in reading mode, an unknown ID logged, a registration and a deletion, the
// area under maintenance, and registration files that cannot be used.
#include "areas/ProfileAP.h"

#include "platform/base/CodePage.h"
#include "res/resource.h"
#include "tests/areas/HostLineSession.h"
#include "tests/support/ErrorLogEntries.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tests write the host's profiles as files under fixture/profiles and read what the autopilots
// captured from PROFILE/PROFILE.NE$; SetUp makes both folders first.
class ProfileAPTest : public HostLineSession {
protected:
    void SetUp() override
    {
        HostLineSession::SetUp();
        m_folder.MakeFolder("PROFILE");
        m_folder.MakeFolder("fixture/profiles");
        // The ID that is registered and deleted below; the user name ends the header line of its
        // captured profile.
        m_app.TavixID = "QVX00001";
        m_app.UserName = "デモ太郎";
    }
    // The text arrives as CP932 bytes, like the literals in this source, and is converted because
    // the fixture file is written as UTF-8.
    void Profile(const std::string& id, const std::string& cp932)
    {
        m_folder.Write("fixture/profiles/" + id + ".txt", Cp932ToUtf8(cp932));
    }
};

TEST_F(ProfileAPTest, ReadsInARowThenRegisterAndDelete)
{
    Profile("AAA11111", "趣味は囲碁です。\n二行目\n");
    Profile("BBB22222", "こんにちは\n");
    StartAtMain();
    // TypedSince moves this mark on, so each check sees only what was typed since the check before
    // it.
    size_t from = 0;
    EXPECT_EQ(RunAP(new CEnterProfileAP), 0);
    EXPECT_EQ(TypedSince(from), "GO PROFILE\r");
    EXPECT_EQ(RunAP(new CProfileReadAP("AAA11111", "たろう")), 0);
    EXPECT_EQ(TypedSince(from), "1\rAAA11111\r");
    // The second read finds the reading mode's prompt and types its ID at once.
    EXPECT_EQ(RunAP(new CProfileReadAP("BBB22222", "")), 0);
    EXPECT_EQ(TypedSince(from), "BBB22222\r");
    // An ID the host does not know still gives 0; it shows only as one log entry and as no block
    // in the capture.
    EXPECT_EQ(RunAP(new CProfileReadAP("CCC33333", "")), 0);
    EXPECT_EQ(TypedSince(from), "CCC33333\r");
    // The empty line ends reading mode, as the prompt's own text (改行で終了) says; the registration
    // below types its "2" only after that.
    EXPECT_EQ(RunAP(new CExitProfileReadModeAP), 0);
    EXPECT_EQ(TypedSince(from), "\r");

    const std::string capture = File("PROFILE/PROFILE.NE$");
    const size_t a = capture.find("/)$PROFILE(AAA11111");
    const size_t b = capture.find("/)$PROFILE(BBB22222");
    // Stops the test here, since substr with npos as its start would throw.
    ASSERT_NE(a, std::string::npos) << capture;
    ASSERT_NE(b, std::string::npos) << capture;
    EXPECT_EQ(capture.find("CCC33333"), std::string::npos);
    const std::string first = capture.substr(a, b - a);
    // The name given to the read ends the header line: たろう is three characters of two bytes each
    // in CP932, so the comparison starts 6 bytes before the first line break.
    EXPECT_EQ(first.substr(first.find("\r\n") - 6), "たろう\r\n趣味は囲碁です。\r\n二行目\r\n");
    // With an empty name the header is 33 bytes, 19 of them "/)$PROFILE(BBB22222", and the line
    // break must follow at once.
    EXPECT_EQ(capture.substr(b + 33), "\r\nこんにちは\r\n");
    EXPECT_EQ(capture.find("ID（改行で終了）"), std::string::npos);
    const std::vector<std::string> logged = ErrorLogMessages(ErrorLogText());
    ASSERT_EQ(logged.size(), 1u) << ErrorLogText();
    EXPECT_NE(ErrorLogText().find("CCC33333"), std::string::npos);
    EXPECT_TRUE(Done("PROFILE", "PROFILE"));

    // The own profile registered from a text file, then deleted.
    m_folder.Write("own.txt", "はじめまして\r\nよろしく\r\n");
    EXPECT_EQ(RunAP(new CProfileRegisterAP("QVX00001", m_folder.Path("own.txt").c_str())), 0);
    // Each line of the file goes out with a bare CR in place of its CR LF, and "/POST" closes the
    // text.
    EXPECT_EQ(TypedSince(from), "2\rはじめまして\rよろしく\r/POST\r2\r1\r");
    ASSERT_TRUE(m_fixture.profiles.texts.count("QVX00001"));
    EXPECT_EQ(m_fixture.profiles.texts.at("QVX00001"), (std::vector<std::string>{"はじめまして", "よろしく"}));
    const std::string after = File("PROFILE/PROFILE.NE$");
    EXPECT_NE(after.find("/)$PROFILE(QVX00001"), std::string::npos);
    EXPECT_NE(after.find("デモ太郎\r\nはじめまして\r\nよろしく\r\n"), std::string::npos) << after;
    EXPECT_EQ(RunAP(new CProfileDeregisterAP("QVX00001")), 0);
    EXPECT_EQ(TypedSince(from), "4\r1\r");
    EXPECT_FALSE(m_fixture.profiles.texts.count("QVX00001"));
}

TEST_F(ProfileAPTest, MaintenanceAndUnusableRegistrationFiles)
{
    // The file is empty: its presence alone closes the area.
    m_folder.Write("fixture/profiles/closed", "");
    StartAtMain();
    EXPECT_EQ(RunAP(new CEnterProfileAP), -1);
    EXPECT_NE(ErrorLogText().find("－現在、保守作業中です。"), std::string::npos);
    // Starts behind what the failed entry typed, so the empty result below shows that neither file
    // made the autopilot type anything.
    size_t from = TypedText().size();
    EXPECT_EQ(RunAP(new CProfileRegisterAP("QVX00001", m_folder.Path("missing.txt").c_str())), -1);
    m_folder.Write("empty.txt", "");
    EXPECT_EQ(RunAP(new CProfileRegisterAP("QVX00001", m_folder.Path("empty.txt").c_str())), -1);
    EXPECT_EQ(TypedSince(from), "");
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find("missing.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("empty.txt"), std::string::npos) << log;
}

// The prompt may be a line of its own or stuck to the last text line: "bID（改行で終了）" keeps "b", a
// prompt alone goes entirely, and an empty list stays empty.
TEST(ProfileReadEnd, NextIdPromptIsDropped)
{
    struct Case {
        std::vector<std::string> lines, kept;
    } cases[] = {
        {{"a", "ID（改行で終了）"}, {"a"}},
        {{"a", "bID（改行で終了）"}, {"a", "b"}},
        {{"a", "b"}, {"a", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        for (const std::string& line : c.lines)
            lines.Add(line.c_str());
        CProfileReadAP::DropNextIdPrompt(lines);
        std::vector<std::string> kept;
        for (int i = 0; i < lines.GetSize(); ++i)
            kept.push_back(lines[i].str());
        EXPECT_EQ(kept, c.kept);
    }
}

} // namespace
