// The stored-mail parser: which lines are shown, which attachments are listed, and the decoders,
// against uuencode (sharutils), base64 (coreutils) and binhex (macutils), with damaged inputs that
// must decode what is sound, warn, and stay inside the text.
#include "mail/MimeMessage.h"

#include "platform/base/CMemFile.h"
#include "tests/mail/MailDecoderTestSupport.h"
#include "tests/mail/MailTestBytes.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Compared as a whole with the captured message. It is a warning, not a failure: DecodePart still
// returns TRUE and writes what it could decode.
const char kDamagedWarning[] =
    "エンコードされた文字に異常があります。文字化け等でファイルの内容に異常を生じている危険があります。";

// Lines joined with CR LF, as the store keeps a mail.
std::string Crlf(const std::vector<std::string>& lines)
{
    // The last line gets its line end too, so results can be joined with + to make a longer mail.
    // An empty list gives an empty string.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class MimeMessageTest : public ::testing::Test {
protected:
    // Parses the text from a file, as the mail window reads one mail out of the store.
    void Parse(const std::string& text)
    {
        // The file is local and closed on return. Display and Decode work on m_message alone, so
        // the message must have taken in the text while parsing.
        m_folder.Write("MAIL.TXT", text);
        CFile file;
        ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
        // A new object for each call, so a test can parse several mails in a row without lines or
        // attachments carrying over.
        m_message = std::make_unique<CMimeMessage>();
        EXPECT_TRUE(m_message->Parse(file, 0, DWORD(text.size())));
    }
    std::string Display() const { return m_message->GetDisplayText().str(); }
    // Decodes attachment i; the bytes written, and whether it succeeded.
    std::string Decode(int index, BOOL* result = nullptr)
    {
        // The old output is removed first; otherwise a decode that writes nothing would seem to
        // return the bytes of the one before.
        const std::string path = m_folder.Path("out.bin");
        std::remove(path.c_str());
        const BOOL ok = m_message->DecodePart(index, path.c_str());
        if (result)
            *result = ok;
        return m_folder.Read("out.bin");
    }

    CTestFolder m_folder;
    std::unique_ptr<CMimeMessage> m_message;
};

// The closing empty entry is the line that separates the host's lines from the Internet mail. The
// parser starts its header scan behind it.
const std::vector<std::string> kHostHeader = {"    差出人：ABC12345 山田", "    題名：テスト", ""};

// Puts a title line and the host block in front, so a caller writes just the Internet mail,
// beginning with its header lines. An empty first entry means a mail without header lines.
std::string Mail(const std::vector<std::string>& internet)
{
    std::vector<std::string> lines = {"TITLE LINE"};
    lines.insert(lines.end(), kHostHeader.begin(), kHostHeader.end());
    lines.insert(lines.end(), internet.begin(), internet.end());
    return Crlf(lines);
}

// Subject, Received, X-Mailer and Message-Id are hidden, and the folded line "  two" goes with its
// Subject. "X-no colon" is not a field and stays. Behind the empty line the scan is over, so a
// body line that looks like a Subject is kept.
TEST_F(MimeMessageTest, HeaderScanHidesTransportLines)
{
    Parse(Mail({"From: a@example.jp", "Subject: one", "  two", "Received: by x", "X-Mailer: y", "X-no colon",
                "Message-Id: <1@x>", "", "body", "Subject: in the body"}));
    EXPECT_EQ(Display(), Mail({"From: a@example.jp", "X-no colon", "", "body", "Subject: in the body"}));
    EXPECT_EQ(m_message->GetAttachmentCount(), 0);
    // Without a body the scan runs to the last line.
    Parse(Mail({"From: a@example.jp", "Subject: last line"}));
    EXPECT_EQ(Display(), Mail({"From: a@example.jp"}));
}

