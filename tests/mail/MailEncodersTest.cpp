// The outgoing mail encoders: base64 and uuencode against coreutils and sharutils, the header
// grammar and destinations, the size limits, and whole MIME mails read back by Python's email
// package.
#include "mail/MailEncoders.h"
#include "mail/MailTextCodecs.h"
#include "mail/UUEncode.h"

#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "tests/mail/MailTestBytes.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Copies each line by its length and not up to the first NUL, so a stray NUL inside a line would
// show up in a comparison.
std::vector<std::string> ToVector(const CStringArray& lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.GetSize(); ++i)
        out.emplace_back(static_cast<const char*>(lines[i]), size_t(lines[i].GetLength()));
    return out;
}

// Appends to the list it is given without emptying it first, so each caller passes a fresh list.
CStringList& Paths(CStringList& list, std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        list.AddTail(path.c_str());
    return list;
}

// Ordinary literals in these tests hold Shift-JIS bytes, as the 0x5C case of FileNamePart relies
// on. Text meant for Python or for a file name on disk is written as a u8 literal, and this passes
// its bytes on unchanged as plain chars.
std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// A count of zero or less gives an empty string, which the limit tests use for a mail without text
// lines.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The mail encoders read the address file from the data folder of the application.
class MailEncoderTest : public ::testing::Test {
protected:
    // The application object comes first because the data folder is one of its members. Each test
    // gets a new one that points to its own empty folder, so no address file is left over from
    // another test.
    void SetUp() override
    {
        m_app = std::make_unique<CQuilvexApp>();
        m_app->m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("MAIL");
    }

    // Prepare and, when that succeeds, Encode; the error text of the step that failed.
    BOOL Build(CMimeMailEncoder& encoder, const std::string& text, const CStringList& attachments,
               CStringArray& lines, CString& error, BOOL localForm = FALSE)
    {
        // Encode needs what Prepare has gathered, so a failed Prepare ends the build, with its
        // message still in error.
        if (!encoder.Prepare(CString(text.c_str()), attachments, error))
            return FALSE;
        return encoder.Encode(lines, localForm, error);
    }

    // Declared before the application, so it is destroyed after it: the application never outlives
    // the folder its data path names.
    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
};

TEST(Base64Encode, AgreesWithCoreutilsOnEveryLength)
{
    const std::string ramp = Ramp(256);
    // The run of lengths covers every remainder by three, and so both padded endings and the
    // unpadded one, as well as the empty input. The option -w 0 keeps the tool from wrapping its
    // output, which would otherwise differ for longer inputs.
    for (size_t length = 0; length <= 256; ++length) {
        const std::optional<std::string> byTool =
            RunReferenceTool({"base64", "-w", "0"}, {.input = ramp.substr(0, length)});
        ASSERT_TRUE(byTool);
        const CString ours = Base64Encode(reinterpret_cast<const BYTE*>(ramp.data()), int(length));
        EXPECT_EQ(std::string(ours), *byTool) << "length " << length;
    }
}

