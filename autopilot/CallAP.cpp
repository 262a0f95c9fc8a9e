/*
 * Runs one whole call as a chain of child autopilots: login, news, to-do list and logoff, each
 * started by the step that follows the one before. The constructor does the gathering, moving
 * reservations and walk items into the run list and adding mail items, and takes the login ID from
 * the result. The destructor is the other half: it hands the run list back, releases or sets holds
 * and merges the done marks, however the call ended. Between the two, the application's
 * m_bCallRunning is TRUE, and the run list is shared by the news and to-do children.
 */
#include "autopilot/CallAP.h"
#include "app/QuilvexApp.h"
#include "autopilot/ByeAP.h"
#include "autopilot/LoginAP.h"
#include "autopilot/NewsAP.h"
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "core/InternalNotification.h"
#include "mail/MailDB.h"
#include "platform/win/CCmdTarget.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"
#include "store/TwoMachineJournal.h"

IMPLEMENT_DYNAMIC(CCallAP, CAutoPilot)

namespace {

// The area key of the other-ID mail checks: it sorts them after every other area of their ID.
const char kOtherIdCheckArea[] = "zzzzzzzzz";

// The application's own list is preferred, and the global one serves when there is no application
// or it has no list. RunList and ReturnedList choose in the same way. The lists are looked up
// afresh at each use, so the constructor and destructor meet the same ones only while those
// pointers stay unchanged.
CToDoList* ReservationList()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pReservationList ? app->m_pReservationList : GetReservationList();
}

CToDoList* RunList()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pRunList ? app->m_pRunList : GetRunList();
}

CToDoList* ReturnedList()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pReturnedList ? app->m_pReturnedList : GetSideList();
}

CWalkList* AppWalkList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pWalkList.get() : nullptr;
}

// The item is marked as auto-made, which sets it apart from the user's own reservations when the
// call ends.
CToDoItem* NewAutoItem(const CString& userId, const char* area, const char* subArea, int code,
                       const char* param1)
{
    auto* item = new CToDoItem;
    item->m_bAuto = 1;
    item->m_strUserID = userId;
    item->m_strArea = area;
    item->m_strSubArea = subArea;
    item->m_nOpCode = code;
    item->m_strParam[0] = param1;
    return item;
}

// Adds a mail receipt for each ID, unless its record has m_nNoMail set, and a check for each other
// ID in the record that also takes part in this call. With ids A and B, and a record of A that
// names B and C, A gets its receipt and a check of B; C is passed over.
void AddMailItems(CToDoList* run, CStringList& ids)
{
    const CQuilvexApp* app = GetQuilvexApp();
    CMailList* mails = app ? app->m_pMailList.get() : nullptr;
    for (POSITION pos = ids.GetHeadPosition(); pos;) {
        const CString& id = ids.GetNext(pos);
        const CMailData* record = mails ? mails->Find(id) : nullptr;
        // An ID without a mail record still gets its receipt; it just has no other IDs to check.
        if (!record || !record->m_nNoMail)
            run->AddSorted(NewAutoItem(id, "MAIL", id, kToDoNewMailReceive, ""));
        if (!record)
            continue;
        for (POSITION other = record->m_SmchkIDs.GetHeadPosition(); other;) {
            const CString& otherId = record->m_SmchkIDs.GetNext(other);
            if (ids.Find(otherId))
                run->AddSorted(NewAutoItem(id, kOtherIdCheckArea, "", kToDoOtherIdMailCheck, otherId));
        }
    }
}

// The forums reported split: their walk entries and reservations wait until the user releases them.
void HoldSplitForums(CToDoList* reservations)
{
    CWalkList* walk = AppWalkList();
    CStringList* split = GetSplitForumList();
    for (POSITION pos = split ? split->GetHeadPosition() : nullptr; pos;) {
        const CString& forum = split->GetNext(pos);
        if (CForumWalkData* entry = walk ? walk->FindForum(forum) : nullptr)
            for (POSITION room = entry->m_RoomList.GetHeadPosition(); room;)
                static_cast<CRoomWalkData*>(entry->m_RoomList.GetNext(room))->m_nHoldState =
                    kHoldUntilReleased;
        for (POSITION item = reservations->GetHeadPosition(); item;) {
            auto* reservation = static_cast<CToDoItem*>(reservations->GetNext(item));
            // One forum can have several reservations, so the loop goes on after a match and notes
            // each change to the list.
            if (reservation->m_strArea == forum) {
                reservation->m_nHoldState = kHoldUntilReleased;
                reservations->NoteChange();
            }
        }
    }
}

} // namespace

CStringList* GetSplitForumList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? &app->m_SplitForumList : nullptr;
}