TEST_F(MimeMessageTest, ParsesOneMailOutOfTheFile)
{
    // The length of the first mail is the offset of the second, just as an index entry would give
    // it.
    const std::string first = Mail({"first body"});
    const std::string second = Mail({"", "second body"});
    m_folder.Write("MAIL.TXT", first + second + "next mail\r\n");
    CFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("MAIL.TXT").c_str(), CFile::modeRead | CFile::typeBinary));
    CMimeMessage message;
    EXPECT_TRUE(message.Parse(file, DWORD(first.size()), DWORD(second.size())));
    // The second mail has no header lines to hide, so the display must equal the stored bytes,
    // with nothing from the mail before or after it.
    EXPECT_EQ(message.GetDisplayText().str(), second);
    CMimeMessage past;
    // A length beyond the end of the file is cut to what is there, which is the last line.
    EXPECT_TRUE(past.Parse(file, DWORD(first.size() + second.size()), 100000));
    EXPECT_EQ(past.GetDisplayText().str(), "next mail\r\n");
}

// A memory file that remembers the most bytes one read asked for.
class CReadCountingFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    UINT Read(void* buffer, UINT count) override
    {
        // Notes the size asked for, not the size delivered: a huge request at the end of the file
        // returns few bytes but would still have needed a huge buffer.
        largestRead = std::max(largestRead, count);
        return CMemFile::Read(buffer, count);
    }
    UINT largestRead = 0;
};

// The length comes from the mail's index entry; a damaged entry's claim must not become a buffer.
TEST_F(MimeMessageTest, ReadsNoMoreThanTheFileHoldsWhateverTheIndexClaims)
{
    std::string text = Mail({"body"});
    const DWORD size = DWORD(text.size());
    // 64 << 20 is 67,108,864 bytes, against a mail of well under a hundred.
    const DWORD claim = 64 << 20;
    // The start, a place inside the title line, exactly the end of the file, and beyond it. For
    // the last two there is nothing to read and the display is empty.
    for (DWORD offset : {DWORD(0), DWORD(5), size, size + 10}) {
        SCOPED_TRACE(offset);
        // The memory file works directly on the string's own buffer, which is why text is not
        // const and has to outlive the file.
        CReadCountingFile file(reinterpret_cast<BYTE*>(text.data()), size);
        CMimeMessage message;
        EXPECT_TRUE(message.Parse(file, offset, claim));
        // At or beyond the end the expected maximum is 0, so even a small request there would fail
        // the test.
        EXPECT_LE(file.largestRead, offset < size ? size - offset : 0);
        EXPECT_EQ(message.GetDisplayText().str(), offset < size ? text.substr(offset) : "");
    }
}

TEST_F(MimeMessageTest, ForwardedMailAndMailsOfOneLine)
{
    // A first line of 回送 marks a forwarded mail. No header scan is made, so the Subject line stays
    // visible; the missing line end at the end of the text is kept missing.
    Parse("回送\r\nSubject: not scanned");
    EXPECT_EQ(Display(), "回送\r\nSubject: not scanned");
    Parse("only line");
    EXPECT_EQ(Display(), "only line");
    // An empty mail parses successfully and shows nothing.
    Parse("");
    EXPECT_EQ(Display(), "");
}

// A text part without a name goes into the display. A named part, or one of another type, becomes
// an attachment, numbered from 0 in the order of the mail.
TEST_F(MimeMessageTest, MultipartPartsBecomeTextOrAttachments)
{
    Parse(Mail({"MIME-Version: 1.0",
                "Content-Type: multipart/mixed;",
                "\tboundary=\"b1\"",
                "",
                "preamble",
                "--b1",
                "Content-Type: text/plain; charset=iso-2022-jp",
                "",
                "visible text",
                "",
                "--b1",
                "Content-Type: application/octet-stream;",
                " name=\"dir\\sub/<a>.bin\"",
                "Content-Transfer-Encoding: BASE64",
                "",
                "aGVsbG8=",
                "--b1",
                "Content-Disposition: attachment; filename=\"lost.txt\"",
                "Content-Type: text/html",
                "",
                "<p>",
                "--b1",
                "Content-Type: text/plain; name=\"n.txt\"",
                "",
                "named text",
                "",
                "--b1--",
                "epilogue"}));
    // The MIME fields, preamble, delimiter lines, part headers and epilogue are all gone from the
    // display.
    EXPECT_EQ(Display(),
              Crlf({"TITLE LINE", "    差出人：ABC12345 山田", "    題名：テスト", "", "", "visible text"}));
    ASSERT_EQ(m_message->GetAttachmentCount(), 3);
    // Both kinds of slash count as separators, so "dir\sub/<a>.bin" is first cut to "<a>.bin";
    // then the angle brackets become underscores.
    EXPECT_EQ(m_message->GetAttachmentName(0), "_a_.bin");
    EXPECT_EQ(m_message->GetAttachmentEncoding(0), "base64");
    // The extension comes from the content type, not from the name: octet-stream has none to
    // offer, although the file is called .bin.
    EXPECT_EQ(m_message->GetAttachmentExtension(0), "");
    EXPECT_EQ(Decode(0), "hello");
    EXPECT_EQ(m_message->GetAttachmentName(1), ""); // the disposition's name gave way to the type
    EXPECT_EQ(m_message->GetAttachmentExtension(1), ".HTM");
    EXPECT_EQ(Decode(1), "<p>"); // its line end belongs to the boundary
    // The type is text/plain as in the first part; the name alone makes this one an attachment.
    EXPECT_EQ(m_message->GetAttachmentName(2), "n.txt");
    EXPECT_EQ(m_message->GetAttachmentExtension(2), ".TXT");
    // The body is the line, its CR LF, and an empty line. The boundary takes just the last CR LF,
    // so the one after the text remains.
    EXPECT_EQ(Decode(2), "named text\r\n");
}

