// CStdioFile at the byte level: text mode's CR LF and ^Z, raw positions, fgets limits and the
// coherence of buffered reading and writing.
#include "platform/base/CFile.h"

#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// All tests work on one file, "FILE.TXT", in the fixture's own folder. WriteDisk and ReadDisk move
// raw bytes past CStdioFile, so the tests can see exactly what text mode adds on writing and takes
// away on reading.
class CStdioFileTest : public testing::Test {
protected:
    void WriteDisk(const std::string& bytes) { m_folder.Write("FILE.TXT", bytes); }
    std::string ReadDisk() { return m_folder.Read("FILE.TXT"); }

    // Every line ReadString(CString&) gives, each followed by "|".
    std::string ReadLines(UINT flags)
    {
        CStdioFile file(m_path.c_str(), flags);
        std::string out;
        CString line;
        // The loop ends on ReadString's result, not on an empty line, and the "|" makes empty
        // lines visible: "\r\n\r\n" gives "||", while an empty file gives "".
        while (file.ReadString(line))
            out += line.str() + "|";
        return out;
    }

    CTestFolder m_folder;
    // Both are taken from m_folder, which must be declared first to be constructed first.
    std::string m_root = m_folder.Root(), m_path = m_folder.Path("FILE.TXT");
};

TEST_F(CStdioFileTest, TextModeWritesCrLf)
{
    // In text mode each "\n" gains a CR: "a\nb\n" is 4 characters and 6 bytes on the disk. The "表"
    // row shows that its trail byte 5C passes through untouched, and the binary row that nothing
    // is added.
    struct Case {
        UINT type;
        const char* text;
        std::string bytes;
    } cases[] = {
        {0, "a\nb\n", "a\r\nb\r\n"}, // text is the default
        {CFile::typeText, "\n\nx", "\r\n\r\nx"},
        {CFile::typeText, "a\r\n", "a\r\r\n"}, // as the C run time: the CR is the caller's
        {CFile::typeText, "表\n", "\x95\x5C\r\n"},
        {CFile::typeBinary, "a\nb\r\n", "a\nb\r\n"},
    };
    for (const Case& c : cases) {
        {
            CStdioFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | c.type);
            file.WriteString(c.text);
            // Asked before Close, so position and length have to count bytes still waiting in the
            // buffer, added CRs included.
            EXPECT_EQ(file.GetPosition(), c.bytes.size()) << c.text;
            EXPECT_EQ(file.GetLength(), c.bytes.size()) << c.text;
            file.Close();
        }
        EXPECT_EQ(ReadDisk(), c.bytes) << c.text;
    }
}

TEST_F(CStdioFileTest, TextModeReadsCrLfAsLfAndStopsAtControlZ)
{
    WriteDisk("x\r\ny\rz\n\x1A"
              "rest\r\n");
    // In text mode the CR goes only where an LF follows, so "y\rz" keeps its own, and the ^Z ends
    // the file. Binary mode below keeps each CR and reads the ^Z as an ordinary byte.
    EXPECT_EQ(ReadLines(CFile::modeRead), "x|y\rz|");
    EXPECT_EQ(ReadLines(CFile::modeRead | CFile::typeBinary), "x\r|y\rz|\x1A"
                                                              "rest\r|");

    CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
    char buffer[64];
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "x\n");
    EXPECT_EQ(file.GetPosition(), 3u); // a raw offset: the CR counts
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "y\rz\n");
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(file.GetPosition(), 7u); // in front of the ^Z, which stays unread
    // The ^Z holds back Read just as it does ReadString, and trying again does not step over it.
    // The ^Z is at offset 7, so the seek to 8 lands on the "r" of "rest".
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
    // Seeking past the ^Z reads on from there.
    file.Seek(8, CFile::begin);
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "rest\n");
}

TEST_F(CStdioFileTest, LoneCrAndLastLines)
{
    // A null in lines means that the expected text is derived from the bytes in the loop. The
    // "a\r\r\n" row shows that a line end takes one CR with it and leaves the other, and "a\r"
    // that a CR with no LF after it belongs to the line.
    struct Case {
        std::string bytes;
        const char* lines;
    } cases[] = {
        {"a\rb", "a\rb|"},
        {"a\r", "a\r|"},
        {"a\r\x1A", "a\r|"},
        {"a\r\r\nb", "a\r|b|"},
        {"\r\n\r\n", "||"},
        {"no end", "no end|"},
        {std::string(128, 'x'), nullptr}, // a last line of any length still counts
        {std::string(300, 'y') + "\r\nz", nullptr},
        {"", ""},
        {"\x1A", ""},
    };
    for (const Case& c : cases) {
        WriteDisk(c.bytes);
        std::string expected = c.lines ? c.lines : "";
        // Each CR LF becomes one "|", and a last "|" stands for the line without an end: 300 "y",
        // CR LF and "z" give the 300 "y" followed by "|z|".
        if (!c.lines) {
            expected = c.bytes;
            size_t crlf;
            while ((crlf = expected.find("\r\n")) != std::string::npos)
                expected.replace(crlf, 2, "|");
            expected += "|";
        }
        EXPECT_EQ(ReadLines(CFile::modeRead), expected) << c.bytes;
    }
}

