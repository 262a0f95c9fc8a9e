// What a call records of its work: walk times, newest data dates and the done list, each change
// mirrored into the two-machine journal.
#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "autopilot/WalkList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Calls the static recorders of CAutoPilot and checks both places they write to: the lists in
// m_app and the WHATSNEW.OUT journal. The recorders take no application argument, so the
// constructor must fill m_app before a test calls them. m_folder is declared before m_app and so
// is destroyed after it. Journal gives an empty text while no file exists.
class AutoPilotServicesTest : public ::testing::Test {
protected:
    AutoPilotServicesTest()
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.WhatsNew = TRUE;
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pDateList = std::make_unique<CDateList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
    }
    std::string Journal() const
    {
        return m_folder.Exists("WHATSNEW.OUT") ? m_folder.Read("WHATSNEW.OUT") : "";
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(AutoPilotServicesTest, AWalkIsStampedNowAndTheEntryMadeWhenMissing)
{
    const CTime before = CTime::GetCurrentTime();
    CAutoPilot::MarkWalked("FQVX", "ROOM01");
    CRoomWalkData* room = m_app.m_pWalkList->FindOrAddRoom("FQVX", "ROOM01");
    ASSERT_NE(room, nullptr);
    // FindOrAddRoom would make a missing entry itself, so it is this stamp that proves MarkWalked
    // was there.
    EXPECT_GE(room->m_LastWalkTime, before);
    EXPECT_LE(room->m_LastWalkTime, CTime::GetCurrentTime());
    // The first 16 bytes end with the century; the rest depends on the clock.
    EXPECT_EQ(Journal().substr(0, 16), "\x05TFQVX\\ROOM01\\20");
}

TEST_F(AutoPilotServicesTest, TheNewestDataDateOnlyRisesButEveryOfferIsJournalled)
{
    const CTime early(2024, 3, 5, 10, 20, 30), late(2024, 4, 1, 0, 0, 0);
    CAutoPilot::UpdateReadDate("FQVX", "L2", late);
    CAutoPilot::UpdateReadDate("FQVX", "L2", early); // lower: kept
    CAutoPilot::UpdateReadDate("FQVX", "L2", late);  // equal: kept
    EXPECT_EQ(m_app.m_pDateList->GetRoomDate("FQVX", "L2")->m_Date, late);
    // The lower date is journalled too, though the list kept the later one.
    EXPECT_EQ(Journal(), "\x05LFQVX\\L2\\20240401000000\\\x05LFQVX\\L2\\20240305102030\\"
                         "\x05LFQVX\\L2\\20240401000000\\");
}

TEST_F(AutoPilotServicesTest, ADoneItemIsKeptOnceAndJournalledEachTime)
{
    CAutoPilot::AddDoneItem("MAIL", "ABC12345");
    CAutoPilot::AddDoneItem("MAIL", "ABC12345");
    EXPECT_EQ(m_app.m_pSessionDoneList->GetCount(), 1);
    EXPECT_EQ(Journal(), "\x05RMAIL\\ABC12345\\\x05RMAIL\\ABC12345\\");
}

} // namespace