// A multipart needs its closing line before its last part is taken as complete. Where the header
// names no boundary, one may be derived from the body, but only if what follows the delimiter
// looks like a part.
TEST_F(MimeMessageTest, BoundariesThatDoNotCloseOrAreGuessed)
{
    // No closing delimiter: the parts before the last delimiter are handled, the rest stays.
    Parse(Mail({"MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=zz", "", "--zz",
                "Content-Type: image/gif; name=a.gif", "Content-Transfer-Encoding: base64", "", "R0lG",
                "--zz", "Content-Type: image/jpeg", "", "never closed"}));
    // The gif part ends at the second --zz and is therefore complete; the jpeg part never ends.
    ASSERT_EQ(m_message->GetAttachmentCount(), 1);
    EXPECT_EQ(m_message->GetAttachmentExtension(0), ".GIF");
    EXPECT_EQ(Decode(0), "GIF");
    // The part that stayed behind is shown with its header lines, so nothing of a damaged mail is
    // lost to the reader.
    EXPECT_NE(Display().find("Content-Type: image/jpeg\r\n\r\nnever closed"), std::string::npos);

    // Without MIME headers, the closing line gives the boundary when a typed part follows.
    Parse(Mail({"From: a@example.jp", "", "--guess", "Content-Type: text/plain; name=x.txt", "", "data",
                "--guess--"}));
    // "--guess--" at the end gives the boundary "guess", and the Content-Type line behind the
    // opening "--guess" confirms it.
    ASSERT_EQ(m_message->GetAttachmentCount(), 1);
    EXPECT_EQ(Decode(0), "data");
    // The same mail without a Content-Type behind the delimiter: the dashes could be plain text,
    // so the body is left alone.
    Parse(Mail({"From: a@example.jp", "", "--guess", "no header here", "", "data", "--guess--"}));
    EXPECT_EQ(m_message->GetAttachmentCount(), 0);
    EXPECT_NE(Display().find("--guess--"), std::string::npos);
}

