// The room index: its stored form, the search by number, the update rule and the reply tree that
// the table keeps through insertions, updates and removals.
#include "store/IdxRecordTable.h"

#include "platform/base/Exceptions.h"
#include "tests/store/RecordTableBytes.h"
#include "tests/store/ReplyTreeCheck.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Links stay zero through the value initialisation, so a new record carries no place in the tree.
// The other fields follow from the number, which makes a mix-up of two records visible. The length
// is cut to a WORD: 65530 * 3 = 196590 is stored as 65518.
IdxRecord Rec(WORD number, WORD replyTo, WORD flags = 0x41)
{
    IdxRecord r{};
    r.wNumber = number;
    r.wReplyTo = replyTo;
    r.wFlags = flags;
    r.wTextLength = WORD(number * 3);
    r.dwTextOffset = DWORD(number) * 100;
    r.lTime = 700000000 + number;
    return r;
}

// Copies the links by value in the field order of TreeLinks, so a snapshot taken before a change
// can still be compared with one taken after it.
std::vector<TreeLinks> Links(const CIdxRecordTable& table)
{
    std::vector<TreeLinks> links;
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const IdxRecord* r = table.GetRecord(i);
        links.push_back({r->wNumber, r->wPrevSibling, r->wNextSibling, r->wParent, r->wFirstChild});
    }
    return links;
}

// number, previous sibling, next sibling, parent, first child
void ExpectLinks(const CIdxRecordTable& table, const std::vector<std::vector<WORD>>& expected)
{
    // The loop below indexes expected by position, so the sizes have to agree first. A failure
    // here leaves only this helper; the calling test goes on.
    ASSERT_EQ(table.GetCount(), LONG(expected.size()));
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const IdxRecord* r = table.GetRecord(i);
        const std::vector<WORD> actual{r->wNumber, r->wPrevSibling, r->wNextSibling, r->wParent,
                                       r->wFirstChild};
        // The five fields are compared as one vector, so a failure prints the whole row next to
        // the expected one.
        EXPECT_EQ(actual, expected[size_t(i)]) << "record at " << i;
    }
    // The rows pin this one case; the general tree check also covers the expected table itself,
    // should a row be written wrongly.
    EXPECT_TRUE(CheckReplyTree(Links(table)));
}

// Inserts in the order given, which matters: the tests use it to bring a reply in before its
// target. A number that is already in the table takes the update path of InsertSorted instead of
// adding a record.
void Insert(CIdxRecordTable& table, std::initializer_list<std::pair<WORD, WORD>> records)
{
    for (auto [number, replyTo] : records) {
        const IdxRecord r = Rec(number, replyTo);
        table.InsertSorted(&r);
    }
}

TEST(IdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    // Two records and the extra value; every field distinct, links included.
    // clang-format off
    const std::vector<BYTE> fixture = CBytes()
        .Word(24).DWord(2)
        // number, reply-to, flags, previous, next, parent, first child, length, offset, time
        .Word(7).Word(0).Word(0x1045).Word(0).Word(9).Word(0).Word(9).Word(321).DWord(0x00012345).DWord(0x2F3E4D5C)
        .Word(9).Word(7).Word(0x0001).Word(0).Word(0).Word(7).Word(0).Word(0xFFFF).DWord(0xFEDCBA98).DWord(0x80000001)
        .DWord(0xA1B2C3D4)
        .Get();
    // clang-format on
    CIdxRecordTable table;
    // The 24 in the header is the record size: eight WORDs and two DWORDs. Record 7 names 9 both
    // as next sibling and as first child, which no proper tree does, so the equal bytes at the end
    // also show that loading and storing leave the links as they stand.
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    const IdxRecord* first = table.GetRecord(0);
    EXPECT_EQ(first->wNumber, 7);
    EXPECT_EQ(first->wReplyTo, 0);
    EXPECT_EQ(first->wFlags, 0x1045);
    EXPECT_EQ(first->wNextSibling, 9);
    EXPECT_EQ(first->wFirstChild, 9);
    EXPECT_EQ(first->wTextLength, 321);
    EXPECT_EQ(first->dwTextOffset, 0x00012345u);
    EXPECT_EQ(first->lTime, 0x2F3E4D5C);
    const IdxRecord* second = table.GetRecord(1);
    EXPECT_EQ(second->wReplyTo, 7);
    EXPECT_EQ(second->wParent, 7);
    EXPECT_EQ(second->wTextLength, 0xFFFF);
    EXPECT_EQ(second->dwTextOffset, 0xFEDCBA98u);
    // The time is signed: 0x80000001 comes back as a negative LONG, while the text offset with its
    // high bit set stays a large unsigned value.
    EXPECT_EQ(second->lTime, LONG(0x80000001));
    EXPECT_EQ(table.m_dwExtraValue, 0xA1B2C3D4u);
    EXPECT_EQ(StoreTable(table), fixture);
}