TEST(CMailEncoder, GetNextTextLine)
{
    // CR, LF and CR LF each end one line, so "a\n\n\r\n\rb\n" gives a, three empty lines and b. A
    // line end at the very end opens no further line. A ^Z is dropped only as the last character
    // of the text; in the middle it belongs to its line.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\n\r\n\rb\n", {"a", "", "", "", "b"}},
        {"a\r\n\x1A", {"a"}},
        {"a\r\nb\x1A", {"a", "b"}},
        {"a\x1A\nb", {"a\x1A", "b"}},
        {"\x1A", {}},
    };
    for (const Case& c : cases) {
        const CString text(c.text.c_str());
        // GetNextTextLine moves the cursor itself and overwrites the line on each call. Its
        // result, not an empty line, ends the loop, because empty lines are valid results.
        const char* cursor = text;
        CString line;
        std::vector<std::string> got;
        while (CMailEncoder::GetNextTextLine(cursor, line))
            got.emplace_back(line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(CMailEncoder, FileNamePartLeavesNoFolder)
{
    // Backslash, slash and a drive's colon all end the folder part, and the last of them counts
    // even when they are mixed. The search has to step over double-byte characters whole, or the
    // second byte of one could be taken for a backslash.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"report.txt", "report.txt"},
        {"C:\\MAIL\\report.txt", "report.txt"},
        {"A:report.txt", "report.txt"},
        {"/home/user/data/report.txt", "report.txt"},
        {"data\\sub/report.txt", "report.txt"},
        {"表\\予定.txt", "予定.txt"}, // 表 ends in 0x5C, which is not a separator there
        {"dir/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CMailEncoder::FileNamePart(c.path)), c.name) << c.path;
}

TEST_F(MailEncoderTest, HeaderGrammar)
{
    // The table holds pointers into these two strings, so they must live as long as the cases do.
    const std::string noSub = "「SUB:」の行がありません。";
    const std::string noTo = "「TO:」の行がありません。";
    struct Case {
        const char* text;
        // A line that is no header line ends the header, so an empty first line or a leading space
        // hides everything below it. When both lines are lacking, the SUB: message is the one
        // given. A comma at the end of TO: continues the addresses on the next line, which
        // swallows the SUB: line there. In the last case only commas and blanks remain, so there
        // is no destination.
        const char* error; // the start of the message; nullptr: the mail is prepared
    } cases[] = {
        {"TO: ABC12345\nSUB: hello\nbody\n", nullptr},
        {"to: ABC12345\nSub: hello\n", nullptr},
        {"\nTO: ABC12345\nSUB: hello\n", noSub.c_str()},
        {" TO: ABC12345\nSUB: hello\n", noSub.c_str()},
        {"TO: ABC12345,\nSUB: hello\n", noSub.c_str()},
        {"SUB: hello\n", noTo.c_str()},
        {"SUB: hello\nTO: ABC12345\n", nullptr},
        {"TO: ABC12345\nSUB: a\nSUB: b\n", "SUB:の行が二つあります。\r\n"},
        {"TO: ABC12345\nCC: DEF67890\nSUB: a\n", "CC:の行はMIMEメールでは無効です。\r\n"},
        {"TO: ABC12345\nSDATE: 1\nSUB: a\n", "SDATE:の行はMIMEメールでは無効です。\r\n"},
        {"TO: , ,\n\t\nSUB: a\n", noTo.c_str()},
    };
    for (const Case& c : cases) {
        CMimeMailEncoder encoder("ABC12345", FALSE);
        CStringList none;
        // The old text must be gone after a success, so Prepare has to clear the message and not
        // only set it on failure.
        CString error = "stale";
        const BOOL ok = encoder.Prepare(c.text, none, error);
        if (!c.error) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            EXPECT_TRUE(error.IsEmpty());
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(std::string(error).substr(0, std::strlen(c.error)), c.error) << c.text;
        }
    }
}

TEST_F(MailEncoderTest, Destinations)
{
    // A row with an empty first column adds a member to the group named above it, so 仲間 has two.
    // EMPTY has no member at all, and the fifth row is a group whose name looks like an ID.
    m_folder.Write("MAIL/ABC12345.ADD", std::string("同報グループ名    ID                名前\r\n") +
                                            "仲間              DEF00001          一郎\r\n"
                                            "                  ghi@example.jp    次郎\r\n"
                                            "EMPTY\r\n"
                                            "ABC12345          XYZ99999          同名\r\n"
                                            "他                JKL00002          三郎\r\n");
    // IDs are turned into half-width capitals. An Internet address loses its INET: prefix, the
    // name around angle brackets and a comment in parentheses, but an unclosed bracket leaves the
    // text as typed. Blank items between commas are skipped. Each address after the first goes on
    // a line of its own that begins with a space, with the comma left on the line before.
    struct Case {
        const char* to;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc00001", {"To: ABC00001"}},
        {"ａｂｃ００００１", {"To: ABC00001"}},
        {"INET:Taro Yamada <taro@example.jp>", {"To: taro@example.jp"}},
        {"inet:a@b.jp (Taro)", {"To: a@b.jp"}},
        {"a@b.jp (Taro)", {"To: a@b.jp"}},
        {"Name <x@y.jp", {"To: Name <x@y.jp"}},
        {"　ABC00001　, , x@y.jp\t", {"To: ABC00001,", " x@y.jp"}},
        {"仲間", {"To: DEF00001,", " ghi@example.jp"}},
        {"EMPTY, abc00003", {"To: ABC00003"}},
        {"ABC12345", {"To: XYZ99999"}}, // group names are looked up first
        {"他,仲間", {"To: JKL00002,", " DEF00001,", " ghi@example.jp"}},
    };
    for (const Case& c : cases) {
        CMimeMailEncoder encoder("ABC12345", FALSE);
        CStringList none;
        CStringArray lines;
        CString error;
        ASSERT_TRUE(Build(encoder, std::string("TO: ") + c.to + "\nSUB:s\n", none, lines, error)) << c.to;
        const std::vector<std::string> all = ToVector(lines);
        // Without a FROM: line the mail starts with To:. Only as many lines as expected are
        // compared here; the check that Subject comes right after them catches any surplus
        // address.
        const std::vector<std::string> to(all.begin(), all.begin() + long(c.lines.size()));
        EXPECT_EQ(to, c.lines) << c.to;
        EXPECT_EQ(all[c.lines.size()], "Subject: s");
    }

    // The wider listing's column header is no group either.
    m_folder.Write("MAIL/ABC12345.ADD",
                   std::string("同報グループ名    ID                                  名前\r\n") +
                       "                  DEF00009                            四郎\r\n");
    // The name typed is exactly the title of the group column. Taken as a group it would be
    // replaced by its members; here it must stay in the mail as typed.
    CMimeMailEncoder wide("ABC12345", FALSE);
    CStringList noFiles;
    CStringArray wideLines;
    CString wideError;
    ASSERT_TRUE(Build(wide, "TO: 同報グループ名\nSUB:s\n", noFiles, wideLines, wideError));
    EXPECT_EQ(std::string(wideLines[0]), "To: 同報グループ名");

    // Beside another address an empty group simply vanishes, but on its own it leaves no
    // destination, and Prepare refuses the mail with the message about TO:.
    m_folder.Write("MAIL/ABC12345.ADD", "EMPTY\r\n");
    CMimeMailEncoder emptyGroup("ABC12345", FALSE);
    CStringList none;
    CString error;
    EXPECT_FALSE(emptyGroup.Prepare("TO: EMPTY\nSUB: s\n", none, error));
    EXPECT_EQ(std::string(error).find("「TO:」"), 0u);
}

TEST_F(MailEncoderTest, ContinuedToLineAndHeaderCopyInLocalForm)
{
    CMimeMailEncoder encoder("ABC12345", FALSE);
    CStringList none;
    CStringArray lines;
    CString error;
    // The comma after the first address makes the SUB: line an address, and the comma there draws
    // in DEF00002 as well. That line has no comma, so the next one is read as the real SUB: line.
    ASSERT_TRUE(Build(encoder, "TO: ABC00001,\nSUB: is an address,\nDEF00002\nSUB: ｶﾞｷﾞ\nFROM: 太郎\n本文\n",
                      none, lines, error, TRUE));
    // Local form puts the five typed header lines ahead of the generated ones. Only the keyword
    // and its colon are taken off, so the space behind them survives inside the quoted name and as
    // the second space after Subject:.
    const std::vector<std::string> expected = {"TO: ABC00001,",
                                               "SUB: is an address,",
                                               "DEF00002",
                                               "SUB: ｶﾞｷﾞ",
                                               "FROM: 太郎",
                                               "From: \" 太郎\" <ABC12345>",
                                               "To: ABC00001,",
                                               " SUB: is an address,",
                                               " DEF00002",
                                               "Subject:  ガギ",
                                               "MIME-Version: 1.0",
                                               "Content-Type: text/plain; charset=ISO-2022-JP",
                                               "",
                                               "本文"};
    EXPECT_EQ(ToVector(lines), expected);
    // GetSubject gives the subject as typed, with its half-width kana; only the generated header
    // line has them widened.
    EXPECT_EQ(std::string(encoder.GetSubject()), " ｶﾞｷﾞ");
}

TEST_F(MailEncoderTest, SubjectPieces)
{
    CMimeMailEncoder ascii("ABC12345", FALSE);
    CStringList none;
    CStringArray lines;
    CString error;
    const std::string seventy = Repeat("0123456789", 7);
    ASSERT_TRUE(Build(ascii, "TO: ABC00001\nSUB:" + seventy + "\n", none, lines, error));
    // An ASCII subject is folded every 30 characters, so 70 digits become 30, 30 and 10. The folds
    // are CR LF and a space inside a single array element, so the whole subject is still found in
    // lines[1].
    EXPECT_EQ(std::string(lines[1]), "Subject: " + seventy.substr(0, 30) + "\r\n " + seventy.substr(30, 30) +
                                         "\r\n " + seventy.substr(60));

    // Every encoded word holds at most 30 bytes of ISO-2022-JP: 40 base64 characters.
    CMimeMailEncoder japanese("ABC12345", FALSE);
    // The same array is used again and the subject is once more expected at index 1, so a build
    // must start the array afresh and not append to it.
    ASSERT_TRUE(
        Build(japanese, "TO: ABC00001\nSUB:" + Repeat("漢字とｶﾅ and ASCII ", 6) + "\n", none, lines, error));
    const std::string subject(lines[1]);
    ASSERT_EQ(subject.rfind("Subject: =?ISO-2022-JP?B?", 0), 0u);
    int words = 0;
    for (size_t at = 0; (at = subject.find("=?ISO-2022-JP?B?", at)) != std::string::npos; ++words) {
        // The opening "=?ISO-2022-JP?B?" is 2 + 11 + 3 = 16 characters long. Behind it the base64
        // text runs up to the closing "?=".
        at += 16;
        const size_t end = subject.find("?=", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 40u);
        // Each word has to be complete base64 of its own, because a reader decodes the words one
        // by one.
        EXPECT_EQ((end - at) % 4, 0u);
    }
    // One repeat is 10 bytes of double-byte text, 11 of ASCII and 6 of escapes. Six repeats make
    // about 162 bytes, more than five words of 30 can hold.
    EXPECT_GT(words, 5);
}

TEST_F(MailEncoderTest, BoundaryIsRedrawnWhenTheBodyHoldsIt)
{
    // With the time held still, equal mails draw equal boundaries, so any change below can only
    // come from the body text.
    CManualClock clock(123456);
    CScopedClock useClock(clock);
    // The attachment makes the mail multipart, and only then does its header name a boundary.
    m_folder.Write("a.bin", "x");
    CStringList files;
    Paths(files, {m_folder.Path("a.bin")});
    const auto boundaryOf = [&](const std::string& body) {
        CMimeMailEncoder encoder("ABC12345", FALSE);
        CStringArray lines;
        CString error;
        EXPECT_TRUE(Build(encoder, "TO: ABC00001\nSUB: s\n" + body, files, lines, error)) << error;
        // To, Subject and MIME-Version come first, so the Content-Type line with the boundary is
        // at index 3. The boundary is its last item, which is why everything between the first
        // quote and the final character is taken.
        const std::string header(lines[3]);
        const size_t quote = header.find('"');
        return header.substr(quote + 1, header.size() - quote - 2);
    };
    const std::string first = boundaryOf("text\n");
    // Four groups of five characters with three dots make 23, and "=_" at both ends brings it to
    // 27.
    ASSERT_EQ(first.size(), 27u);
    EXPECT_EQ(first.substr(0, 2), "=_");
    EXPECT_EQ(first.substr(25), "=_");
    // Neither body line is a delimiter: the first has a space after the two hyphens and the second
    // carries another boundary. The first draw may therefore stand.
    EXPECT_EQ(boundaryOf("-- " + first + "\n--=_00000.00000.00000.00000=_\n"), first);
    // A reader recognises a delimiter by how the line begins, so the trailing text does not make
    // this line harmless and a new boundary has to be drawn.
    const std::string second = boundaryOf("x\n--" + first + "trailing\n");
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 27u);
}

TEST_F(MailEncoderTest, AttachmentThatCannotBeOpened)
{
    CMimeMailEncoder encoder("ABC12345", FALSE);
    CStringList files;
    Paths(files, {m_folder.Path("missing.bin")});
    CString error;
    // The file is already opened in Prepare, so the mail is refused before anything is encoded,
    // and the message ends with the path as it was given.
    EXPECT_FALSE(encoder.Prepare("TO: ABC00001\nSUB: s\n", files, error));
    EXPECT_EQ(std::string(error), "ファイルが開けません。" + m_folder.Path("missing.bin"));
}

TEST_F(MailEncoderTest, MimeSizeLimits)
{
    const std::string text = "TO: ABC00001\nSUB: s\n";
    const std::string oneMb = "メールのサイズがタヴィクスで送信できる限界(1MB)を越えています。";
    const std::string threeMb = "メールのサイズがQuilvexで処理できる限界(3MB)を越えています。";
    // Returns the size of the joined mail with its line ends, or 0 when a step fails. The prepared
    // flag then tells which one: false means Prepare refused the file by itself, true means Encode
    // refused the whole mail.
    const auto encodeWith = [&](size_t fileBytes, BOOL split, const std::string& body, CString& error,
                                bool& prepared) {
        m_folder.Write("big.bin", Ramp(fileBytes));
        CMimeMailEncoder encoder("ABC12345", split);
        CStringList files;
        Paths(files, {m_folder.Path("big.bin")});
        CStringArray lines;
        prepared = encoder.Prepare((text + body).c_str(), files, error) != FALSE;
        if (!prepared)
            return DWORD(0);
        if (!encoder.Encode(lines, FALSE, error))
            return DWORD(0);
        return DWORD(JoinMailLines(lines).size());
    };
    CString error;
    bool prepared = false;

    // 13,443 base64 lines of 78 bytes stay within 1 MB; one more line does not.
    encodeWith(13443 * 57, FALSE, "", error, prepared);
    // 57 bytes become 76 characters plus CR LF. 13,443 such lines are 1,048,554 bytes, 22 short of
    // the limit, so the file alone passes Prepare but the header lines then push the mail over.
    EXPECT_TRUE(prepared);
    EXPECT_EQ(std::string(error), oneMb); // but the whole mail is over it
    encodeWith(13443 * 57 + 1, FALSE, "", error, prepared);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(std::string(error), oneMb);

    // The whole mail fails from exactly 1,048,576 bytes on: fill the body up to it.
    const DWORD base = encodeWith(13300 * 57, FALSE, "", error, prepared);
    ASSERT_GT(base, 1000000u) << error;
    // Makes body text that takes up exactly the given number of bytes once each line end has
    // become CR LF. A y line counts 998 + 2 = 1000. The loop stops with 2 to 1001 bytes left, so
    // the last line always has room for its own line end: 2500 gives two y lines and 498 z.
    const auto filler = [](DWORD bytes) {
        std::string body;
        for (; bytes >= 1000 + 2; bytes -= 1000)
            body += Repeat("y", 998) + "\n";
        return body + Repeat("z", int(bytes) - 2) + "\n";
    };
    EXPECT_EQ(encodeWith(13300 * 57, FALSE, filler(1048575 - base), error, prepared), 1048575u) << error;
    EXPECT_EQ(encodeWith(13300 * 57, FALSE, filler(1048576 - base), error, prepared), 0u);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(std::string(error), oneMb);

    // With splitting the service limit is off; the program's 3 MB still holds.
    EXPECT_GT(encodeWith(13443 * 57 + 1, TRUE, "", error, prepared), 1048576u);
    // 40,329 lines take 3,145,662 bytes, 66 below 3 MB: the file passes Prepare, and the header
    // lines make Encode fail. One more line gives 3,145,740, and Prepare refuses the file itself.
    encodeWith(40329 * 57, TRUE, "", error, prepared);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(std::string(error), threeMb);
    encodeWith(40330 * 57, TRUE, "", error, prepared);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(std::string(error), threeMb);
}

TEST_F(MailEncoderTest, UuencodeAgreesWithSharutils)
{
    // A full uuencoded line carries 45 bytes, so the lengths lie just below, on and just above one
    // line and on two. The lengths 0 to 3 cover the empty file and each incomplete group of three.
    for (size_t length : {0, 1, 2, 3, 44, 45, 46, 90, 1000, 4099}) {
        // The file's mode, set right after this, is part of the begin line, so both encoders have
        // to find the same one.
        m_folder.Write("data.bin", Ramp(length, unsigned(length)));
        ::chmod(m_folder.Path("data.bin").c_str(), 0640);
        CUuencodeMailEncoder encoder;
        CStringList files;
        Paths(files, {m_folder.Path("data.bin")});
        CString error;
        CStringArray lines;
        ASSERT_TRUE(encoder.Prepare("TO: ABC00001\r\nSUB: s\r\n\r\nbody\r\n", files, error));
        ASSERT_TRUE(encoder.Encode(lines, FALSE, error)) << error;
        std::vector<std::string> all = ToVector(lines);
        ASSERT_GE(all.size(), 6u);
        // The typed lines stay as they are, and one empty line separates them from the encoded
        // file, which therefore starts at index 5.
        EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
                  (std::vector<std::string>{"TO: ABC00001", "SUB: s", "", "body", ""}));
        std::string ours;
        for (size_t i = 5; i < all.size(); ++i)
            ours += all[i] + "\n";
        // The tool runs inside the folder and is given the bare name, because our begin line
        // carries only the file name and not its path.
        const std::optional<std::string> byTool =
            RunReferenceTool({"uuencode", "data.bin", "data.bin"}, {.folder = m_folder.Root()});
        ASSERT_TRUE(byTool);
        EXPECT_EQ(ours, *byTool) << "length " << length;

        m_folder.Write("ours.uue", ours);
        ASSERT_TRUE(
            RunReferenceTool({"uudecode", "-o", m_folder.Path("back.bin"), m_folder.Path("ours.uue")}));
        // Decoding with the tool checks the content on its own, apart from the comparison of the
        // encoded text.
        EXPECT_EQ(m_folder.Read("back.bin"), Ramp(length, unsigned(length)));
    }
    // A length of zero gives the line that closes the data: a grave accent for the count, not a
    // space.
    EXPECT_EQ(std::string(UuencodeLine(nullptr, 0)), "`");
}

