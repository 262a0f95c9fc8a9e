// The share-open file classes, the text data file and the file operations with their questions.
#include "core/ShareFile.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/TestFolder.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// FixShareMode clears the caller's share bits before it sets shareDenyNone (0x40) and
// modeNoInherit (0x80); the access, create and type bits pass through. Adding the flags alone
// would not do: shareDenyRead is 0x30, and 0x30 | 0x40 is 0x70. In the third row 0x1022 becomes
// 0x10C2.
TEST(ShareFileTest, FixShareModeAlwaysDeniesNothingAndIsNotInherited)
{
    struct Case {
        UINT mode;
        UINT expected;
    } cases[] = {
        {CFile::modeRead, 0x00C0},
        {CFile::modeWrite | CFile::shareExclusive, 0x00C1},
        {CFile::modeReadWrite | CFile::shareDenyWrite | CFile::modeCreate, 0x10C2},
        {CFile::modeRead | CFile::shareDenyRead | CFile::typeText, 0x40C0},
        {CFile::modeWrite | CFile::shareDenyNone | CFile::modeNoInherit | CFile::typeBinary, 0x80C1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixShareMode(c.mode), c.expected) << std::hex << c.mode;
}

// Each share-open class behind one signature, so the open rules run as one table over all three.
using OpenFunction = std::function<BOOL(const char* path, UINT mode)>;
struct OpenClass {
    const char* name;
    OpenFunction open;
};
// Each lambda opens a temporary object that dies when the lambda returns, so the file is closed
// again before the test reads its size.
const OpenClass kOpenClasses[] = {
    {"CShareFile", [](const char* path, UINT mode) { return CShareFile().Open(path, mode); }},
    {"CShareStdioFile", [](const char* path, UINT mode) { return CShareStdioFile().Open(path, mode); }},
    {"CTextFile", [](const char* path, UINT mode) { return CTextFile().Open(path, mode); }},
};

// Write access by itself creates a missing file and keeps an existing one: "keep" stays at 4
// bytes, and modeCreate is what cuts it to 0. A read open of a missing file must fail without
// leaving an empty file behind, so the size is checked after refused opens too.
TEST(ShareFileTest, OpenCreatesAMissingFileOnlyForWriting)
{
    struct Case {
        const char* present; // nullptr: no file
        UINT mode;
        BOOL opens;
        long long sizeAfter; // -1: still no file
    } cases[] = {
        {nullptr, CFile::modeWrite, TRUE, 0},
        {nullptr, CFile::modeReadWrite | CFile::typeText, TRUE, 0},
        {nullptr, CFile::modeRead, FALSE, -1},
        {nullptr, CFile::modeRead | CFile::typeText, FALSE, -1},
        {"keep", CFile::modeWrite, TRUE, 4},
        {"keep", CFile::modeReadWrite, TRUE, 4},
        {"keep", CFile::modeCreate | CFile::modeWrite, TRUE, 0},
        {"keep", CFile::modeRead, TRUE, 4},
    };
    for (const OpenClass& cls : kOpenClasses) {
        for (const Case& c : cases) {
            // A new folder for each row: the empty F.TXT left by the first row would let the later
            // read of a missing file succeed.
            CTestFolder folder;
            if (c.present)
                folder.Write("F.TXT", c.present);
            EXPECT_EQ(cls.open(folder.Path("F.TXT").c_str(), c.mode), c.opens)
                << cls.name << " " << std::hex << c.mode;
            EXPECT_EQ(folder.DiskSize("F.TXT"), c.sizeAfter) << cls.name << " " << std::hex << c.mode;
        }
    }
}

// CTextFile keeps a registry of the paths open in the program. An entry appears with a successful
// Open and goes with Close or the destructor; meanwhile another Open of the same path fails with
// sharingViolation.
TEST(ShareFileTest, TextFileOpensAPathOnceAtATime)
{
    CTestFolder folder;
    folder.Write("ROOM01.TXT", "text\r\n");
    const std::string path = folder.Path("ROOM01.TXT");

    auto first = std::make_unique<CTextFile>();
    ASSERT_TRUE(first->Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CTextFile second;
    CFileException error;
    // modeCreate makes the check sharp: the refusal has to come before the file on disk is
    // touched, or its text would be gone although Open returned FALSE.
    EXPECT_FALSE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(folder.Read("ROOM01.TXT"), "text\r\n"); // the refused open did not truncate

    // Compared byte for byte: another spelling is another entry, although it names the same file.
    CTextFile otherSpelling;
    EXPECT_TRUE(otherSpelling.Open(folder.Path("room01.txt").c_str(), CFile::modeRead | CFile::typeText));
    otherSpelling.Close();
    // "\" and "/" are one separator here: the autopilots name captures with the one, documents with the
    // other.
    std::string backslashed = path;
    // folder.Path must put a "/" before the file name; without one rfind would give npos, which is
    // no valid index.
    backslashed[backslashed.rfind('/')] = '\\';
    CTextFile otherSeparator;
    EXPECT_FALSE(otherSeparator.Open(backslashed.c_str(), CFile::modeRead | CFile::typeText));

    first->Close();
    ASSERT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    second.Close();

    // The destructor of an open file leaves the registry too.
    ASSERT_TRUE(first->Open(path.c_str(), CFile::modeRead | CFile::typeText));
    first.reset();
    EXPECT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::typeText));
}

