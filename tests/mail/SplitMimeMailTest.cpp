// Splitting a MIME mail into message/partial parts: where the parts are cut, what each carries,
// and munpack joining them back into the attachments.
#include "mail/SplitMimeMail.h"

#include "app/QuilvexApp.h"
#include "mail/MailEncoders.h"
#include "tests/mail/MailTestBytes.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Removes the total-file marks that earlier munpack runs left in the partial stores under root.
void RemovePartialMarks(const std::string& root)
{
    for (const auto& store : std::filesystem::directory_iterator(root)) {
        if (!store.is_directory() || store.path().filename().string().rfind("m-prts-", 0) != 0)
            continue;
        for (const auto& set : std::filesystem::directory_iterator(store.path())) {
            std::error_code notThere;
            std::filesystem::remove(set.path() / "CT", notThere);
        }
    }
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "a line without CR LF";
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return int(std::count(lines.begin(), lines.end(), line));
}

class SplitMimeMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("UPLOAD");
    }

    std::string MailPath() const { return m_folder.Path("UPLOAD/$$MAIL$$.TMP"); }
    std::string Part(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "UPLOAD/$$EML%03d.EML", n);
        return m_folder.Read(name);
    }

    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("profile.ini").c_str()}; // never the user's own
    std::unique_ptr<CQuilvexApp> m_app;
};

TEST_F(SplitMimeMailTest, MunpackJoinsTheParts)
{
    ASSERT_TRUE(HaveReferenceTool("munpack"));
    ASSERT_TRUE(m_app->WriteProfileString(kMailDomainSection, kMailDomainEntry, "mail.example.org"));
    m_folder.MakeFolder("files");
    std::string first, second;
    for (unsigned i = 0; i < 150000; ++i)
        first += char((i * 7919u) >> 3 ^ i);
    second = Ramp(70001, 5);
    m_folder.Write("files/first.bin", first);
    m_folder.Write("files/second.dat", second);
    CStringList files;
    files.AddTail(m_folder.Path("files/first.bin").c_str());
    files.AddTail(m_folder.Path("files/second.dat").c_str());

    CMimeMailEncoder encoder("ABC12345", TRUE);
    CStringArray lines;
    CString error;
    ASSERT_TRUE(encoder.Prepare(
        "TO: DEF00001\nSUB:" + CString(std::string(60, 's').c_str()) + "\n本文です。\n", files, error));
    ASSERT_TRUE(encoder.Encode(lines, FALSE, error)) << error;
    m_folder.Write("UPLOAD/$$MAIL$$.TMP", JoinMailLines(lines));

    const DWORD partSize = 60 * 1024;
    const int count = SplitMimeMail(MailPath().c_str(), partSize, "ABC12345");
    ASSERT_GE(count, 4);
    std::string joinedBodies;
    for (int n = 1; n <= count; ++n) {
        const std::string part = Part(n);
        EXPECT_LE(part.size(), partSize) << n;
        const std::vector<std::string> partLines = SplitLines(part);
        ASSERT_GE(partLines.size(), 8u);
        const std::string number = " [" + std::to_string(n) + "/" + std::to_string(count) + "]";
        EXPECT_EQ(std::vector<std::string>(partLines.begin(), partLines.begin() + 9),
                  (std::vector<std::string>{"To: DEF00001", "Subject: " + std::string(30, 's'),
                                            " " + std::string(30, 's'), number, "MIME-Version: 1.0",
                                            "Content-Type: message/partial; number=" + std::to_string(n) +
                                                "; total=" + std::to_string(count) + ";",
                                            partLines[6], "", n == 1 ? "MIME-Version: 1.0" : partLines[8]}));
        EXPECT_EQ(partLines[6].rfind(" id=\"", 0), 0u);
        EXPECT_NE(partLines[6].find(".ABC12345@mail.example.org\""), std::string::npos) << partLines[6];
        EXPECT_EQ(Count(partLines, "MIME-Version: 1.0"), n == 1 ? 2 : 1);
        EXPECT_EQ(int(std::count_if(
                      partLines.begin(), partLines.end(),
                      [](const std::string& l) { return l.rfind("Content-Type: multipart", 0) == 0; })),
                  n == 1 ? 1 : 0);
    }
    EXPECT_EQ(SplitLines(Part(1))[6], SplitLines(Part(count))[6]) << "one id for all parts";

    // Joined as RFC 2046 says (each part's body after its first empty line, in order), the raw
    // parts give back the enclosed message byte for byte.
    std::string joined;
    for (int n = 1; n <= count; ++n) {
        const std::string part = Part(n);
        joined += part.substr(part.find("\r\n\r\n") + 4);
    }
    const std::string whole = m_folder.Read("UPLOAD/$$MAIL$$.TMP");
    EXPECT_TRUE(joined == whole.substr(whole.find("MIME-Version: 1.0\r\n"))) << "the parts do not join";

    // munpack, in any order of arrival. Two faults of the installed munpack are stepped around:
    // it refuses a second partial after the first in one run ("CT: File exists"), so each part
    // gets a run of its own with the total file removed; and its partial store drops the enclosed
    // message of part 1 when that part has CR LF lines, so the parts go to it with Unix line ends.
    m_folder.MakeFolder("out");
    m_folder.MakeFolder("lf");
    for (int n = count; n >= 1; --n) {
        const std::string name = "$$EML00" + std::to_string(n) + ".EML";
        std::string text = Part(n);
        for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
            text.erase(at, 1);
        m_folder.Write("lf/" + name, text);
        RemovePartialMarks(m_folder.Root());
        EXPECT_TRUE(
            RunReferenceTool({"munpack", "-q", "-C", m_folder.Path("out"), m_folder.Path("lf/" + name)},
                             {.environment = {"TMPDIR=" + m_folder.Root()}}));
    }
    EXPECT_TRUE(m_folder.Read("out/first.bin") == first) << "first.bin differs";
    EXPECT_TRUE(m_folder.Read("out/second.dat") == second) << "second.dat differs";
}