TEST(IdxRecordTableTest, AnEmptyTableWritesItsSizeAndAZeroExtraValue)
{
    CIdxRecordTable table;
    EXPECT_EQ(StoreTable(table), CBytes().Word(24).DWord(0).DWord(0).Get());
    // Starts at -1 so that the 0 expected below must have been written by the search. On a miss
    // the position is where the number would be inserted, also in an empty table.
    LONG position = -1;
    EXPECT_FALSE(table.BinarySearch(1, position));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(table.FindByNumber(1), nullptr);
}

TEST(IdxRecordTableTest, AnIndexWithoutItsExtraValueFailsToLoad)
{
    CIdxRecordTable table;
    // The header promises one record and its 24 bytes are there, so the records themselves can be
    // read. The data ends where the DWORD after them should begin.
    const std::vector<BYTE> bytes = CBytes().Word(24).DWord(1).Append(std::vector<BYTE>(24, 1)).Get();
    EXPECT_THROW(LoadTable(table, bytes), CArchiveException);
}

TEST(IdxRecordTableTest, BinarySearchComparesNumbersUnsigned)
{
    CIdxRecordTable table;
    // Inserted out of order to end up as 1, 300, 0x8000, 0xFFFF. With a signed comparison 0x8000
    // would be -32768 and 0xFFFF would be -1, and both would sort before 1.
    Insert(table, {{0xFFFF, 0}, {1, 0}, {0x8000, 0}, {300, 0}});
    struct Case {
        WORD number;
        BOOL found;
        LONG position;
    } cases[] = {
        {0, FALSE, 0},      {1, TRUE, 0},      {2, FALSE, 1},      {300, TRUE, 1},
        {0x7FFF, FALSE, 2}, {0x8000, TRUE, 2}, {0x8001, FALSE, 3}, {0xFFFF, TRUE, 3},
    };
    for (const Case& c : cases) {
        LONG position = -1;
        EXPECT_EQ(table.BinarySearch(c.number, position), c.found) << c.number;
        // A miss gives the index of the first larger record: 0x7FFF falls between 300 and 0x8000
        // and gives 2, 0x8001 gives 3.
        EXPECT_EQ(position, c.position) << c.number;
        // FindByNumber has to agree with the search: a record for a hit, null for a miss.
        EXPECT_EQ(table.FindByNumber(c.number) != nullptr, bool(c.found)) << c.number;
    }
}

// With the check mark preserved, the result is the new flags without 0x1004, joined with the old
// flags' 0x1004 bits. In the last case 0x10F5 leaves 0x1004 and the new 0x0008 makes it 0x100C;
// the old 0xF1 bits are lost. Without the check mark only 0x1000 is taken over, so 0x1044 updated
// with 0x0041 gives 0x1041.
TEST(IdxRecordTableTest, UpdatingARecordKeepsOnlyTheKeptFlags)
{
    struct Case {
        BOOL preserveCheckMark;
        WORD oldFlags, newFlags, result;
    } cases[] = {
        {TRUE, 0x1004 | 0x40, 0x0041, 0x1045},
        {FALSE, 0x1004 | 0x40, 0x0041, 0x1041},
        // The incoming record's own marks do not survive either.
        {TRUE, 0x0040, 0x1005, 0x0001},
        {TRUE, 0x10F5, 0x0008, 0x100C},
    };
    for (const Case& c : cases) {
        // Not passed to the table, yet it sets the rule InsertSorted applies, so it has to be
        // alive during the second insertion. Each case gets its own.
        CKeptFlags kept(c.preserveCheckMark);
        CIdxRecordTable table;
        const IdxRecord old = Rec(5, 0, c.oldFlags);
        table.InsertSorted(&old);
        IdxRecord newer = Rec(5, 0, c.newFlags);
        // Differs from the offset 500 that Rec gives number 5, which tells the newer copy's fields
        // from the old ones.
        newer.dwTextOffset = 999999;
        table.InsertSorted(&newer);
        // The same number replaces the record and adds none. The lines below read index 0, so a
        // wrong count stops the test here.
        ASSERT_EQ(table.GetCount(), 1);
        EXPECT_EQ(table.GetRecord(0)->wFlags, c.result) << std::hex << c.oldFlags << " " << c.newFlags;
        EXPECT_EQ(table.GetRecord(0)->dwTextOffset, 999999u);
    }
}