// The text with every CR LF made LF.
std::string Lf(std::string text)
{
    // Erases the CR and searches again from the start until no pair is left. A CR without an LF
    // behind it stays.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

TEST_F(MimeMessageTest, BoundariesAtTheEdgesOfTheReadPiecesAreFound)
{
    // The mail is read in pieces of 256 KB: a delimiter line that begins exactly at a piece's
    // start, one byte after it, or whose line feed ends a piece, is a delimiter all the same, with
    // CR LF and with LF line ends.
    const size_t piece = 256 * 1024;
    for (bool lf : {false, true}) {
        const std::string eol = lf ? "\n" : "\r\n";
        // At 0 the delimiter is the first thing in the second piece. At -1 its first dash is the
        // last byte of the first piece, and at 1 the second piece starts with the line feed in
        // front of it. The negative shifts split the delimiter line itself.
        for (int shift : {-3, -2, -1, 0, 1, 2}) {
            std::string head = Mail({"MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=b", "", "--b",
                                     "Content-Type: application/octet-stream; name=a.bin",
                                     "Content-Transfer-Encoding: base64", ""});
            if (lf)
                head = Lf(head);
            // Base64 lines of 76 characters, then one to land the second delimiter where wanted.
            const size_t target = size_t(int(piece) + shift);
            // Stops while there is still room for more than one full line. The rest left for the
            // last line is then 77 to 154 characters with CR LF, so the unsigned subtraction below
            // cannot go under zero.
            while (head.size() + 2 * (76 + eol.size()) < target)
                head += std::string(76, 'A') + eol;
            const size_t last = target - head.size() - eol.size();
            head += std::string(last, 'A') + eol;
            // Guards the arithmetic above: with head one byte longer or shorter the loop would
            // test other positions than it claims to.
            ASSERT_EQ(head.size(), target);
            const std::string tail = Crlf({"--b", "Content-Type: text/html", "", "<p>", "--b--"});
            Parse(head + (lf ? Lf(tail) : tail));
            // A missed delimiter would leave the html part inside a.bin, and the count would be 1.
            ASSERT_EQ(m_message->GetAttachmentCount(), 2) << "delimiter at " << target << (lf ? " (LF)" : "");
            EXPECT_EQ(m_message->GetAttachmentExtension(1), ".HTM");
            EXPECT_EQ(Decode(1), lf ? "<p>\n" : "<p>"); // only a CR LF is the boundary's
        }
    }
}

TEST_F(MimeMessageTest, LineEndsPartsWithoutHeadersAndCutMails)
{
    // The first part has an empty line right behind its delimiter, so it has no header at all and
    // counts as plain text. The second decodes to "hello".
    const std::vector<std::string> lines = {"MIME-Version: 1.0",
                                            "Content-Type: multipart/mixed; boundary=b",
                                            "",
                                            "--b",
                                            "",
                                            "no header text",
                                            "--b",
                                            "Content-Type: application/octet-stream; name=a.bin",
                                            "Content-Transfer-Encoding: base64",
                                            "",
                                            "aGVsbG8=",
                                            "--b--"};
    const std::string whole = Mail(lines);
    const std::string shown = Crlf({"TITLE LINE", "    差出人：ABC12345 山田", "    題名：テスト", "", "",
                                    "no header text"});
    // With attachments set to 0 the case expects the multipart to be left undivided, and nothing
    // is decoded.
    struct Case {
        const char* name;
        std::string text;
        int attachments;
        std::string display; // empty: only its end is looked at
        std::string displayEnd;
    };
    // Keeps the first four characters of the base64 line, "aGVs", so the cut mail ends in the
    // middle of the last part.
    const std::string cutInPart = whole.substr(0, whole.find("aGVsbG8=") + 4);
    // The last case drops 5 bytes from "--b--" and its CR LF, which leaves "--". That is no
    // closing line, so the text ends with those two dashes. A closing line that lacks just its
    // line end is still accepted.
    const Case cases[] = {
        {"CR LF", whole, 1, shown, ""},
        {"LF", Lf(whole), 1, Lf(shown), ""},
        // A part of no header lines: its body is shown from the empty line on.
        {"closing line without its line end", whole.substr(0, whole.size() - 2), 1, shown, ""},
        {"LF, closing line without its line end", Lf(whole).substr(0, Lf(whole).size() - 1), 1, Lf(shown), ""},
        // Cut inside a part: the parts before the last delimiter are handled, the rest is shown.
        {"cut inside a part", cutInPart, 0, "", "Content-Transfer-Encoding: base64\r\n\r\naGVs"},
        {"LF, cut inside a part", Lf(cutInPart), 0, "", "Content-Transfer-Encoding: base64\n\naGVs"},
        {"cut inside the closing line", whole.substr(0, whole.size() - 5), 0, "", "aGVsbG8=\r\n--"},
    };
    for (const Case& c : cases) {
        Parse(c.text);
        ASSERT_EQ(m_message->GetAttachmentCount(), c.attachments) << c.name;
        if (c.attachments) {
            EXPECT_EQ(Decode(0), "hello") << c.name;
        }
        if (!c.display.empty()) {
            EXPECT_EQ(Display(), c.display) << c.name;
        } else {
            EXPECT_TRUE(Display().ends_with(c.displayEnd)) << c.name << ": " << Display();
        }
        // Every line of the text is indexed once, the last one with or without its line end.
        const MailLines indexed = m_message->GetLines();
        DWORD next = 0;
        for (int line = 0; line < m_message->GetLineCount(); ++line) {
            // Each line must start where the one before it ended; a gap or an overlap would show
            // here. The lengths include the line ends, or the sum would fall behind the starts.
            EXPECT_EQ(indexed.lineStarts[line], next) << c.name << ", line " << line;
            next += indexed.lineLengths[line];
        }
        EXPECT_EQ(size_t(next), c.text.size()) << c.name;
    }
}

// Each level's Content-Type is the part header of the level above it, so 50 levels make one chain
// with a single real part at its end.
TEST_F(MimeMessageTest, DeepNestingDecodesTheInnermostPart)
{
    // 50 levels are followed to the bottom. 3000 must hit the parser's limit: it has to stop in
    // good order instead of going down without end.
    for (int depth : {50, 3000}) {
        std::vector<std::string> lines = {"MIME-Version: 1.0"};
        for (int level = 0; level < depth; ++level) {
            lines.push_back("Content-Type: multipart/mixed; boundary=b" + std::to_string(level));
            lines.push_back("");
            lines.push_back("--b" + std::to_string(level));
        }
        lines.insert(lines.end(), {"Content-Type: application/octet-stream; name=deep.bin",
                                   "Content-Transfer-Encoding: base64", "", "ZGVlcA=="});
        // The closing lines come innermost first, so each boundary is closed inside the one that
        // surrounds it.
        for (int level = depth - 1; level >= 0; --level)
            lines.push_back("--b" + std::to_string(level) + "--");
        Parse(Mail(lines));
        if (depth == 50) {
            ASSERT_EQ(m_message->GetAttachmentCount(), 1);
            EXPECT_EQ(Decode(0), "deep");
        } else {
            // Too deep to follow: shown as stored from the level where it gave up.
            EXPECT_EQ(m_message->GetAttachmentCount(), 0);
            EXPECT_NE(Display().find("ZGVlcA=="), std::string::npos);
        }
    }
}

TEST_F(MimeMessageTest, HugeHeaderLineIsHiddenWhole)
{
    // The field is 100,009 bytes in one line, with a folded line behind it. If the scan took such
    // a line in pieces, a later piece would no longer begin with "Subject:" and would turn up in
    // the display.
    const std::string subject = "Subject: " + std::string(100000, 'x');
    Parse(Mail({subject, " continued", "", "body"}));
    EXPECT_EQ(Display(), Mail({"", "body"}));
}

TEST_F(MimeMessageTest, Base64AgreesWithCoreutilsAndWarnsOnDamage)
{
    // 3000 bytes make exactly 1000 groups of four characters, so neither form of the tool's output
    // needs padding. The padded endings come from the handwritten cases.
    const std::string data = Ramp(3000, 7);
    const std::optional<std::string> encoded = RunReferenceTool({"base64", "-w", "76"}, {.input = data});
    const std::optional<std::string> oneLine = RunReferenceTool({"base64", "-w", "0"}, {.input = data});
    ASSERT_TRUE(encoded && oneLine);
    // Damage never stops the decoder. "aGVs*bG8h" skips the star and gives "hello!". In
    // "aGVsbG8hIQ" the last two characters still hold one whole byte, giving "hello!!", while a
    // lone "Q" holds 6 bits and gives none. Line ends, blanks and tabs are skipped without a
    // warning, even inside a group.
    struct Case {
        const char* what;
        std::string body; // the base64 lines
        std::string expected;
        bool warned;
    } cases[] = {
        {"coreutils", ToCrlf(*encoded), data, false},
        {"coreutils on one line", *oneLine + "\r\n", data, false},
        {"groups across line ends", "aGVsbG\r\n8hIQ\r\n==\r\n", "hello!!", false},
        {"one character too many", "aGVsbG8hIQ==\r\nQ\r\n", "hello!!", true},
        {"truncated group", "aGVsbG8hIQ", "hello!!", true},
        {"truncated after the pad", "aGVsbG8hIQ=", "hello!!", true},
        {"bytes outside the alphabet", "aGVs*bG8h\r\n", "hello!", true},
        {"pad first in a group", "aGVs=bG8h", "hello!", true},
        {"data after the pad", "aGk=aGk=", "hihi", true},
        {"blanks and tabs", "aG Vs\tbG8h", "hello!", false},
    };
    for (const Case& c : cases) {
        // The mail is not a multipart, so everything behind the header is the one attachment, up
        // to the end of the text. That lets a case end without a line end.
        Parse(Mail({"MIME-Version: 1.0", "Content-Type: application/octet-stream",
                    "Content-Transfer-Encoding: base64", ""}) +
              c.body);
        ASSERT_EQ(m_message->GetAttachmentCount(), 1) << c.what;
        // One for each case, made before decoding, so a warning from one case is not counted in
        // the next.
        CMessageCapture messages;
        BOOL ok = FALSE;
        EXPECT_EQ(Decode(0, &ok), c.expected) << c.what;
        // The call succeeds for the damaged cases too; the warning is the sole sign.
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(messages.texts,
                  c.warned ? std::vector<std::string>{kDamagedWarning} : std::vector<std::string>{})
            << c.what;
    }
}

// A "=" at a line's end joins it to the next, and blanks before a line end are dropped. An escape
// that is not two hex digits is copied as it stands and causes the warning: "a=G1b" stays "a=G1b".
// A "=" as the very last byte is a soft break with nothing to join and gives no warning.
TEST_F(MimeMessageTest, QuotedPrintableSoftBreaksAndBadEscapes)
{
    struct Case {
        const char* what;
        std::vector<std::string> body;
        bool lastIsBoundary; // the part ends at a boundary, which owns the final line end
        std::string expected;
        bool warned;
    } cases[] = {
        {"escapes and soft break",
         {"caf=E9 =3D ok=", "joined  \t", "end"},
         false,
         "caf\xE9 = okjoined\r\nend\r\n",
         false},
        {"lower-case digits", {"=e9=0d=0a"}, true, "\xE9\r\n", false},
        {"= before a non-hex byte", {"a=G1b", "=4"}, true, "a=G1b\r\n=4", true},
        {"= at the very end", {"tail="}, true, "tail", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"MIME-Version: 1.0",
                                          "Content-Type: multipart/mixed; boundary=q",
                                          "",
                                          "--q",
                                          "Content-Type: application/octet-stream",
                                          "Content-Transfer-Encoding: quoted-printable",
                                          ""};
        lines.insert(lines.end(), c.body.begin(), c.body.end());
        // Adds an empty line before the boundary. The boundary takes that line's CR LF, so the one
        // after the last text line stays in the decoded data.
        if (!c.lastIsBoundary)
            lines.push_back("");
        lines.push_back("--q--");
        Parse(Mail(lines));
        ASSERT_EQ(m_message->GetAttachmentCount(), 1) << c.what;
        CMessageCapture messages;
        EXPECT_EQ(Decode(0), c.expected) << c.what;
        EXPECT_EQ(!messages.texts.empty(), c.warned) << c.what;
    }
}

TEST_F(MimeMessageTest, EmbeddedUuencodeAgreesWithSharutils)
{
    // A full uuencoded line holds 45 bytes. The lengths cover no data line at all, a nearly empty
    // one, exactly one full line, and 22 full lines with 10 bytes left over.
    struct Case {
        size_t length;
        const char* name;
    } cases[] = {{0, "empty.bin"}, {1, "one"}, {45, "line.dat"}, {1000, "ramp.bin"}};
    for (const Case& c : cases) {
        const std::string data = Ramp(c.length, unsigned(c.length));
        m_folder.Write("data", data);
        const std::optional<std::string> encoded =
            RunReferenceTool({"uuencode", "data", c.name}, {.folder = m_folder.Root()});
        ASSERT_TRUE(encoded);
        // The tool reads our decoding of its text back the same way.
        m_folder.Write("check.uu", *encoded);
        ASSERT_TRUE(
            RunReferenceTool({"uudecode", "-o", "check.bin", "check.uu"}, {.folder = m_folder.Root()}));
        // The tool must first restore its own input, so that a difference further down can be put
        // down to the parser.
        ASSERT_EQ(m_folder.Read("check.bin"), data);

        Parse(Mail({"Text before", ""}) + ToCrlf(*encoded) + "text after\r\n");
        ASSERT_EQ(m_message->GetAttachmentCount(), 1) << c.name;
        EXPECT_EQ(m_message->GetAttachmentName(0), c.name);
        EXPECT_EQ(m_message->GetAttachmentEncoding(0), "uuencode");
        BOOL ok = FALSE;
        EXPECT_EQ(Decode(0, &ok), data) << c.name;
        EXPECT_TRUE(ok);
        // The display runs straight from the text before to the text after: the lines from begin
        // to end are taken out as a block.
        EXPECT_EQ(Display(), Mail({"Text before", "", "text after"})) << c.name;
    }
}

TEST_F(MimeMessageTest, UuencodeWithoutEndStaysText)
{
    // "%" gives a length of 5, and the eight characters behind it hold six bytes, of which the
    // first five are "hello". The lone "`" is a line of length 0 that closes the data, but the end
    // line is still missing.
    const std::string body = Crlf({"begin 644 ../../etc/passwd", "%:&5L;&\\`", "`"});
    Parse(Mail({""}) + body);
    // Without the end line the block is not an attachment, and it stays in the display unchanged.
    EXPECT_EQ(m_message->GetAttachmentCount(), 0);
    EXPECT_NE(Display().find(body), std::string::npos);
    // With its end line, a path in the name keeps only the last part.
    Parse(Mail({""}) + body + "end\r\n");
    ASSERT_EQ(m_message->GetAttachmentCount(), 1);
    EXPECT_EQ(m_message->GetAttachmentName(0), "passwd");
    EXPECT_EQ(Decode(0), "hello");
}

TEST_F(MimeMessageTest, EmbeddedBinHexFromMacutils)
{
    const std::string data = "mac data\r" + Ramp(500);
    // The info file is a 128-byte header: the name's length in byte 1, the name from byte 2, type
    // and creator from 65, and the data length as four bytes from 83, high byte first.
    std::string info(128, '\0');
    info[1] = 6;
    info.replace(2, 6, "A/File");
    info.replace(65, 8, "TEXTttxt");
    // The data is 9 + 500 = 509 bytes, 0x01FD, so these two bytes become 01 and FD; the upper two
    // of the length stay zero.
    info[83 + 2] = char(data.size() >> 8);
    info[83 + 3] = char(data.size() & 0xFF);
    m_folder.Write("f.info", info);
    m_folder.Write("f.data", data);
    m_folder.Write("f.rsrc", "");
    const std::optional<std::string> hqx =
        RunReferenceTool({"binhex", "f.info"}, {.folder = m_folder.Root()});
    ASSERT_TRUE(hqx);
    // The tool puts its own wording in front of the data. It is replaced by the usual BinHex 4.0
    // line, the one this test gives the parser to recognise.
    const std::string toolHeader = "(This file must be converted; you knew that already.)";
    const size_t at = hqx->find(toolHeader);
    ASSERT_NE(at, std::string::npos);
    std::string text = *hqx;
    text.replace(at, toolHeader.size(), "(This file must be converted with BinHex 4.0)");

    Parse(Mail({""}) + ToCrlf(text) + "after\r\n");
    ASSERT_EQ(m_message->GetAttachmentCount(), 1);
    // The slash is part of a Mac file name and becomes an underscore. It is not taken as a
    // separator, as it is in the uuencode name above, or just "File" would be left.
    EXPECT_EQ(m_message->GetAttachmentName(0), "A_File");
    EXPECT_EQ(m_message->GetAttachmentEncoding(0), "mac-binhex40");
    BOOL ok = FALSE;
    // What is decoded is the data fork alone, byte for byte; its CR is not turned into another
    // line end.
    EXPECT_EQ(Decode(0, &ok), data);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Display(), Mail({"", "after"}));

    // A wrong CRC: the text stays visible and nothing is listed.
    const size_t colon = text.rfind(':');
    ASSERT_NE(colon, std::string::npos);
    // The character before the closing colon is swapped for another one of the BinHex alphabet.
    // The text still decodes as characters, so it is the checksum that has to catch the change,
    // and the condition makes sure that there is one.
    text[colon - 1] = text[colon - 1] == '!' ? '"' : '!';
    Parse(Mail({""}) + ToCrlf(text));
    // The checksum is tested while parsing, before an attachment is listed, so the user is not
    // offered a file that cannot be restored.
    EXPECT_EQ(m_message->GetAttachmentCount(), 0);
    EXPECT_NE(Display().find("(This file must be converted with BinHex 4.0)"), std::string::npos);
}

