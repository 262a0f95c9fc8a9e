// The room import's scratch table: sorting by the first 16-bit field, unsigned.
#include "store/TmpIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include <gtest/gtest.h>

namespace {

TEST(TmpIdxRecordTableTest, SortOrdersByTheFirstFieldUnsigned)
{
    CTmpIdxRecordTable table;
    const WORD numbers[] = {500, 0xFFFF, 1, 0x8000, 0x7FFF, 500, 2, 40000, 3};
    for (WORD n : numbers) {
        BYTE* r = static_cast<BYTE*>(table.Add());
        // Four words and two double words fill the 16 bytes. The number is repeated at byte 6,
        // which shows below whether a record moved as a whole.
        const std::vector<BYTE> bytes = CBytes().Word(n).Word(7).Word(0x41).Word(n).DWord(n).DWord(n).Get();
        std::memcpy(r, bytes.data(), 16);
    }
    table.Sort();
    // Compared as signed, 0x8000, 40000 and 0xFFFF would come before 1. The two records numbered
    // 500 both stay.
    const WORD expected[] = {1, 2, 3, 500, 500, 0x7FFF, 0x8000, 40000, 0xFFFF};
    ASSERT_EQ(table.GetCount(), LONG(std::size(expected)));
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const BYTE* r = static_cast<const BYTE*>(table.GetAt(i));
        EXPECT_EQ(WORD(r[0] | (r[1] << 8)), expected[i]) << i;
        EXPECT_EQ(WORD(r[6] | (r[7] << 8)), expected[i]) << i; // the record moved whole
    }
}

TEST(TmpIdxRecordTableTest, CompareGivesOneZeroOrMinusOne)
{
    CTmpIdxRecordTable table;
    const BYTE low[16] = {0x01, 0x00};
    // Low byte first this is 0x8000 against 1: a signed or a byte-by-byte comparison would turn
    // the result round.
    const BYTE high[16] = {0x00, 0x80};
    EXPECT_EQ(table.Compare(high, low), 1);
    EXPECT_EQ(table.Compare(low, high), -1);
    EXPECT_EQ(table.Compare(low, low), 0);
}

} // namespace
