// The record array: block layout under insertion, removal and compaction, sorting through a derived
// comparison, and the stored form byte for byte.
#include "core/RecordArray.h"

#include "tests/support/ArchiveBytes.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The most bytes one block may hold. Divided by the record size and rounded down it gives the
// records per full block: 1920 of 32 bytes, 15 of 4095, 10 of 6000, one of 61440.
constexpr int kBlockBytes = 0xF000;

// Every record carries its id in its first bytes and a pattern of it in the rest, so a record that
// is torn, shifted or mixed with another shows.
void Fill(void* record, WORD size, DWORD id)
{
    auto* p = static_cast<BYTE*>(record);
    // Bytes 0 to 3 are the id, low byte first; byte k after them is id * 31 + k cut to 8 bits, so
    // id 2 gives 66 at k = 4. Ids 256 apart share that pattern and differ in the first four bytes
    // alone.
    for (WORD k = 0; k < size; ++k)
        p[k] = k < 4 ? BYTE(id >> (8 * k)) : BYTE(id * 31 + k);
}

bool Holds(const void* record, WORD size, DWORD id)
{
    std::vector<BYTE> expected(size);
    Fill(expected.data(), size, id);
    return std::memcmp(record, expected.data(), size) == 0;
}

void ExpectContents(const CRecordArray& table, const std::vector<DWORD>& model)
{
    // A failed ASSERT leaves this helper but not the test that called it. The count is checked
    // first because the loop needs a record at every index of the model.
    ASSERT_EQ(table.GetCount(), LONG(model.size()));
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_TRUE(Holds(table.GetAt(LONG(i)), table.GetRecordSize(), model[i])) << "record " << i;
    EXPECT_EQ(table.GetAt(LONG(model.size())), nullptr);
}

// These rules hold for any layout, packed or split: no empty block stays in the table, no block
// exceeds the limit, and the block sizes add up to the count.
void ExpectBlockInvariants(const CRecordArray& table)
{
    long sum = 0;
    for (int records : table.GetBlockSizes()) {
        EXPECT_GT(records, 0);
        EXPECT_LE(records * table.GetRecordSize(), kBlockBytes);
        sum += records;
    }
    EXPECT_EQ(sum, table.GetCount());
}

int MinimumBlocks(const CRecordArray& table)
{
    // The division is rounded up: 1921 records of 32 bytes need (1921 + 1919) / 1920 = 2 blocks,
    // and an empty table needs none. The record size must not be 0.
    const int perBlock = kBlockBytes / table.GetRecordSize();
    return (table.GetCount() + perBlock - 1) / perBlock;
}

bool CompactionDue(const CRecordArray& table)
{
    // The lower limit decides. With a minimum of 2 that is three times the minimum, so six blocks
    // are still allowed and seven are not; from a minimum of 6 on it is the minimum plus ten.
    const int blocks = table.GetBlockCount();
    const int minimum = MinimumBlocks(table);
    return blocks > minimum + 10 || blocks > 3 * minimum;
}

void ExpectPacked(const CRecordArray& table)
{
    const std::vector<int> sizes = table.GetBlockSizes();
    EXPECT_EQ(int(sizes.size()), MinimumBlocks(table));
    // The last block may be partly filled, so it is left out. Writing b + 1 < size() also keeps an
    // empty list from wrapping around, as size() - 1 would.
    for (size_t b = 0; b + 1 < sizes.size(); ++b)
        EXPECT_EQ(sizes[b], kBlockBytes / table.GetRecordSize()) << "block " << b;
}

CRecordArray& Append(CRecordArray& table, int count, DWORD firstId = 0)
{
    // The table needs a nonzero record size, or Add returns null. Each record is filled at once,
    // before a further insertion can move it.
    for (int k = 0; k < count; ++k)
        Fill(table.Add(), table.GetRecordSize(), firstId + DWORD(k));
    return table;
}

// A table of count records in one full block per 0xF000 bytes, as a load makes it.
void LoadPacked(CRecordArray& table, int count)
{
    // Appending alone would not do: 1920 records of 32 bytes end up as blocks of 1919 and 1.
    // Storing and loading them gives a single block of 1920.
    CRecordArray source(table.GetRecordSize());
    Append(source, count);
    Load(table, Store(source));
}

