// The mail database: MAILDB.DAT byte for byte with its older records, records made from the
// settings, the waiting-mail list's time stamp and its ageing, and a damaged file.
#include "mail/MailDB.h"
#include "platform/os/Clock.h"
#include "res/resource.h"
#include "tests/support/AccessFileBytes.h"
#include <string>
#include <vector>

namespace {

// The manual clock starts here, so each expected time stamp is this moment plus what a test
// advances.
const CTime kNow(2024, 3, 5, 10, 0, 0);

// The time stamp is stored as a DWORD of seconds.
Bytes T(CTime time)
{
    return D(DWORD(time.GetTime()));
}

// A string list is a WORD count followed by the strings; an empty list is just a zero count.
Bytes Strings(const std::vector<std::string>& texts)
{
    Bytes bytes = W(WORD(texts.size()));
    for (const std::string& text : texts)
        bytes += Str(text);
    return bytes;
}

// A version 1 record. After the waiting mails come the absence notice, a second ID list, the
// no-mail flag, the receive kinds, delete after reading, list without unread, the reserved word
// and the sent-book compression. The last two bytes are the unconfirmed-sent and new-mail-system
// flags. The values differ from what the fixture's settings would give, so a field filled from the
// settings shows up.
Bytes RecordV1(const std::string& id, CTime time, const std::vector<std::string>& waiting)
{
    return W(1) + Str(id) + T(time) + Strings(waiting) + W(WORD(-1)) + Strings({"OTHER001"}) + W(1) +
           W(0x0B) + W(0) + W(1) + W(0x7777) + W(0) + Hex("00 01");
}

// Returns the keys in list order, head first, so comparisons also check the order.
std::vector<std::string> Waiting(const CMailData& data)
{
    std::vector<std::string> keys;
    for (POSITION pos = data.m_WaitingMails.GetHeadPosition(); pos;)
        keys.push_back(static_cast<const char*>(data.m_WaitingMails.GetNext(pos)));
    return keys;
}

// Tests run on a manual clock and fixed settings, because new and older records take their values
// from both. m_clock must be declared before m_scoped, which is built from it.
class MailDBTest : public AccessFileTest {
protected:
    MailDBTest() : m_clock(0, kNow.GetTime()), m_scoped(m_clock)
    {
        m_app.ReceiveTextMail = 1;
        m_app.ReceiveBinaryMail = 0;
        m_app.ReceiveNaplpsMail = 1;
        m_app.KeepMail = FALSE;
        m_app.UseNewMail = 1;
    }
    CManualClock m_clock;
    CScopedClock m_scoped;
};

TEST_F(MailDBTest, FileReadsAndWritesBackIdentically)
{
    // About 14 days before kNow, inside the 30-day limit, so loading keeps the two waiting mails.
    const CTime old(2024, 2, 20, 8, 0, 0);
    // The class name is written only with the first object; the second record refers back to it
    // with ClassRef(1).
    const Bytes file = W(0) + W(2) + NewClass("CMailData") +
                       RecordV1("ABC12345", old, {"M0000001", "M0000002"}) + ClassRef(1) +
                       RecordV1("XYZ99999", kNow, {});
    WriteFile("MAILDB.DAT", file);
    CMailList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.GetCount(), 2);
    const CMailData* data = list.Find("ABC12345");
    EXPECT_EQ(data->m_Time, old);
    EXPECT_EQ(Waiting(*data), (std::vector<std::string>{"M0000001", "M0000002"}));
    EXPECT_EQ(data->m_nAbsenceNotice, -1) << "sign-extended";
    EXPECT_EQ(data->m_nNoMail, 1);
    EXPECT_EQ(data->m_wReceiveKinds, 0x0B);
    EXPECT_EQ(data->m_nDeleteAfterReading, 0);
    EXPECT_EQ(data->m_nListWithoutUnread, 1);
    EXPECT_EQ(data->m_nReserved, 0x7777);
    EXPECT_EQ(data->m_nCompressSentBook, 0);
    EXPECT_EQ(data->m_nUnconfirmedSent, 0);
    EXPECT_EQ(data->m_nNewMailSystem, 1);
    // The lookup of an existing ID has added no record.
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_TRUE(list.LoadSave(TRUE));
    EXPECT_EQ(FirstDifference(ReadFile("MAILDB.DAT"), file), "equal");
}

TEST_F(MailDBTest, OlderRecordTakesTheCurrentSettings)
{
    // A version 0 record ends after the waiting mails, so all later fields have to be filled in on
    // loading.
    const Bytes v0 = W(0) + Str("OLD00001") + T(kNow) + Strings({"K1"});
    WriteFile("MAILDB.DAT", W(0) + W(1) + NewClass("CMailData") + v0);
    CMailList list;
    ASSERT_TRUE(list.LoadSave(FALSE));
    ASSERT_EQ(list.GetCount(), 1);
    const CMailData* data = list.Find("OLD00001");
    EXPECT_EQ(data->m_nAbsenceNotice, kAbsenceUnknown);
    EXPECT_EQ(data->m_nUnconfirmedSent, 1);
    EXPECT_EQ(data->m_nCompressSentBook, 1);
    EXPECT_EQ(data->m_wReceiveKinds, kReceiveText | kReceiveNaplps);
    EXPECT_EQ(data->m_nDeleteAfterReading, 1);
    EXPECT_EQ(data->m_nNewMailSystem, 1);
    ASSERT_TRUE(list.LoadSave(TRUE));
    // Saving upgrades the record to version 1. The receive kinds are 5, text and NAPLPS, because
    // the fixture turns binary mail off.
    const Bytes v1 = W(1) + Str("OLD00001") + T(kNow) + Strings({"K1"}) + W(2) + Strings({}) + W(0) +
                     W(0x05) + W(1) + W(0) + W(0) + W(1) + Hex("01 01");
    EXPECT_EQ(FirstDifference(ReadFile("MAILDB.DAT"), W(0) + W(1) + NewClass("CMailData") + v1), "equal");
}

