// The capture line reader on damaged and unusual captures, and the parse of marker lines.
#include "store/CaptureLineReader.h"

#include "../support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads the bytes to the end and marks each line with "M " for a marker line or "- " for text, so
// that one comparison covers both the text and the kind. Lines keep the "\n" the reader gives
// them.
std::vector<std::string> ReadAll(const CTestFolder& folder, const std::string& bytes)
{
    folder.Write("CAPTURE.NE$", bytes);
    std::vector<std::string> lines;
    CCaptureLineReader reader;
    EXPECT_TRUE(reader.Open(folder.Path("CAPTURE.NE$").c_str()));
    CString line;
    while (reader.ReadLine(line))
        lines.push_back((reader.IsMarkerLine() ? "M " : "- ") + line.str());
    reader.Close();
    return lines;
}

TEST(CaptureLineReaderTest, ReadsDamagedCapturesWithoutLosingText)
{
    CTestFolder folder;
    // A ^Z is dropped wherever it stands, so a marker right behind one still starts its line.
    // Between CR and LF it keeps them from counting as one line end, and the CR stays in the text.
    // A last line without an end gets a "\n". An escape at the start is taken off once, and what
    // is left is text even if it looks like a marker.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a ^Z in the middle does not end the file",
         "/)$TITLE(20240305102030\r\nab\x1A\r\n\x1A/)$TITLE(20240306000000\r\ncd\r\n",
         {"M /)$TITLE(20240305102030\n", "- ab\n", "M /)$TITLE(20240306000000\n", "- cd\n"}},
        {"a final ^Z adds no line", "ab\r\n\x1A", {"- ab\n"}},
        {"truncated in a double-byte character",
         "/)$TITLE(2024\r\n日本\x93",
         {"M /)$TITLE(2024\n", "- 日本\x93\n"}},
        {"LF alone and a lone CR", "a\nb\rc\r\n", {"- a\n", "- b\rc\n"}},
        {"a ^Z between CR and LF keeps the CR", "a\r\x1A\nb\r\n", {"- a\r\n", "- b\n"}},
        {"an escaped line loses one escape", "/)!/)!x\r\n/)!\r\n", {"- /)!x\n", "- \n"}},
        {"a marker needs all three characters at the start",
         " /)$T(\r\n/)T(\r\n",
         {"-  /)$T(\n", "- /)T(\n"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(folder, c.bytes), c.lines) << c.what;
}

TEST(CaptureLineReaderTest, LongLinesComeInPieces)
{
    CTestFolder folder;
    const int max = CCaptureLineReader::kMaxLineLength;
    const std::string full(size_t(max), 'x');
    // The rest of a cut line is no marker, even when it begins like one.
    std::vector<std::string> lines = ReadAll(folder, full + "/)$T(9\r\n" + full + "\r\n/)$T(1\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"- " + full + "↓\n", "- /)$T(9\n", "- " + full + "\n",
                                               "M /)$T(1\n"}));
    // A cut never splits a double-byte character.
    const std::string kanji = std::string(size_t(max - 1), 'y') + "日本\r\n";
    lines = ReadAll(folder, kanji);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"- " + std::string(size_t(max - 1), 'y') + "↓\n", "- 日本\n"}));
}

TEST(CaptureLineReaderTest, LinesAcrossReadsKeepTheirEnds)
{
    // The reader takes the file in reads of 64 KB: a CR LF split between two reads, and a marker
    // line that begins in one read and ends in the next, read as within one.
    CTestFolder folder;
    const std::string filler = std::string(1000, 'x') + "\r\n";
    std::string bytes;
    for (int i = 0; i < 65; ++i)
        bytes += filler;
    // The 65 filler lines of 1002 bytes make 65,130, so 405 more reach 65,535. The CR is then the
    // last byte of the first 64 KB and the LF the first byte of the next.
    const std::string split(65535 - bytes.size(), 's');
    bytes += split + "\r\n";
    // From 65,537 on, 21,844 lines of three bytes end at exactly 131,069. The marker line starts
    // there, with its first three characters in the second read and the rest in the third.
    while (bytes.size() < 2 * 65536 - 3)
        bytes += "y\r\n";
    bytes += "/)$T(12345\r\nz\r\n";
    const std::vector<std::string> lines = ReadAll(folder, bytes);
    // Stops the test here if lines are missing, as the checks below use fixed positions.
    ASSERT_GE(lines.size(), 68u);
    EXPECT_EQ(lines[64], "- " + filler.substr(0, 1000) + "\n");
    EXPECT_EQ(lines[65], "- " + split + "\n");
    EXPECT_EQ(lines[66], "- y\n");
    EXPECT_EQ(lines[lines.size() - 2], "M /)$T(12345\n");
    EXPECT_EQ(lines.back(), "- z\n");
}

TEST(CaptureLineReaderTest, TheCaptureIsHeldWhileItIsRead)
{
    CTestFolder folder;
    folder.Write("CAPTURE.NE$", "a\r\n");
    CCaptureLineReader reader;
    ASSERT_TRUE(reader.Open(folder.Path("CAPTURE.NE$").c_str()));
    CTextFile writer;
    // While the reader has the capture open, nobody can open it for writing; closing the reader
    // gives it free again.
    EXPECT_FALSE(writer.Open(folder.Path("CAPTURE.NE$").c_str(), CFile::modeWrite));
    reader.Close();
    EXPECT_TRUE(writer.Open(folder.Path("CAPTURE.NE$").c_str(), CFile::modeWrite));
    CCaptureLineReader missing;
    EXPECT_FALSE(missing.Open(folder.Path("MISSING.NE$").c_str()));
}

TEST(CaptureLineReaderTest, ParsesMarkerLines)
{
    // The keyword runs from behind "/)$" to the first "(", and everything after that up to the
    // line end is fields, further brackets included. CR and LF are not part of the fields. The
    // marker has to stand at the very start, and the "(" has to be on the same line.
    struct Case {
        const char* line;
        BOOL ok;
        const char* keyword;
        const char* fields;
    } cases[] = {
        {"/)$MESDLM(20240305102030\n", TRUE, "MESDLM", "20240305102030"},
        {"/)$RMT(3,20240305102030\r\n", TRUE, "RMT", "3,20240305102030"},
        {"/)$TITLE(\n", TRUE, "TITLE", ""}, // fields missing: the area's reader decides
        {"/)$T&C(x(y)", TRUE, "T&C", "x(y)"},
        {"/)$TITLE\n", FALSE, "", ""},     // no "("
        {"/)$(20240305\n", FALSE, "", ""}, // no keyword
        {"/)$TITLE\n(x", FALSE, "", ""},   // "(" only on the next line
        {"/)$", FALSE, "", ""},
        {"/)!/)$TITLE(1\n", FALSE, "", ""},
        {"x/)$TITLE(1\n", FALSE, "", ""},
    };
    for (const Case& c : cases) {
        CString keyword;
        CString fields;
        EXPECT_EQ(ParseCaptureMarker(c.line, keyword, fields), c.ok) << c.line;
        // For a line that is refused, both strings are expected to be empty.
        EXPECT_EQ(keyword, c.keyword) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

} // namespace
