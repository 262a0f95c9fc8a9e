// The received-mail reader: mails built by Python's email package go through it into a capture and
// are then parsed as the store keeps them; header words, boundaries and the JIS state are checked
// against nkf and hand-made files.
#include "mail/MimeMultipartReader.h"

#include "app/QuilvexApp.h"
#include "mail/MimeMessage.h"
#include "store/OutputFile.h"
#include "tests/mail/MailTestBytes.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class MimeMultipartReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        ASSERT_TRUE(m_folder.MakeFolder("MAIL"));
    }

    // The capture that the reader writes for the received file.
    std::string Read(const std::string& received)
    {
        m_folder.Write("received.eml", received);
        return ReadFile(m_folder.Path("received.eml"));
    }
    std::string ReadFile(const std::string& path)
    {
        std::remove(m_folder.Path("MAIL/CAPTURE.NE$").c_str());
        COutputFile output;
        EXPECT_TRUE(output.Open("MAIL\\CAPTURE.NE$", TRUE));
        CMimeMultipartReader reader;
        EXPECT_TRUE(reader.ReadFile(path.c_str(), &output));
        output.Close();
        return m_folder.Read("MAIL/CAPTURE.NE$");
    }

    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
};

// Writes the mail and the attachment's bytes into the folder given as the argument.
const char kPythonMailScript[] = R"PY(# -*- coding: cp932 -*-
import sys
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.mime.application import MIMEApplication
from email.header import Header
from email.generator import Generator
folder = sys.argv[1]
data = bytes(range(256)) * 5 + b'end'
m = MIMEMultipart('mixed')
m['From'] = 'taro@example.jp'
m['Subject'] = Header('受信テストの件名は長いので二つの語に分かれて折り返されます', 'iso-2022-jp', maxlinelen=50)
ct = m['Content-Type']
del m['Content-Type']
m['Content-Type'] = ct
alternative = MIMEMultipart('alternative')
alternative.attach(MIMEText('本文の一行目です。\n二行目です。\n', 'plain', 'iso-2022-jp'))
alternative.attach(MIMEText('<p>html</p>\n', 'html', 'us-ascii'))
m.attach(alternative)
part = MIMEApplication(data, Name='data.bin')
part.add_header('Content-Disposition', 'attachment', filename='data.bin')
m.attach(part)
open(folder + '/data.bin', 'wb').write(data)
with open(folder + '/python.eml', 'w', newline='\r\n') as f:
    Generator(f, maxheaderlen=60).flatten(m)
)PY";

TEST_F(MimeMultipartReaderTest, PythonMailThroughCaptureAndParser)
{
    m_folder.Write("make_mail.py", kPythonMailScript);
    ASSERT_TRUE(RunReferenceTool({"python3", m_folder.Path("make_mail.py"), m_folder.Root()}));
    const std::string sent = m_folder.Read("python.eml");
    ASSERT_NE(sent.find("Subject: =?iso-2022-jp?b?"), std::string::npos);
    ASSERT_NE(sent.find("\r\n =?iso-2022-jp?b?"), std::string::npos) << "the subject is not folded";

    const std::string capture = ReadFile(m_folder.Path("python.eml"));
    EXPECT_NE(capture.find("\r\nSubject: 受信テストの件名は長いので二つの語に分かれて折り返されます\r\n"),
              std::string::npos)
        << capture.substr(0, 600);
    EXPECT_NE(capture.find("\r\n本文の一行目です。\r\n二行目です。\r\n"), std::string::npos);
    // iconv reads Python's ISO-2022-JP body the same way.
    const std::string byIconv =
        RunReferenceTool({"iconv", "-f", "ISO-2022-JP", "-t", "CP932", m_folder.Path("python.eml")})
            .value_or("");
    EXPECT_NE(byIconv.find("\r\n本文の一行目です。\r\n二行目です。\r\n"), std::string::npos) << byIconv;
    EXPECT_EQ(capture.find('\x1B'), std::string::npos);      // no escape survives the conversion
    EXPECT_EQ(capture.find("\n\r\n =?"), std::string::npos); // every header is one line

    // The store's layout: a title line and the host's header block before the Internet mail.
    const std::string stored = "TITLE\r\n    題名：受信\r\n\r\n" + capture;
    m_folder.Write("stored.txt", stored);
    CFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("stored.txt").c_str(), CFile::modeRead | CFile::typeBinary));
    CMimeMessage message;
    message.Parse(file, 0, DWORD(stored.size()));
    ASSERT_EQ(message.GetAttachmentCount(), 2);
    EXPECT_EQ(message.GetAttachmentExtension(0), ".HTM");
    EXPECT_EQ(message.GetAttachmentName(1), "data.bin");
    EXPECT_EQ(message.GetAttachmentEncoding(1), "base64");
    ASSERT_TRUE(message.DecodePart(1, m_folder.Path("decoded.bin").c_str()));
    EXPECT_EQ(m_folder.Read("decoded.bin"), m_folder.Read("data.bin"));
    const std::string display = message.GetDisplayText().str();
    EXPECT_NE(display.find("From: taro@example.jp\r\n"), std::string::npos);
    EXPECT_NE(display.find("本文の一行目です。\r\n"), std::string::npos);
    EXPECT_EQ(display.find("Subject:"), std::string::npos);
    EXPECT_EQ(display.find("base64"), std::string::npos);
}

