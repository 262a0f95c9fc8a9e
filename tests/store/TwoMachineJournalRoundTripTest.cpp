// The two machines end to end: what the first machine's output files and record writers journal in
// folder A, the second machine's import replays in folder B, which ends with the same captures and
// the same list files.
#include "store/TwoMachineJournal.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "mail/MailDB.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "store/TwoMachineJournalImport.h"
#include "tests/store/TwoMachineJournalSupport.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// One application object plays both machines in turn. With folder A and the journal on, RunAccess
// changes the lists, writes captures and journals each step, and SaveLists stores the result.
// UseFolder then switches to folder B with fresh lists, the import replays A's journal, and the
// saved files of both folders are compared byte for byte. A's lists must be saved before the
// switch, since it replaces them.
const CTime kLogin(2030, 1, 2, 9, 0, 0);
const CTime kWalked(2030, 1, 2, 9, 10, 0);
const CTime kNewest(2029, 12, 31, 0, 0, 0);
// Must be later than kLogin, because JournalWriteMailEntry(kLogin) only writes mail records
// changed after that time.
const CTime kMailTime(2030, 1, 2, 9, 20, 0);

class JournalRoundTripTest : public ::testing::Test {
protected:
    JournalRoundTripTest()
    {
        for (const char* folder : {"A", "B", "A/NEW", "B/NEW", "A/FX", "B/FX", "A/CLIP", "B/CLIP", "A/BBS", "B/BBS"})
            m_folder.MakeFolder(folder);
    }

    void UseFolder(const char* folder, BOOL journal)
    {
        // The done list starts in 2020, before kLogin, so that the journal's reset record is later
        // and takes effect in folder B.
        UseJournalFolder(m_app, m_folder.Path(folder), journal, CTime(2020, 1, 1, 0, 0, 0));
    }

    // Returns void because ASSERT_TRUE needs that. A failed open leaves only this function, and
    // the caller carries on with the test already marked as failed.
    static void Capture(const char* name, BOOL append, const char* text)
    {
        COutputFile file;
        ASSERT_TRUE(file.Open(name, append));
        file.WriteString(text);
        // Closed before the next record writer runs: while an output file holds the journal open,
        // a record written to it is lost.
        file.Close();
    }

    // An access on the first machine, as its autopilots leave it.
    void RunAccess()
    {
        // The list change and its journal record are separate calls here and in the steps below.
        // Leaving out either one makes the two folders differ.
        m_app.m_pDoneList->Reset(kLogin);
        JournalWriteDoneListReset(kLogin);
        Capture("NEW\\NEW.NE$", TRUE, "/)$TITLE(20300102090000\nnews\n");
        Capture("FX\\ROOM01.NE$", FALSE, "/)$TITLE(20300102090500\n 1 title\n");
        m_app.m_pWalkList->FindOrAddRoom("FX", "ROOM01")->m_LastWalkTime = kWalked;
        JournalWriteVisitTime("FX", "ROOM01", kWalked);
        m_app.m_pDateList->GetRoomDate("FX", "L1")->m_Date = kNewest;
        JournalWriteLastDataDate("FX", "L1", kNewest);
        CLastRoomData room("FX", "ROOM01");
        room.m_wLastRead = 12;
        room.m_strRoomListLine = "ROOM01 line";
        ASSERT_TRUE(room.Save());
        JournalWriteRoomDBLine(&room);
        CStringList holders;
        holders.AddTail("経済");
        m_app.m_pClipList->SyncWithHost("QVX00001", holders);
        // The first holder in an empty list gets CLIP0000. Folder B also starts with an empty list
        // and so arrives at the same name.
        JournalWriteClipHolder("QVX00001", "CLIP0000", "経済");
        Capture("CLIP\\CLIP0000.NE$", FALSE, "/)$TITLE(20300102091500\nclip\n");
        auto* menu = new CBBSDir("");
        menu->AddTail("1\tA");
        menu->AddTail("2\tB");
        m_app.m_pBBSList->m_DirList.AddReplace(menu);
        m_app.m_pBBSList->SyncWithFolder();
        JournalWriteBBSMenu(menu);
        // Themes are numbered in menu order, so A is B0000000 and B is B0000001. The record and
        // the capture below must use that number.
        JournalWriteBBSItem("B0000001", "\tB");
        Capture("BBS\\B0000001.NE$", FALSE, "/)$TITLE(20300102091600\nbbs\n");
        CMailData* mail = m_app.m_pMailList->Find("QVX00001");
        mail->SetNow();
        mail->AddWaitingMail("AB123456");
        // Replaces the clock time with a fixed one, so the record is written and the stored file
        // does not depend on when the test runs.
        mail->m_Time = kMailTime;
        JournalWriteMailEntry(kLogin);
        // Kept apart from the done list until the end, then given to both the unread and the done
        // list, matching the import, which also merges its items last.
        CDoneList session;
        for (const auto& [area, item] : {std::pair{"FX", "ROOM01"}, {"NEW", "NEW"}, {"CLIP", "CLIP0000"},
                                         {"BBS", "B0000001"}}) {
            session.InsertSorted(CDoneItem(area, item));
            JournalWriteDoneItem(area, item);
        }
        m_app.m_pUnReadList->AddList(session);
        m_app.m_pDoneList->MergeFrom(&session);
    }

    void SaveLists()
    {
        m_app.m_pWalkList->LoadSave(TRUE);
        m_app.m_pDateList->LoadSave(TRUE);
        m_app.m_pDoneList->Save();
        m_app.m_pUnReadList->LoadSave(TRUE);
        m_app.m_pMailList->LoadSave(TRUE);
        m_app.m_pClipList->LoadSave(TRUE);
        m_app.m_pBBSList->LoadSave(TRUE);
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
};

TEST_F(JournalRoundTripTest, SecondMachineEndsWithTheFirstMachinesFiles)
{
    m_folder.Write("B/NEW/NEW.NE$", "");
    m_folder.Write("A/NEW/NEW.NE$", "");
    UseFolder("A", TRUE);
    RunAccess();
    SaveLists();
    const std::string journal = m_folder.Read("A/WHATSNEW.OUT");
    // Checked first because an empty journal would import without an error and only show up later
    // as many differing files.
    ASSERT_FALSE(journal.empty());

    UseFolder("B", FALSE);
    CMessageBoxResponder boxes;
    // Answering Yes also lets the test check that a completed import deletes the journal in the
    // other machine's folder.
    boxes.OnMessage(IDS_10287, IDYES);
    ImportTwoMachineJournal(m_folder.Path("A/WHATSNEW.OUT").c_str());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].messageId, UINT(IDS_10287));
    EXPECT_FALSE(m_folder.Exists("A/WHATSNEW.OUT"));
    SaveLists();

    for (const char* name : {"NEW/NEW.NE$", "FX/ROOM01.NE$", "FX/ROOMDB.DAT", "CLIP/CLIP0000.NE$",
                             "BBS/B0000001.NE$", "WALKLST2.DAT", "DATELIST.DAT", "DONELIST.DAT", "UNREAD.DAT",
                             "MAILDB.DAT", "CLIP.DAT", "BBSDB.DAT"}) {
        SCOPED_TRACE(name);
        const std::string a = m_folder.Read(std::string("A/") + name);
        // Two empty files would compare equal and prove nothing, so A's file must have content.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(m_folder.Read(std::string("B/") + name), a);
    }
}

} // namespace