// A message over its title-only record, answering the same one: the record takes the newer copy's
// fields and keeps its place in the tree, its replies under it, also one with a wrapped number.
TEST(IdxRecordTableTest, AnUpdateWithTheSameTargetKeepsItsPlaceAndItsReplies)
{
    CIdxRecordTable table;
    // Number 3 answers 65531 although it sorts first in the table: numbering has gone past 65535
    // and begun again. The parent therefore cannot be assumed to stand before its reply.
    Insert(table, {{65530, 0}, {65531, 65530}, {65533, 65531}, {65534, 65531}, {3, 65531}});
    const std::vector<TreeLinks> before = Links(table);
    IdxRecord newer = Rec(65531, 65530, 0x41);
    newer.dwTextOffset = 123456;
    newer.wTextLength = 777;
    table.InsertSorted(&newer);
    const std::vector<TreeLinks> after = Links(table);
    // The loop reads both snapshots at the same index, so their sizes must match.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        // All four links are compared, for the neighbours too: taking the record out and linking
        // it again in another way would show up in its parent, siblings or children.
        EXPECT_EQ(std::vector<DWORD>({after[i].prev, after[i].next, after[i].parent, after[i].child}),
                  std::vector<DWORD>({before[i].prev, before[i].next, before[i].parent, before[i].child}))
            << "record " << after[i].key;
    }
    EXPECT_EQ(table.FindByNumber(3)->wParent, 65531);
    EXPECT_EQ(table.FindByNumber(65531)->dwTextOffset, 123456u);
    EXPECT_EQ(table.FindByNumber(65531)->wTextLength, 777);
    EXPECT_TRUE(CheckReplyTree(after));
}

TEST(IdxRecordTableTest, ChildrenAreChainedInNumberOrder)
{
    CIdxRecordTable table;
    // The children of 1 arrive as 4, 2, 3 and must be chained 2, 3, 4. Record 1 names only the
    // first of them; the rest are reached through the next-sibling links. Roots 1 and 5 form a
    // sibling chain of their own, with parent 0.
    Insert(table, {{1, 0}, {5, 0}, {4, 1}, {2, 1}, {3, 1}, {6, 4}});
    ExpectLinks(table, {
                           {1, 0, 5, 0, 2},
                           {2, 0, 3, 1, 0},
                           {3, 2, 4, 1, 0},
                           {4, 3, 0, 1, 6},
                           {5, 1, 0, 0, 0},
                           {6, 0, 0, 4, 0},
                       });
}

TEST(IdxRecordTableTest, ARecordInsertedBeforeItsTargetIsAdoptedWhenTheTargetArrives)
{
    CIdxRecordTable table;
    // Records 7 and 9 answer 3, which is not there yet, so they wait as roots in one chain with 1
    // and 5.
    Insert(table, {{1, 0}, {7, 3}, {9, 3}, {5, 0}});
    ExpectLinks(table, {
                           {1, 0, 5, 0, 0},
                           {5, 1, 7, 0, 0},
                           {7, 5, 9, 0, 0},
                           {9, 7, 0, 0, 0},
                       });
    // The arrival of 3 changes three chains: 3 goes under 1, 7 and 9 leave the roots to become its
    // children, and 5 becomes the last root, its next link going from 7 to 0.
    Insert(table, {{3, 1}});
    ExpectLinks(table, {
                           {1, 0, 5, 0, 3},
                           {3, 0, 0, 1, 7},
                           {5, 1, 0, 0, 0},
                           {7, 0, 9, 3, 0},
                           {9, 7, 0, 3, 0},
                       });
}

TEST(IdxRecordTableTest, RemovingARecordMakesItsChildrenRootsInNumberOrder)
{
    CIdxRecordTable table;
    // The children of 3 are 5 and 10, with the root 8 between them in number order. Putting them
    // as a block at the end of the root chain would therefore give a wrong order.
    Insert(table, {{1, 0}, {8, 0}, {3, 1}, {5, 3}, {10, 3}});
    LONG position = -1;
    ASSERT_TRUE(table.BinarySearch(3, position));
    // RemoveAt takes an index, not a number, hence the search before it. The children do not move
    // up to their grandparent 1: they join the roots as 1, 5, 8, 10, and 1 is left without a first
    // child.
    table.RemoveAt(position);
    ExpectLinks(table, {
                           {1, 0, 5, 0, 0},
                           {5, 1, 8, 0, 0},
                           {8, 5, 10, 0, 0},
                           {10, 8, 0, 0, 0},
                       });
    table.RemoveAt(table.GetCount()); // past the end: nothing
    EXPECT_EQ(table.GetCount(), 4);
}

TEST(IdxRecordTableTest, AnUpdateWithAnotherTargetMovesTheRecordWithItsReplies)
{
    CIdxRecordTable table;
    Insert(table, {{1, 0}, {2, 1}, {3, 1}, {6, 3}});
    // Number 3 exists, so this is an update that changes its target from 1 to 2. It has to leave
    // the chain of 1, where 2 loses its next sibling, and take 6 along as its child.
    Insert(table, {{3, 2}});
    ExpectLinks(table, {
                           {1, 0, 0, 0, 2},
                           {2, 0, 0, 1, 3},
                           {3, 0, 0, 2, 6},
                           {6, 0, 0, 3, 0},
                       });
}