TEST_F(MimeMessageTest, DecodeFailuresAreReported)
{
    Parse(Mail({"MIME-Version: 1.0", "Content-Type: application/x-thing",
                "Content-Transfer-Encoding: x-weird", "", "data"}));
    ASSERT_EQ(m_message->GetAttachmentCount(), 1);
    {
        CMessageCapture messages;
        // Starts as TRUE, so the FALSE expected below must have come from DecodePart.
        BOOL ok = TRUE;
        Decode(0, &ok);
        EXPECT_FALSE(ok);
        // The name of the encoding is added to the message as it stood in the mail.
        EXPECT_EQ(messages.texts, std::vector<std::string>{"対応していないエンコード方法です。x-weird"});
    }
    // No transfer encoding this time, so the missing folder in the path is what makes the call
    // fail.
    Parse(Mail({"MIME-Version: 1.0", "Content-Type: application/x-thing", "", "data"}));
    CMessageCapture messages;
    const std::string path = m_folder.Path("no/such/folder/out");
    EXPECT_FALSE(m_message->DecodePart(0, path.c_str()));
    EXPECT_EQ(messages.texts, std::vector<std::string>{path + " ファイルが作れません。"});
    // Index 1 is one past the single attachment; it is refused with FALSE.
    EXPECT_FALSE(m_message->DecodePart(1, path.c_str()));
}