TEST_F(MailEncoderTest, UuencodeLimits)
{
    const std::string limitText = "メールのサイズがタヴィクスで送信できる限界を越えています。";
    struct Case {
        // The line limit is 3,000, counted over text and file together. 134,820 / 45 = 2,996 data
        // lines plus four fit exactly; one byte more starts another data line and makes 3,001. An
        // empty file still costs its four lines.
        size_t fileBytes;
        int textLines;
        bool ok;
    } cases[] = {
        {135001, 0, false}, // over the file limit at once
        {135000, 0, false}, // 3,000 data lines: over the line limit with the four around them
        {134820, 0, true},  // 2,996 data lines, the empty line, begin, "`" and "end"
        {134821, 0, false}, {0, 2996, true}, // a text of 2,996 lines and an empty file: 3,000 lines
        {0, 2997, false},
    };
    for (const Case& c : cases) {
        m_folder.Write("f.bin", Ramp(c.fileBytes));
        CUuencodeMailEncoder encoder;
        CStringList files;
        Paths(files, {m_folder.Path("f.bin")});
        CString error = "stale";
        CStringArray lines;
        // The result of Prepare is not looked at: whichever step notices the limit, Encode must
        // fail and error must hold the message.
        encoder.Prepare(Repeat("line\n", c.textLines).c_str(), files, error);
        EXPECT_EQ(encoder.Encode(lines, FALSE, error) != FALSE, c.ok) << c.fileBytes << " " << c.textLines;
        EXPECT_EQ(std::string(error), c.ok ? "" : limitText);
    }

    CUuencodeMailEncoder plain;
    CStringList none;
    CString error;
    CStringArray lines;
    // Without an attachment the four extra lines do not arise, so the text may use all 3,000. The
    // same encoder is prepared twice, and the second text has to replace the first.
    plain.Prepare(Repeat("line\n", 3001).c_str(), none, error);
    EXPECT_FALSE(plain.Encode(lines, FALSE, error));
    EXPECT_EQ(std::string(error), limitText);
    plain.Prepare(Repeat("line\n", 3000).c_str(), none, error);
    EXPECT_TRUE(plain.Encode(lines, FALSE, error));

    CUuencodeMailEncoder missing;
    CStringList files;
    Paths(files, {m_folder.Path("gone.bin")});
    missing.Prepare("text\n", files, error);
    EXPECT_FALSE(missing.Encode(lines, FALSE, error));
    // This encoder ends the message with a line end after the path, unlike the MIME encoder.
    EXPECT_EQ(std::string(error), "ファイルが開けません。" + m_folder.Path("gone.bin") + "\r\n");
}