TEST_F(MimeMultipartReaderTest, NestedPartHeadersAreUnfoldedAndBoundariesExact)
{
    const std::string capture = Read(
        "Content-Type: multipart/mixed;\r\n boundary=\"outer\"\r\n\r\npreamble\r\n--outer\r\n"
        "Content-Type: multipart/alternative;\r\n\tboundary=inner\r\n\r\n--inner\r\nContent-Type: "
        "text/plain;\r\n"
        "   name=\"=?ISO-2022-JP?Q?=1B$B4A=1B(B.txt?=\"\r\n\r\ntext\r\n--inner \r\n--inner--\r\n--outer\r\n"
        "Content-Description:\r\n =?x?B?YWJj?= =?x?X?YWJj?=\r\n\r\nbody\r\n--outer--\r\nepilogue\r\n");
    EXPECT_EQ(capture, "Content-Type: multipart/mixed;boundary=\"outer\"\r\n\r\npreamble\r\n--outer\r\n"
                       "Content-Type: multipart/alternative;boundary=inner\r\n\r\n--inner\r\n"
                       "Content-Type: text/plain;name=\"漢.txt\"\r\n\r\ntext\r\n--inner \r\n--inner--\r\n"
                       "--outer\r\nContent-Description:abc =?x?X?YWJj?=\r\n\r\nbody\r\n--outer--\r\n"
                       "epilogue\r\n");
}

TEST_F(MimeMultipartReaderTest, BoundaryThatNeverClosesRunsToTheEnd)
{
    // The last part runs to the end of the file; its header is still unfolded and decoded, and
    // the delimiter of a part that is no multipart stays body text.
    const std::string capture = Read("Content-Type: multipart/mixed; boundary=u\r\n\r\n--u\r\n"
                                     "Subject: =?x?B?YWJj?=\r\n\r\nfirst\r\n--u\r\n"
                                     "Content-Description:\r\n folded\r\n\r\nnever closed\r\n--v--\r\n");
    EXPECT_EQ(capture, "Content-Type: multipart/mixed; boundary=u\r\n\r\n--u\r\nSubject: abc\r\n\r\n"
                       "first\r\n--u\r\nContent-Description:folded\r\n\r\nnever closed\r\n--v--\r\n");
}

