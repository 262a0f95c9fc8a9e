// Message/partial fragments: recognising them in the stored layout, and joining fragment files,
// checked with mpack's parts (munpack reads the joined mail back) and hand-made sets with missing,
// repeated and out-of-range part numbers.
#include "mail/MessagePartial.h"

#include "core/ShareFile.h"
#include "tests/mail/MailDecoderTestSupport.h"
#include "tests/mail/MailTestBytes.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A 73-column title line: sender in columns 0-20, kind "M", subject, the 8-character key.
std::string Title(const std::string& sender, const std::string& key)
{
    // resize pads a short sender to 23 columns and would cut a longer one there, so the kind is at
    // column 23 whatever the sender is.
    std::string line = sender;
    line.resize(23, ' ');
    line += "M ";
    line += "subject";
    // "M " and "subject" end at column 32; the padding brings the key to column 65. A key shorter
    // than 8 characters just gives a shorter line: "K1" makes it 67 columns.
    line.resize(65, ' ');
    line += key;
    return line;
}

// A received mail as the import writes a fragment file.
std::string Stored(const std::string& internetMail, const std::string& sender = "ABC12345",
                   const std::string& key = "K0000001")
{
    // The empty line after the two indented lines ends the host block, and the Internet mail's own
    // header starts right behind it.
    return Title(sender, key) + "\r\n    差出人：" + sender + "\r\n    題名：分割\r\n\r\n" +
           ToCrlf(internetMail);
}

// A total of 0 leaves the total parameter out, as a sender may do on fragments other than the
// last. The id stands on a folded line, so each mail made here also needs the header to be
// unfolded.
std::string Fragment(int number, int total, const std::string& id, const std::string& body)
{
    std::string mail =
        "From: a@example.jp\nSubject: part\nContent-Type: message/partial; number=" + std::to_string(number) +
        (total ? "; total=" + std::to_string(total) : "") + ";\n id=\"" + id + "\"\n\n";
    return mail + body;
}

class MessagePartialTest : public ::testing::Test {
protected:
    // The fragments get a folder of their own, so the helper files that tests write to the root do
    // not show up in Names() and are not seen by the join.
    void SetUp() override { ASSERT_TRUE(m_folder.MakeFolder("F")); }
    void Put(const std::string& name, const std::string& bytes) { m_folder.Write("F/" + name, bytes); }
    std::set<std::string> Names() const { return m_folder.Names("F"); }
    // Returns the first .EML file in name order, or an empty string if there is none. The length
    // check comes first because size() - 4 would wrap around for a shorter name.
    std::string Joined() const
    {
        for (const std::string& name : Names())
            if (name.size() > 4 && name.substr(name.size() - 4) == ".EML")
                return m_folder.Read("F/" + name);
        return "";
    }
    // TRUE means that at least one mail was put together; the tests below expect FALSE when
    // nothing could be joined.
    BOOL Join() { return JoinFragments(m_folder.Path("F").c_str()); }

    CTestFolder m_folder;
};

