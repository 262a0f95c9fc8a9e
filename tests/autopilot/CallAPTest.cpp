// The call: the run list it gathers from the access's choices, what its end hands back, releases and
// merges, and whole calls over a telnet access point against the simulated service.
#include "autopilot/CallAP.h"
#include "app/CallStart.h"
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/CommLine.h"
#include "comm/TerminalDoc.h"
#include "core/InternalNotification.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/TavixHost.h"
#include "hostsim/TelnetHost.h"
#include "mail/MailDB.h"
#include "platform/os/Clock.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/testing/WindowHarness.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include "tests/autopilot/HangUpBoxFrame.h"
#include "tests/autopilot/TelnetAccess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first two become the application's own IDs and the ones chosen for a call; kIdOther is never
// chosen, so its items have to stay where they are.
const char kIdA[] = "QVX00001";
const char kIdB[] = "QVX00002";
const char kIdOther[] = "QVX00009";

// The item is made on the heap and is meant to go straight into a list, whose DeleteAll disposes
// of it later.
CToDoItem* Item(const char* id, const char* area, int code, int autoMade = 0, int hold = kHoldNone)
{
    auto* item = new CToDoItem;
    item->m_bAuto = autoMade;
    item->m_strUserID = id;
    item->m_strArea = area;
    item->m_strSecondKey = area;
    item->m_nOpCode = code;
    item->m_nHoldState = hold;
    return item;
}

// "ID area code param1 hold", one an item, in list order.
std::vector<std::string> Items(CToDoList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* item = static_cast<CToDoItem*>(list.GetNext(pos));
        // Empty fields keep their separators: an item with no ID and no parameter reads " FQVX 960
        // 0", with a leading blank and a double one before the hold state.
        out.push_back(std::string(item->m_strUserID.GetString()) + " " + item->m_strArea.GetString() + " " +
                      std::to_string(item->m_nOpCode) + " " + item->m_strParam[0].GetString() + " " +
                      std::to_string(item->m_nHoldState) + (item->m_bAuto ? " auto" : ""));
    }
    return out;
}

void SetIds(CStringList& list, std::initializer_list<const char*> ids)
{
    list.RemoveAll();
    for (const char* id : ids)
        list.AddTail(id);
}

class CallAPTest : public ::testing::Test {
protected:
    CallAPTest()
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.TavixID = kIdA;
        m_app.TavixID2 = kIdB;
        // These lists belong to the process and not to the fixture. The application merely points
        // at them, which is why the destructor has to empty them for the next test.
        m_app.m_pReservationList = GetReservationList();
        m_app.m_pRunList = GetRunList();
        m_app.m_pReturnedList = GetSideList();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_frame = new CHangUpBoxFrame;
        EXPECT_TRUE(m_frame->Create(nullptr, "call"));
        m_app.m_pMainWnd = m_frame;
    }
    ~CallAPTest() override
    {
        // Cleared before the window is destroyed, so that the application does not point at a
        // frame that is gone.
        m_app.m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        for (CToDoList* list : {GetReservationList(), GetRunList(), GetSideList()})
            list->DeleteAll();
        GetSplitForumList()->RemoveAll();
    }

    // Declared ahead of the application, so the folder exists when its path is taken and is
    // removed after the application has been destroyed.
    CTestFolder m_folder;
    CQuilvexApp m_app;
    // The application's lists, where the code under test reaches them.
    CWalkList& m_walk = *(m_app.m_pWalkList = std::make_unique<CWalkList>());
    // Creates the list inside the application and binds the reference in one step, so m_app has to
    // be declared above. Replacing m_pMailList in a test would leave the reference dangling;
    // emptying it does not.
    CMailList& m_mail = *(m_app.m_pMailList = std::make_unique<CMailList>());
    CHangUpBoxFrame* m_frame = nullptr;
};