TEST(IdxRecordTableTest, RepliesThatPointForwardNeverCloseACircle)
{
    CIdxRecordTable table;
    // 7 is a root while 5 is missing. When 5 arrives it goes under 7; adopting 7 in turn, as the
    // test above does with waiting replies, would make each the parent of the other, so 7 stays a
    // root.
    Insert(table, {{7, 5}, {5, 7}, {4, 4}});
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(table.FindByNumber(4)->wParent, 0); // a reply to itself is a root
    EXPECT_EQ(table.FindByNumber(5)->wParent, 7);
    EXPECT_EQ(table.FindByNumber(7)->wParent, 0);
}

TEST(IdxRecordTableTest, DamagedLinksInAnIndexFileDoNotStopTheTable)
{
    // Record 1 has the children 2 and 3, whose sibling links run in a circle; 3 names a missing
    // record as its child.
    CBytes bytes;
    bytes.Word(24).DWord(3);
    // Writes one 24-byte record in stored order. The parent also serves as the reply-to number, so
    // reply target and parent link agree and only the sibling and child links are damaged.
    auto record = [&](WORD n, WORD prev, WORD next, WORD parent, WORD child) {
        // clang-format off
        bytes.Word(n).Word(parent).Word(0x41).Word(prev).Word(next).Word(parent).Word(child)
            .Word(0).DWord(0).DWord(0);
        // clang-format on
    };
    record(1, 0, 0, 0, 2);
    record(2, 3, 3, 1, 0);
    record(3, 2, 2, 1, 77);
    // The extra value must follow the records, or the load would fail before the damaged links are
    // ever used.
    bytes.DWord(0);
    CIdxRecordTable table;
    LoadTable(table, bytes.Get());
    // Removing 1 has to deal with its children, and following next links leads from 2 to 3 and
    // back to 2 without end. The walk must stop by some other rule than a zero link.
    table.RemoveAt(0);
    // Puts 1 back at index 0 and updates 3, so linking also runs over the damaged records.
    Insert(table, {{1, 0}, {3, 1}});
    // Index 2 is record 3, whose stored child 77 does not exist. After it record 1 goes as well,
    // which leaves only 2. The test asks that these calls come back with the right count, not for
    // a particular shape of the tree.
    table.RemoveAt(2);
    table.RemoveAt(0);
    EXPECT_EQ(table.GetCount(), 1);
}

// Random insertions, updates and removals; with replies only to lower numbers, every record whose
// target is in the table hangs under it.
TEST(IdxRecordTableTest, RandomChangesKeepTheTreeWhole)
{
    for (bool forwardReplies : {false, true}) {
        // Fixed seeds: the generator gives the same sequence on each run, so a step number from a
        // failure can be reached again.
        std::mt19937 random(forwardReplies ? 7 : 3);
        CIdxRecordTable table;
        for (int step = 0; step < 3000; ++step) {
            // About three steps in ten remove a record; the others insert or update. An empty
            // table always gets an insertion, which also keeps the modulo by the count from
            // dividing by zero.
            const int action = int(random() % 10);
            if (action < 3 && table.GetCount() > 0) {
                table.RemoveAt(LONG(random() % DWORD(table.GetCount())));
            } else {
                // Only 60 numbers for 3000 steps, so many insertions hit an existing record and
                // test the update path.
                const WORD number = WORD(1 + random() % 60);
                WORD replyTo = 0;
                // One record in four answers nothing. Otherwise random() % number stays below the
                // number itself, and number 1 can only get 0. With forward replies the target may
                // be higher, missing or the record itself.
                if (random() % 4 != 0)
                    replyTo = forwardReplies ? WORD(1 + random() % 60) : WORD(random() % number);
                const IdxRecord r = Rec(number, replyTo);
                table.InsertSorted(&r);
            }
            // Checked after each change, so a failure names the step that broke the tree and not a
            // later one.
            ASSERT_TRUE(CheckReplyTree(Links(table))) << "step " << step;
            // The exact parent is known only for replies to lower numbers, where no circle can
            // arise. A forward reply may have to stay a root although its target is present.
            if (!forwardReplies) {
                for (LONG i = 0; i < table.GetCount(); ++i) {
                    const IdxRecord* r = table.GetRecord(i);
                    const WORD expected = r->wReplyTo && table.FindByNumber(r->wReplyTo) ? r->wReplyTo : 0;
                    ASSERT_EQ(r->wParent, expected) << "step " << step << " record " << r->wNumber;
                }
            }
        }
    }
}

} // namespace
