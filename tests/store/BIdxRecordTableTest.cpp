// The bill index: the newest record with the same three leading fields and 8-byte key.
#include "store/BIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds one record of 26 bytes: three words, 12 filler bytes and an 8-byte key, that is 6 + 12 +
// 8. The tag in the filler tells apart records whose compared fields are equal.
std::vector<BYTE> Record(WORD a, WORD b, WORD c, const std::string& key, BYTE tag)
{
    return CBytes().Word(a).Word(b).Word(c).Fill(tag, 12).Text(key, 8).Get();
}

TEST(BIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    // The stored form begins with the record size and the number of records; both must agree with
    // what is appended.
    const std::vector<BYTE> fixture = CBytes()
                                          .Word(26)
                                          .DWord(2)
                                          .Append(Record(1, 1998, 4, "ABC12345", 0xA1))
                                          .Append(Record(2, 1998, 5, "DEF", 0xA2))
                                          .Get();
    CBIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    // The literal's own terminator supplies the eighth byte: 3 letters, 4 written zeros and 1 more
    // match the padded key.
    EXPECT_EQ(table.FindRecord(2, 1998, 5, "DEF\0\0\0\0"), table.GetAt(1));
    EXPECT_EQ(StoreTable(table), fixture);
}

TEST(BIdxRecordTableTest, FindRecordReturnsTheNewestMatch)
{
    CBIdxRecordTable table;
    EXPECT_EQ(table.FindRecord(1, 1998, 4, "ABC12345"), nullptr);
    // Positions 0 and 2 are equal in everything compared; the others each differ from them in one
    // field.
    const std::vector<std::vector<BYTE>> records{
        Record(1, 1998, 4, "ABC12345", 1), Record(1, 1998, 4, "ABC12346", 2),
        Record(1, 1998, 4, "ABC12345", 3), Record(2, 1998, 4, "ABC12345", 4),
        Record(1, 1998, 5, "ABC12345", 5), Record(1, 1999, 4, "ABC12345", 6),
    };
    // The copy length must equal the table's record size, since Add hands out room for just one
    // record.
    for (const auto& r : records)
        std::memcpy(table.Add(), r.data(), 26);
    struct Case {
        WORD a, b, c;
        const char* key;
        LONG expected; // position, -1 for none
    } cases[] = {
        {1, 1998, 4, "ABC12345", 2},  {1, 1998, 4, "ABC12346", 1}, {2, 1998, 4, "ABC12345", 3},
        {1, 1998, 5, "ABC12345", 4},  {1, 1999, 4, "ABC12345", 5}, {1, 1998, 4, "ABC12347", -1},
        {3, 1998, 4, "ABC12345", -1},
    };
    for (const Case& c : cases) {
        // Searching 1, 1998, 4, "ABC12345" fits positions 0 and 2 and must return 2, the one added
        // later.
        void* found = table.FindRecord(c.a, c.b, c.c, c.key);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : table.GetAt(c.expected))
            << c.a << " " << c.b << " " << c.key;
    }
}

} // namespace
