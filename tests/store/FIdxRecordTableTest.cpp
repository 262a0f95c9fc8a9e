// The profile index: records ordered by the user ID at byte 20 (fixed width, byte order), then the
// number at byte 10.
#include "store/FIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds 28-byte profile records and checks how CFIdxRecordTable stores, orders, finds and
// replaces them. Record lays out the bytes, and IdAt and WordAt read them back straight from the
// table's memory. Put keeps the table sorted by ID and number, and FindIndex and Find depend on
// that order. The fill argument marks the bytes outside the key and flags, so a test can tell
// which record they came from.
std::vector<BYTE> Record(const std::string& id, WORD number, WORD flags, BYTE fill = 0x5A)
{
    return CBytes().Fill(fill, 8).Word(flags).Word(number).Fill(fill, 8).Text(id, 8).Get();
}

std::string IdAt(const CFIdxRecordTable& table, LONG i)
{
    const char* field = static_cast<const char*>(table.GetAt(i)) + 20;
    // An ID of eight characters fills its field without a terminator, so the length has to be
    // capped at 8.
    return std::string(field, strnlen(field, 8));
}

WORD WordAt(const CFIdxRecordTable& table, LONG i, int offset)
{
    const BYTE* r = static_cast<const BYTE*>(table.GetAt(i));
    // Words are stored low byte first; putting them together from bytes also avoids an unaligned
    // read.
    return WORD(r[offset] | (r[offset + 1] << 8));
}

TEST(FIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    // The record size 28 and the count 2 come before the records, giving 2 + 4 + 2 * 28 = 62
    // bytes.
    const std::vector<BYTE> fixture = CBytes()
                                          .Word(28)
                                          .DWord(2)
                                          .Append(Record("ABC12345", 1, 0x1041, 0x11))
                                          .Append(Record("XYZ", 7, 0x0001, 0x22))
                                          .Get();
    CFIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(IdAt(table, 0), "ABC12345"); // eight characters, no terminator
    EXPECT_EQ(WordAt(table, 0, 8), 0x1041);
    EXPECT_EQ(WordAt(table, 1, 10), 7);
    // Find returns the address of the record inside the table, not a copy.
    EXPECT_EQ(table.Find("XYZ", 7), table.GetAt(1));
    EXPECT_EQ(StoreTable(table), fixture);
}

TEST(FIdxRecordTableTest, RecordsSortByIdThenNumber)
{
    CFIdxRecordTable table;
    // Starting at -1 shows that FindIndex sets the position even when it finds nothing.
    LONG position = -1;
    EXPECT_FALSE(table.FindIndex("ABC00001", 1, position));
    EXPECT_EQ(position, 0);
    // "\x8A" sorts after every ASCII letter: the comparison is unsigned.
    for (const auto& [id, number] : std::vector<std::pair<std::string, WORD>>{{"KLM00002", 2},
                                                                              {"ABC00001", 9},
                                                                              {"\x8A\x9F"
                                                                               "X",
                                                                               1},
                                                                              {"ABC00001", 3},
                                                                              {"ABC0000", 5},
                                                                              {"KLM00002", 1}})
        table.Put(Record(id, number, 0x41).data());
    // Records that share an ID but differ in number are separate, so all six remain.
    ASSERT_EQ(table.GetCount(), 6);
    const std::vector<std::pair<std::string, WORD>> expected{{"ABC0000", 5},
                                                             {"ABC00001", 3},
                                                             {"ABC00001", 9},
                                                             {"KLM00002", 1},
                                                             {"KLM00002", 2},
                                                             {"\x8A\x9F"
                                                              "X",
                                                              1}};
    for (LONG i = 0; i < 6; ++i) {
        EXPECT_EQ(IdAt(table, i), expected[size_t(i)].first) << i;
        EXPECT_EQ(WordAt(table, i, 10), expected[size_t(i)].second) << i;
    }
    // When nothing is found, position is where the record would be inserted. ABC00001 with 4 falls
    // between 3 at index 1 and 9 at index 2, giving 2. ABC000011 has nine characters and lands at
    // 3, behind both ABC00001 records; cut to eight it would have given 1. "\xFF" gives 6, the end
    // of the table.
    struct Case {
        const char* id;
        WORD number;
        BOOL found;
        LONG position;
    } cases[] = {
        {"ABC00001", 9, TRUE, 2},  {"ABC00001", 4, FALSE, 2}, {"ABC000011", 1, FALSE, 3},
        {"KLM00002", 3, FALSE, 5}, {"A", 0, FALSE, 0},        {"\xFF", 0, FALSE, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.FindIndex(c.id, c.number, position), c.found) << c.id << " " << c.number;
        EXPECT_EQ(position, c.position) << c.id << " " << c.number;
        EXPECT_EQ(table.Find(c.id, c.number) != nullptr, bool(c.found));
    }
}

TEST(FIdxRecordTableTest, PutOverwritesTheSameIdAndNumberKeepingTheKeptFlags)
{
    // Stays in scope across both calls to Put, as the second one depends on it.
    CKeptFlags kept(TRUE);
    CFIdxRecordTable table;
    table.Put(Record("ABC12345", 4, 0x1004 | 0x40).data());
    table.Put(Record("ABC12345", 4, 0x0001, 0x77).data());
    ASSERT_EQ(table.GetCount(), 1);
    // The old flags are 0x1044 and the new ones 0x0001. The bits 0x1004 survive from the old
    // record, 0x40 is lost, and 0x0001 is added, giving 0x1005.
    EXPECT_EQ(WordAt(table, 0, 8), 0x1005);
    // Apart from the kept flags the new record replaces the old, shown here by its fill byte.
    EXPECT_EQ(static_cast<const BYTE*>(table.GetAt(0))[0], 0x77);
}

} // namespace