TEST_F(MessagePartialTest, RecognisesFragmentsInTheStoredLayout)
{
    // A fragment needs an id and a number from 1 to 4096; a total may be missing, which reads as
    // 0, but may not exceed 4096. Type names compare without regard to case. A line that starts
    // another record ends the search, so a fragment header further on is not credited to this
    // mail.
    struct Case {
        const char* what;
        std::string text;
        BOOL valid;
        int number, total;
        const char* id;
    } cases[] = {
        {"folded field", Stored(Fragment(2, 3, "x@y", "body\n")), TRUE, 2, 3, "x@y"},
        {"forwarded mail",
         Title("ABC12345", "K1") +
             "\r\n回送\r\n    from\r\n\r\nContent-Type: Message/Partial; id=q; number=1\r\n\r\n",
         TRUE, 1, 0, "q"},
        {"no id", Stored("Content-Type: message/partial; number=1; total=2\n\n"), FALSE, 0, 0, ""},
        {"number above 4096", Stored("Content-Type: message/partial; number=4097; id=a\n\n"), FALSE, 0, 0,
         ""},
        {"number 0", Stored("Content-Type: message/partial; number=0; total=2; id=a\n\n"), FALSE, 0, 0, ""},
        {"total above 4096", Stored("Content-Type: message/partial; number=1; total=5000; id=a\n\n"), FALSE,
         0, 0, ""},
        {"a name without a value", Stored("Content-Type: message/partial; number=1; id\n\n"), FALSE, 0, 0,
         ""},
        {"Shift-JIS header line", Stored("漢字: x\nContent-Type: message/partial; number=1; id=a\n\n"), FALSE,
         0, 0, ""},
        {"another record first", "/)$MAIL(20261221\r\nline\r\n", FALSE, 0, 0, ""},
        {"marker inside the host block", Title("A", "K") + "\r\n    x\r\n/)$MAIL(1\r\n\r\n", FALSE, 0, 0, ""},
        {"other type", Stored("Content-Type: message/rfc822\n\n"), FALSE, 0, 0, ""},
        {"a header line of 100,000 bytes",
         Stored("X-Long: " + std::string(100000, 'y') +
                "\nContent-Type: message/partial; number=1; id=h\n\n"),
         TRUE, 1, 0, "h"},
    };
    for (const Case& c : cases) {
        m_folder.Write("one.FRG", c.text);
        // Starting from -1 shows that the 0 expected for a missing total was really stored by the
        // reader and is not just what the variable held before.
        int number = -1, total = -1;
        CString id;
        EXPECT_EQ(ReadMessagePartialFile(m_folder.Path("one.FRG").c_str(), number, total, id), c.valid)
            << c.what;
        // For a rejected mail just the return value counts; what the reader left in the outputs is
        // not looked at.
        if (!c.valid)
            continue;
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_EQ(total, c.total) << c.what;
        EXPECT_EQ(id, c.id) << c.what;
    }
    int number = 0, total = 0;
    CString id;
    // A file that cannot be opened is reported as no fragment.
    EXPECT_FALSE(ReadMessagePartialFile(m_folder.Path("missing.FRG").c_str(), number, total, id));

    // At an offset in a capture file, as the import tests each mail.
    const std::string capture = "/)$MAIL(20261221000000\r\n" + Stored(Fragment(4, 9, "cap", "x\n"));
    m_folder.Write("capture.NE$", capture);
    CShareStdioFile file;
    ASSERT_TRUE(file.Open(m_folder.Path("capture.NE$").c_str(), CFile::modeRead | CFile::typeText));
    // At offset 0 the parser meets the marker line, which starts a record and is no title.
    EXPECT_FALSE(ParseMessagePartial(file, 0, number, total, id));
    // The marker line is 24 bytes long: 8 for "/)$MAIL(", 14 digits, and CR LF. The offset counts
    // bytes as stored, CR included, although the file is open in text mode.
    EXPECT_TRUE(ParseMessagePartial(file, 24, number, total, id));
    EXPECT_EQ(number, 4);
    EXPECT_EQ(id, "cap");
}

TEST_F(MessagePartialTest, MpackPartsJoinInAnyOrderAndMunpackReadsTheMail)
{
    const std::string data = Ramp(9000, 3);
    m_folder.Write("data.bin", data);
    // Base64 turns the 9000 bytes into 12000 characters, so a limit of 2500 per message gives
    // several parts, well over the three asked for below.
    ASSERT_TRUE(RunReferenceTool({"mpack", "-s", "big one", "-m", "2500", "-o", "part", "data.bin"},
                                 {.folder = m_folder.Root()}));
    std::vector<std::string> parts;
    // Counts up until a name is missing. The names tried have one digit behind the 0, part.01 to
    // part.09, which is enough for this size.
    for (int n = 1; m_folder.Exists("part.0" + std::to_string(n)); ++n)
        parts.push_back(m_folder.Read("part.0" + std::to_string(n)));
    ASSERT_GE(parts.size(), 3u);
    // Stored under names whose order is not the parts' order; the keys differ per mail.
    for (size_t i = 0; i < parts.size(); ++i)
        Put(std::string(1, char('Z' - i)) + ".FRG",
            Stored(parts[i], "ABC12345", "K000000" + std::to_string(i)));
    // A normal mail under the fragment extension; the join has to recognise it by its content and
    // leave it alone.
    Put("note.FRG", Stored("Subject: not a fragment\n\nbody\n"));

    EXPECT_TRUE(Join());
    // The parts are removed once they are in the joined mail, which gets a numbered name of its
    // own.
    EXPECT_EQ(Names(), (std::set<std::string>{"$$000000.EML", "note.FRG"}));
    const std::string joined = Joined();
    // The title loses the first fragment's key; the host block stays; then the Internet mail.
    const std::string title = Title("ABC12345", "").substr(0, 65);
    // Checking the CR LF right behind column 65 proves that the key is gone and not just blanked
    // out.
    ASSERT_EQ(joined.substr(0, title.size() + 2), title + "\r\n");
    // The first empty line ends the host block; 4 steps over its two line ends to the start of the
    // Internet mail, which is what munpack can read.
    const size_t internet = joined.find("\r\n\r\n") + 4;
    EXPECT_EQ(joined.find("Content-Type: message/partial"), std::string::npos);
    m_folder.Write("joined.eml", joined.substr(internet));
    ASSERT_TRUE(m_folder.MakeFolder("out"));
    // munpack runs in a folder of its own, so the data.bin it writes is not the original that
    // mpack was given.
    const std::optional<std::string> unpacked =
        RunReferenceTool({"munpack", "-q", m_folder.Path("joined.eml")}, {.folder = m_folder.Path("out")});
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(m_folder.Read("out/data.bin"), data) << *unpacked;
}

