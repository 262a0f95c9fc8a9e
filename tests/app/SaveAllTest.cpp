// Saving every list at the exit: a list whose file was damaged at its load is not written over its
// file, a list that cannot be written is reported and the exit goes on, and nothing is written
// before every list was loaded.
#include "app/AppServices.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "autopilot/WalkSources.h"
#include "core/AreaNameSources.h"
#include "core/SplitMessageFile.h"
#include "mail/MailDB.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"
#include "tests/app/StartupFixture.h"

namespace {

// Runs the program from start to exit several times over one data folder and checks which list
// files the exit writes, replaces or leaves alone. A typical case writes the settings, makes a new
// app for each run, fills the lists in the callback that runs between start and exit, and then
// compares the files' bytes with those read before. State passes from one run to the next through
// these files, so the order of runs, damage and reads matters. Expected message boxes are
// registered before the run that shows them.
CToDoItem* NewItem(const char* area, int autoMade, int hold)
{
    auto* item = new CToDoItem;
    item->m_strArea = area;
    item->m_nOpCode = 0x100;
    item->m_bAuto = autoMade;
    item->m_nHoldState = hold;
    return item;
}

BOOL HoldsArea(const CToDoList& list, const char* area)
{
    // GetNext moves pos on while it returns the item, so the loop needs no step of its own and
    // ends when pos is null. An empty list gives FALSE.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (static_cast<const CToDoItem*>(list.GetNext(pos))->m_strArea == area)
            return TRUE;
    return FALSE;
}

class SaveAllTest : public StartupFixture {
protected:
    // Two runs that each registered a forum: FORUMDB.DAT and its .OLD generation are both good.
    void TwoGoodRuns()
    {
        WriteSettings([](CQuilvexApp&) {});
        // Two exits are needed because the .OLD file is the generation that a later save replaced.
        // The run for BETA turns the file saved with ALPHA into the backup.
        for (const char* name : {"ALPHA", "BETA"}) {
            NewApp();
            ASSERT_TRUE(StartAndExit([name](CStartupTestApp& app) {
                // The unique_ptr owns the forum until AddSorted has accepted it. A failed
                // ASSERT_TRUE returns from the lambda and frees the forum; after a success,
                // release leaves it to the list.
                auto data = std::make_unique<CForumData>();
                data->m_strName = name;
                ASSERT_TRUE(app.m_pForumList->AddSorted(data.get()));
                data.release();
            }));
        }
        // An empty backup would let the later comparisons of the .OLD file pass without proving
        // anything.
        ASSERT_FALSE(m_folder.Read("data/FORUMDB.OLD").empty());
    }
};

TEST_F(SaveAllTest, DamagedLoadLeavesTheFileAndItsBackup)
{
    TwoGoodRuns();
    const std::string backup = m_folder.Read("data/FORUMDB.OLD");
    const std::string damaged = "\x05\x00 not an archive";
    m_folder.Write("data/FORUMDB.DAT", damaged);
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10115, IDOK);
    NewApp();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) { EXPECT_TRUE(app.m_pForumList->IsEmpty()); }));
    // No unused rule means that the load really did show the message about the damaged file.
    EXPECT_EQ(boxes.UnusedRules(), 0);
    // Had the exit saved the list that was left empty by the load, the damaged file would have
    // moved into .OLD and the last good generation would be lost.
    EXPECT_EQ(m_folder.Read("data/FORUMDB.OLD"), backup);
    EXPECT_EQ(m_folder.Read("data/FORUMDB.DAT"), damaged);
    // The other lists and the settings were saved all the same.
    EXPECT_TRUE(m_folder.Exists("data/DONELIST.DAT"));
    EXPECT_TRUE(m_folder.Exists("data/SETTING.DAT"));
}