// A JSON string of UTF-8 text.
std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    // Reading the bytes as unsigned keeps those from 0x80 on out of the control character branch,
    // so UTF-8 sequences pass through whole. None of their bytes can equal a quote or a backslash,
    // so escaping byte by byte is enough.
    for (unsigned char ch : utf8) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            out += escape;
        } else {
            out += char(ch);
        }
    }
    return out + "\"";
}

// Reads the mail with Python's email package and compares it with what the test expects. The
// ISO-2022-JP bytes are turned into Shift-JIS and decoded as cp932, since Python's own codec
// refuses some of the characters the mail may carry (circled digits, the wave dash).
const char* const kMimeCheckScript = R"PY(
import email, email.header, hashlib, json, sys

def jis(data):
    out = bytearray(); i = 0; kanji = False
    while i < len(data):
        if data[i] == 0x1B:
            kanji = data[i:i + 3] in (b'\x1b$B', b'\x1b$@'); i += 3; continue
        if kanji:
            j1, j2 = data[i], data[i + 1]; i += 2
            s1 = ((j1 + 1) >> 1) + (0x70 if j1 < 0x5F else 0xB0)
            if j1 & 1:
                s2 = j2 + 0x1F + (1 if j2 >= 0x60 else 0)
            else:
                s2 = j2 + 0x7E
            out += bytes([s1, s2])
        else:
            out.append(data[i]); i += 1
    return out.decode('cp932')