// Collects pieces until ReadLine returns false, then checks that this last call emptied line. max
// limits the bytes taken from the file for one piece; the "↓\n" or "\n" behind them comes on top.
std::vector<std::string> ReadAllLines(const std::string& path, int max)
{
    std::vector<std::string> lines;
    CTextFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CString line;
    while (file.ReadLine(line, max))
        lines.push_back(line.str());
    EXPECT_TRUE(line.IsEmpty());
    return lines;
}

// CR LF, a lone LF and a missing line end all come out as "\n"; a line of 40000 bytes gives pieces
// of 32000 and 8000. A line of exactly 32000 gets no "↓", so the reader must know whether the line
// goes on before it marks a piece.
TEST(ShareFileTest, ReadLineCutsLongLinesAtWholeCharacters)
{
    const std::string kLead = "表";  // 95 5C
    const std::string kHigh = "亜";  // 88 9F: the second byte looks like a lead byte
    const std::string kMore = "↓\n"; // marks a piece that the next line continues
    // After 31999 letters the lead byte 95 would be byte 32000 and its second byte 32001, so the
    // whole character moves to the next piece. After 31998 the character just fits; its last byte
    // 9F lies in the lead byte range, so a test of that byte alone would wrongly move it.
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"long line",
         std::string(40000, 'a') + "\r\n",
         {std::string(32000, 'a') + kMore, std::string(8000, 'a') + "\n"}},
        {"lead byte at the limit",
         std::string(31999, 'a') + kLead + std::string(7999, 'b') + "\r\n",
         {std::string(31999, 'a') + kMore, kLead + std::string(7999, 'b') + "\n"}},
        {"character ends at the limit",
         std::string(31998, 'a') + kHigh + std::string(8000, 'b') + "\r\n",
         {std::string(31998, 'a') + kHigh + kMore, std::string(8000, 'b') + "\n"}},
        {"exactly the limit", std::string(32000, 'a') + "\r\nx\r\n", {std::string(32000, 'a') + "\n", "x\n"}},
        {"one byte over", std::string(32001, 'a') + "\r\n", {std::string(32000, 'a') + kMore, "a\n"}},
        {"twice the limit, no line end",
         std::string(64000, 'a'),
         {std::string(32000, 'a') + kMore, std::string(32000, 'a') + "\n"}},
        {"last line without line end", "one\r\ntwo", {"one\n", "two\n"}},
        {"LF alone and blank lines", "one\n\r\n\ntwo\n", {"one\n", "\n", "\n", "two\n"}},
        {"reading stops at ^Z",
         "one\r\ntw\x1A"
         "o\r\n",
         {"one\n", "tw\n"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        folder.Write("T.TXT", c.content);
        EXPECT_EQ(ReadAllLines(folder.Path("T.TXT"), 32000), c.lines) << c.name;
    }
}

// The third byte would be the first half of "表", so the piece ends at "ab" and the next call
// starts with that lead byte: "表c" fills the 3 bytes, "d" finishes the line, and "ef" starts
// afresh.
TEST(ShareFileTest, ReadLineContinuesWhereThePieceEnded)
{
    CTestFolder folder;
    folder.Write("T.TXT", "ab" + std::string("表") + "cd\r\nef\r\n");
    EXPECT_EQ(ReadAllLines(folder.Path("T.TXT"), 3),
              (std::vector<std::string>{"ab↓\n", "表c↓\n", "d\n", "ef\n"}));
}