TEST_F(SaveAllTest, DamagedAccessAndDeletionListsKeepTheirFiles)
{
    // One row for each list file. The entries that add makes differ by run, so each good run
    // changes the list before it is saved.
    struct Case {
        const char* file;
        std::function<void(CQuilvexApp&, int run)> add; // one entry more in every good run
        // Tells whether the user's entries are missing after the damaged load. The list need not
        // be empty in the strict sense: the access methods still have their built-in ones, and the
        // deletion list is only asked for the first run's entry.
        std::function<bool(CQuilvexApp&)> isEmpty;
    } cases[] = {
        {"ACCESSST.DAT",
         [](CQuilvexApp& app, int run) {
             auto* group = new CAPGroup;
             group->m_strName = run == 0 ? "FIRST" : "SECOND";
             app.m_pAccessPoints->m_groups.AddTail(group);
         },
         [](CQuilvexApp& app) { return app.m_pAccessPoints->m_groups.IsEmpty() != 0; }},
        {"ACCESSM2.DAT",
         [](CQuilvexApp& app, int run) {
             auto method = std::make_unique<CAccessMethod>();
             method->m_strName = run == 0 ? "*FIRST" : "*SECOND";
             ASSERT_TRUE(app.m_pAccessMethods->AddSorted(method.get()));
             method.release();
         },
         // Only the built-in methods: the user's are gone with the file.
         [](CQuilvexApp& app) {
             return !app.m_pAccessMethods->Find("*FIRST") && !app.m_pAccessMethods->m_bLoaded;
         }},
        {"RESTRICT.DAT",
         [](CQuilvexApp& app, int run) {
             auto* pattern = new CRestrictionData;
             pattern->m_strName = run == 0 ? "FIRST" : "SECOND";
             app.m_pRestrictionList->AddTail(pattern);
         },
         [](CQuilvexApp& app) { return app.m_pRestrictionList->IsEmpty() != 0; }},
        {"TODOLST2.DAT",
         [](CQuilvexApp& app, int run) {
             app.m_pReservationList->AddSorted(NewItem(run == 0 ? "FIRST" : "SECOND", 0, kHoldNone));
         },
         [](CQuilvexApp& app) { return app.m_pReservationList->IsEmpty() != 0; }},
        {"WALKLST2.DAT",
         [](CQuilvexApp& app, int run) {
             app.m_pWalkList->FindOrAddRoom(run == 0 ? "FIRST" : "SECOND", "1");
         },
         [](CQuilvexApp& app) { return app.m_pWalkList->m_ForumList.IsEmpty() != 0; }},
        {"AUTODEL.DAT",
         [](CQuilvexApp& app, int run) {
             auto* setting = new CAutoDeleteData;
             setting->m_strArea = "FORUM";
             setting->m_strName = run == 0 ? "FIRST" : "SECOND";
             app.m_pAutoDeleteList->AddTail(setting);
         },
         [](CQuilvexApp& app) { return app.m_pAutoDeleteList->FindArea("FORUM", "FIRST") == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = std::string("data/") + c.file;
        // Cuts the three letters of the extension and keeps the dot: data/ACCESSST.DAT becomes
        // data/ACCESSST.OLD.
        const std::string old = file.substr(0, file.size() - 3) + "OLD";
        WriteSettings([](CQuilvexApp&) {});
        for (int run = 0; run < 2; ++run) {
            NewApp();
            ASSERT_TRUE(StartAndExit([&c, run](CStartupTestApp& app) { c.add(app, run); }));
        }
        const std::string backup = m_folder.Read(old);
        ASSERT_FALSE(backup.empty());
        const std::string damaged = "\x05\x00 not an archive";
        m_folder.Write(file, damaged);
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10115, IDOK);
        NewApp();
        ASSERT_TRUE(StartAndExit([&c](CStartupTestApp& app) { EXPECT_TRUE(c.isEmpty(app)); }));
        EXPECT_EQ(boxes.UnusedRules(), 0);
        // Exactly one box: the damaged list is reported once, and neither another list's load nor
        // the exit adds a message.
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(m_folder.Read(file), damaged);
        EXPECT_EQ(m_folder.Read(old), backup);
        EXPECT_TRUE(m_folder.Exists("data/FORUMDB.DAT"));
        // Windows does not remove a directory that is the process's current one, so the working
        // directory is set back first. The folder is then made anew, so that no damaged file or
        // backup reaches the next case.
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directory(m_data);
    }
}

TEST_F(SaveAllTest, TheStoreSeesTheListsWhileTheRunLasts)
{
    WriteSettings([](CQuilvexApp&) {});
    NewApp();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) {
        IStoreLists* lists = GetPlugPoint<IStoreLists>();
        ASSERT_NE(lists, nullptr);
        // These compare addresses: the store must work on the app's own list objects, not on
        // copies.
        EXPECT_EQ(lists->GetUnReadList(), app.m_pUnReadList.get());
        EXPECT_EQ(lists->GetCheckedList(), app.m_pCheckedList.get());
        EXPECT_EQ(lists->GetFoundList(), app.m_pFoundList.get());
        EXPECT_EQ(lists->GetDoneList(), app.m_pDoneList.get());
        EXPECT_EQ(lists->GetAutoDeleteList(), app.m_pAutoDeleteList.get());
        EXPECT_NE(lists->GetAutoDeleteList(), nullptr);
        EXPECT_EQ(lists->HasHomePartyFolder(), app.m_bHomePartyEnabled);
        EXPECT_NE(GetPlugPoint<IBrowseListSource>(), nullptr);
        EXPECT_NE(GetPlugPoint<IWalkSources>(), nullptr);
        EXPECT_NE(GetPlugPoint<IAreaNameSource>(), nullptr);
        EXPECT_NE(GetPlugPoint<IUploadFileNamer>(), nullptr);
        EXPECT_NE(app.m_pWalkList, nullptr);
        EXPECT_NE(app.m_pDateList, nullptr);
        EXPECT_NE(app.m_pMailList, nullptr);
        EXPECT_EQ(app.m_pReservationList, GetReservationList());
    }));
    // The exit lets the lists go, and nothing may reach them after.
    EXPECT_EQ(m_app->m_pWalkList, nullptr);
    EXPECT_EQ(m_app->m_pDateList, nullptr);
    EXPECT_EQ(m_app->m_pMailList, nullptr);
    EXPECT_EQ(GetPlugPoint<IStoreLists>(), nullptr);
    EXPECT_EQ(GetPlugPoint<IBrowseListSource>(), nullptr);
    EXPECT_EQ(GetPlugPoint<IWalkSources>(), nullptr);
    EXPECT_EQ(GetPlugPoint<IAreaNameSource>(), nullptr);
    EXPECT_EQ(GetPlugPoint<IUploadFileNamer>(), nullptr);
}