TEST_F(CallAPTest, TheRunListFollowsTheChosenParts)
{
    struct Case {
        const char* name;
        BOOL mail, reservations, walk;
        BOOL bReceivesNoMail;
        // The expected run list, in sorted order. Areas do not go simply by name: in the
        // "everything" row MAIL comes before FWALK within the same ID.
        std::vector<std::string> run;
        // With nothing to run, the login falls to the first chosen ID. In the "reservations" row
        // the first item has no ID, so the second one makes it kIdB, though kIdA was chosen first.
        const char* loginId;
        std::vector<std::string> reservationsLeft;
        std::vector<std::string> walkLeft;
    };
    // The five reservations as they stand when untouched. A choice of reservations takes the two
    // that have no hold, were not made automatically and carry an empty or a chosen ID.
    const std::vector<std::string> allReservations = {
        " FQVX 960  0",         "QVX00001 FQVX 960  1", "QVX00001 FQVX 960  0 auto",
        "QVX00002 FQVX 960  0", "QVX00009 FQVX 960  0",
    };
    // Walk items move although they are automatic; here the hold state of 2 and the ID that was
    // not chosen keep two of the three back.
    const std::vector<std::string> allWalk = {"QVX00001 FWALK 961  0 auto", "QVX00001 FWALK 961  2 auto",
                                              "QVX00009 FWALK 961  0 auto"};
    const Case cases[] = {
        {"nothing", FALSE, FALSE, FALSE, FALSE, {}, kIdA, allReservations, allWalk},
        // The empty ID joins whatever was chosen; the first item with an ID names the login.
        {"reservations",
         FALSE,
         TRUE,
         FALSE,
         FALSE,
         {" FQVX 960  0", "QVX00002 FQVX 960  0"},
         kIdB,
         {"QVX00001 FQVX 960  1", "QVX00001 FQVX 960  0 auto", "QVX00009 FQVX 960  0"},
         allWalk},
        {"walk",
         FALSE,
         FALSE,
         TRUE,
         FALSE,
         {"QVX00001 FWALK 961  0 auto"},
         kIdA,
         allReservations,
         {"QVX00001 FWALK 961  2 auto", "QVX00009 FWALK 961  0 auto"}},
        // The other-ID check sorts after every area of its ID; an ID not chosen gets none.
        {"mail",
         TRUE,
         FALSE,
         FALSE,
         FALSE,
         {"QVX00001 MAIL 250  0 auto", "QVX00001 zzzzzzzzz 32512 QVX00002 0 auto",
          "QVX00002 MAIL 250  0 auto"},
         kIdA,
         allReservations,
         allWalk},
        {"mail, B receives none",
         TRUE,
         FALSE,
         FALSE,
         TRUE,
         {"QVX00001 MAIL 250  0 auto", "QVX00001 zzzzzzzzz 32512 QVX00002 0 auto"},
         kIdA,
         allReservations,
         allWalk},
        {"everything",
         TRUE,
         TRUE,
         TRUE,
         FALSE,
         {" FQVX 960  0", "QVX00001 MAIL 250  0 auto", "QVX00001 FWALK 961  0 auto",
          "QVX00001 zzzzzzzzz 32512 QVX00002 0 auto", "QVX00002 MAIL 250  0 auto", "QVX00002 FQVX 960  0"},
         kIdA,
         {"QVX00001 FQVX 960  1", "QVX00001 FQVX 960  0 auto", "QVX00009 FQVX 960  0"},
         {"QVX00001 FWALK 961  2 auto", "QVX00009 FWALK 961  0 auto"}},
    };
    for (const Case& c : cases) {
        CToDoList* reservations = GetReservationList();
        reservations->AddSorted(Item("", "FQVX", kToDoReadUnread));
        reservations->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread, 0, kHoldNextAccess));
        reservations->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread, 1));
        reservations->AddSorted(Item(kIdB, "FQVX", kToDoReadUnread));
        reservations->AddSorted(Item(kIdOther, "FQVX", kToDoReadUnread));
        CToDoList walkItems;
        walkItems.AddSorted(Item(kIdA, "FWALK", kToDoReadUnreadTitles, 1));
        walkItems.AddSorted(Item(kIdA, "FWALK", kToDoReadUnreadTitles, 1, kHoldNextTimer));
        walkItems.AddSorted(Item(kIdOther, "FWALK", kToDoReadUnreadTitles, 1));
        m_mail.DeleteAll();
        // Find is used straight after DeleteAll, so it has to supply a record for an ID it does
        // not hold yet. Of the two IDs to check, kIdB alone leads to an item, because kIdOther is
        // not in the call.
        m_mail.Find(kIdA)->m_SmchkIDs.AddTail(kIdB);
        m_mail.Find(kIdA)->m_SmchkIDs.AddTail(kIdOther);
        m_mail.Find(kIdB)->m_nNoMail = c.bReceivesNoMail;
        // Left here on purpose: the constructor has to empty the split list, or forums of the
        // previous call would be held at the end of this one.
        GetSplitForumList()->AddTail("left over from the last call");
        // The opposite of the hang-up choice passed below, so that the FALSE found afterwards must
        // come from the call.
        m_frame->m_bHangUp = TRUE;
        CStringList ids;
        SetIds(ids, {kIdA, kIdB});

        auto call = std::make_unique<CCallAP>(0, TRUE, c.mail, c.reservations, c.walk, FALSE, &walkItems,
                                              FALSE, &ids, TRUE);

        EXPECT_EQ(Items(*GetRunList()), c.run) << c.name;
        EXPECT_EQ(call->GetLoginID(), CString(c.loginId)) << c.name;
        EXPECT_EQ(Items(*reservations), c.reservationsLeft) << c.name;
        EXPECT_EQ(Items(walkItems), c.walkLeft) << c.name;
        EXPECT_TRUE(GetSplitForumList()->IsEmpty()) << c.name;
        EXPECT_TRUE(m_app.m_bCallRunning) << c.name;
        EXPECT_EQ(m_frame->m_nSetCount, 1) << c.name;
        EXPECT_FALSE(m_frame->m_bHangUp) << c.name << ": the box shows the call's choice";
        // The lists are compared before this, because the end hands unfinished items back to the
        // reservations and empties the run list.
        call.reset();
        EXPECT_FALSE(m_app.m_bCallRunning) << c.name;
        // The same frame serves the next row, which again expects exactly one setting of the box.
        m_frame->m_nSetCount = 0;
        reservations->DeleteAll();
    }
}