TEST_F(SplitMimeMailTest, SizesAtTheEdge)
{
    const std::string head = "From: \"x\" <ABC12345>\r\nTo: DEF00001\r\nSubject: s\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n";
    const DWORD partSize = 32 * 1024;
    std::string body;
    while (head.size() + body.size() + 100 < partSize - 2048)
        body += std::string(98, 'b') + "\r\n";
    body += std::string(partSize - 2048 - head.size() - body.size() - 2, 'e') + "\r\n";
    m_folder.Write("UPLOAD/$$MAIL$$.TMP", head + body);
    EXPECT_EQ(SplitMimeMail(MailPath().c_str(), partSize, "ABC12345"), 0);
    EXPECT_EQ(m_folder.Names("UPLOAD").size(), 1u);

    m_folder.Write("UPLOAD/$$MAIL$$.TMP", head + body + "x");
    EXPECT_EQ(SplitMimeMail(MailPath().c_str(), partSize, "ABC12345"), 2);
    // Without the splitter's own part lines ahead of it, the subject carries the number.
    const std::vector<std::string> second = SplitLines(Part(2));
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 5),
              (std::vector<std::string>{"From: \"x\" <ABC12345>", "To: DEF00001", "Subject: s", " [2/2]",
                                        "MIME-Version: 1.0"}));
    EXPECT_EQ(second.back(), "x");
    EXPECT_EQ(Count(SplitLines(Part(1)), "Content-Type: text/plain; charset=ISO-2022-JP"), 1);
    EXPECT_EQ(Count(second, "Content-Type: text/plain; charset=ISO-2022-JP"), 0);

    // A line that cannot share a part with the headers and the reserve: the mail goes whole.
    std::remove(m_folder.Path("UPLOAD/$$EML001.EML").c_str());
    std::remove(m_folder.Path("UPLOAD/$$EML002.EML").c_str());
    m_folder.Write("UPLOAD/$$MAIL$$.TMP", head + std::string(partSize - 2100, 'L') + "\r\n");
    EXPECT_EQ(SplitMimeMail(MailPath().c_str(), partSize, "ABC12345"), -1);
    EXPECT_EQ(m_folder.Names("UPLOAD"), std::set<std::string>{"$$MAIL$$.TMP"});

    EXPECT_EQ(SplitMimeMail(m_folder.Path("UPLOAD/none.TMP").c_str(), partSize, "ABC12345"), -1);
}

TEST_F(SplitMimeMailTest, FoldedSubjectAndBackslashPath)
{
    // A Subject folded over three lines, the last header; parts land beside the mail.
    std::string mail =
        "Subject: =?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=\r\n =?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=\r\n"
        "\t=?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=\r\n\r\n";
    for (int i = 0; i < 60; ++i)
        mail += std::string(998, 'a' + i % 26) + "\r\n";
    m_folder.Write("UPLOAD/$$MAIL$$.TMP", mail);
    const std::string windowsStyle = m_folder.Root() + "\\UPLOAD\\$$MAIL$$.TMP";
    ASSERT_EQ(SplitMimeMail(windowsStyle.c_str(), 32 * 1024, "ABC12345"), 2);
    const std::vector<std::string> first = SplitLines(Part(1));
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5),
              (std::vector<std::string>{
                  "Subject: =?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=", " =?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=",
                  "\t=?ISO-2022-JP?B?GyRCNEE7ehsoSg==?=", " [1/2]", "MIME-Version: 1.0"}));
    EXPECT_NE(SplitLines(Part(1))[6].find(std::string(".ABC12345@") + kDefaultMailDomain + "\""),
              std::string::npos);
}

} // namespace