TEST_F(CStdioFileTest, ReadStringIntoABufferIsFgets)
{
    WriteDisk("abcdef\r\ng\r\n");
    // As with fgets, max includes the terminator, so a piece has at most max - 1 characters,
    // counted after translation. "abcdef\n" is 7 characters, though 8 bytes on the disk: a max of
    // 8 takes it whole, and 7 leaves the "\n" for the next call.
    struct Case {
        UINT max;
        std::vector<std::string> pieces; // what successive calls give until the end
    } cases[] = {
        {64, {"abcdef\n", "g\n"}},
        {4, {"abc", "def", "\n", "g\n"}},
        {7, {"abcdef", "\n", "g\n"}},
        {8, {"abcdef\n", "g\n"}},
        {2, {"a", "b", "c", "d", "e", "f", "\n", "g", "\n"}},
    };
    for (const Case& c : cases) {
        CStdioFile file(m_path.c_str(), CFile::modeRead);
        // Exactly as large as announced, with no spare byte to hide a write past the end.
        std::vector<char> buffer(c.max);
        std::vector<std::string> pieces;
        while (const char* piece = file.ReadString(buffer.data(), c.max))
            pieces.push_back(piece);
        EXPECT_EQ(pieces, c.pieces) << c.max;
    }
    CStdioFile file(m_path.c_str(), CFile::modeRead);
    // Filled with a non-zero value so that the terminator written by the call can be seen.
    char one[1] = {'x'};
    EXPECT_EQ(file.ReadString(one, 1), one); // room for the terminator only
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(file.ReadString(one, 0), nullptr);
    // Neither of the two calls took anything from the file.
    EXPECT_EQ(file.GetPosition(), 0u);
}

// Lines of every length across many buffer refills: CR LF pairs split by a refill still read as one.
TEST_F(CStdioFileTest, LongFilesReadBackWithRawPositions)
{
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<DWORD> ends;
    // Line lengths cycle through 0 to 96, so the line ends fall at ever different offsets. Every
    // fifth line ends in CR CR LF, from which reading must remove just one CR.
    for (int i = 0; i < 3000; ++i) {
        std::string line(size_t(i % 97), char('a' + i % 26));
        if (i % 5 == 0)
            line += '\r'; // a lone CR before the line end
        lines.push_back(line);
        bytes += line + "\r\n";
        // The raw offset just after line i, which is also where line i + 1 starts.
        ends.push_back(DWORD(bytes.size()));
    }
    WriteDisk(bytes);
    CStdioFile file(m_path.c_str(), CFile::modeRead);
    CString line;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(file.ReadString(line)) << i;
        ASSERT_EQ(line.str(), lines[i]) << i;
        // The position is that of the line just given out, not of the bytes already read ahead
        // into the buffer.
        ASSERT_EQ(file.GetPosition(), ends[i]) << i;
    }
    EXPECT_FALSE(file.ReadString(line));

    // Going back to a remembered position, as a reader of long lines does.
    file.Seek(LONG(ends[10]), CFile::begin);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.str(), lines[11]);
    file.Seek(LONG(ends[10]) - LONG(ends[11]), CFile::current);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.str(), lines[11]);
    EXPECT_EQ(file.Seek(0, CFile::end), LONG(bytes.size()));
    EXPECT_FALSE(file.ReadString(line));
}

TEST_F(CStdioFileTest, BinaryReadsOfEverySize)
{
    std::string bytes(50000, '\0');
    // i / 256 shifts the pattern by one every 256 bytes, so a block read twice or left out would
    // show. The bytes include CR, LF and 1A, which binary mode must hand over unchanged.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + i / 256);
    WriteDisk(bytes);
    CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeBinary);
    std::string back;
    std::vector<char> buffer(20000);
    // Sizes from one byte to 20000 take turns, so small reads leave the buffer partly used before
    // large ones. The first six add up to 45011, so the last gets the remaining 4989 bytes.
    for (UINT size : {1u, 7u, 5000u, 20000u, 3u, 20000u, 20000u}) {
        UINT n = file.Read(buffer.data(), size);
        back.append(buffer.data(), n);
        EXPECT_EQ(file.GetPosition(), back.size());
    }
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(file.Read(buffer.data(), 10), 0u);
}