TEST_F(SaveAllTest, FailingSaveIsReportedAndTheExitGoesOn)
{
    TwoGoodRuns();
    const std::string current = m_folder.Read("data/FORUMDB.DAT");
    const std::string backup = m_folder.Read("data/FORUMDB.OLD");
    // The new generation cannot be written where it would go.
    ASSERT_TRUE(m_folder.MakeFolder("data/FORUMDB.DAT.$$$"));
    // With both generations gone, a BILLDB.DAT found at the end can only have been written by the
    // run with the failing save.
    std::filesystem::remove(m_folder.Path("data/BILLDB.DAT"));
    std::filesystem::remove(m_folder.Path("data/BILLDB.OLD"));
    CMessageBoxResponder boxes;
    // The rule may answer any number of boxes, so the test asks only that at least one was shown.
    boxes.OnMessage(IDS_10123, IDOK, CMessageBoxResponder::Repeat::Always);
    NewApp();
    ASSERT_TRUE(StartAndExit());
    ASSERT_FALSE(boxes.Shown().empty());
    // The write fails at the temporary name, before either existing generation is touched.
    EXPECT_EQ(m_folder.Read("data/FORUMDB.DAT"), current);
    EXPECT_EQ(m_folder.Read("data/FORUMDB.OLD"), backup);
    // The lists after it were written.
    EXPECT_TRUE(m_folder.Exists("data/BILLDB.DAT"));
}