TEST_F(MailDBTest, RecordsFollowTheSettingsAndIdsCompareExactly)
{
    // Delete after reading is the opposite of KeepMail, and a UseNewMail of -1 does not select the
    // new system.
    struct Case {
        BOOL keepMail;
        int useNewMail;
        int deleteAfter, newSystem;
    } cases[] = {{FALSE, 1, 1, 1}, {TRUE, 0, 0, 0}, {TRUE, -1, 0, 0}};
    for (const Case& c : cases) {
        m_app.KeepMail = c.keepMail;
        m_app.UseNewMail = c.useNewMail;
        CMailList list;
        CMailData* data = list.Find("abc12345");
        EXPECT_EQ(data->m_nDeleteAfterReading, c.deleteAfter);
        EXPECT_EQ(data->m_nNewMailSystem, c.newSystem) << c.useNewMail;
        EXPECT_EQ(data->m_Time, kNow);
        // Find adds a missing record and returns the same one on the next call. IDs that differ
        // only in case get separate records, which makes the count 2.
        EXPECT_EQ(list.Find("abc12345"), data);
        EXPECT_NE(list.Find("ABC12345"), data);
        EXPECT_EQ(list.GetCount(), 2);
    }
}

TEST_F(MailDBTest, WaitingMailsAndTheirTimeStamp)
{
    // The stamp moves only when the list really changes. The repeated M1 leaves it at kNow, M2
    // sets it to 60 seconds later, and removing M1 to 120. SetNow empties the list and stamps the
    // time as well, at 180.
    CMailData data;
    data.AddWaitingMail("M1");
    m_clock.Advance(60000);
    data.AddWaitingMail("M1");
    EXPECT_EQ(data.m_Time, kNow) << "a key already waiting leaves the time";
    data.Remove("M9");
    EXPECT_EQ(data.m_Time, kNow) << "a key not waiting leaves the time";
    data.AddWaitingMail("M2");
    EXPECT_EQ(data.m_Time, kNow + CTimeSpan(60));
    EXPECT_TRUE(data.Contains("M2"));
    EXPECT_FALSE(data.Contains("m2"));
    m_clock.Advance(60000);
    data.Remove("M1");
    EXPECT_EQ(data.m_Time, kNow + CTimeSpan(120));
    EXPECT_EQ(Waiting(data), std::vector<std::string>{"M2"});
    m_clock.Advance(60000);
    data.SetNow();
    EXPECT_TRUE(Waiting(data).empty());
    EXPECT_EQ(data.m_Time, kNow + CTimeSpan(180));
}

TEST_F(MailDBTest, WaitingListsOlderThanThirtyDaysAreDropped)
{
    // The limit is exact to the second: an age of exactly 30 days keeps the list, one second more
    // drops it.
    struct Case {
        CTimeSpan age;
        size_t kept;
    } cases[] = {{CTimeSpan(30, 0, 0, 0), 1}, {CTimeSpan(30, 0, 0, 1), 0}, {CTimeSpan(31, 0, 0, 0), 0}};
    for (const Case& c : cases) {
        WriteFile("MAILDB.DAT", W(0) + W(1) + NewClass("CMailData") + RecordV1("ID", kNow - c.age, {"K1"}));
        CMailList list;
        ASSERT_TRUE(list.LoadSave(FALSE));
        const CMailData* data = list.Find("ID");
        EXPECT_EQ(Waiting(*data).size(), c.kept) << c.age.GetTimeSpan();
        EXPECT_EQ(data->m_Time, kNow - c.age) << "the time stamp stays";

        CMailData fresh; // saving ages too
        fresh.AddWaitingMail("K2");
        // This has to follow AddWaitingMail, which sets the stamp to the current time.
        fresh.m_Time = kNow - c.age;
        Store(fresh);
        EXPECT_EQ(Waiting(fresh).size(), c.kept);
    }
}

TEST_F(MailDBTest, DamagedFileLeavesTheListEmptyAndKeepsItsBytes)
{
    const Bytes whole = W(0) + W(1) + NewClass("CMailData") + RecordV1("ID", kNow, {"K1"});
    // One byte short, so reading fails inside the last field, after the record's other fields have
    // been read; even so no partly read record may stay in the list.
    const Bytes damaged(whole.begin(), whole.end() - 1);
    WriteFile("MAILDB.DAT", damaged);
    // The failed load reports message 10115. The unused-rule check at the end makes sure that it
    // really appeared.
    m_boxes.OnMessage(IDS_10115, IDOK);
    CMailList list;
    EXPECT_FALSE(list.LoadSave(FALSE));
    EXPECT_EQ(list.GetCount(), 0);
    // A failed load must not write to the file, so the user's data is still there unchanged.
    EXPECT_EQ(ReadFile("MAILDB.DAT"), damaged);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

} // namespace