TEST(CRecordArrayTest, RandomInsertionsAndRemovalsMatchAModel)
{
    // Large records make blocks of a few records, so splits and compactions happen all the time.
    struct Case {
        WORD recordSize;
        int steps;
        // The count the table wanders around. At 10, 1, 15 and 1920 records per block these
        // targets need at least 15, 40, 20 and 2 blocks.
        int targetCount;
    } cases[] = {{6000, 20000, 150}, {61440, 4000, 40}, {4095, 20000, 300}, {32, 30000, 2500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordSize);
        // The fixed seed repeats the same steps in every run, so a reported step number can be
        // reached again.
        std::mt19937 rng(c.recordSize);
        CRecordArray table(c.recordSize);
        std::vector<DWORD> model;
        DWORD nextId = 1;
        int explicitCompactions = 0;
        int implicitCompactions = 0;
        for (int step = 0; step < c.steps; ++step) {
            const int count = int(model.size());
            const int minimum = MinimumBlocks(table);
            // The lower compaction limit, but at least the minimum, and one block more for a split
            // made by the step itself. A minimum of 15 gives 25 + 1 = 26, an empty table 1. Both
            // this and due are taken before the step, because a compaction is decided on the state
            // the operation finds.
            const int bound = std::max(std::min(minimum + 10, 3 * minimum), minimum) + 1;
            const bool due = CompactionDue(table);
            const int op = int(rng() % 100);
            // Inserting is likelier below the target count, so the count wanders around it.
            const int insertShare = count < c.targetCount ? 60 : 40;
            if (op < 3) {
                // Compact packs only when compaction is due; otherwise the layout must stay as it
                // was, even if it is not packed.
                const std::vector<int> before = table.GetBlockSizes();
                table.Compact();
                if (due) {
                    ExpectPacked(table);
                    ++explicitCompactions;
                } else {
                    EXPECT_EQ(table.GetBlockSizes(), before);
                }
            } else if (op < 8 && count > 0) {
                // Removing the last record keeps a fresh compaction's shape.
                table.RemoveAt(count - 1);
                model.pop_back();
                if (due) {
                    ExpectPacked(table);
                    ++implicitCompactions;
                }
            } else if (op < insertShare) {
                // The index may equal the count, which appends; the removal below stops one
                // earlier.
                const int index = int(rng() % (count + 1));
                void* record = table.InsertAt(index);
                ASSERT_NE(record, nullptr);
                ASSERT_TRUE(std::all_of(static_cast<BYTE*>(record), static_cast<BYTE*>(record) + c.recordSize,
                                        [](BYTE b) { return b == 0; }));
                Fill(record, c.recordSize, nextId);
                // Ids are not reused within a case, so a removed record that reappears cannot pass
                // for a new one.
                model.insert(model.begin() + index, nextId++);
            } else if (count > 0) {
                const int index = int(rng() % count);
                table.RemoveAt(index);
                model.erase(model.begin() + index);
            }
            ASSERT_LE(table.GetBlockCount(), bound) << "step " << step;
            // A look-up right after each change: the block index must follow every change.
            if (!model.empty()) {
                for (const int index : {int(rng() % model.size()), int(model.size()) - 1})
                    ASSERT_TRUE(Holds(table.GetAt(index), c.recordSize, model[size_t(index)]))
                        << "step " << step << " index " << index;
            }
            // The full comparison reads every record, so it runs on each 97th step and on the last
            // one.
            if (step % 97 == 0 || step == c.steps - 1) {
                ExpectContents(table, model);
                ExpectBlockInvariants(table);
            }
        }
        // Blocks of one record are always packed.
        if (kBlockBytes / c.recordSize > 1) {
            // Without these counts a run that never reached the limits would pass without having
            // tested a compaction.
            EXPECT_GT(explicitCompactions, 0);
            EXPECT_GT(implicitCompactions, 0);
        }
    }
}