TEST_F(CallAPTest, NoIdAtAllLeavesTheLoginIdEmpty)
{
    CStringList ids;
    // Every part is chosen but no ID is given, and the walk list may then be null. The call still
    // passes its hang-up choice on to the box.
    CCallAP call(0, TRUE, TRUE, TRUE, TRUE, TRUE, nullptr, FALSE, &ids, TRUE);
    EXPECT_EQ(call.GetLoginID(), CString());
    EXPECT_TRUE(GetRunList()->IsEmpty());
    EXPECT_TRUE(m_frame->m_bHangUp);
}

TEST_F(CallAPTest, TheEndReturnsReleasesHoldsAndMerges)
{
    struct Case {
        const char* name;
        // The last constructor argument. It decides about kHoldNextAccess alone: timer holds (2)
        // stay in both rows.
        BOOL releaseHolds;
        // How the first row comes about: the reservation held with 1 drops to 0, the one with 2
        // stays, the two user items from the run list follow as 0 and 0, FSPLIT is raised to 3,
        // and the BBS item comes from the side list. Items with equal keys keep the order in which
        // they were added.
        std::vector<std::string> reservations;
        int walkHold;
    } cases[] = {
        {"an access",
         TRUE,
         {"QVX00001 FQVX 960  0", "QVX00001 FQVX 960  2", "QVX00001 FQVX 960  0", "QVX00001 FQVX 960  0",
          "QVX00001 FSPLIT 960  3", "QVX00002 BBS 960  0"},
         kHoldNone},
        // The login only: holds until the end of an access stay.
        {"a login",
         FALSE,
         {"QVX00001 FQVX 960  1", "QVX00001 FQVX 960  2", "QVX00001 FQVX 960  0", "QVX00001 FQVX 960  1",
          "QVX00001 FSPLIT 960  3", "QVX00002 BBS 960  0"},
         kHoldNextAccess},
    };
    for (const Case& c : cases) {
        CStringList ids;
        SetIds(ids, {kIdA});
        // No part is chosen, so the constructor gathers nothing and the lists can be filled by
        // hand. That has to happen after it, since it clears the split list.
        auto call = std::make_unique<CCallAP>(0, TRUE, FALSE, FALSE, FALSE, TRUE, nullptr, FALSE, &ids,
                                              c.releaseHolds);
        CToDoList* reservations = GetReservationList();
        reservations->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread, 0, kHoldNextAccess));
        reservations->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread, 0, kHoldNextTimer));
        reservations->AddSorted(Item(kIdA, "FSPLIT", kToDoReadUnread));
        // Unfinished: the user's go back (a held one too), the system's are deleted.
        GetRunList()->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread));
        GetRunList()->AddSorted(Item(kIdA, "FQVX", kToDoReadUnread, 0, kHoldNextAccess));
        GetRunList()->AddSorted(Item(kIdA, "FWALK", kToDoReadUnreadTitles, 1));
        GetRunList()->AddSorted(Item(kIdA, "MAIL", kToDoNewMailReceive, 1));
        // The side list follows the same rule as the run list: the user's item returns to the
        // reservations and the automatic one is deleted.
        GetSideList()->AddSorted(Item(kIdB, "BBS", kToDoReadUnread));
        GetSideList()->AddSorted(Item(kIdB, "BBS", kToDoReadUnread, 1));
        m_walk.FindOrAddRoom("FQVX", "1")->m_nHoldState = kHoldNextAccess;
        m_walk.FindOrAddRoom("FSPLIT", "1");
        // Already held for the timer; the split has to override that, just as it holds room 1,
        // which had no hold.
        m_walk.FindOrAddRoom("FSPLIT", "2")->m_nHoldState = kHoldNextTimer;
        GetSplitForumList()->AddTail("FSPLIT");
        m_app.m_pDoneList->InsertSorted(CDoneItem("MAIL", kIdA));
        // One item in each done list, so the merge is proved by a count of 2 and an empty session
        // list. The session's item must also turn up in the unread list.
        m_app.m_pSessionDoneList->InsertSorted(CDoneItem("FQVX", "1"));

        call.reset();

        EXPECT_EQ(Items(*reservations), c.reservations) << c.name;
        EXPECT_TRUE(GetRunList()->IsEmpty()) << c.name;
        EXPECT_TRUE(GetSideList()->IsEmpty()) << c.name;
        EXPECT_EQ(m_walk.FindOrAddRoom("FQVX", "1")->m_nHoldState, c.walkHold) << c.name;
        EXPECT_EQ(m_walk.FindOrAddRoom("FSPLIT", "1")->m_nHoldState, kHoldUntilReleased) << c.name;
        EXPECT_EQ(m_walk.FindOrAddRoom("FSPLIT", "2")->m_nHoldState, kHoldUntilReleased) << c.name;
        EXPECT_TRUE(m_app.m_pSessionDoneList->IsEmpty()) << c.name;
        EXPECT_EQ(m_app.m_pDoneList->GetCount(), 2) << c.name;
        EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("FQVX", "1"))) << c.name;
        EXPECT_TRUE(m_app.m_pUnReadList->Contains("FQVX", "1")) << c.name;
        EXPECT_TRUE(m_app.m_bDeferredSave) << c.name;
        EXPECT_FALSE(m_app.m_bCallRunning) << c.name;

        // TODOLST2.DAT holds the returned reservations before the holds of the split forum.
        CToDoList saved;
        // Loads into a list of its own, so the check is on what was written to disk and not on the
        // reservations in memory.
        ASSERT_TRUE(saved.Load()) << c.name;
        // Three reservations from before, two returned from the run list and one from the side
        // list; the three automatic items are gone.
        EXPECT_EQ(saved.GetCount(), 6) << c.name;

        reservations->DeleteAll();
        m_walk.DeleteAll();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        m_app.m_pUnReadList->RemoveAll();
        // Reset so that the next row's TRUE comes from its own end; the lists above are renewed
        // for the same reason.
        m_app.m_bDeferredSave = FALSE;
    }
}