ONE_WAY = str.maketrans({'\u301c': '\uff5e', '\u2016': '\u2225', '\u2212': '\uff0d', '\u00a2': '\uffe0',
                         '\u00a3': '\uffe1', '\u00ac': '\uffe2', '\u2014': '\u2015'})

def header(msg, name):
    parts = []
    for value, charset in email.header.decode_header(msg[name]):
        if isinstance(value, str):
            value = value.encode('ascii')
        parts.append(jis(value) if charset else value.decode('ascii'))
    return ''.join(parts).translate(ONE_WAY)

expected = json.load(open(sys.argv[2], encoding='utf-8'))
msg = email.message_from_binary_file(open(sys.argv[1], 'rb'))
got = {'from': header(msg, 'From'), 'to': [a.strip() for a in msg['To'].split(',')],
       'subject': header(msg, 'Subject'), 'mime': msg['MIME-Version'], 'files': []}
parts = [msg] if not msg.is_multipart() else msg.get_payload()
text = parts[0]
got['text_type'] = text.get_content_type() + ';' + text.get_param('charset')
got['body'] = jis(text.get_payload(decode=True)).translate(ONE_WAY).replace('\r\n', '\n')
for part in parts[1:]:
    got['files'].append([jis(part.get_filename().encode('ascii')), part.get_content_type(),
                         hashlib.sha256(part.get_payload(decode=True)).hexdigest()])
