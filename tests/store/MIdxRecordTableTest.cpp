// The mail index: its whole record, and the replacement of a title-only mail by the received mail
// of the same key within thirty days of now.
#include "store/MIdxRecordTable.h"

#include "tests/store/RecordTableBytes.h"
#include "platform/os/Clock.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr LONG kDay = 86400;
constexpr LONG kNow = 1200000000;

// Builds a record that is zero except for the fields given and a text length of 10. The key is
// copied as 8 bytes without a terminator, so the string passed must have at least 8 characters.
MailIndexRecord Mail(LONG time, WORD flags, const char* key, DWORD offset = 0)
{
    MailIndexRecord r{};
    r.lTime = time;
    r.wFlags = flags;
    r.dwTextOffset = offset;
    r.dwTextLength = 10;
    std::memcpy(r.chKey, key, 8);
    return r;
}

// The stored table is a 16-bit record size, a 32-bit count and then the records of 4 + 2 + 2 + 4 +
// 4 + 8 = 24 bytes. The extreme length 0xFFFFFFFF shows that values pass through unchanged.
TEST(MIdxRecordTableTest, StoredFormReadsAndWritesBackByteForByte)
{
    // clang-format off
    const std::vector<BYTE> fixture = CBytes()
        .Word(24).DWord(2)
        // time, flags, kind, text offset, text length, key
        .DWord(0x11223344).Word(0x1049).Word(1).DWord(0x0A0B0C0D).DWord(4096).Text("M1234567", 8)
        .DWord(0x55667788).Word(0x0040).Word(8).DWord(0).DWord(0xFFFFFFFF).Text("        ", 8)
        .Get();
    // clang-format on
    CMIdxRecordTable table;
    LoadTable(table, fixture);
    ASSERT_EQ(table.GetCount(), 2);
    const MailIndexRecord* first = table.GetRecord(0);
    EXPECT_EQ(first->lTime, 0x11223344);
    EXPECT_EQ(first->wFlags, 0x1049);
    EXPECT_EQ(first->wKind, 1);
    EXPECT_EQ(first->dwTextOffset, 0x0A0B0C0Du);
    EXPECT_EQ(first->dwTextLength, 4096u);
    EXPECT_EQ(std::memcmp(first->chKey, "M1234567", 8), 0);
    const MailIndexRecord* second = table.GetRecord(1);
    EXPECT_EQ(second->wKind, 8);
    EXPECT_EQ(second->dwTextLength, 0xFFFFFFFFu);
    EXPECT_EQ(StoreTable(table), fixture);
}

// Bit 0 of the flags means that the text is there. Just one pairing replaces a record: stored
// without the bit, incoming with it. Other matches leave the stored record alone and add nothing.
TEST(MIdxRecordTableTest, AddOrUpdateMatchesTheKeyWithinThirtyDaysOfNow)
{
    // A fixed clock makes the edge of the window exact: 30 days back still matches, 31 days does
    // not.
    CManualClock clock(0, kNow);
    CScopedClock scoped(clock);
    struct Case {
        const char* what;
        MailIndexRecord stored, incoming;
        bool appended;
        WORD resultFlags;
    } cases[] = {
        {"title-only upgraded", Mail(kNow - 10 * kDay, 0x1044, "K0000001"),
         Mail(kNow, 0x0049, "K0000001", 99), false, 0x104D},
        {"already received", Mail(kNow - kDay, 0x0041, "K0000001"), Mail(kNow, 0x0049, "K0000001"), false,
         0x0041},
        {"incoming title only", Mail(kNow - kDay, 0x0040, "K0000001"), Mail(kNow, 0x0048, "K0000001"), false,
         0x0040},
        {"other key", Mail(kNow - kDay, 0x0040, "K0000001"), Mail(kNow, 0x0049, "K0000002"), true, 0x0049},
        // The window is counted from now, not from the incoming mail's own time.
        {"thirty days", Mail(kNow - 30 * kDay, 0x0040, "K0000001"),
         Mail(kNow - 60 * kDay, 0x0049, "K0000001"), false, 0x0049},
        {"thirty-one days", Mail(kNow - 31 * kDay, 0x0040, "K0000001"), Mail(kNow, 0x0049, "K0000001"), true,
         0x0049},
        // A mail without a key is never matched, not even with another keyless one.
        {"blank key", Mail(kNow - kDay, 0x0040, "        "), Mail(kNow, 0x0049, "        "), true, 0x0049},
        {"blank first byte", Mail(kNow - kDay, 0x0040, " 0000001"), Mail(kNow, 0x0049, " 0000001"), true,
         0x0049},
    };
    // Not const, because AddOrUpdate writes the merged flags into the caller's record.
    for (Case& c : cases) {
        // With both mark bits kept, 0x1044 contributes 0x1004; joined with the incoming 0x0049
        // this gives 0x104D.
        CKeptFlags kept(TRUE);
        CMIdxRecordTable table;
        *static_cast<MailIndexRecord*>(table.Add()) = c.stored;
        table.AddOrUpdate(&c.incoming);
        ASSERT_EQ(table.GetCount(), c.appended ? 2 : 1) << c.what;
        EXPECT_EQ(table.GetRecord(c.appended ? 1 : 0)->wFlags, c.resultFlags) << c.what;
        // Changed flags tell an upgrade from a match that left the record alone; after an upgrade
        // the 24 stored bytes must equal the caller's record.
        if (!c.appended && c.resultFlags != c.stored.wFlags) {
            EXPECT_EQ(c.incoming.wFlags, c.resultFlags) << c.what; // merged in the caller's record too
            EXPECT_EQ(std::memcmp(table.GetRecord(0), &c.incoming, 24), 0) << c.what;
        }
    }
}

// The mail follows its title under the same key, so a plain append would leave two records.
// Neither carries user marks, so the kept flags play no part here.
TEST(MIdxRecordTableTest, PutIsTheSameOperation)
{
    CManualClock clock(0, kNow);
    CScopedClock scoped(clock);
    CMIdxRecordTable table;
    MailIndexRecord title = Mail(kNow, 0x0040, "K0000009");
    MailIndexRecord mail = Mail(kNow, 0x0041, "K0000009");
    table.Put(&title);
    table.Put(&mail);
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetRecord(0)->wFlags, 0x0041);
}

} // namespace