TEST(MimeHeaderFields, ContentTypeParameters)
{
    // Type and subtype come back in lower case, while a boundary keeps its case, since it must
    // match the delimiter lines exactly. A type without a subtype is refused; a parameter without
    // a value is just ignored. A backslash in quotes escapes the next character, but the 0x5C
    // inside 表 is a trail byte and must stay.
    struct Case {
        const char* field;
        BOOL valid;
        const char* type;
        const char* subtype;
        const char* name;
        const char* boundary;
    } cases[] = {
        {"Content-Type: Multipart/Mixed; BOUNDARY=\"A b\"", TRUE, "multipart", "mixed", "", "A b"},
        {"content-type:text/plain;name=\"say \\\"hi\\\".txt\";charset=x", TRUE, "text", "plain",
         "say \"hi\".txt", ""},
        {"Content-Type: text; name=a", FALSE, "", "", "", ""},
        {"Content-Type: text/", FALSE, "", "", "", ""},
        {"Content-Type: image/gif; name", TRUE, "image", "gif", "", ""},
        {"Content-Type: text/plain; name=\"表示.txt\"", TRUE, "text", "plain", "表示.txt", ""},
        {"X-Content-Type: text/plain", FALSE, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // charset is needed for the call, but its value is not compared in these cases.
        CString type, subtype, charset, name, boundary;
        EXPECT_EQ(ParseContentTypeField(c.field, type, subtype, charset, name, boundary), c.valid) << c.field;
        if (!c.valid)
            continue;
        EXPECT_EQ(type, c.type) << c.field;
        EXPECT_EQ(subtype, c.subtype) << c.field;
        EXPECT_EQ(name, c.name) << c.field;
        EXPECT_EQ(boundary, c.boundary) << c.field;
    }
}

TEST(MimeHeaderFields, SanitizedNames)
{
    // The path is cut first, then the characters that do not belong in a file name, and a leading
    // dot, become underscores: "<x>[1].txt" gives "_x__1_.txt". An empty name stays empty, meaning
    // no name was given, while "dir/" has a name that comes to nothing and gets the default.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"", ""},
        {"C:\\dir\\<x>[1].txt", "_x__1_.txt"},
        {"../../.profile", "_profile"},
        {"a*b\"c\td", "a_b_c_d"},
        {"ソース.txt", "ソース.txt"}, // its trail byte 0x5C is no separator
        {"dir/", "NONAME.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMimeMessage::SanitizeFileName(c.from), c.to) << c.from;
}

} // namespace
