// The login scripts' file cipher: the enciphered line's form, whole files both ways, and writes that
// fail without touching the script.
#include "autopilot/LoginScriptCipher.h"
#include "core/Scrambler.h"
#include "comm/CheckValue.h"
#include "platform/base/FilePermissions.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Exercises the cipher from a single line up to whole script files. The first test takes an
// enciphered line apart with UnscrambleString and tampers with it; the fixture tests write scripts
// into a temporary folder and compare what EncipherTextFile leaves on disk with what
// DecipherTextFile returns. In memory each line ends in "\n", on disk in "\r\n". Both file
// functions return a success flag and put the message, followed by the path concerned, in the
// error string.
const char kSignatureLine[] = "\x08\x08+-#+-#+\r\n";

CStringArray Lines(std::initializer_list<const char*> texts)
{
    CStringArray lines;
    for (const char* text : texts)
        lines.Add(text);
    return lines;
}

std::vector<std::string> Texts(const CStringArray& lines)
{
    std::vector<std::string> texts;
    for (int i = 0; i < lines.GetSize(); ++i)
        texts.push_back(lines[i].str());
    return texts;
}

TEST(LoginScriptCipherTest, EncipheredLineCarriesMarkerKeyCheckAndVaryingWord)
{
    CCrc16 crc;
    // The length 2 covers the whole key only while the literal holds this character in two bytes,
    // as Shift JIS does; in UTF-8 it would take three.
    crc.Compute(reinterpret_cast<const BYTE*>("鍵"), 2);
    char check[5];
    // The check is the key's CRC in lower-case hex with the low byte first: a CRC of 0x1234 would
    // give "3412". Four digits and the terminating null fill the five bytes.
    std::snprintf(check, sizeof check, "%02x%02x", crc.GetValue() & 0xFF, crc.GetValue() >> 8);

    const CString first = EncryptTextWithKey("send \"pw\"", "鍵");
    const std::string clear = UnscrambleString(first).str();
    // The ten leading characters are the two of the mark, four of the key check and four of the
    // varying word; the text itself, nine characters here, follows unchanged.
    ASSERT_EQ(clear.size(), 10u + 9u);
    EXPECT_EQ(clear.substr(0, 2), "QK");
    EXPECT_EQ(clear.substr(2, 4), check);
    EXPECT_EQ(clear.substr(6, 4).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(clear.substr(10), "send \"pw\"");
    EXPECT_TRUE(HasKeyedCipherMark(first));

    const CString second = EncryptTextWithKey("send \"pw\"", "鍵");
    EXPECT_NE(first, second) << "the varying word differs from call to call";
    for (const CString& text : {first, second}) {
        CString plain;
        EXPECT_TRUE(DecryptTextWithKey(text, "鍵", plain));
        EXPECT_EQ(plain, "send \"pw\"");
        EXPECT_FALSE(DecryptTextWithKey(text, "別", plain));
    }
    CString plain;
    EXPECT_FALSE(DecryptTextWithKey(ScrambleString("QK12"), "鍵", plain)) << "too short";
    // Mark and key check are right and the length is enough, so the refusal comes from the "g",
    // which is no hex digit, in the varying word "00g0".
    EXPECT_FALSE(DecryptTextWithKey(ScrambleString(CString("QK") + check + "00g0x"), "鍵", plain));
    EXPECT_FALSE(HasKeyedCipherMark(ScrambleString("12345678secret")));
}

class ScriptFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.Path(name); }
    CTestFolder m_folder;
};

// With no signature line the file is taken as plain and the key "any" plays no part. The last line
// has no line end on disk and still comes back with "\n".
TEST_F(ScriptFileTest, PlainScriptReadsAsItStands)
{
    m_folder.Write("NET.LSC", ":login\r\nsend \"ID\\r\"\r\n\r\nend");
    CStringArray lines;
    CString error;
    ASSERT_TRUE(DecipherTextFile(lines, Path("NET.LSC").c_str(), "any", error));
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{":login\n", "send \"ID\\r\"\n", "\n", "end\n"}));
    EXPECT_EQ(error, "");
}

