// Copying through CCopyBuffer: offsets, short sources, pieces of the buffer's size, whole files.
#include "core/CopyBuffer.h"
#include "core/ShareFile.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// Every byte value, CR LF and ^Z among them: a copy is binary.
std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

TEST(CopyBufferTest, CopyTakesTheRangeInBufferSizedPieces)
{
    struct Case {
        LONG bufferSize;
        DWORD offset;
        DWORD count;
        DWORD copied;
        const char* target; // after "T:" already in the target
    } cases[] = {
        {4, 0, 10, 10, "T:0123456789"},
        {4, 2, 5, 5, "T:23456"},
        {4, 6, 100, 4, "T:6789"}, // the source ends first
        {3, 0, 9, 9, "T:012345678"},
        {32768, 9, 1, 1, "T:9"},
        {4, 10, 4, 0, "T:"},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        folder.Write("S.DAT", "0123456789");
        folder.Write("T.DAT", "T:");
        CShareFile source, target;
        ASSERT_TRUE(source.Open(folder.Path("S.DAT").c_str(), CFile::modeRead));
        ASSERT_TRUE(target.Open(folder.Path("T.DAT").c_str(), CFile::modeReadWrite));
        target.SeekToEnd();
        CCopyBuffer buffer(c.bufferSize);
        EXPECT_EQ(buffer.Copy(&target, &source, c.offset, c.count), c.copied) << c.offset << "+" << c.count;
        target.Close();
        EXPECT_EQ(folder.Read("T.DAT"), c.target) << c.offset << "+" << c.count;
    }
}

TEST(CopyBufferTest, CopyFileBufferedReplacesTheTarget)
{
    CTestFolder folder;
    const std::string content = std::string(70000, 'x') + AllBytes();
    folder.Write("S.DAT", content);
    folder.Write("T.DAT", std::string(100000, 'o')); // longer than the source
    EXPECT_TRUE(CCopyBuffer::CopyFileBuffered(folder.Path("S.DAT").c_str(), folder.Path("T.DAT").c_str()));
    EXPECT_EQ(folder.Read("T.DAT"), content);

    folder.Write("EMPTY.DAT", "");
    EXPECT_TRUE(
        CCopyBuffer::CopyFileBuffered(folder.Path("EMPTY.DAT").c_str(), folder.Path("T.DAT").c_str()));
    EXPECT_EQ(folder.DiskSize("T.DAT"), 0);
}

TEST(CopyBufferTest, CopyFileBufferedFailures)
{
    CTestFolder folder;
    folder.Write("S.DAT", "source");
    // A missing source leaves the target alone.
    EXPECT_FALSE(
        CCopyBuffer::CopyFileBuffered(folder.Path("NONE.DAT").c_str(), folder.Path("T.DAT").c_str()));
    EXPECT_FALSE(folder.Exists("T.DAT"));
    // The target's folder is missing.
    EXPECT_FALSE(
        CCopyBuffer::CopyFileBuffered(folder.Path("S.DAT").c_str(), folder.Path("NO/T.DAT").c_str()));
    // A full disk is a failed copy, not an exception.
    EXPECT_FALSE(CCopyBuffer::CopyFileBuffered(folder.Path("S.DAT").c_str(), "/dev/full"));
}

} // namespace
