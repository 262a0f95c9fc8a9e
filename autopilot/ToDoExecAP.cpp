#include "autopilot/ToDoExecAP.h"
#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/OptimizeOptionsAP.h"
#include "autopilot/ToDoDispatch.h"
#include "res/resource.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"

IMPLEMENT_DYNAMIC(CToDoAP, CAutoPilot)

CToDoAP::CToDoAP(CToDoList* runList, LoginFactory login) : m_pRunList(runList), m_login(std::move(login))
{
    m_posNext = m_pRunList ? m_pRunList->GetHeadPosition() : nullptr;
    SendNotificationToMainFrame(kNotifyWalkRun, 1);
}

CToDoAP::~CToDoAP()
{
    SendNotificationToMainFrame(kNotifyWalkRun, 0);
}

AutoPilotResult CToDoAP::FirstStep()
{
    return NextItemStep();
}

AutoPilotResult CToDoAP::GoNext()
{
    // Through the step loop, not by recursion: a long list of items that stay costs no stack.
    m_nWaitMode = WAIT_NOW;
    SetStep(&CToDoAP::NextItemStep);
    return AP_RUNNING;
}

AutoPilotResult CToDoAP::NextItemStep()
{
    if (!m_posNext)
        return AP_DONE;
    m_posCurrent = m_posNext;
    m_pCurrentItem = static_cast<CToDoItem*>(m_pRunList->GetNext(m_posNext));

    ReportProgress(m_pCurrentItem->GetDisplayText());

    const CQuilvexApp* app = GetQuilvexApp();
    const CString& userId = m_pCurrentItem->m_strUserID;
    if (!userId.IsEmpty() && (!app || userId != app->m_strCurrentID)) {
        // Without a way to log in as that ID the item cannot run: it stays for the next access.
        if (!m_login)
            return GoNext();
        MoveFinishedToDoneList();
        return RunChild(m_login(userId), &CToDoAP::LoggedInStep);
    }
    return DispatchStep();
}

AutoPilotResult CToDoAP::LoggedInStep()
{
    // A login that merely fails leaves the connection under the old ID: running the item there
    // would do one user's work under another's, so the run ends as for an abort.
    if (!m_bChildOK)
        return AP_ABORT;
    m_strCurrentArea.Empty();
    m_strCurrentSubArea.Empty();
    return DispatchStep();
}

AutoPilotResult CToDoAP::DispatchStep()
{
    switch (GetToDoBranch(m_pCurrentItem->m_strArea)) {
    case kBranchForum:
        return ForumStep();
    case kBranchOptions:
        return OptionsStep();
    case kBranchMail:
        return MailStep();
    case kBranchBBS:
        return BBSStep();
    case kBranchClip:
        return ClipStep();
    case kBranchOtherIdMail:
        return OtherIdMailStep();
    case kBranchBill:
        return BillStep();
    case kBranchProfile:
        return ProfileStep();
    case kBranchKiosa:
        return KiosaStep();
    case kBranchHomeParty:
        // Home-party items are never carried out.
        return GoNext();
    default:
        // No autopilot of this area exists in this build: the item stays, untouched, and goes
        // back to the reservations at the end of the access.
        return GoNext();
    }
}

AutoPilotResult CToDoAP::OptionsStep()
{
    MoveFinishedToDoneList();
    m_strCurrentArea.Empty();
    m_strCurrentSubArea = m_pCurrentItem->m_strSubArea;
    if (m_pCurrentItem->m_nOpCode != kToDoOptimizeOptions)
        return ItemDoneStep();
    return RunChild(new COptimizeOptionsAP, &CToDoAP::ChildResultStep);
}

AutoPilotResult CToDoAP::NextAfterChildStep()
{
    return GoNext();
}

void CToDoAP::ReportProgress(const CString& text)
{
    LONG left = 0;
    for (POSITION pos = m_posNext; pos; m_pRunList->GetNext(pos))
        ++left;
    CWalkProgress progress{left, text.GetString()};
    SendNotificationToMainFrame(kNotifyWalkProgress, reinterpret_cast<LPARAM>(&progress));
}

AutoPilotResult CToDoAP::ItemDoneStep()
{
    m_pRunList->RemoveAndDelete(m_pCurrentItem);
    m_pCurrentItem = nullptr;
    m_posCurrent = nullptr;
    return GoNext();
}

AutoPilotResult CToDoAP::ChildResultStep()
{
    return m_bChildOK ? ItemDoneStep() : GoNext();
}

void CToDoAP::FailItem(BOOL sameRoomOnly, UINT messageId)
{
    if (m_pCurrentItem)
        m_posNext = m_pRunList->SkipFailedItems(m_posNext, m_pCurrentItem, sameRoomOnly, messageId);
}

void CToDoAP::MoveFinishedToDoneList()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pSessionDoneList || app->m_pSessionDoneList->IsEmpty())
        return;
    if (app->m_pUnReadList)
        app->m_pUnReadList->AddList(*app->m_pSessionDoneList);
    if (!app->m_pDoneList)
        return;
    if (app->m_pDoneList->MergeFrom(app->m_pSessionDoneList.get()) > 0)
        app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyDoneMarks, 0);
}
