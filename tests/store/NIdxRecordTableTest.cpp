// The weekly-news index: a fetched article replaces the title-only record of the same item from
// the last eight days, searching back from the newest record.
#include "store/NIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr DWORD kDay = 86400;
constexpr DWORD kNow = 1000000000;

// title (62 bytes), flags, 8 bytes of the document, time, identifier
std::vector<BYTE> Record(const std::string& title, WORD flags, DWORD time, DWORD identifier, BYTE fill = 0x33)
{
    return CBytes().Text(title, 62).Word(flags).Fill(fill, 8).DWord(time).DWord(identifier).Get();
}

// Puts the 16-bit flags together from bytes 62 and 63, low byte first, right behind the title.
WORD FlagsOf(const void* record)
{
    const BYTE* r = static_cast<const BYTE*>(record);
    return WORD(r[62] | (r[63] << 8));
}

std::vector<BYTE> Stored(const CNIdxRecordTable& table, LONG i)
{
    const BYTE* r = static_cast<const BYTE*>(table.GetAt(i));
    return std::vector<BYTE>(r, r + 80);
}

// The first title fills its 62 bytes completely and so has no terminating zero; it must survive
// the round trip like the short one.
TEST(NIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    const std::vector<BYTE> fixture = CBytes()
                                          .Word(80)
                                          .DWord(2)
                                          .Append(Record(std::string(62, 'T'), 0x1041, kNow, 0xCAFE, 0x01))
                                          .Append(Record("short title", 0x0040, kNow + 5, 7, 0x02))
                                          .Get();
    CNIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(FlagsOf(table.GetAt(0)), 0x1041);
    EXPECT_EQ(StoreTable(table), fixture);
}

// No clock is set here: the window is counted back from the incoming record's own time. Eight days
// exactly still match, nine do not. Title and identifier must both agree.
TEST(NIdxRecordTableTest, AddOrUpdateMatchesTitleAndIdentifierWithinEightDays)
{
    struct Case {
        const char* what;
        std::vector<BYTE> stored;
        std::vector<BYTE> incoming;
        bool appended;
        WORD resultFlags; // of the stored record, or of the appended one
    } cases[] = {
        {"title-only upgraded", Record("news", 0x1044, kNow - 2 * kDay, 5),
         Record("news", 0x0049, kNow, 5, 0x44), false, 0x104D},
        {"already has text", Record("news", 0x0041, kNow - kDay, 5), Record("news", 0x0049, kNow, 5), false,
         0x0041},
        {"incoming title only", Record("news", 0x0040, kNow - kDay, 5), Record("news", 0x0048, kNow, 5),
         false, 0x0040},
        {"other identifier", Record("news", 0x0040, kNow - kDay, 5), Record("news", 0x0049, kNow, 6), true,
         0x0049},
        {"other title", Record("news", 0x0040, kNow - kDay, 5), Record("newt", 0x0049, kNow, 5), true,
         0x0049},
        {"eight days back", Record("news", 0x0040, kNow - 8 * kDay, 5), Record("news", 0x0049, kNow, 5),
         false, 0x0049},
        {"nine days back", Record("news", 0x0040, kNow - 9 * kDay, 5), Record("news", 0x0049, kNow, 5), true,
         0x0049},
    };
    for (Case& c : cases) {
        // Both mark bits are kept, so 0x1044 passes on 0x1004, and with the incoming 0x0049 the
        // result is 0x104D.
        CKeptFlags kept(TRUE);
        CNIdxRecordTable table;
        std::memcpy(table.Add(), c.stored.data(), 80);
        table.AddOrUpdate(c.incoming.data());
        ASSERT_EQ(table.GetCount(), c.appended ? 2 : 1) << c.what;
        const LONG changed = c.appended ? 1 : 0;
        EXPECT_EQ(FlagsOf(table.GetAt(changed)), c.resultFlags) << c.what;
        // Appending must leave the earlier record untouched to the last byte.
        if (c.appended) {
            EXPECT_EQ(Stored(table, 0), c.stored) << c.what;
        }
    }
}

// With FALSE only 0x1000 is carried over: the 0x0004 in 0x1044 is lost, and 0x1000 with 0x0049
// gives 0x1049. The caller's buffer gets the same flags, so afterwards it equals the stored record
// in its 80 bytes.
TEST(NIdxRecordTableTest, AnUpgradeReplacesTheRecordWholeAndMergesTheCallersFlags)
{
    CKeptFlags kept(FALSE);
    CNIdxRecordTable table;
    std::memcpy(table.Add(), Record("item", 0x1044, kNow - kDay, 9).data(), 80);
    std::vector<BYTE> incoming = Record("item", 0x0049, kNow, 9, 0x99);
    table.AddOrUpdate(incoming.data());
    EXPECT_EQ(FlagsOf(incoming.data()), 0x1049);
    EXPECT_EQ(Stored(table, 0), incoming);
}

// Records are expected to lie in time order, which is what allows the search to end early.
TEST(NIdxRecordTableTest, TheSearchStopsAtTheFirstRecordOlderThanTheWindow)
{
    // The match lies behind a newer record that is already out of the window: it is not seen.
    CNIdxRecordTable table;
    std::memcpy(table.Add(), Record("item", 0x0040, kNow - kDay, 9).data(), 80);
    // The search meets this record first. At nine days it ends the search, so the incoming article
    // is appended as the third record and the title in front stays as it was.
    std::memcpy(table.Add(), Record("other", 0x0040, kNow - 9 * kDay, 1).data(), 80);
    std::vector<BYTE> incoming = Record("item", 0x0049, kNow, 9);
    table.AddOrUpdate(incoming.data());
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(FlagsOf(table.GetAt(0)), 0x0040);
}

} // namespace