TEST(ShareFileTest, DeleteFileWithRetryAsksWhileTheFileStays)
{
    CTestFolder folder;
    folder.Write("GONE.TXT", "x");
    CMessageBoxResponder noBoxes;
    EXPECT_TRUE(DeleteFileWithRetry(folder.Path("GONE.TXT").c_str()));
    EXPECT_FALSE(folder.Exists("GONE.TXT"));
    // A file that was never there counts as deleted: TRUE says that the path is free, not that
    // something was removed.
    EXPECT_TRUE(DeleteFileWithRetry(folder.Path("NEVER.TXT").c_str()));
    EXPECT_TRUE(noBoxes.Shown().empty());

    // A folder that holds a file cannot be deleted as a file.
    std::filesystem::create_directory(folder.Path("BUSY"));
    folder.Write("BUSY/IN.TXT", "x");
    const std::string busy = folder.Path("BUSY");
    CString expectedText;
    expectedText.LoadString(IDS_10385);
    expectedText += busy.c_str();
    {
        CMessageBoxResponder responder;
        responder.OnMessage(IDS_10385, IDCANCEL);
        EXPECT_FALSE(DeleteFileWithRetry(busy.c_str()));
        ASSERT_EQ(responder.Shown().size(), 1u);
        EXPECT_EQ(responder.Shown()[0].text, expectedText);
        EXPECT_EQ(responder.Shown()[0].type & MB_TYPEMASK, MB_RETRYCANCEL);
        EXPECT_EQ(responder.Shown()[0].helpId, UINT(IDS_10385));
    }
    {
        // Retry after the obstacle went away.
        CMessageBoxResponder responder;
        // Three attempts in all: the first box answers Retry with the folder still there, the
        // second removes it and answers Retry, and the last attempt finds nothing, which counts as
        // done. The rules for one message must be used up in the order they were added.
        responder.OnMessage(IDS_10385, IDRETRY);
        responder.OnMessage(IDS_10385, [&](const MessageBoxRequest&) {
            std::filesystem::remove_all(busy);
            return IDRETRY;
        });
        EXPECT_TRUE(DeleteFileWithRetry(busy.c_str()));
        EXPECT_EQ(responder.Shown().size(), 2u);
    }
}

TEST(ShareFileTest, RenameFileWithRetryAsksWithTheOldPath)
{
    CTestFolder folder;
    folder.Write("OLD.TXT", "x");
    CMessageBoxResponder responder;
    EXPECT_TRUE(RenameFileWithRetry(folder.Path("OLD.TXT").c_str(), folder.Path("NEW.TXT").c_str()));
    EXPECT_EQ(folder.Read("NEW.TXT"), "x");
    // OLD.TXT has just been moved away; a missing source counts as success, as in
    // DeleteFileWithRetry.
    EXPECT_TRUE(RenameFileWithRetry(folder.Path("OLD.TXT").c_str(), folder.Path("NEW2.TXT").c_str()));
    EXPECT_FALSE(folder.Exists("NEW2.TXT"));
    EXPECT_TRUE(responder.Shown().empty());

    // The target's folder is missing until the second answer.
    const std::string source = folder.Path("NEW.TXT");
    const std::string target = folder.Path("SUB/NEW.TXT");
    responder.OnMessage(IDS_10386, IDCANCEL);
    EXPECT_FALSE(RenameFileWithRetry(source.c_str(), target.c_str()));
    ASSERT_EQ(responder.Shown().size(), 1u);
    CString expectedText;
    expectedText.LoadString(IDS_10386);
    // The question names the source even though the obstacle is the target's folder.
    expectedText += source.c_str();
    EXPECT_EQ(responder.Shown()[0].text, expectedText);
    EXPECT_EQ(responder.Shown()[0].helpId, UINT(IDS_10386));

    responder.OnMessage(IDS_10386, [&](const MessageBoxRequest&) {
        std::filesystem::create_directory(folder.Path("SUB"));
        return IDRETRY;
    });
    EXPECT_TRUE(RenameFileWithRetry(source.c_str(), target.c_str()));
    EXPECT_EQ(folder.Read("SUB/NEW.TXT"), "x");
}

TEST(ShareFileTest, DeleteOrTruncateFileLeavesNoContent)
{
    CTestFolder folder;
    folder.Write("T.TMP", "content");
    DeleteOrTruncateFile(folder.Path("T.TMP").c_str());
    EXPECT_FALSE(folder.Exists("T.TMP"));
    // A missing file must stay missing: truncating by creating the file would leave an empty
    // NONE.TMP.
    DeleteOrTruncateFile(folder.Path("NONE.TMP").c_str());
    EXPECT_FALSE(folder.Exists("NONE.TMP"));
}

TEST(ShareFileTest, StripTrailingEofRemovesOneFinalMark)
{
    // "\x1A" and "abc" are separate literals because a hex escape runs on while hex digits follow,
    // and a, b and c are hex digits.
    struct Case {
        std::string content;
        std::string expected;
    } cases[] = {
        {"abc\x1A", "abc"},
        {"abc", "abc"},
        {std::string("\x1A"), ""},
        {"a\x1A\x1A", "a\x1A"},
        {"\x1A"
         "abc",
         "\x1A"
         "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        folder.Write("LOG.TXT", c.content);
        StripTrailingEof(folder.Path("LOG.TXT").c_str());
        EXPECT_EQ(folder.Read("LOG.TXT"), c.expected) << c.content;
    }
    CTestFolder folder;
    StripTrailingEof(folder.Path("MISSING.TXT").c_str());
    EXPECT_FALSE(folder.Exists("MISSING.TXT"));
}

} // namespace
