/*
 * Checks the steps that collect, add up and write back the text offsets and lengths of a record
 * table. One template runs them over records with 16-bit and with 32-bit lengths, reaching a
 * record through a callable that takes its index. Separate tests cover an empty table, a null
 * record and the callable form.
 */
#include "store/TextExtentSteps.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

#pragma pack(push, 1)
// Packed to 7 bytes, so the offset lies at the odd address 1.
struct NarrowRecord {
    BYTE bPad;
    DWORD dwTextOffset;
    WORD wTextLength;
};
struct WideRecord {
    BYTE bPad;
    DWORD dwTextOffset;
    DWORD dwTextLength;
};
#pragma pack(pop)

template <class Record> void CheckSteps(std::vector<Record> records, DWORD expectedSize)
{
    auto recordAt = [&](int i) { return &records[size_t(i)]; };
    const int n = int(records.size());
    CBigDWordArray offsets, lengths;
    EXPECT_EQ(CollectRecordTextExtents(n, &offsets, &lengths, recordAt), n);
    ASSERT_EQ(offsets.m_nSize, n);
    ASSERT_EQ(lengths.m_nSize, n);
    for (int i = 0; i < n; ++i) {
        // The cast copies the packed field; EXPECT_EQ would otherwise bind a reference to a
        // misaligned DWORD.
        EXPECT_EQ(offsets.ElementAt(i), DWORD(records[size_t(i)].dwTextOffset));
        EXPECT_EQ(lengths.ElementAt(i), RecordTextLength(&records[size_t(i)]));
        // Start values of 1 show up if the call leaves an output unset.
        DWORD offset = 1, length = 1;
        ReadTextExtent(recordAt(i), offset, length);
        EXPECT_EQ(offset, offsets.ElementAt(i));
        EXPECT_EQ(length, lengths.ElementAt(i));
    }
    EXPECT_EQ(SumRecordTextLengths(n, recordAt), expectedSize);

    CBigDWordArray moved;
    for (int i = 0; i < n; ++i)
        moved.Add(DWORD(100 * i + 7));
    StoreRecordTextOffsets(n, &moved, recordAt);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(DWORD(records[size_t(i)].dwTextOffset), DWORD(100 * i + 7));
        EXPECT_EQ(records[size_t(i)].bPad, BYTE(0xAA)); // the neighbouring bytes stay
    }
}

TEST(TextExtentStepsTest, NarrowLengthRecords)
{
    // The total is 65548, more than 16 bits hold, so the sum has to be kept in a DWORD even though
    // the lengths are WORDs.
    CheckSteps<NarrowRecord>({{0xAA, 0, 10}, {0xAA, 10, 0xFFFF}, {0xAA, 0x1000F, 3}}, 10 + 0xFFFF + 3);
}

TEST(TextExtentStepsTest, WideLengthRecords)
{
    CheckSteps<WideRecord>({{0xAA, 0, 0x20000}, {0xAA, 0x20000, 5}}, 0x20005);
}

TEST(TextExtentStepsTest, EmptyTableAndMissingRecord)
{
    CBigDWordArray offsets, lengths;
    // Filled beforehand: collecting from no records must empty the arrays, not leave the 9 in
    // them.
    offsets.Add(9);
    lengths.Add(9);
    EXPECT_EQ(CollectTextExtents(0, &offsets, &lengths, [](int) { return DWORD(1); }, [](int) { return DWORD(1); }),
              0);
    EXPECT_EQ(offsets.m_nSize, 0);
    EXPECT_EQ(lengths.m_nSize, 0);
    EXPECT_EQ(SumTextLengths(0, [](int) { return DWORD(1); }), DWORD(0));

    DWORD offset = 1, length = 1;
    ReadTextExtent(static_cast<const NarrowRecord*>(nullptr), offset, length);
    EXPECT_EQ(offset, DWORD(0));
    EXPECT_EQ(length, DWORD(0));
}

TEST(TextExtentStepsTest, CallableStepsPassEachIndexOnce)
{
    std::vector<int> seen;
    CBigDWordArray offsets;
    for (int i = 0; i < 3; ++i)
        offsets.Add(DWORD(i * 2));
    // The callable gets index and offset together, in rising order.
    StoreTextOffsets(3, &offsets, [&](int i, DWORD offset) {
        seen.push_back(i);
        EXPECT_EQ(offset, DWORD(i * 2));
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

} // namespace
