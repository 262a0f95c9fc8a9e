// The home-party index: its stored form, key order across the wrap of the message numbers and
// across hours and days, the search for an earlier message number, and the reply tree by keys.
#include "store/HIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include "tests/store/ReplyTreeCheck.h"
#include "store/RecordKey.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Packs the day into the top 16 bits, the hour above bit 10 and the message number into the low 10
// bits: Key(9, 4, 998) is 0x913E6. Nothing is masked, so a number above 1023 would spill into the
// hour.
DWORD Key(DWORD day, DWORD hour, DWORD sequence)
{
    return (day << 16) | (hour << 10) | sequence;
}

// The links start at zero, leaving the table to set them. The document bytes count up from the low
// byte of the key, so records with different numbers usually differ in content too.
HIdxRecord Rec(DWORD key, WORD replyTo, WORD flags = 0x41)
{
    HIdxRecord r{};
    r.dwKey = key;
    r.wReplyTo = replyTo;
    r.wFlags = flags;
    for (int k = 0; k < 10; ++k)
        r.abDocument[k] = BYTE(key + k);
    return r;
}

// Inserts one record at a time in the order listed. That order matters: several tests depend on
// whether a reply or its target arrives first.
void Insert(CHIdxRecordTable& table, std::initializer_list<std::pair<DWORD, WORD>> records)
{
    for (auto [key, replyTo] : records) {
        const HIdxRecord r = Rec(key, replyTo);
        table.InsertSorted(&r);
    }
}

std::vector<DWORD> Keys(const CHIdxRecordTable& table)
{
    std::vector<DWORD> keys;
    // The cast makes a copy of the key; a reference cannot bind to a field of the packed record.
    for (LONG i = 0; i < table.GetCount(); ++i)
        keys.push_back(DWORD(table.GetRecord(i)->dwKey));
    return keys;
}

// Copies out the links in table order for CheckReplyTree. A link of 0 means there is no such
// record.
std::vector<TreeLinks> Links(const CHIdxRecordTable& table)
{
    std::vector<TreeLinks> links;
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const HIdxRecord* r = table.GetRecord(i);
        links.push_back({r->dwKey, r->dwPrevSibling, r->dwNextSibling, r->dwParent, r->dwFirstChild});
    }
    return links;
}

TEST(HIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    // The child follows the parent in the same hour although its number is smaller: after 999 the
    // numbers start again at 1. Its key is therefore numerically below the parent's, yet it is
    // stored second.
    const DWORD parent = Key(13000, 9, 998);
    const DWORD child = Key(13000, 9, 2);
    // clang-format off
    const std::vector<BYTE> fixture = CBytes()
        .Word(34).DWord(2)
        // key, reply-to, flags, previous, next, parent, first child, then the document's 10 bytes
        .DWord(parent).Word(0).Word(0x1045).DWord(0).DWord(0).DWord(0).DWord(child)
            .Word(0x0123).DWord(0x00045678).DWord(0x3A3B3C3D)
        .DWord(child).Word(998).Word(0x0041).DWord(0).DWord(0).DWord(parent).DWord(0)
            .Word(0xFFFF).DWord(0xFFFFFFF0).DWord(0x80000000)
        .DWord(0x0BADF00D)
        .Get();
    // clang-format on
    CHIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    const HIdxRecord* first = table.GetRecord(0);
    EXPECT_EQ(DWORD(first->dwKey), parent);
    EXPECT_EQ(WORD(first->wFlags), 0x1045);
    EXPECT_EQ(DWORD(first->dwFirstChild), child);
    // Values are stored low byte first: the word 0x0123 begins with 0x23, and the last double word
    // 0x3A3B3C3D ends with 0x3A.
    EXPECT_EQ(first->abDocument[0], 0x23);
    EXPECT_EQ(first->abDocument[9], 0x3A);
    const HIdxRecord* second = table.GetRecord(1);
    EXPECT_EQ(WORD(second->wReplyTo), 998);
    EXPECT_EQ(DWORD(second->dwParent), parent);
    EXPECT_EQ(table.m_dwExtraValue, 0x0BADF00Du);
    EXPECT_EQ(table.FindKey(child), second);
    // Covers the trailing extra value as well, which must survive a load and store unchanged.
    EXPECT_EQ(StoreTable(table), fixture);
}