TEST_F(ScriptFileTest, EncipherAndDecipherBothWays)
{
    const std::vector<std::string> script = {":login\n", "send \"秘密\\r\"\n", "\n", "end\n"};
    const CStringArray lines = Lines({":login\n", "send \"秘密\\r\"\n", "\n", "end\n"});
    const std::string path = Path("NET.LSC");
    m_folder.Write("NET.LSC", "old");
    CString error;
    const CString key("k1");
    // The key goes in by pointer because null has its own meaning: write the script plain. An
    // empty key is still a key.
    ASSERT_TRUE(EncipherTextFile(lines, path.c_str(), &key, error)) << error.str();
    const std::string disk = m_folder.Read("NET.LSC");
    EXPECT_EQ(disk.substr(0, 11), kSignatureLine);
    EXPECT_EQ(disk.find("秘密"), std::string::npos);
    // The new text is built in a file named after the script plus ".$$$", which must be gone once
    // it has taken the script's place.
    EXPECT_FALSE(m_folder.Exists("NET.LSC.$$$"));
    EXPECT_TRUE(IsFilePrivate(path.c_str())) << "scripts hold passwords";

    CStringArray read;
    ASSERT_TRUE(DecipherTextFile(read, path.c_str(), "k1", error));
    EXPECT_EQ(Texts(read), script);

    EXPECT_FALSE(DecipherTextFile(read, path.c_str(), "k2", error));
    EXPECT_EQ(error,
              CString("暗号化されたファイルを解読できません。おそらくキーが違います。") + path.c_str());
    // The list still held the four lines of the successful read, so a failed read has to empty it,
    // not leave old text behind.
    EXPECT_EQ(read.GetSize(), 0);

    // Written back without a key, the script is plain again.
    ASSERT_TRUE(DecipherTextFile(read, path.c_str(), "k1", error));
    ASSERT_TRUE(EncipherTextFile(read, path.c_str(), nullptr, error));
    EXPECT_EQ(m_folder.Read("NET.LSC"), ":login\r\nsend \"秘密\\r\"\r\n\r\nend\r\n");
}

// An enciphered line is twice as long as its plain line: a line near the plain limit must still be
// read back whole.
TEST_F(ScriptFileTest, LongLinesDecipherWhole)
{
    for (int length : {1, 16000, 31992}) { // the last line is 32000 bytes, the longest a plain one reads
        SCOPED_TRACE(length);
        const std::string text = "send \"" + std::string(size_t(length), 'x') + "\"\n";
        const CStringArray lines = Lines({text.c_str(), "end\n"});
        const std::string path = Path("LONG.LSC");
        CString error;
        const CString key("k1");
        ASSERT_TRUE(EncipherTextFile(lines, path.c_str(), &key, error)) << error.str();
        CStringArray read;
        ASSERT_TRUE(DecipherTextFile(read, path.c_str(), "k1", error)) << error.str();
        // A line read in pieces would show up as a failed check or as extra entries; the short
        // "end" after it proves that reading resumes at the right place.
        EXPECT_EQ(Texts(read), (std::vector<std::string>{text, "end\n"}));
    }
}

TEST_F(ScriptFileTest, SignatureAloneIsAnEmptyScript)
{
    m_folder.Write("NET.LSC", kSignatureLine);
    CStringArray lines = Lines({"stale\n"});
    CString error;
    // There is no line whose key check could fail, so even an empty key succeeds, and the stale
    // entry is cleared.
    EXPECT_TRUE(DecipherTextFile(lines, Path("NET.LSC").c_str(), "", error));
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST_F(ScriptFileTest, MissingFileNamesThePath)
{
    CStringArray lines;
    CString error;
    EXPECT_FALSE(DecipherTextFile(lines, Path("NONE.LSC").c_str(), "", error));
    EXPECT_EQ(error, CString("ファイルが開けません。") + Path("NONE.LSC").c_str());
}

TEST_F(ScriptFileTest, FailedWritesLeaveTheScriptAndNoTemporaryFile)
{
    const CStringArray lines = Lines({"end\n"});
    const CString key("k");
    CString error;

    // The temporary file cannot be made: a folder stands in its place.
    m_folder.Write("A.LSC", "original\r\n");
    ASSERT_TRUE(m_folder.MakeFolder("A.LSC.$$$"));
    // The file inside keeps the folder from being removed as if it were an empty leftover.
    m_folder.Write("A.LSC.$$$/keep", "x");
    EXPECT_FALSE(EncipherTextFile(lines, Path("A.LSC").c_str(), &key, error));
    EXPECT_EQ(error, CString("ファイルが開けません。") + Path("A.LSC.$$$").c_str());
    EXPECT_EQ(m_folder.Read("A.LSC"), "original\r\n");

    // The finished file cannot take the script's place: the place is a folder that is not empty.
    ASSERT_TRUE(m_folder.MakeFolder("B.LSC"));
    m_folder.Write("B.LSC/keep", "x");
    EXPECT_FALSE(EncipherTextFile(lines, Path("B.LSC").c_str(), &key, error));
    // Here the temporary file was written in full and only the replacement failed, so the message
    // names the script and not the ".$$$" file, which is removed again.
    EXPECT_EQ(error, CString("ファイルに書き込めません。") + Path("B.LSC").c_str());
    EXPECT_FALSE(m_folder.Exists("B.LSC.$$$"));
    EXPECT_EQ(m_folder.Read("B.LSC/keep"), "x");
}

} // namespace
