// The write buffer of CBufferedFile, seen from outside the process: what has reached the disk.
#include "core/BufferedFile.h"
#include "tests/support/TestFolder.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// The file stays open during the size checks, so they see only what has left the buffer of 8
// bytes.
TEST(BufferedFileTest, SmallWritesWaitUntilTheBufferIsFull)
{
    CTestFolder folder;
    CBufferedFile file;
    ASSERT_TRUE(file.Open(folder.Path("B.DAT").c_str(), CFile::modeCreate | CFile::modeWrite, 8));
    file.Write("12345", 5);
    EXPECT_EQ(folder.DiskSize("B.DAT"), 0);
    file.Write("67890", 5); // 10 > 8: the first five go out, the second five wait
    EXPECT_EQ(folder.DiskSize("B.DAT"), 5);
    file.Write("abc", 3); // exactly full
    EXPECT_EQ(folder.DiskSize("B.DAT"), 5);
    file.Write("01234567890123456789", 20); // longer than the buffer: straight through
    // The 8 waiting bytes must go out ahead of the long write to keep the order: 5 + 8 + 20 = 33.
    EXPECT_EQ(folder.DiskSize("B.DAT"), 33);
    file.Close();
    EXPECT_EQ(folder.Read("B.DAT"), "1234567890abc01234567890123456789");
}

// Each case starts with six bytes waiting in the buffer and runs one operation, which must act as
// if they were already in the file.
TEST(BufferedFileTest, EveryOtherOperationWritesTheWaitingBytesFirst)
{
    struct Case {
        const char* name;
        std::function<void(CBufferedFile&)> operation;
        const char* content; // the file afterwards
    } cases[] = {
        {"GetLength", [](CBufferedFile& f) { EXPECT_EQ(f.GetLength(), 6u); }, "abcdef"},
        {"GetPosition", [](CBufferedFile& f) { EXPECT_EQ(f.GetPosition(), 6u); }, "abcdef"},
        {"Seek",
         [](CBufferedFile& f) {
             // The waiting bytes belong at the old position, so they must be written before the
             // move. Only then does X replace the b at offset 1 and give "aXcdef".
             f.Seek(1, CFile::begin);
             f.Write("X", 1);
             // X itself waits in the buffer, and the content is compared while the file is still
             // open.
             f.Flush();
         },
         "aXcdef"},
        {"SeekToBegin",
         [](CBufferedFile& f) {
             f.SeekToBegin();
             f.Write("Y", 1);
             f.Flush();
         },
         "Ybcdef"},
        {"SeekToEnd", [](CBufferedFile& f) { EXPECT_EQ(f.SeekToEnd(), 6u); }, "abcdef"},
        {"SetLength", [](CBufferedFile& f) { f.SetLength(4); }, "abcd"},
        {"Read",
         [](CBufferedFile& f) {
             // Two bytes more than the file holds, all zero, so the text read is terminated for
             // the string comparison.
             char bytes[8] = {};
             f.SeekToBegin();
             EXPECT_EQ(f.Read(bytes, 8), 6u);
             EXPECT_STREQ(bytes, "abcdef");
         },
         "abcdef"},
        {"GetStatus",
         [](CBufferedFile& f) {
             CFileStatus status;
             ASSERT_TRUE(f.GetStatus(status));
             EXPECT_EQ(status.m_size, 6);
         },
         "abcdef"},
        {"Flush", [](CBufferedFile& f) { f.Flush(); }, "abcdef"},
        {"LockRange",
         [](CBufferedFile& f) {
             f.LockRange(0, 1);
             f.UnlockRange(0, 1);
         },
         "abcdef"},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        CBufferedFile file;
        ASSERT_TRUE(file.Open(folder.Path("B.DAT").c_str(), CFile::modeCreate | CFile::modeReadWrite, 64));
        file.Write("abc", 3);
        file.Write("def", 3);
        // Proves that the bytes still wait; otherwise the check after the operation would show
        // nothing.
        ASSERT_EQ(folder.DiskSize("B.DAT"), 0) << c.name;
        c.operation(file);
        EXPECT_EQ(folder.Read("B.DAT"), c.content) << c.name;
    }
}

TEST(BufferedFileTest, ReadingOrAZeroSizeMeansNoBuffer)
{
    struct Case {
        UINT mode;
        UINT bufferSize;
    } cases[] = {
        {CFile::modeCreate | CFile::modeWrite, 0},
        {CFile::modeRead, 64},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        // Opening with modeRead alone does not create a file, so an empty one is put there first.
        folder.Write("B.DAT", "");
        CBufferedFile file;
        ASSERT_TRUE(file.Open(folder.Path("B.DAT").c_str(), c.mode, c.bufferSize));
        // The access mode is a value in the low two bits, not a flag: modeRead is 0, so it has to
        // be compared after masking.
        if ((c.mode & 0x3) == CFile::modeRead) {
            EXPECT_THROW(file.Write("abc", 3), CFileException); // the plain file refuses at once
        } else {
            file.Write("abc", 3);
            EXPECT_EQ(folder.DiskSize("B.DAT"), 3);
        }
    }
}

TEST(BufferedFileTest, DestructorWritesWhatWaits)
{
    CTestFolder folder;
    {
        // The inner scope ends the file's life without a Close, so the destructor alone has to
        // write the four bytes.
        CBufferedFile file;
        ASSERT_TRUE(file.Open(folder.Path("B.DAT").c_str(), CFile::modeCreate | CFile::modeWrite, 64));
        file.Write("kept", 4);
    }
    EXPECT_EQ(folder.Read("B.DAT"), "kept");
}

TEST(BufferedFileTest, AFailedWriteRaisesOnce)
{
    // Every write to /dev/full fails with "no space left".
    CBufferedFile file;
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeWrite, 8));
    // Five bytes fit into the buffer of 8, so this write succeeds and the device's error shows
    // only when the buffer is written out.
    file.Write("12345", 5);
    EXPECT_THROW(file.FlushWriteBuffer(), CFileException);
    EXPECT_NO_THROW(file.FlushWriteBuffer()); // the bytes are gone with the failure
    // The buffer takes bytes again after the failure, and Close must report their loss rather than
    // hide it.
    file.Write("12345", 5);
    EXPECT_THROW(file.Close(), CFileException);
}

} // namespace
