// Every index table: its runtime class and record size, its stored form, and the loading of index
// files whose record size differs from the program's or that end before their count.
#include "store/AIdxRecordTable.h"
#include "store/BIdxRecordTable.h"
#include "store/CIdxRecordTable.h"
#include "store/FIdxRecordTable.h"
#include "store/HIdxRecordTable.h"
#include "store/IdxRecordTable.h"
#include "store/LIdxRecordTable.h"
#include "store/MIdxRecordTable.h"
#include "store/NIdxRecordTable.h"
#include "store/TmpIdxRecordTable.h"
#include "store/UIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include "platform/base/Exceptions.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TableKind {
    CRuntimeClass* runtimeClass;
    const char* name;
    WORD recordSize;
    bool extraValue; // a 32-bit value after the records
};

// The looping tests below take their rows from here, so a further table is covered by adding its
// row, provided Make can create it. The sizes are literals, so a change in a record's layout shows
// as a failure.
const TableKind kTables[] = {
    {RUNTIME_CLASS(CIdxRecordTable), "CIdxRecordTable", 24, true},
    {RUNTIME_CLASS(CHIdxRecordTable), "CHIdxRecordTable", 34, true},
    {RUNTIME_CLASS(CTmpIdxRecordTable), "CTmpIdxRecordTable", 16, false},
    {RUNTIME_CLASS(CLIdxRecordTable), "CLIdxRecordTable", 14, false},
    {RUNTIME_CLASS(CFIdxRecordTable), "CFIdxRecordTable", 28, false},
    {RUNTIME_CLASS(CNIdxRecordTable), "CNIdxRecordTable", 80, false},
    {RUNTIME_CLASS(CMIdxRecordTable), "CMIdxRecordTable", 24, false},
    {RUNTIME_CLASS(CBIdxRecordTable), "CBIdxRecordTable", 26, false},
    {RUNTIME_CLASS(CUIdxRecordTable), "CUIdxRecordTable", 32, false},
    {RUNTIME_CLASS(CAIdxRecordTable), "CAIdxRecordTable", 12, false},
    {RUNTIME_CLASS(CCIdxRecordTable), "CCIdxRecordTable", 14, false},
};

// The scratch table's runtime class has no create function, so it is constructed directly. The
// others go through CreateObject; the cast down to CRecordArray is unchecked and relies on that
// being their base class, which the first test confirms.
std::unique_ptr<CRecordArray> Make(const TableKind& kind)
{
    if (kind.runtimeClass == RUNTIME_CLASS(CTmpIdxRecordTable))
        return std::make_unique<CTmpIdxRecordTable>();
    return std::unique_ptr<CRecordArray>(static_cast<CRecordArray*>(kind.runtimeClass->CreateObject()));
}

// Record n of a fixture: its bytes count up from n * 16, so a shifted or torn record shows. The
// keyed tables need distinct ascending keys, which the first bytes give (n is small).
std::vector<BYTE> Pattern(int n, WORD size)
{
    std::vector<BYTE> bytes(size);
    // Records 0, 1 and 2 start with 1, 17 and 33. The longest record used here has 80 + 6 = 86
    // bytes and ends with 2 * 16 + 85 + 1 = 118, so no byte wraps to zero and zero padding can be
    // told from data.
    for (WORD k = 0; k < size; ++k)
        bytes[k] = BYTE(n * 16 + k + 1);
    return bytes;
}

// The header is the 16-bit record size and the 32-bit count. The count is separate from the number
// of records written, so a fixture can announce more than it holds.
std::vector<BYTE> Stored(WORD storedSize, DWORD count, int records, bool extraValue)
{
    CBytes bytes;
    bytes.Word(storedSize).DWord(count);
    for (int n = 0; n < records; ++n)
        bytes.Append(Pattern(n, storedSize));
    if (extraValue)
        bytes.DWord(0x01020304);
    return bytes.Get();
}

TEST(RecordTablesTest, EachTableHasItsClassNameRecordSizeAndCreation)
{
    for (const TableKind& kind : kTables) {
        SCOPED_TRACE(kind.name);
        EXPECT_STREQ(kind.runtimeClass->m_lpszClassName, kind.name);
        EXPECT_EQ(kind.runtimeClass->m_pBaseClass, RUNTIME_CLASS(CRecordArray));
        const bool scratch = kind.runtimeClass == RUNTIME_CLASS(CTmpIdxRecordTable);
        EXPECT_EQ(kind.runtimeClass->m_pfnCreateObject == nullptr, scratch);
        // In MFC the schema 0xFFFF marks a class that was not set up for serialization by class;
        // the scratch table is therefore left out of the lookup by name.
        EXPECT_EQ(kind.runtimeClass->m_wSchema, scratch ? 0xFFFFu : 0u);
        if (!scratch) {
            EXPECT_EQ(CRuntimeClass::FromName(kind.name), kind.runtimeClass);
        }
        auto table = Make(kind);
        EXPECT_TRUE(table->IsKindOf(kind.runtimeClass));
        EXPECT_EQ(table->GetRecordSize(), kind.recordSize);
        EXPECT_EQ(table->GetCount(), 0);
    }
}