TEST_F(MessagePartialTest, IncompleteSetsWaitAndStrayNumbersAreLeft)
{
    // Fragment 2 of 3 is missing; a set without any total; a set with a stray fragment 7 of 2.
    Put("a1.FRG", Stored(Fragment(1, 3, "gap", "one\n")));
    Put("a3.FRG", Stored(Fragment(3, 3, "gap", "three\n")));
    // Neither b1 nor b2 names a total, so there is no telling whether a third part is still to
    // come, and the set waits.
    Put("b1.FRG", Stored(Fragment(1, 0, "nototal", "one\n")));
    Put("b2.FRG", Stored(Fragment(2, 0, "nototal", "two\n")));
    Put("c1.FRG", Stored(Fragment(1, 2, "stray", "c-one\n")));
    // This part names no total; the 2 from the first fragment is enough to complete the set.
    Put("c2.FRG", Stored(Fragment(2, 0, "stray", "c-two\n")));
    Put("c7.FRG", Stored(Fragment(7, 2, "stray", "c-seven\n")));
    EXPECT_TRUE(Join());
    EXPECT_EQ(Names(),
              (std::set<std::string>{"a1.FRG", "a3.FRG", "b1.FRG", "b2.FRG", "c7.FRG", "$$000000.EML"}));
    const std::string joined = Joined();
    // The body of fragment 1 carries on the header of the joined mail: From and Subject are kept,
    // the message/partial field goes with its folded id line and the empty line behind it, and
    // c-one follows directly.
    EXPECT_NE(joined.find("\r\nFrom: a@example.jp\r\nSubject: part\r\nc-one\r\nc-two\r\n"), std::string::npos)
        << joined;
    EXPECT_FALSE(Join()); // nothing more can be joined
}

TEST_F(MessagePartialTest, DuplicateNumbersAndSendersSharingAnId)
{
    // Two copies of part 1: one is used, the other stays. The same id from another sender is
    // another mail, never mixed into this one.
    Put("d1.FRG", Stored(Fragment(1, 2, "same", "copy\n")));
    Put("d1b.FRG", Stored(Fragment(1, 2, "same", "copy\n")));
    Put("d2.FRG", Stored(Fragment(2, 2, "same", "second\n")));
    // Number, total and id are those of d2; the sender alone tells the two mails apart.
    Put("e2.FRG", Stored(Fragment(2, 2, "same", "intruder\n"), "XYZ99999"));
    EXPECT_TRUE(Join());
    const std::set<std::string> names = Names();
    // Four files went in, two were used up and one was made, which leaves the joined mail, e2 and
    // one copy of part 1.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(names.count("$$000000.EML"));
    EXPECT_TRUE(names.count("e2.FRG"));
    // The sum must be exactly 1. Which copy is used is left open, and as both have the same body
    // the joined text is the same either way.
    EXPECT_TRUE(names.count("d1.FRG") + names.count("d1b.FRG") == 1);
    const std::string joined = Joined();
    EXPECT_NE(joined.find("copy\r\nsecond\r\n"), std::string::npos);
    EXPECT_EQ(joined.find("intruder"), std::string::npos);
}

TEST_F(MessagePartialTest, SplitOfASplitIsJoinedInALaterPass)
{
    // The inner mail is itself fragment 1 of 1 of an outer set.
    const std::string inner =
        "Content-Type: message/partial; number=1; total=1; id=outer\r\n\r\nwhole body\r\n";
    // The first 30 characters are "Content-Type: message/partial;", so the cut falls inside the
    // header field. Neither half is a fragment of "outer" by itself; the field is whole again only
    // when both are joined.
    Put("p1.FRG", Stored(Fragment(1, 2, "inner", inner.substr(0, 30))));
    Put("p2.FRG", Stored(Fragment(2, 2, "inner", inner.substr(30))));
    // A single call does both passes: the mail made by the first is a fragment again and is picked
    // up by the second.
    EXPECT_TRUE(Join());
    // The first pass left "$$000000.FRG", so the second one wrote the next name.
    EXPECT_EQ(Names(), (std::set<std::string>{"$$000001.EML"}));
    const std::string joined = Joined();
    EXPECT_NE(joined.find("\r\nwhole body\r\n"), std::string::npos) << joined;
    // The partial headers of both layers have to be gone.
    EXPECT_EQ(joined.find("message/partial"), std::string::npos) << joined;
}

TEST_F(MessagePartialTest, DamagedLaterPartLeavesTheFragments)
{
    Put("f1.FRG", Stored(Fragment(1, 2, "cut", "one\n")));
    // The mail stops after its last header line, without the empty line that would end the header,
    // so there is no body to append.
    Put("f2.FRG", Title("ABC12345", "K2") +
                      "\r\n    host\r\n\r\nContent-Type: message/partial; number=2; total=2; "
                      "id=\"cut\"\r\n");
    EXPECT_FALSE(Join());
    // No half-written result may stay behind, and both fragments must still be there for a later
    // try.
    EXPECT_EQ(Names(), (std::set<std::string>{"f1.FRG", "f2.FRG"}));
}

} // namespace