TEST(HIdxRecordTableTest, RecordsStayInArrivalOrderAcrossTheWrapAndAcrossDays)
{
    // Message numbers 990..999, 1..10 within one hour, then the first hour of the next day.
    std::vector<DWORD> arrival;
    for (DWORD s = 990; s <= 999; ++s)
        arrival.push_back(Key(5000, 23, s));
    for (DWORD s = 1; s <= 10; ++s)
        arrival.push_back(Key(5000, 23, s));
    arrival.push_back(Key(5001, 0, 11));
    arrival.push_back(Key(5001, 0, 400));
    std::vector<DWORD> shuffled = arrival;
    // The fixed seed gives the same insertion order on each run, so a failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    CHIdxRecordTable table;
    for (DWORD key : shuffled)
        Insert(table, {{key, 0}});
    EXPECT_EQ(Keys(table), arrival);
    for (size_t i = 0; i < arrival.size(); ++i) {
        LONG position = -1;
        EXPECT_TRUE(table.LowerBound(arrival[i], position));
        EXPECT_EQ(position, LONG(i));
    }
    // For an absent key the position is the place where it would be inserted. Twenty records
    // belong to hour 23, so number 11 of that hour gets 20; 12 on the next day falls between 11
    // and 400 and gets 21; anything later gets 22, the record count.
    struct Case {
        DWORD key;
        LONG position;
    } missing[] = {
        {Key(5000, 23, 989), 0}, {Key(5000, 22, 999), 0}, {Key(5000, 23, 11), 20},
        {Key(5001, 0, 12), 21},  {Key(5001, 0, 401), 22}, {Key(5002, 0, 1), 22},
    };
    for (const Case& c : missing) {
        LONG position = -1;
        EXPECT_FALSE(table.LowerBound(c.key, position)) << std::hex << c.key;
        EXPECT_EQ(position, c.position) << std::hex << c.key;
        EXPECT_EQ(table.FindKey(c.key), nullptr);
    }
}

TEST(HIdxRecordTableTest, AnEmptyTableFindsNothing)
{
    CHIdxRecordTable table;
    LONG position = -1;
    EXPECT_FALSE(table.LowerBound(Key(1, 1, 1), position));
    // The miss must overwrite the -1 with 0, the insertion point in an empty table.
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(table.FindSequenceBefore(1, 0, position));
    // An empty table still writes its record size, a zero count and the extra value.
    EXPECT_EQ(StoreTable(table), CBytes().Word(34).DWord(0).DWord(0).Get());
}

TEST(HIdxRecordTableTest, FindSequenceBeforeLooksBackOneCycle)
{
    // Sequences 5, 10, 998, 3, 7 in arrival order (over several hours). Looking back from the 7:
    // 3 is 4 back, 998 another 4, 10 another 988 (996 in all), 5 would be 1001.
    CHIdxRecordTable table;
    Insert(
        table,
        {{Key(1, 0, 5), 0}, {Key(1, 1, 10), 0}, {Key(1, 2, 998), 0}, {Key(1, 3, 3), 0}, {Key(1, 3, 7), 0}});
    // The search begins at the record before start, which is why 7 is not found from its own index
    // 4, and start 0 has nothing to look at. Start may equal the record count, as in the last
    // case. After a failed search the position is still -1.
    struct Case {
        WORD sequence;
        LONG start;
        BOOL found;
        LONG position;
    } cases[] = {
        {3, 4, TRUE, 3}, {998, 4, TRUE, 2}, {10, 4, TRUE, 1}, {5, 4, FALSE, -1}, {7, 4, FALSE, -1},
        {5, 1, TRUE, 0}, {5, 0, FALSE, -1}, {10, 2, TRUE, 1}, {1, 5, FALSE, -1},
    };
    for (const Case& c : cases) {
        LONG position = -1;
        EXPECT_EQ(table.FindSequenceBefore(c.sequence, c.start, position), c.found)
            << c.sequence << " " << c.start;
        EXPECT_EQ(position, c.position) << c.sequence << " " << c.start;
    }
}

// A link can be made from either side: when the reply arrives and looks back for its target, or
// when the target arrives and collects replies already waiting.
TEST(HIdxRecordTableTest, AReplyHangsUnderTheNearestEarlierRecordOfItsNumber)
{
    CHIdxRecordTable table;
    // 998 in one hour; 2 replies to it after the wrap; 5 replies to a 3 that is not there.
    Insert(table, {{Key(9, 4, 998), 0}, {Key(9, 4, 2), 998}, {Key(9, 4, 5), 3}, {Key(9, 4, 999), 998}});
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(DWORD(table.FindKey(Key(9, 4, 2))->dwParent), Key(9, 4, 998));
    EXPECT_EQ(DWORD(table.FindKey(Key(9, 4, 999))->dwParent), Key(9, 4, 998));
    EXPECT_EQ(DWORD(table.FindKey(Key(9, 4, 998))->dwFirstChild), Key(9, 4, 999)); // key order: 999 before 2
    // A reply whose target is absent is kept as a root with its reply-to number intact, so the
    // target can still claim it later.
    EXPECT_EQ(DWORD(table.FindKey(Key(9, 4, 5))->dwParent), 0u);
    // The 3 arrives: the waiting reply moves under it.
    Insert(table, {{Key(9, 4, 3), 0}});
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(DWORD(table.FindKey(Key(9, 4, 5))->dwParent), Key(9, 4, 3));
}