TEST(RecordTablesTest, StoredFormsReadAndWriteBackByteForByte)
{
    for (const TableKind& kind : kTables) {
        SCOPED_TRACE(kind.name);
        const std::vector<BYTE> fixture = Stored(kind.recordSize, 3, 3, kind.extraValue);
        auto table = Make(kind);
        LoadTable(*table, fixture);
        ASSERT_EQ(table->GetCount(), 3);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(std::memcmp(table->GetAt(n), Pattern(n, kind.recordSize).data(), kind.recordSize), 0);
        EXPECT_EQ(StoreTable(*table), fixture);
    }
}

TEST(RecordTablesTest, RecordsOfAnotherSizeAreCutOrPaddedOneByOne)
{
    for (const TableKind& kind : kTables) {
        for (int delta : {-4, +6}) {
            SCOPED_TRACE(std::string(kind.name) + (delta < 0 ? " shorter" : " longer"));
            const WORD storedSize = WORD(kind.recordSize + delta);
            auto table = Make(kind);
            // Two records are needed: a loader that stepped by its own size instead of the stored
            // one would still find the first but start the second at the wrong byte.
            LoadTable(*table, Stored(storedSize, 2, 2, kind.extraValue));
            ASSERT_EQ(table->GetCount(), 2);
            for (int n = 0; n < 2; ++n) {
                std::vector<BYTE> expected = Pattern(n, storedSize);
                // A 24-byte record stored as 20 bytes gets four zeros at its end; stored as 30
                // bytes it loses its last six.
                expected.resize(kind.recordSize, 0);
                EXPECT_EQ(std::memcmp(table->GetAt(n), expected.data(), kind.recordSize), 0)
                    << "record " << n;
            }
            // Written back in the program's own size.
            const std::vector<BYTE> stored = StoreTable(*table);
            // The 6 bytes are the size word and the count. CIdxRecordTable gives 6 + 2 * 24 + 4 =
            // 58, whichever size was loaded.
            EXPECT_EQ(stored.size(), 6u + 2u * kind.recordSize + (kind.extraValue ? 4 : 0));
            EXPECT_EQ(stored[0] | (stored[1] << 8), kind.recordSize);
        }
    }
}

TEST(RecordTablesTest, AnIndexShorterThanItsCountFailsAndKeepsNoPartRecords)
{
    for (const TableKind& kind : kTables) {
        for (int delta : {0, -4, +6}) {
            SCOPED_TRACE(std::string(kind.name) + " size " + std::to_string(kind.recordSize + delta));
            const WORD storedSize = WORD(kind.recordSize + delta);
            std::vector<BYTE> bytes = Stored(storedSize, 3, 3, false);
            // With 24-byte records 12 bytes of the third remain. The fixture has no extra value,
            // so the data ends inside that record.
            bytes.erase(bytes.end() - storedSize / 2, bytes.end()); // the third record torn
            auto table = Make(kind);
            EXPECT_THROW(LoadTable(*table, bytes), CArchiveException);
            // The two records that were complete are dropped as well, so a failed load leaves an
            // empty table.
            EXPECT_EQ(table->GetCount(), 0);
            // A count far beyond the file allocates nothing like it before failing.
            auto huge = Make(kind);
            // The count is still positive as a signed 32-bit number, but multiplied by even the
            // smallest stored size, 8 bytes, it no longer fits in 32 bits.
            EXPECT_THROW(LoadTable(*huge, Stored(storedSize, 0x7FFFFFF0, 1, false)), CArchiveException);
            EXPECT_EQ(huge->GetCount(), 0);
        }
    }
}

TEST(RecordTablesTest, TheAnnouncementRecordIsTwelvePackedBytes)
{
    // The fields lie at offsets 0, 4, 6 and 10. With natural alignment the text offset would move
    // from 6 to 8 and the record would grow beyond 12 bytes.
    const std::vector<BYTE> fixture =
        CBytes().Word(12).DWord(1).DWord(0x2A2B2C2D).Word(0x0049).DWord(0x00010203).Word(0xFFFE).Get();
    CAIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 1);
    const AIdxRecord* r = table.GetRecord(0);
    EXPECT_EQ(LONG(r->lTime), 0x2A2B2C2D);
    EXPECT_EQ(WORD(r->wFlags), 0x0049);
    EXPECT_EQ(DWORD(r->dwTextOffset), 0x00010203u);
    EXPECT_EQ(WORD(r->wTextLength), 0xFFFE);
    EXPECT_EQ(StoreTable(table), fixture);
}

} // namespace
