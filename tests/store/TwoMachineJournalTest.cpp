// The journal's record writers, byte for byte, and when none are written.
#include "store/TwoMachineJournal.h"
#include "app/QuilvexApp.h"
#include "app/ShareFile.h"
#include "store/LastRoomData.h"
#include "tests/support/TestFolder.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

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
        {[&] { JournalWriteRoomDBLine(&room); }, "\x05XFORUMX\\ROOM03\\" + room.Format().str() + "\x05"},
    };
    m_app.WhatsNew = TRUE;
    m_folder.Write("WHATSNEW.OUT", "earlier");
    std::string expected = "earlier";
    for (const Case& c : cases) {
        c.write();
        expected += c.bytes;
    }
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT"), expected);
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
    const CLastRoomData room("FORUMX", "ROOM03");
    JournalWriteRoomDBLine(&room);
    EXPECT_FALSE(m_folder.Exists("WHATSNEW.OUT"));
}

// An output file holds the journal open while it writes a capture: the record is lost, the capture's
// copy is not interleaved.
TEST_F(TwoMachineJournalTest, BusyJournalGetsNoRecord)
{
    m_app.WhatsNew = TRUE;
    m_folder.Write("WHATSNEW.OUT", "");
    CTextFile holder;
    ASSERT_TRUE(holder.Open(m_folder.Path("WHATSNEW.OUT").c_str(), CFile::modeWrite));
    JournalWriteDoneItem("MAIL", "ABC12345");
    holder.Close();
    EXPECT_EQ(m_folder.Read("WHATSNEW.OUT"), "");
}

} // namespace