TEST_F(MimeMultipartReaderTest, DeepNestingIsCopiedWhole)
{
    for (int depth : {50, 3000}) {
        std::string mail;
        for (int level = 0; level < depth; ++level)
            mail += "Content-Type: multipart/mixed; boundary=b" + std::to_string(level) + "\r\n\r\n--b" +
                    std::to_string(level) + "\r\n";
        mail += "Subject: =?x?B?aW5uZXI=?=\r\n\r\ninnermost\r\n";
        for (int level = depth - 1; level >= 0; --level)
            mail += "--b" + std::to_string(level) + "--\r\n";
        std::string expected = mail;
        if (depth == 50) // deep enough to be followed: the innermost header is decoded too
            expected.replace(expected.find("=?x?B?aW5uZXI=?="), 16, "inner");
        EXPECT_EQ(Read(mail), expected) << depth;
    }
}

TEST_F(MimeMultipartReaderTest, BodyKeepsItsJisStateAcrossLinesLikeNkf)
{
    // Kanji mode runs over two lines, and SO/SI katakana over a line end.
    const std::string body = "\x1B$B4A;z\r\n4A;z\x1B(B ascii\r\n\x0E"
                             "123\r\n45\x0F"
                             "abc\r\n";
    const std::string capture = Read("From: x\r\n\r\n" + body);
    // nkf takes a line end in katakana mode as katakana: its input leaves the mode at each line end.
    m_folder.Write("body.jis", "\x1B$B4A;z\r\n4A;z\x1B(B ascii\r\n\x1B(I123\x1B(B\r\n\x1B(I45\x1B(Babc\r\n");
    const std::optional<std::string> byNkf =
        RunReferenceTool({"nkf", "-J", "-s", "-x", m_folder.Path("body.jis")});
    ASSERT_TRUE(byNkf);
    EXPECT_EQ(capture, "From: x\r\n\r\n" + *byNkf);
}

TEST_F(MimeMultipartReaderTest, PlainMailAndHugeHeaderAreCopied)
{
    const std::string subject = "Subject: " + std::string(100000, 'y');
    EXPECT_EQ(Read(subject + "\r\n continued\r\n\r\nline 1\r\n  indented body\r\n"),
              subject + "continued\r\n\r\nline 1\r\n  indented body\r\n");
    EXPECT_EQ(Read("no header at all\r\nsecond"), "no header at all\r\nsecond\r\n\r\n");
    COutputFile output;
    CMimeMultipartReader reader;
    EXPECT_FALSE(reader.ReadFile(m_folder.Path("missing.eml").c_str(), &output));
}

TEST(MimeMultipartReaderWords, EncodedWordsAndBoundaries)
{
    struct Case {
        const char* header;
        const char* decoded;
    } cases[] = {
        {"=?iso-2022-jp?B?GyRCNEEbKEI=?=", "\x1B$B4A\x1B(B\x1B(J\x0F"},
        {"a =?x?q?a_b=3D=3d?= c", "a a b==\x1B(J\x0F c"},
        {"=?x?Q?=G1=4?=", "\xF1=4\x1B(J\x0F"}, // a non-digit counts as -1; "=" with one character stays
        {"=?x?B?YWJjZA?=", "abcd\x1B(J\x0F"},  // a final group of n characters gives n - 1 bytes
        {"=?x?Z?abc?=", "=?x?Z?abc?="},
        {"=?x?B?YWJj", "=?x?B?YWJj"},
        {"=?x?B?YWJj?", "=?x?B?YWJj?"},
        {"==?x?B?YQ==?=", "=a\x1B(J\x0F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMimeMultipartReader::DecodeHeaderWords(c.header), c.decoded) << c.header;

    struct BoundaryCase {
        const char* header;
        const char* boundary;
    } boundaries[] = {
        {"Content-Type: multipart/mixed; boundary=\"a b\"", "a b"},
        {"content-type:MULTIPART/related;type=x;BOUNDARY=x1", "x1"},
        {"Content-Type: text/plain; boundary=x", ""},
        {" Content-Type: multipart/mixed; boundary=x", ""},
        {"Content-Type: multipart/mixed; boundary", ""},
    };
    for (const BoundaryCase& c : boundaries)
        EXPECT_EQ(CMimeMultipartReader::GetMultipartBoundary(c.header), c.boundary) << c.header;
}

} // namespace