TEST(CRecordArrayTest, AppendingFillsABlockBelow0xF000BytesAndCompactionPacksItFull)
{
    CRecordArray table(32);
    EXPECT_NE(table.InsertAt(0), nullptr);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetBlockSizes(), std::vector<int>{1});

    Append(table, 1919, 1);
    // 1920 * 32 is exactly 0xF000, and appending keeps a block below that, so the first block
    // stops at 1919 and the last record starts another.
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{1919, 1}));
    // Five one-record blocks in front make seven blocks for a minimum of two.
    for (int k = 0; k < 5; ++k)
        Fill(table.InsertAt(0), 32, 5000 + DWORD(k));
    // An insertion at index 0 has no block before it to extend, so each one starts a block of its
    // own.
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{1, 1, 1, 1, 1, 1919, 1}));
    table.Compact();
    // Compaction, unlike appending, fills a block to exactly 0xF000 bytes: 1925 records become
    // 1920 and 5.
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{1920, 5}));
    // Each insertion in front pushes the earlier ones back, so their ids run downwards.
    std::vector<DWORD> model = {5004, 5003, 5002, 5001, 5000};
    for (DWORD id = 0; id < 1920; ++id)
        model.push_back(id);
    Fill(table.GetAt(5), 32, 0); // the record InsertAt(0) made first was never filled
    ExpectContents(table, model);
}

TEST(CRecordArrayTest, SevenBlocksCompactToTwoBeforeTheNextRemoval)
{
    CRecordArray table(32);
    LoadPacked(table, 1920);
    ASSERT_EQ(table.GetBlockSizes(), std::vector<int>{1920});
    for (int k = 0; k < 6; ++k)
        Fill(table.InsertAt(0), 32, 9000 + DWORD(k));
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1920}));
    // 1926 records need two blocks, and seven are more than three times that. RemoveAt therefore
    // packs them to 1920 and 6 first and then takes the last record, which leaves 5.
    table.RemoveAt(table.GetCount() - 1);
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{1920, 5}));
    std::vector<DWORD> model = {9005, 9004, 9003, 9002, 9001, 9000};
    for (DWORD id = 0; id < 1919; ++id)
        model.push_back(id);
    ExpectContents(table, model);
}

TEST(CRecordArrayTest, InsertionAndRemovalInsideABlockSplitIt)
{
    CRecordArray table(100);
    Append(table, 10);
    // The block is split at the index: the four records before it and the new one form the first
    // block, and the remaining six the second.
    Fill(table.InsertAt(4), 100, 77);
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{5, 6}));
    ExpectContents(table, {0, 1, 2, 3, 77, 4, 5, 6, 7, 8, 9});

    // An index at the end of a block extends that block, not the next one.
    Fill(table.InsertAt(5), 100, 78);
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{6, 6}));

    table.RemoveAt(7); // inside the second block: the rest moves to a new block
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{6, 1, 4}));
    table.RemoveAt(6); // the only record of its block
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{6, 4}));
    // At either edge of a block the rest stays together, so this removal and the next shrink a
    // block without splitting it.
    table.RemoveAt(6); // the first of several
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{6, 3}));
    table.RemoveAt(5); // the last of its block
    EXPECT_EQ(table.GetBlockSizes(), (std::vector<int>{5, 3}));
    // The removals took out ids 5, 4, 6 and 78, in that order.
    ExpectContents(table, {0, 1, 2, 3, 77, 7, 8, 9});
}

TEST(CRecordArrayTest, IndexesOutsideTheTableChangeNothing)
{
    CRecordArray table(8);
    Append(table, 3);
    // With three records index 3 is still valid for an insertion, where it appends; for GetAt and
    // RemoveAt it is already outside.
    for (LONG index : {-1, 4, 1000})
        EXPECT_EQ(table.InsertAt(index), nullptr) << index;
    for (LONG index : {-1, 3, 1000}) {
        EXPECT_EQ(table.GetAt(index), nullptr) << index;
        table.RemoveAt(index);
    }
    ExpectContents(table, {0, 1, 2});

    CRecordArray empty(8);
    EXPECT_EQ(empty.GetAt(0), nullptr);
    empty.RemoveAt(0);
    EXPECT_EQ(empty.GetBlockCount(), 0);

    // A table made by dynamic creation has no record size until it is loaded: it takes no records.
    CRecordArray unsized;
    EXPECT_EQ(unsized.Add(), nullptr);
    EXPECT_EQ(unsized.GetCount(), 0);
}

