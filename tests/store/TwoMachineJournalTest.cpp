// The journal's record writers, byte for byte, and when none are written.
#include "store/TwoMachineJournal.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "mail/MailDB.h"
#include "store/BBSDir.h"
#include "store/LastRoomData.h"
#include "tests/support/TestFolder.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// These tests call the journal's record writers and compare WHATSNEW.OUT in the data folder with
// the exact bytes expected. The application's WhatsNew flag turns the writers on or off, and each
// test sets it before the first call. Writers append to the file, so one comparison at the end
// covers both the layout and the order of the records. The last two tests cover the cases in which
// nothing is written: the flag is off, or the file is held open.
class TwoMachineJournalTest : public ::testing::Test {
protected:
    TwoMachineJournalTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(TwoMachineJournalTest, RecordsInTheirLayout)
{
    const CTime time(2024, 3, 5, 10, 20, 30);
    CLastRoomData room("FORUMX", "ROOM03");
    room.m_wLastRead = 120;
    room.m_strRoomListLine = "ROOM03 line";
    // One menu has a path and two entries. The one called top has neither, which gives the
    // shortest B record: nothing between the two marks and only the closing backslash after them.
    CBBSDir menu("\tA");
    menu.AddTail("1\tC");
    menu.AddTail("2\tD");
    const CBBSDir top;
    // Some expected strings are split after \x05 because a following B or 1 is a hex digit and
    // would become part of the escape. The room line is taken from room.Format(), so only the
    // framing around it is fixed here.
    struct Case {
        std::function<void()> write;
        std::string bytes;
    } cases[] = {
        {[&] { JournalWriteVisitTime("FORUMX", "ROOM03", time); }, "\x05TFORUMX\\ROOM03\\20240305102030\\"},
        {[&] { JournalWriteLastDataDate("FORUMX", "L2", time); }, "\x05LFORUMX\\L2\\20240305102030\\"},
        {[&] { JournalWriteDoneItem("MAIL", "ABC12345"); }, "\x05RMAIL\\ABC12345\\"},
        {[&] { JournalWriteDoneItem("NEW", ""); }, "\x05RNEW\\\\"},
        {[&] { JournalWriteDoneListReset(time); }, "\x05W20240305102030\\"},
        {[&] { JournalWriteClipHolder("H01", "CLIP0003", "写真"); }, "\x05HH01\\CLIP0003\\写真\\"},
        {[&] { JournalWriteBBSItem("BBS00012", "テーマ"); }, "\x05SBBS00012\\テーマ\x05"},
        {[&] { JournalWriteBBSMenu(&menu); }, "\x05" "B\tA\x05" "1\tC\t2\tD\t\\"},
        {[&] { JournalWriteBBSMenu(&top); }, "\x05" "B\x05\\"},
        {[&] { JournalWriteRoomDBLine(&room); }, "\x05XFORUMX\\ROOM03\\" + room.Format().str() + "\x05"},
    };
    m_app.WhatsNew = TRUE;
    // Earlier content must still be there at the end, which shows that the writers add to the file
    // and do not start it anew.
    m_folder.Write("WHATSNEW.OUT", "earlier");
    std::string expected = "earlier";
    for (const Case& c : cases) {
        c.write();
        expected += c.bytes;
    }
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT"), expected);
}

// The mail records changed since the log-in, each with its waiting mails; older ones are left out.
TEST_F(TwoMachineJournalTest, MailEntriesSinceATime)
{
    m_app.WhatsNew = TRUE;
    m_app.m_pMailList = std::make_unique<CMailList>();
    const CTime login(2024, 3, 5, 10, 0, 0);
    // The record carries the entry's own time, 10:20:30, not the log-in time, and its two
    // eight-character keys are written without a separator.
    CMailData* changed = m_app.m_pMailList->Find("QVX00001");
    changed->AddWaitingMail("AB123456");
    changed->AddWaitingMail("CD654321");
    changed->m_Time = CTime(2024, 3, 5, 10, 20, 30);
    m_app.m_pMailList->Find("QVX00002")->m_Time = login; // not later: no record
    // An entry without waiting mails is still written, with an empty key field that shows as two
    // backslashes in a row.
    CMailData* empty = m_app.m_pMailList->Find("QVX00003");
    empty->m_Time = CTime(2024, 3, 5, 11, 0, 0);
    JournalWriteMailEntry(login);
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT"), "\x05M20240305102030\\QVX00001\\AB123456CD654321\\"
                                             "\x05M20240305110000\\QVX00003\\\\");
}

TEST_F(TwoMachineJournalTest, JournalOffWritesNothing)
{
    m_app.WhatsNew = FALSE;
    JournalWriteVisitTime("FORUMX", "ROOM03", CTime(2024, 3, 5, 10, 20, 30));
    JournalWriteLastDataDate("FORUMX", "L2", CTime(2024, 3, 5, 10, 20, 30));
    JournalWriteDoneItem("MAIL", "ABC12345");
    JournalWriteDoneListReset(CTime(2024, 3, 5, 10, 20, 30));
    JournalWriteClipHolder("H01", "CLIP0003", "x");
    JournalWriteBBSItem("BBS00012", "x");
    const CBBSDir menu;
    JournalWriteBBSMenu(&menu);
    const CLastRoomData room("FORUMX", "ROOM03");
    JournalWriteRoomDBLine(&room);
    // With the flag off the file must not even be created, so the check is for its absence and not
    // for empty content.
    EXPECT_FALSE(m_folder.Exists("WHATSNEW.OUT"));
}

// An output file holds the journal open while it writes a capture: the record is lost, the capture's
// copy is not interleaved.
TEST_F(TwoMachineJournalTest, BusyJournalGetsNoRecord)
{
    m_app.WhatsNew = TRUE;
    // The file has to exist first, since modeWrite without modeCreate does not create it.
    m_folder.Write("WHATSNEW.OUT", "");
    CTextFile holder;
    ASSERT_TRUE(holder.Open(m_folder.Path("WHATSNEW.OUT").c_str(), CFile::modeWrite));
    JournalWriteDoneItem("MAIL", "ABC12345");
    // Closed before the file is read back, so the check sees its final content.
    holder.Close();
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT"), "");
}

} // namespace