for key in expected:
    if isinstance(expected[key], str):
        expected[key] = expected[key].translate(ONE_WAY).replace('\r\n', '\n')
if got == expected:
    print('OK')
else:
    for key in sorted(set(got) | set(expected)):
        if got.get(key) != expected.get(key):
            print(key, 'got', ascii(got.get(key)), 'expected', ascii(expected.get(key)))
)PY";

std::string Sha256(const std::string& path)
{
    // The tool prints 64 hexadecimal digits and then the file name, so only the digits are kept.
    // If the tool fails the result is empty, and the comparison in the script fails with it.
    return RunReferenceTool({"sha256sum", path}).value_or("").substr(0, 64);
}

TEST_F(MailEncoderTest, PythonReadsTheMimeMail)
{
    m_folder.MakeFolder("in");
    // Longer than the encoder's read block, and not a whole number of lines.
    m_folder.Write("in/ramp.bin", Ramp(60000) + Ramp(3, 7));
    // The file is created under its UTF-8 name but listed below with an ordinary literal, as the
    // program would hold the path, so the encoder also has to find the file on disk from that
    // form.
    m_folder.Write(U8(u8"in/資料ｶﾞ①.txt"), "abc\r\n");
    m_folder.Write("in/empty.dat", "");
    CStringList files;
    Paths(files,
          {m_folder.Path("in/ramp.bin"), m_folder.Root() + "/in/資料ｶﾞ①.txt", m_folder.Path("in/empty.dat")});

    const std::string longSubject = "会議の議事録と来週の予定についてｶﾞｲﾄﾞ（第２版）です ～ ①②③ and notes";
    // The text gathers the awkward cases: two kinds of address, quotes inside the sender's name,
    // half-width kana with marks, a line like a signature mark, a line far over the length limit
    // and a ^Z at the end.
    const std::string text = "TO: abc00001, INET:Hanako <hanako@example.jp>\n"
                             "SUB:" +
                             longSubject +
                             "\n"
                             "FROM:山田 \"ﾀﾛｳ\"\n"
                             "本文の一行目です。ｶﾞｷﾞﾜﾞ\n\n-- \n" +
                             Repeat("長", 600) + "\nlast line\x1A";
    CMimeMailEncoder encoder("ABC12345", FALSE);
    CStringArray lines;
    CString error;
    ASSERT_TRUE(Build(encoder, text, files, lines, error)) << error;
    for (int i = 0; i < lines.GetSize(); ++i) {
        // 998 characters without the line end is the limit that the Internet mail format sets for
        // a line.
        EXPECT_LE(lines[i].GetLength(), 998) << i;
        for (int k = 0; k < lines[i].GetLength(); ++k)
            ASSERT_LT(BYTE(lines[i][k]), 0x80) << "line " << i << " is not 7-bit";
    }
    m_folder.Write("mail.eml", JoinMailLines(lines));

    const std::string hashOfText = Sha256(m_folder.Path(U8(u8"in/資料ｶﾞ①.txt")));
    // The long line of 600 characters is expected to break after 496: 992 bytes of double-byte
    // text and two escapes of 3 make exactly 998, and 104 characters follow on the next line. ﾜﾞ
    // has no combined character here, so its mark stays separate while ｶﾞ becomes ガ.
    const std::string expected =
        std::string("{") + "\"from\": " + JsonString(U8(u8"\"山田 \"タロウ\"\" <ABC12345>")) +
        ", \"to\": [\"ABC00001\", \"hanako@example.jp\"]" + ", \"subject\": " +
        JsonString(U8(u8"会議の議事録と来週の予定についてガイド（第２版）です ～ ①②③ and notes")) +
        ", \"mime\": \"1.0\", \"text_type\": \"text/plain;ISO-2022-JP\"" + ", \"body\": " +
        JsonString(U8(u8"本文の一行目です。ガギワ゛\r\n\r\n-- \r\n") + Repeat(U8(u8"長"), 496) + "\r\n" +
                   Repeat(U8(u8"長"), 104) + "\r\nlast line\r\n") +
        ", \"files\": [[\"ramp.bin\", \"application/octet-stream\", \"" +
        Sha256(m_folder.Path("in/ramp.bin")) + "\"], [" + JsonString(U8(u8"資料ガ①.txt")) +
        ", \"application/octet-stream\", \"" + hashOfText +
        "\"], [\"empty.dat\", \"application/octet-stream\", \"" + Sha256(m_folder.Path("in/empty.dat")) +
        "\"]]}";
    m_folder.Write("expected.json", expected);
    m_folder.Write("check.py", kMimeCheckScript);
    // The script prints OK or one line for each field that differs, so a failure shows the
    // differing values in the test output.
    EXPECT_EQ(RunReferenceTool({"python3", m_folder.Path("check.py"), m_folder.Path("mail.eml"),
                                m_folder.Path("expected.json")}),
              "OK\n");

    // The same mail in local form: Shift-JIS text, the typed header lines first, no size check.
    CStringArray local;
    // Encode runs a second time without another Prepare, so the first run must leave the prepared
    // mail usable.
    ASSERT_TRUE(encoder.Encode(local, TRUE, error));
    const std::vector<std::string> head = ToVector(local);
    // The three typed lines come first, then From at 3, the two addresses at 4 and 5, and Subject
    // at 6. In this form the subject is neither encoded nor folded.
    EXPECT_EQ(head[0], "TO: abc00001, INET:Hanako <hanako@example.jp>");
    EXPECT_EQ(head[3], "From: \"山田 \"タロウ\"\" <ABC12345>");
    EXPECT_EQ(head[6], "Subject: 会議の議事録と来週の予定についてガイド（第２版）です ～ ①②③ and notes");
    EXPECT_NE(
        std::find(head.begin(), head.end(), "Content-Type: application/octet-stream; name=\"資料ガ①.txt\""),
        head.end());
    EXPECT_NE(std::find(head.begin(), head.end(), "本文の一行目です。ガギワ゛"), head.end());
}