// Whole calls over a telnet access point: the log-in, the weekly news with a news reservation, an
// item no area autopilot takes yet, and the end as the hang-up box says.
class CallAPEndToEnd : public CallAPTest {
protected:
    CallAPEndToEnd()
    {
        // The same password as in users.txt below, or the log-in would fail.
        m_app.TavixPassword = "secret";
        m_app.m_pConnectionStats = &m_statistics;
        m_app.TelnetReconnectTimeout = 10;
        m_app.TelnetReconnectRetryCount = 1;
        m_app.SocketConnectTimeout = 0;
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_folder.MakeFolder("fixture");
        // The news log NEW/NEW.NE$, read at the end of the test, is written into this folder.
        m_folder.MakeFolder("NEW");
        m_folder.Write("fixture/users.txt", "QVX00001 secret\n");
        m_folder.Write("fixture/news.txt", "= 3 Spring rates\nrates line\n");
        std::string error;
        EXPECT_TRUE(m_fixture.Load(m_folder.Path("fixture"), error)) << error;
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
        m_app.m_pTerminalDoc = m_doc.get();
    }
    ~CallAPEndToEnd() override
    {
        // The pointer is cleared before the document goes. This runs ahead of the base destructor,
        // while the application and its lists still exist.
        m_app.m_pTerminalDoc = nullptr;
        m_doc.reset();
    }

