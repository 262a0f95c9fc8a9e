// The memory file that archive tests build their bytes in: growth, seeking past the end, and a
// file over the caller's bytes that never grows past them.
#include "platform/base/CMemFile.h"

#include "tests/support/ArchiveBytes.h"
#include <gtest/gtest.h>

namespace {

TEST(CMemFileTest, GrowsAsWrittenAndFillsGapsWithZeros)
{
    CMemFile file;
    file.Write("abc", 3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.Seek(2, CFile::end), 5);
    file.Write("z", 1);
    EXPECT_EQ(Contents(file), Hex("'abc' 0000 'z'"));
    Bytes big(100000, 0x5A);
    file.SeekToBegin();
    file.Write(big.data(), UINT(big.size()));
    EXPECT_EQ(file.GetLength(), 100000u);
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    file.SetLength(4);
    EXPECT_EQ(Contents(file), Hex("5A5A 0000")); // bytes past a shortened end do not come back
    char out[8];
    file.Seek(1, CFile::begin);
    EXPECT_EQ(file.Read(out, sizeof out), 3u);
    EXPECT_EQ(file.Read(out, sizeof out), 0u);
    EXPECT_EQ(file.Seek(-1, CFile::current), 3);
    try {
        file.Seek(-5, CFile::current);
        ADD_FAILURE();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    EXPECT_EQ(file.GetPosition(), 3u);
    file.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFileTest, CallerBytesAreReadAndOverwrittenInPlaceButNeverOutgrown)
{
    BYTE bytes[4] = {1, 2, 3, 4};
    CMemFile file(bytes, sizeof bytes);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Seek(1, CFile::begin);
    file.Write("\x09", 1);
    EXPECT_EQ(bytes[1], 9);
    file.SeekToEnd();
    EXPECT_THROW(file.Write("x", 1), CMemoryException);
    EXPECT_EQ(file.GetLength(), 4u);

    CMemFile empty(bytes, sizeof bytes, 16); // room to write into
    EXPECT_EQ(empty.GetLength(), 0u);
    empty.Write("ab", 2);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_THROW(empty.Write("cde", 3), CMemoryException);
    EXPECT_THROW(empty.LockRange(0, 1), CNotSupportedException);
    EXPECT_FALSE(empty.Open("x", CFile::modeRead));
}

} // namespace