TEST_F(MailEncoderTest, TextPartAgreesWithNkf)
{
    // Every half-width byte alone and before each mark, with text around it: the text part is
    // what nkf makes of the same lines (it widens kana on its way to ISO-2022-JP; it ends a
    // double-byte run with ESC ( B where the mail uses ESC ( J).
    std::string body;
    // 63 byte values with three endings give 189 lines. The ASCII letters and the double-byte
    // character around each kana make every line switch the character set there and back.
    for (int b = 0xA1; b <= 0xDF; ++b)
        for (const char* after : {"", "\xDE", "\xDF"})
            body += std::string("a") + char(b) + after + "漢z\n";
    CMimeMailEncoder encoder("ABC12345", FALSE);
    CStringList none;
    CStringArray lines;
    CString error;
    ASSERT_TRUE(Build(encoder, "TO: ABC00001\nSUB:s\n" + body, none, lines, error));
    const std::vector<std::string> all = ToVector(lines);
    const auto text = std::find(all.begin(), all.end(), "Content-Type: text/plain; charset=ISO-2022-JP");
    ASSERT_NE(text, all.end());
    std::string ours;
    // The two steps pass over the Content-Type line itself and the empty line that ends the
    // header.
    for (auto it = text + 2; it != all.end(); ++it)
        ours += *it + "\n";
    m_folder.Write("body.txt", body);
    std::string byNkf =
        RunReferenceTool({"nkf", "--ic=CP932", "-j", "-X", m_folder.Path("body.txt")}).value_or("");
    // Both escapes are three bytes long, so the replacement shifts nothing and the search can go
    // on right behind it.
    for (size_t at = 0; (at = byNkf.find("\x1B(B", at)) != std::string::npos; at += 3)
        byNkf.replace(at, 3, "\x1B(J");
    EXPECT_EQ(ours, byNkf);
}

TEST_F(MailEncoderTest, PlainAsciiMailHasNoEscapes)
{
    ASSERT_TRUE(HaveReferenceTool("python3"));
    CMimeMailEncoder encoder("ABC12345", FALSE);
    CStringList none;
    CStringArray lines;
    CString error;
    ASSERT_TRUE(
        Build(encoder, "TO: ABC00001\nSUB: Plain \"quoted\"\nFROM:Ta\"ro\nHello\n", none, lines, error));
    // The whole mail is compared, so no encoded word, boundary or escape can slip in. Quotes
    // inside the sender's name get a backslash because the name itself is quoted; those in the
    // subject stay as typed.
    EXPECT_EQ(ToVector(lines),
              (std::vector<std::string>{"From: \"Ta\\\"ro\" <ABC12345>", "To: ABC00001",
                                        "Subject:  Plain \"quoted\"", "MIME-Version: 1.0",
                                        "Content-Type: text/plain; charset=ISO-2022-JP", "", "Hello"}));
}

} // namespace