TEST_F(SaveAllTest, CallCutShortByTheExitReturnsItsItems)
{
    WriteSettings([](CQuilvexApp&) {});
    NewApp();
    // Four items that differ in list, origin and hold state. Only RUNAUTO, made automatically and
    // without a hold, is to be dropped; the user's two items and the held SIDEAUTO go back to the
    // reservations.
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) {
        app.m_pRunList->AddSorted(NewItem("RUNUSER", 0, kHoldNone));
        app.m_pRunList->AddSorted(NewItem("RUNHELD", 0, kHoldUntilReleased));
        app.m_pRunList->AddSorted(NewItem("RUNAUTO", 1, kHoldNone));
        app.m_pReturnedList->AddSorted(NewItem("SIDEAUTO", 1, kHoldNextAccess));
    }));
    // All three lists are empty after the exit, so what the next run finds must come from the
    // saved file.
    EXPECT_TRUE(GetRunList()->IsEmpty());
    EXPECT_TRUE(GetSideList()->IsEmpty());
    EXPECT_TRUE(GetReservationList()->IsEmpty());
    NewApp();
    ASSERT_TRUE(StartAndExit([](CStartupTestApp& app) {
        const CToDoList& reservations = *app.m_pReservationList;
        // The count also rules out an item that was returned twice.
        EXPECT_EQ(reservations.GetCount(), 3);
        EXPECT_TRUE(HoldsArea(reservations, "RUNUSER"));
        EXPECT_TRUE(HoldsArea(reservations, "RUNHELD"));
        EXPECT_TRUE(HoldsArea(reservations, "SIDEAUTO"));
        EXPECT_FALSE(HoldsArea(reservations, "RUNAUTO"));
    }));
}

TEST_F(SaveAllTest, ExitKeepsUploadFilesOfAnUnreadableReservationList)
{
    struct Case {
        const char* name;
        bool damaged;
    } cases[] = {{"good list", false}, {"damaged list", true}};
    // The damaged case has to come last. An exit does not write over a damaged list, so a case
    // after it would still start with the damaged file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings([](CQuilvexApp&) {});
        NewApp();
        ASSERT_TRUE(StartAndExit());
        if (c.damaged)
            m_folder.Write("data/TODOLST2.DAT", std::string("\x05\x00 not an archive"));
        // No reservation uses this file. It is written after the first run, so the second run is
        // the one that decides about it.
        m_folder.Write("data/UPLOAD/A.ST$", "flags");
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10115, IDOK, CMessageBoxResponder::Repeat::Always);
        NewApp();
        ASSERT_TRUE(StartAndExit());
        // With a readable list the file is known to belong to no item and is removed. With a
        // damaged list that cannot be known, so the file stays.
        EXPECT_EQ(m_folder.Exists("data/UPLOAD/A.ST$"), c.damaged);
        EXPECT_EQ(!boxes.Shown().empty(), c.damaged);
    }
}

TEST_F(SaveAllTest, NothingBeforeTheListsAreLoaded)
{
    CStartupTestApp& app = NewApp();
    // InitInstance is not called here, so the folder is set by hand. A save that did go ahead
    // would then leave its files where Snapshot looks.
    app.m_strDataFolder = m_data.c_str();
    app.SaveAll(TRUE);
    // Both conditions for a save at idle time are met, which leaves the lists not being loaded as
    // the only thing that holds it back.
    app.m_bDeferredSave = TRUE;
    app.SaveAllSettingsOnDisconnect = TRUE;
    app.OnIdle(0);
    // The request is used up although nothing was saved, so later idle calls do not try again.
    EXPECT_FALSE(app.m_bDeferredSave);
    EXPECT_TRUE(Snapshot().empty());
}

TEST_F(SaveAllTest, DeferredSaveFollowsTheSetting)
{
    WriteSettings([](CQuilvexApp&) {});
    for (BOOL saveOnDisconnect : {FALSE, TRUE}) {
        SCOPED_TRACE(saveOnDisconnect);
        // Clears what an earlier round may have left, so that the file's presence shows this
        // round's save. Removing a file that does not exist is no error here.
        std::filesystem::remove(m_folder.Path("data/FORUMDB.DAT"));
        NewApp();
        ASSERT_TRUE(m_app->InitInstance());
        // Set after InitInstance, since the start reads the settings and could replace the value.
        m_app->SaveAllSettingsOnDisconnect = saveOnDisconnect;
        m_app->m_bDeferredSave = TRUE;
        m_app->OnIdle(0);
        EXPECT_FALSE(m_app->m_bDeferredSave);
        // Checked before the app is taken down, so that only the idle save can account for the
        // file.
        EXPECT_EQ(m_folder.Exists("data/FORUMDB.DAT"), bool(saveOnDisconnect));
        // The run is ended by hand: the window goes first, then the pointer to it is cleared so
        // that DeleteObjects does not meet a destroyed window.
        m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app->DeleteObjects();
    }
}

} // namespace