TEST(CRecordArrayTest, NewRecordsAreZeroEvenWhereARecordWasRemoved)
{
    CRecordArray table(16);
    // The ids start at 0xFFFFFFFF and wrap to 0, 1 and so on. Their patterns leave nonzero bytes
    // behind, so a reused place that is not cleared shows.
    Append(table, 20, 0xFFFFFFFF);
    table.RemoveAt(19);
    table.RemoveAt(5);
    // Each pointer is checked before the next insertion can move the blocks.
    for (LONG index : {-2, 5, 2, 0, 10}) {
        // -2 stands for Add; the other values are insertion indexes.
        const auto* p = static_cast<const BYTE*>(index < 0 ? table.Add() : table.InsertAt(index));
        EXPECT_TRUE(std::all_of(p, p + 16, [](BYTE b) { return b == 0; })) << index;
    }
    // RemoveAll gives up the blocks but not the record size.
    table.RemoveAll();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetBlockCount(), 0);
    EXPECT_EQ(table.GetRecordSize(), 16);
}

// Records of an int key and an id; the key alone orders them.
struct KeyedRecord {
    int key;
    DWORD id;
    // Derived from the id, so a record whose parts were mixed during a sort can be recognised.
    BYTE payload[12];
};

// Supplies the order for the inherited Sort through Compare. On request it also notes whether a
// first argument lay outside the table, which tells the phases of the sort apart.
class CKeyedTable : public CRecordArray {
public:
    CKeyedTable() : CRecordArray(sizeof(KeyedRecord)) {}
    LONG Compare(const void* a, const void* b) const override
    {
        const int x = static_cast<const KeyedRecord*>(a)->key;
        const int y = static_cast<const KeyedRecord*>(b)->key;
        // The check walks the whole table on each comparison, so it is off unless a test with few
        // records turns it on.
        if (m_checkFirstArguments && !IsRecord(a))
            m_recordFirstArguments = false;
        // Comparing instead of subtracting keeps the sign right: random keys cover the whole int
        // range, and x - y could overflow.
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Addresses are compared, not contents, so a copy held outside the blocks does not count as a
    // record.
    bool IsRecord(const void* p) const
    {
        for (LONG i = 0; i < GetCount(); ++i)
            if (GetAt(i) == p)
                return true;
        return false;
    }
    bool m_checkFirstArguments = false;
    // Cleared by the first outside pointer and not set again by Compare. It is mutable because
    // Compare is const.
    mutable bool m_recordFirstArguments = true;
};

KeyedRecord MakeKeyed(int key, DWORD id)
{
    KeyedRecord r{key, id, {}};
    for (int k = 0; k < 12; ++k)
        r.payload[k] = BYTE(id * 7 + k);
    return r;
}

TEST(CRecordArrayTest, SortMatchesStdSort)
{
    enum Pattern { kRandom, kFewKeys, kAscending, kDescending, kEqual, kSawtooth };
    // 11 and 12 lie on either side of the size up to which insertion alone sorts. Ordered, equal
    // and repeating keys are the inputs on which partitioning can become uneven.
    struct Case {
        int n;
        Pattern pattern;
    } cases[] = {{0, kRandom},      {1, kRandom},      {2, kDescending},   {5, kRandom},
                 {11, kDescending}, {12, kDescending}, {13, kRandom},      {100, kFewKeys},
                 {1000, kEqual},    {5000, kSawtooth}, {5000, kAscending}, {5000, kDescending},
                 {60000, kRandom},  {60000, kFewKeys}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " pattern " << int(c.pattern));
        // The pattern number is below 10, so each row gets its own seed.
        std::mt19937 rng(DWORD(c.n) * 10 + c.pattern);
        CKeyedTable table;
        std::vector<KeyedRecord> model;
        for (int i = 0; i < c.n; ++i) {
            // The few keys run from -2 to 2, so negative keys and many equal ones occur; the
            // sawtooth repeats 0 to 36.
            const int key = c.pattern == kRandom       ? int(rng())
                            : c.pattern == kFewKeys    ? int(rng() % 5) - 2
                            : c.pattern == kAscending  ? i
                            : c.pattern == kDescending ? c.n - i
                            : c.pattern == kEqual      ? 42
                                                       : i % 37;
            const KeyedRecord r = MakeKeyed(key, DWORD(i));
            // Some insertions at random places leave the blocks uneven when the sort runs.
            const size_t at = i % 50 == 0 ? rng() % (model.size() + 1) : model.size();
            std::memcpy(table.InsertAt(LONG(at)), &r, sizeof r);
            model.insert(model.begin() + LONG(at), r);
        }
        table.Sort();
        std::sort(model.begin(), model.end(),
                  [](const KeyedRecord& a, const KeyedRecord& b) { return a.key < b.key; });
        ASSERT_EQ(table.GetCount(), c.n);
        std::vector<DWORD> sortedIds;
        std::vector<DWORD> modelIds;
        for (int i = 0; i < c.n; ++i) {
            const auto* r = static_cast<const KeyedRecord*>(table.GetAt(i));
            ASSERT_EQ(r->key, model[size_t(i)].key) << i;
            // Rebuilds the record from the key and id found in it; a payload that differs belongs
            // to another record or was torn.
            const KeyedRecord original = MakeKeyed(r->key, r->id);
            ASSERT_EQ(std::memcmp(r->payload, original.payload, sizeof r->payload), 0) << i;
            sortedIds.push_back(r->id);
            modelIds.push_back(model[size_t(i)].id);
        }
        // Equal keys may come in any order, but every record is still there exactly once.
        std::sort(sortedIds.begin(), sortedIds.end());
        std::sort(modelIds.begin(), modelIds.end());
        EXPECT_EQ(sortedIds, modelIds);
    }
}