CCallAP::CCallAP(int group, BOOL prepareHost, BOOL receiveMail, BOOL reservations, BOOL walk, BOOL hangUp,
                 CToDoList* walkItems, BOOL clearMarks, CStringList* ids, BOOL releaseHolds)
    : m_bMail(receiveMail), m_bHangUp(hangUp), m_nGroup(group), m_bClearMarks(clearMarks),
      m_bPrepareHost(prepareHost), m_bReleaseHolds(releaseHolds)
{
    CWaitCursor wait;
    // Emptied before anything runs, so that the destructor holds only forums reported during this
    // call.
    if (CStringList* split = GetSplitForumList())
        split->RemoveAll();
    CToDoList* run = RunList();
    if (reservations)
        ReservationList()->MoveMatching(run, FALSE, FALSE, ids);
    if (walk && walkItems) {
        walkItems->MoveMatching(run, TRUE, FALSE, ids);
        run->DropUnneededSendBookItems();
    }
    if (receiveMail && ids)
        AddMailItems(run, *ids);
    // The first item with a user ID decides who logs in; items with an empty ID are skipped. For
    // items with the IDs "", "B" and "A" the login is B. Only if no item names one does the head
    // of ids serve, and without that the ID stays empty. This has to follow the gathering above.
    for (POSITION pos = run->GetHeadPosition(); pos && m_strLoginID.IsEmpty();)
        m_strLoginID = static_cast<CToDoItem*>(run->GetNext(pos))->m_strUserID;
    if (m_strLoginID.IsEmpty() && ids && !ids->IsEmpty())
        m_strLoginID = ids->GetHead();
    // Gives the main frame the starting value of the hang-up choice, which HangUpStep reads back
    // later.
    SendNotificationToMainFrame(kNotifySetHangUp, hangUp);
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_bCallRunning = TRUE;
}

CCallAP::~CCallAP()
{
    // Whatever ended the run: the children go first, so nothing of theirs outlives the lists.
    m_pChild.reset();
    CQuilvexApp* app = GetQuilvexApp();
    if (app)
        app->m_bCallRunning = FALSE;
    CToDoList* reservations = ReservationList();
    // Every user item goes back, held ones too: only finished host work may take a reservation away.
    CToDoList::EndAccess(reservations, RunList(), ReturnedList(), !m_bReleaseHolds);
    if (m_bReleaseHolds)
        if (CWalkList* walk = app ? app->m_pWalkList.get() : nullptr)
            walk->ClearHoldState(kHoldNextAccess);
    // Has to come after EndAccess: only then are the items it put back among the reservations that
    // are searched for split forums.
    HoldSplitForums(reservations);
    if (!app)
        return;
    if (app->MergeSessionDoneList() > 0)
        app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyDoneMarks, 0);
    // Set even if no done marks were merged, since the reservations and holds may have changed as
    // well.
    app->m_bDeferredSave = TRUE;
}

AutoPilotResult CCallAP::FirstStep()
{
    // The login gets pointers to m_NewsLines and m_nNewsFlag, which the news step passes on, so
    // both must outlive the child.
    return RunChild(
        new CLoginAP(m_strLoginID, m_nGroup, m_bPrepareHost, m_bClearMarks, &m_NewsLines, &m_nNewsFlag),
        &CCallAP::LoggedInStep);
}

AutoPilotResult CCallAP::LoggedInStep()
{
    m_LoginTime = CTime::GetCurrentTime();
    return RunChild(new CNewAP(m_nNewsFlag, &m_NewsLines, RunList()), &CCallAP::NewsDoneStep);
}

AutoPilotResult CCallAP::NewsDoneStep()
{
    CToDoList* run = RunList();
    // With nothing to do, the to-do autopilot is skipped and the call goes straight to the hang-up
    // decision.
    if (run->IsEmpty())
        return HangUpStep();
    // An item of another ID logs that ID in on the open connection, without clearing the marks again.
    const auto login = [](const CString& userId) -> CAutoPilot* {
        return new CLoginAP(userId, -1, TRUE, FALSE, nullptr, nullptr);
    };
    return RunChild(new CToDoAP(run, login), &CCallAP::ToDoDoneStep);
}

AutoPilotResult CCallAP::ToDoDoneStep()
{
    return HangUpStep();
}

AutoPilotResult CCallAP::HangUpStep()
{
    // An unticked box keeps the line up for the user's own work.
    if (SendNotificationToMainFrame(kNotifyGetHangUp) == 0)
        return AP_DONE;
    // Reached only when the call logs off; a call that stays on line returns above without this
    // journal entry. The time is the one noted just after login.
    JournalWriteMailEntry(m_LoginTime);
    return RunChild(new CByeAP(TRUE), &CCallAP::LoggedOffStep);
}

AutoPilotResult CCallAP::LoggedOffStep()
{
    return AP_DONE;
}