TEST(HIdxRecordTableTest, ANearerRecordOfTheSameNumberTakesOverItsReplies)
{
    CHIdxRecordTable table;
    const DWORD older = Key(20, 1, 5);
    const DWORD reply = Key(20, 3, 7);
    const DWORD nearer = Key(20, 2, 5);
    // The reply is linked to the older record before the nearer one exists, so the next insertion
    // has to move an established link, not just fill an empty one.
    Insert(table, {{older, 0}, {reply, 5}});
    EXPECT_EQ(DWORD(table.FindKey(reply)->dwParent), older);
    Insert(table, {{nearer, 0}});
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(DWORD(table.FindKey(reply)->dwParent), nearer);
    EXPECT_EQ(DWORD(table.FindKey(older)->dwFirstChild), 0u);
    // Removing it leaves the reply a root, not back under the older record.
    LONG position = -1;
    // Confirms that the record is present and yields the index RemoveAt needs.
    ASSERT_TRUE(table.LowerBound(nearer, position));
    table.RemoveAt(position);
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(DWORD(table.FindKey(reply)->dwParent), 0u);
    // Roots are chained as siblings in key order, so the freed reply comes right after the older
    // record.
    EXPECT_EQ(DWORD(table.FindKey(older)->dwNextSibling), reply);
}

// The distance is added up over neighbouring records, not taken from the two numbers alone.
// Without the 4 in between, 5 and 7 would look just 2 apart; with it the sum is 998 + 3 = 1001,
// more than one cycle.
TEST(HIdxRecordTableTest, RepliesMoreThanOneCycleLaterAreNotAdopted)
{
    // From 5 to 4 the numbers advance 998, to 7 another 3: the reply to 5 lies beyond one cycle.
    CHIdxRecordTable table;
    const DWORD target = Key(1, 0, 5);
    const DWORD reply = Key(1, 2, 7);
    Insert(table, {{Key(1, 1, 4), 0}, {reply, 5}, {target, 0}});
    EXPECT_TRUE(CheckReplyTree(Links(table)));
    EXPECT_EQ(DWORD(table.FindKey(reply)->dwParent), 0u);
    EXPECT_EQ(DWORD(table.FindKey(target)->dwFirstChild), 0u);
    // Within the cycle it is.
    CHIdxRecordTable nearer;
    // With a 6 in the middle the steps are 1 + 1 = 2, so the target adopts the reply when it
    // arrives last.
    Insert(nearer, {{Key(1, 1, 6), 0}, {reply, 5}, {target, 0}});
    EXPECT_EQ(DWORD(nearer.FindKey(reply)->dwParent), target);
}

TEST(HIdxRecordTableTest, AnUpdateOverwritesTheWholeRecordFlagsIncluded)
{
    CKeptFlags kept(TRUE);
    CHIdxRecordTable table;
    HIdxRecord old = Rec(Key(3, 3, 3), 0, 0x1004 | 0x41);
    table.InsertSorted(&old);
    HIdxRecord newer = Rec(Key(3, 3, 3), 0, 0x0049);
    newer.abDocument[4] = 0xEE;
    table.InsertSorted(&newer);
    ASSERT_EQ(table.GetCount(), 1);
    // The flags are replaced, not merged: 0x1045 combined with 0x0049 would give 0x104D.
    EXPECT_EQ(WORD(table.GetRecord(0)->wFlags), 0x0049);
    EXPECT_EQ(table.GetRecord(0)->abDocument[4], 0xEE);
}

// Random insertions, updates and removals over a window of message numbers that wraps, so that
// the keys stay in one circular order.
TEST(HIdxRecordTableTest, RandomChangesKeepTheTreeWhole)
{
    std::mt19937 random(5);
    std::vector<DWORD> keys;
    // The numbers go up by 3 from 961, wrap from 997 to 1 at k = 13 and end at 199, with the hour
    // changing at k = 40. The whole span is 237 numbers, far less than a cycle, so the order of
    // any two keys is unambiguous.
    for (DWORD k = 0; k < 80; ++k)
        keys.push_back(Key(7, 10 + k / 40, (960 + k * 3) % 999 + 1));
    CHIdxRecordTable table;
    for (int step = 0; step < 3000; ++step) {
        if (random() % 10 < 3 && table.GetCount() > 0) {
            table.RemoveAt(LONG(random() % DWORD(table.GetCount())));
        } else {
            // With just 80 keys for 3000 steps, many insertions meet a stored key and so exercise
            // the update path.
            const DWORD key = keys[random() % keys.size()];
            // About one record in four is no reply. The others name a random number, which may be
            // absent, later than the record or its own.
            const WORD replyTo = random() % 4 ? RecordKeySequence(keys[random() % keys.size()]) : 0;
            const HIdxRecord r = Rec(key, replyTo);
            table.InsertSorted(&r);
        }
        // Checked after each step, so a failure names the change that broke the tree.
        ASSERT_TRUE(CheckReplyTree(Links(table))) << "step " << step;
        const std::vector<DWORD> stored = Keys(table);
        // is_sorted needs a "comes before" test. CompareRecordKeys is true when its first key is
        // the later one, hence the swapped arguments.
        ASSERT_TRUE(std::is_sorted(stored.begin(), stored.end(),
                                   [](DWORD a, DWORD b) { return CompareRecordKeys(b, a); }));
    }
}

} // namespace