TEST(CRecordArrayTest, ElevenRecordsOrFewerAreSortedByInsertionAlone)
{
    // Only the insertion pass compares a record with the scratch copy; partitioning also compares
    // the pivot copy with a record, and so hands Compare a first argument outside the table.
    for (int n : {2, 11, 12}) {
        CKeyedTable table;
        table.m_checkFirstArguments = true;
        for (int i = 0; i < n; ++i) {
            // The keys fall from n to 1, so the records start in reverse order and position i must
            // end up with key i + 1.
            const KeyedRecord r = MakeKeyed(n - i, DWORD(i));
            std::memcpy(table.Add(), &r, sizeof r);
        }
        table.Sort();
        // With 2 and 11 records every first argument must lie in the table; with 12 partitioning
        // sets in and at least one must not.
        EXPECT_EQ(table.m_recordFirstArguments, n <= 11) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(static_cast<const KeyedRecord*>(table.GetAt(i))->key, i + 1);
    }
}

TEST(CRecordArrayTest, SortWithTheBaseComparisonKeepsEveryRecord)
{
    CRecordArray table(8);
    Append(table, 500);
    table.Sort();
    // No particular order is expected from the base comparison, so the ids are collected and
    // sorted here, and 0 to 499 must each appear once.
    std::vector<DWORD> ids;
    for (LONG i = 0; i < 500; ++i) {
        DWORD id = 0;
        // Copying avoids any demand on the record's alignment. It reads the id low byte first, as
        // Fill wrote it.
        std::memcpy(&id, table.GetAt(i), 4);
        ASSERT_TRUE(Holds(table.GetAt(i), 8, id));
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    for (DWORD i = 0; i < 500; ++i)
        ASSERT_EQ(ids[i], i);
}

TEST(CRecordArrayTest, StoredFormIsSizeCountAndRecords)
{
    CRecordArray table(5);
    for (int k = 0; k < 3; ++k) {
        auto* p = static_cast<BYTE*>(table.Add());
        for (int b = 0; b < 5; ++b)
            p[b] = BYTE(0x10 * (k + 1) + b);
    }
    // The record size takes two bytes and the count four, both low byte first; the records follow
    // without gaps, so there are 6 + 3 * 5 = 21 bytes.
    const std::vector<BYTE> expected = {0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0x11, 0x12, 0x13, 0x14,
                                        0x20, 0x21, 0x22, 0x23, 0x24, 0x30, 0x31, 0x32, 0x33, 0x34};
    EXPECT_EQ(Store(table), expected);

    CRecordArray empty(300);
    // 300 is 0x012C, stored as 2C 01. An empty table still writes its six header bytes.
    EXPECT_EQ(Store(empty), (std::vector<BYTE>{0x2C, 0x01, 0, 0, 0, 0}));
}

TEST(CRecordArrayTest, RoundTripKeepsRecordsAndLoadsFullBlocks)
{
    // Split blocks on the storing side; the loaded side reads whole blocks.
    CRecordArray table(6000);
    std::vector<DWORD> model;
    for (DWORD id = 0; id < 25; ++id) {
        // Every third record goes to the front and the others to the middle, which leaves uneven
        // blocks behind.
        const LONG at = LONG(id % 3 == 0 ? 0 : model.size() / 2);
        Fill(table.InsertAt(at), 6000, id);
        model.insert(model.begin() + at, id);
    }
    const std::vector<BYTE> bytes = Store(table);
    ASSERT_EQ(bytes.size(), 6u + 25 * 6000);

    CRecordArray same(6000);
    Load(same, bytes);
    ExpectContents(same, model);
    // Ten records of 6000 bytes fill a block, so 25 load as 10, 10 and 5.
    EXPECT_EQ(same.GetBlockSizes(), (std::vector<int>{10, 10, 5}));
    // The packed table stores the same bytes as the split one, so the stored form does not depend
    // on the layout.
    EXPECT_EQ(Store(same), bytes);

    std::unique_ptr<CObject> created(RUNTIME_CLASS(CRecordArray)->CreateObject());
    auto* dynamic = static_cast<CRecordArray*>(created.get());
    // A table without a record size takes it from the stored header; a table that has one keeps
    // its own.
    EXPECT_EQ(dynamic->GetRecordSize(), 0);
    Load(*dynamic, bytes);
    EXPECT_EQ(dynamic->GetRecordSize(), 6000);
    ExpectContents(*dynamic, model);

    // Loading appends to the records already there.
    Load(same, bytes);
    std::vector<DWORD> twice = model;
    twice.insert(twice.end(), model.begin(), model.end());
    ExpectContents(same, twice);
}

TEST(CRecordArrayTest, RuntimeClassIsSerializableWithSchemaZero)
{
    CRuntimeClass* cls = RUNTIME_CLASS(CRecordArray);
    EXPECT_STREQ(cls->m_lpszClassName, "CRecordArray");
    EXPECT_EQ(cls->m_wSchema, 0u);
    EXPECT_EQ(CRuntimeClass::FromName("CRecordArray"), cls);
    CRecordArray table(4);
    EXPECT_TRUE(table.IsKindOf(RUNTIME_CLASS(CObject)));
}

std::vector<BYTE> StoredTable(WORD size, const std::vector<std::vector<BYTE>>& records)
{
    // The count is written in a single byte, so this serves up to 255 records. The caller has to
    // give each record exactly size bytes.
    std::vector<BYTE> bytes = {BYTE(size), BYTE(size >> 8), BYTE(records.size()), 0, 0, 0};
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

TEST(CRecordArrayTest, OtherStoredRecordSizesAreCutOrPadded)
{
    struct Case {
        WORD storedSize;
        std::vector<std::vector<BYTE>> stored;
        std::vector<std::vector<BYTE>> loaded; // into a table of 4-byte records
    } cases[] = {
        {6, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, {{1, 2, 3, 4}, {7, 8, 9, 10}}},
        {2, {{1, 2}, {3, 4}, {5, 6}}, {{1, 2, 0, 0}, {3, 4, 0, 0}, {5, 6, 0, 0}}},
        {1000, {std::vector<BYTE>(1000, 0xAB)}, {{0xAB, 0xAB, 0xAB, 0xAB}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedSize);
        CRecordArray table(4);
        // Bytes that are cut off must still be read: of the 6-byte records the second begins at 7,
        // not at 5. Shorter records are filled up with zeros.
        Load(table, StoredTable(c.storedSize, c.stored));
        EXPECT_EQ(table.GetRecordSize(), 4);
        ASSERT_EQ(table.GetCount(), LONG(c.loaded.size()));
        for (size_t i = 0; i < c.loaded.size(); ++i)
            EXPECT_EQ(std::memcmp(table.GetAt(LONG(i)), c.loaded[i].data(), 4), 0) << i;
    }
}

TEST(CRecordArrayTest, TruncatedStoredTableRaisesEndOfFileAndLoadsNothing)
{
    CRecordArray source(5);
    Append(source, 3);
    const std::vector<BYTE> full = Store(source);
    CRecordArray wide(9);
    Append(wide, 3);
    const std::vector<BYTE> wideFull = Store(wide);
    CRecordArray large(6000); // three blocks when loaded
    Append(large, 25);
    const std::vector<BYTE> largeFull = Store(large);

    // Tables of the stored size, of no size yet, and of another size (record by record).
    struct Case {
        const char* name;
        WORD tableSize;
        const std::vector<BYTE>* bytes;
        // The distance between cuts. Small forms are cut at every length; the one of 150006 bytes
        // is cut every 4999 bytes, so the cuts fall at different places within its 6000-byte
        // records.
        size_t step;
    } cases[] = {{"same size", 5, &full, 1},
                 {"dynamic", 0, &full, 1},
                 {"longer stored", 5, &wideFull, 1},
                 {"shorter stored", 12, &full, 1},
                 {"several blocks", 6000, &largeFull, 4999},
                 {"several blocks, dynamic", 0, &largeFull, 4999},
                 {"several records", 7000, &largeFull, 4999}};
    for (const Case& c : cases) {
        // The next cut is held at one byte short of the full form, so that length is tested
        // whatever the step. There cut no longer grows, and the break at the end of the body stops
        // the loop.
        for (size_t cut = 0; cut < c.bytes->size(); cut = std::min(cut + c.step, c.bytes->size() - 1)) {
            SCOPED_TRACE(testing::Message() << c.name << " cut at " << cut);
            CRecordArray table(c.tableSize);
            // The two earlier records show whether a failed load touches what the table held. A
            // table without a record size cannot take any.
            if (c.tableSize != 0)
                Append(table, 2, 100);
            const std::vector<BYTE> truncated(c.bytes->begin(), c.bytes->begin() + LONG(cut));
            try {
                Load(table, truncated);
                ADD_FAILURE() << "no exception";
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            }
            // A failed load leaves no trace: records read before the end are gone, and a table
            // without a record size has not taken the one in the header.
            EXPECT_EQ(table.GetRecordSize(), c.tableSize);
            ExpectContents(table, c.tableSize != 0 ? std::vector<DWORD>{100, 101} : std::vector<DWORD>{});
            ExpectBlockInvariants(table);
            if (cut == c.bytes->size() - 1)
                break;
        }
    }
}

TEST(CRecordArrayTest, DamagedHeadersFailWithoutAllocatingTheClaimedCount)
{
    // endOfFile means that too few bytes follow the header, as with 0x7FFFFFF0 records and three
    // bytes. generic means the header itself is refused, for a count of 0xFFFFFFFF or a record
    // size of 0 or 0xF001. Size 0 has to be caught there, because reading zero bytes never meets
    // the end of the data and nothing else would limit the count.
    struct Case {
        const char* name;
        WORD tableSize;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"huge count, few bytes",
         32,
         {0x20, 0x00, 0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3},
         CArchiveException::endOfFile},
        {"huge count, converted",
         16,
         {0x20, 0x00, 0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3},
         CArchiveException::endOfFile},
        {"count beyond a table", 32, {0x20, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::generic},
        {"zero-size records", 0, {0x00, 0x00, 0x05, 0x00, 0x00, 0x00}, CArchiveException::generic},
        {"records above 0xF000 bytes", 0, {0x01, 0xF0, 0x01, 0x00, 0x00, 0x00}, CArchiveException::generic},
        // A table of its own record size reads each stored record into a new one.
        {"zero-size records, converted",
         16,
         {0x00, 0x00, 0x05, 0x00, 0x00, 0x00},
         CArchiveException::generic},
        {"the announcement index's count of zero-size records",
         16,
         {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F},
         CArchiveException::generic},
        {"records above 0xF000 bytes, converted",
         16,
         {0x01, 0xF0, 0x01, 0x00, 0x00, 0x00},
         CArchiveException::generic},
        {"more records than bytes, converted",
         16,
         {0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 1, 2, 3},
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordArray table(c.tableSize);
        try {
            Load(table, c.bytes);
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        // The table must be as it was constructed, without even an empty block left over from the
        // attempt.
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(table.GetBlockCount(), 0);
        EXPECT_EQ(table.GetRecordSize(), c.tableSize);
    }
}

} // namespace
