/*
 * Checks that RecordFieldAt gives typed pointers into the record itself: values stored through
 * them come back from ReadRecordWord and ReadRecordDWord, and the bytes outside the two fields
 * stay zero.
 */
#include "store/RecordFields.h"
#include <gtest/gtest.h>

namespace {

TEST(RecordFieldAtTest, PointsAtTheFieldsBytesAndWritesThrough)
{
    alignas(4) BYTE record[12] = {};
    WORD* flags = RecordFieldAt<WORD>(record, 4);
    LONG* time = RecordFieldAt<LONG>(record, 8);
    EXPECT_EQ(reinterpret_cast<BYTE*>(flags), record + 4);
    EXPECT_EQ(reinterpret_cast<BYTE*>(time), record + 8);
    *flags = 0x1234;
    *time = 0x0A0B0C0D;
    EXPECT_EQ(ReadRecordWord(record, 4), WORD(0x1234));
    EXPECT_EQ(ReadRecordDWord(record, 8), DWORD(0x0A0B0C0D));
    for (int i : {0, 1, 2, 3, 6, 7})
        EXPECT_EQ(record[i], 0) << i;
}

} // namespace
