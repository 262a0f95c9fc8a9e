// The library index: records by data number at byte 4, and an update that keeps the kept flags.
#include "store/LIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include <gtest/gtest.h>

namespace {

// time, number, flags, text offset, text length
std::vector<BYTE> Record(DWORD time, WORD number, WORD flags, DWORD offset, WORD length)
{
    // The fields follow each other without padding: time at byte 0, number at 4, flags at 6, text
    // offset at 8, length at 12, 14 bytes in all.
    return CBytes().DWord(time).Word(number).Word(flags).DWord(offset).Word(length).Get();
}

// GetAt gives an untyped pointer, so the number is put together from bytes 4 and 5, low byte
// first.
WORD NumberAt(const CLIdxRecordTable& table, LONG i)
{
    const BYTE* r = static_cast<const BYTE*>(table.GetAt(i));
    return WORD(r[4] | (r[5] << 8));
}

// Same for the flags in bytes 6 and 7: 0x45 and 0x10 read as 0x1045.
WORD FlagsAt(const CLIdxRecordTable& table, LONG i)
{
    const BYTE* r = static_cast<const BYTE*>(table.GetAt(i));
    return WORD(r[6] | (r[7] << 8));
}

TEST(LIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    const std::vector<BYTE> fixture = CBytes()
                                          .Word(14)
                                          .DWord(2)
                                          .Append(Record(0x31323334, 12, 0x1045, 0x00ABCDEF, 0x7FFF))
                                          .Append(Record(0x41424344, 0xF000, 0x0020, 0xFFFFFFFF, 0))
                                          .Get();
    CLIdxRecordTable table;
    // Unlike the room index, this one ends after its last record, with no extra value behind it.
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(NumberAt(table, 0), 12);
    EXPECT_EQ(FlagsAt(table, 0), 0x1045);
    LONG position = -1;
    // 0xF000 must be found behind 12, so numbers are compared unsigned here too.
    EXPECT_TRUE(table.BinarySearch(0xF000, position));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(StoreTable(table), fixture);
}

TEST(LIdxRecordTableTest, PutInsertsInNumberOrderAndUpdatesInPlace)
{
    // Without the check mark preserved, only 0x1000 of the old flags outlives an update.
    CKeptFlags kept(FALSE);
    CLIdxRecordTable table;
    LONG position = -1;
    EXPECT_FALSE(table.BinarySearch(5, position));
    EXPECT_EQ(position, 0);
    for (WORD number : {30, 10, 0x9000, 20})
        table.Put(Record(1, number, 0x0041, number, 1).data());
    ASSERT_EQ(table.GetCount(), 4);
    EXPECT_EQ(NumberAt(table, 0), 10);
    EXPECT_EQ(NumberAt(table, 1), 20);
    EXPECT_EQ(NumberAt(table, 2), 30);
    EXPECT_EQ(NumberAt(table, 3), 0x9000);
    EXPECT_FALSE(table.BinarySearch(25, position));
    // 25 is missing; it would go between 20 at index 1 and 30 at index 2.
    EXPECT_EQ(position, 2);

    // The user selected and checked record 20; a new copy keeps only the selection.
    BYTE* stored = static_cast<BYTE*>(table.GetAt(1));
    stored[6] = 0x45;
    stored[7] = 0x10;
    const std::vector<BYTE> newer = Record(2, 20, 0x0009, 777, 9);
    // Of the stored 0x1045 only 0x1000 is kept; with the incoming 0x0009 that makes 0x1009.
    table.Put(newer.data());
    ASSERT_EQ(table.GetCount(), 4);
    std::vector<BYTE> expected = Record(2, 20, 0x1009, 777, 9);
    // Reads through the pointer taken before Put, so the update has to write over the stored 14
    // bytes and not replace the record by another block.
    EXPECT_EQ(std::vector<BYTE>(stored, stored + 14), expected);
}

} // namespace