TEST_F(CStdioFileTest, TextReadTranslatesToo)
{
    // The literal is split because "d" is a hex digit and would otherwise be taken into the \x1A
    // escape.
    WriteDisk("a\r\nb\rc\x1A"
              "d");
    CStdioFile file(m_path.c_str(), CFile::modeRead);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "a\nb\rc");
    // Five characters came from six raw bytes, and the position stops in front of the ^Z.
    EXPECT_EQ(file.GetPosition(), 6u);
}

TEST_F(CStdioFileTest, MixedReadWriteAndSeekStayCoherent)
{
    WriteDisk("0123456789");
    CStdioFile file(m_path.c_str(), CFile::modeReadWrite | CFile::typeBinary);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    file.Write("AB", 2); // lands where reading stopped, not after the read-ahead
    EXPECT_EQ(file.GetPosition(), 5u);
    // Reading goes on behind the two bytes written at 3 and 4, so it gives the "5".
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '5');
    // Back from 6 to 5, so the "C" replaces the "5" just read.
    EXPECT_EQ(file.Seek(-1, CFile::current), 5);
    file.Write("C", 1);
    EXPECT_EQ(file.GetLength(), 10u);
    file.SeekToEnd();
    file.Write("XYZ", 3);
    EXPECT_EQ(file.GetLength(), 13u); // the pending bytes count
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, 16), 13u);
    EXPECT_EQ(std::string(buffer, 13), "012ABC6789XYZ");
    // The seek and read above have already sent the pending writes to the file, so the disk shows
    // them while it is still open.
    EXPECT_EQ(ReadDisk(), "012ABC6789XYZ");
    file.SetLength(4);
    EXPECT_EQ(file.GetPosition(), 4u);
    // The cut leaves "012A" with the position at its end, so the "!" follows directly.
    file.Write("!", 1);
    file.Flush();
    EXPECT_EQ(ReadDisk(), "012A!");
    file.SeekToBegin();
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.str(), "012A!");
}

TEST_F(CStdioFileTest, TextLinesRewrittenInPlace)
{
    WriteDisk("one\r\ntwo\r\nthree\r\n");
    CStdioFile file(m_path.c_str(), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // Reading the first line leaves the position at 5, however much was read ahead. "TWO\n"
    // becomes 5 bytes, as long as the old "two\r\n", so "three" stays whole.
    file.WriteString("TWO\n");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.str(), "three");
    EXPECT_FALSE(file.ReadString(line));
    // Having met the end while reading must not block writing: the new line is appended there.
    file.WriteString("four\n");
    file.Close();
    EXPECT_EQ(ReadDisk(), "one\r\nTWO\r\nthree\r\nfour\r\n");
}

TEST_F(CStdioFileTest, PendingBytesReachTheFileWithoutClose)
{
    {
        // No Close here: the destructor at the end of the block has to write out the pending
        // bytes.
        CStdioFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.WriteString("kept\n");
    }
    EXPECT_EQ(ReadDisk(), "kept\r\n");
    CStdioFile file(m_path.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate);
    file.SeekToEnd();
    file.WriteString("more");
    // Abort closes the file but still passes the buffered "more" on to it.
    file.Abort();
    EXPECT_EQ(ReadDisk(), "kept\r\nmore");
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(CStdioFileTest, FailuresRaise)
{
    // No test step has created the file yet, so the constructor throws. Open below reports its
    // failure through the result and the exception object passed in.
    EXPECT_THROW(CStdioFile(m_path.c_str(), CFile::modeRead), CFileException);
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((m_root + "/none/x").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_lOsError, ENOENT);
    if (::access("/dev/full", W_OK) == 0) {
        CStdioFile full("/dev/full", CFile::modeWrite);
        // This only fills the buffer, so the full disk goes unnoticed until Close tries to write.
        full.WriteString("x");
        try {
            full.Close();
            FAIL() << "closed a full disk's file without an error";
        } catch (CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
        }
        // Although Close threw, the file counts as closed afterwards.
        EXPECT_FALSE(full.IsOpen());
    }
}

} // namespace