    // Pumps until the document has dropped the call.
    bool RunToEnd(CHostLink& link, DWORD ms = 30000)
    {
        // Drives client and host by turns in real time. The loop ends when the autopilot is gone
        // or the time is up, and the return value tells the two apart.
        for (const DWORD start = GetTickCount(); m_doc->GetAutoPilot() && GetTickCount() - start < ms;) {
            PumpPending();
            link.Pump(1);
            m_doc->PollGuarded();
        }
        return m_doc->GetAutoPilot() == nullptr;
    }

    CCommStatistics m_statistics;
    CHostFixture m_fixture;
    std::unique_ptr<CTerminalDoc> m_doc;
};

TEST_F(CallAPEndToEnd, LogsInReadsTheNewsAndEndsAsTheBoxSays)
{
    struct Case {
        BOOL hangUp;
        bool byeSent;
    } cases[] = {{TRUE, true}, {FALSE, false}};
    for (const Case& c : cases) {
        // Both rows use the same path. The second expects no BYE in it, which holds only if a new
        // record starts the file afresh.
        CHostRecord record(m_folder.Path("record.txt"));
        CTavixHost host(m_fixture, CTavixOptions{}, &record);
        CTelnetHost telnet;
        telnet.SetHost(&host);
        m_app.m_pAccessMethods->DeleteAll();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        // The access point has to be rebuilt for each row, because it carries the port of that
        // row's own telnet host.
        AddTelnetAccess(m_app, telnet.Port(), 1);
        // With an empty ID the item joins the call of whichever ID is chosen, here kIdA.
        auto* news = Item("", "NEW", kToDoNewsTitles);
        news->m_strSubArea = "NEW";
        GetReservationList()->AddSorted(news);
        GetReservationList()->AddSorted(Item(kIdA, "MAIL", kToDoMailReceive));
        CStringList ids;
        SetIds(ids, {kIdA});

        // Mail and walk are off and reservations are on, so the run list holds just the two items
        // added above.
        ASSERT_TRUE(StartCallAutoPilot(m_app, 0, FALSE, TRUE, FALSE, c.hangUp, FALSE, FALSE, ids));
        ASSERT_TRUE(RunToEnd(telnet)) << c.hangUp;

        const std::string log = m_folder.Read("record.txt");
        EXPECT_NE(log.find("host: GO NEW\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("host: BYE\n") != std::string::npos, c.byeSent) << log;
        // The slot may be empty once the call has hung up, so the pointer is tested before
        // IsConnected. With the box off the line must still be up after the autopilot has ended.
        CCommLine* line = *m_doc->GetLineSlot();
        EXPECT_EQ(line && line->IsConnected(), !c.byeSent) << c.hangUp;
        // The title "= 3 Spring rates" from the fixture comes back in the log with its number
        // padded to a column.
        EXPECT_EQ(m_folder.Read("NEW/NEW.NE$").find("3     Spring rates") != std::string::npos, true);
        // The news reservation was carried out; the mail item waits for its area's autopilot.
        EXPECT_EQ(Items(*GetReservationList()), std::vector<std::string>{"QVX00001 MAIL 240  0"}) << c.hangUp;
        EXPECT_TRUE(m_app.m_pDoneList->Find(CDoneItem("NEW", "NEW"))) << c.hangUp;
        EXPECT_FALSE(m_app.m_bCallRunning);

        m_doc->StopAutoPilot();
        // A row that did not hang up leaves a live line in the old document, so the next row gets
        // a new one. The application's raw pointer does not follow by itself and is set again
        // below.
        m_doc = std::make_unique<CTerminalDoc>();
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_app.m_pTerminalDoc = m_doc.get();
        GetReservationList()->DeleteAll();
        // Emptied so that the next row finds the title only if its own call has fetched it.
        m_folder.Write("NEW/NEW.NE$", "");
        m_app.m_pDoneList = std::make_unique<CDoneList>();
    }
}

} // namespace
