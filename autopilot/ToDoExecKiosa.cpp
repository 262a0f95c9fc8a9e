// The executor's group-forum branch: the forum entered once for a run of its items, the handle, the
// organiser's setup work and the guest list at its top, the room's reads and posts inside its room.
#include "app/QuilvexApp.h"
#include "areas/EnterKiosaAP.h"
#include "areas/KiosaChangeHandleAP.h"
#include "areas/KiosaGuestAP.h"
#include "areas/KiosaRoomAP.h"
#include "areas/KiosaSetupAP.h"
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "res/resource.h"

AutoPilotResult CToDoAP::KiosaStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    if (item.m_strArea == m_strCurrentArea && item.m_strSubArea == m_strCurrentSubArea)
        return KiosaOperationStep();
    MoveFinishedToDoneList();
    // Only an entry that went through the first visit makes the user a new member here.
    m_bNewMember = FALSE;
    auto* enter = new CEnterKiosaAP(m_strCurrentArea == "KIOSA", item.m_strSubArea, &m_nKiosaUnread);
    enter->SetNewMemberFlag(&m_bNewMember);
    return RunChild(enter, &CToDoAP::KiosaEnteredStep);
}

AutoPilotResult CToDoAP::KiosaEnteredStep()
{
    if (!m_bChildOK) {
        FailItem(TRUE, IDS_10223);
        return GoNext();
    }
    m_strCurrentArea = m_pCurrentItem->m_strArea;
    m_strCurrentSubArea = m_pCurrentItem->m_strSubArea;
    return KiosaOperationStep();
}

AutoPilotResult CToDoAP::KiosaOperationStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    const CString& name = item.m_strSubArea;
    switch (item.m_nOpCode) {
    case kToDoHandleChange:
        // The handle given at the first visit in this access stands.
        if (item.m_strParam[1] == "新規" && m_bNewMember)
            return ItemDoneStep();
        return RunChild(new CKiosaChangeHandleAP(name, item.m_strParam[0], &m_nKiosaUnread),
                        &CToDoAP::ItemDoneStep);
    case kToDoOpeningMessage:
        return RunChild(new CKiosaUploadOpeningMessageAP(name, item.m_strParam[4], &m_nKiosaUnread),
                        &CToDoAP::ChildResultStep);
    case kToDoRoomRename:
        // The reservation carries the forum's name as its user ID too.
        return RunChild(new CKiosaChangeRoomTitleAP(item.m_strUserID, item.m_strParam[0], &m_nKiosaUnread),
                        &CToDoAP::ChildResultStep);
    case kToDoGuestList:
        return RunChild(new CKiosaGuestAP(name), &CToDoAP::ItemDoneStep);
    case kToDoReadUnread:
    case kToDoReadUnreadTitles:
        if (m_nKiosaUnread == 0) {
            CAutoPilot::MarkWalked("KIOSA", name);
            return ItemDoneStep();
        }
        break;
    default:
        break;
    }
    return RunChild(new CEnterKiosaRoomAP, &CToDoAP::KiosaRoomEnteredStep);
}

AutoPilotResult CToDoAP::KiosaRoomEnteredStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    const CString& name = item.m_strSubArea;
    switch (item.m_nOpCode) {
    case kToDoReadUnread:
        return RunChild(new CKiosaMReadAP(name, ""), &CToDoAP::ItemDoneStep);
    case kToDoReadUnreadTitles:
        return RunChild(new CKiosaRTNAP(name, "RTN"), &CToDoAP::ItemDoneStep);
    case kToDoReadGiven:
        return RunChild(new CKiosaReadAP(name, item.m_strParam[0], IsLastOfRun()), &CToDoAP::ChildResultStep);
    case kToDoPost:
        return RunChild(new CKiosaSayAP(name, item.m_strParam[4]), &CToDoAP::ChildResultStep);
    case kToDoReadAll:
        return RunChild(new CKiosaMReadAP(name, "MODE:ALL"), &CToDoAP::ItemDoneStep);
    case kToDoReadAllTitles:
        return RunChild(new CKiosaRTNAP(name, "RT"), &CToDoAP::ItemDoneStep);
    case kToDoMarkAllRead:
        return RunChild(new CKiosaRCAP(name, "MAX"), &CToDoAP::ItemDoneStep);
    case kToDoMarkAllUnread:
        return RunChild(new CKiosaRCAP(name, ""), &CToDoAP::ItemDoneStep);
    case kToDoMoveReadPointer:
        return RunChild(new CKiosaRCAP(name, item.m_strParam[0]), &CToDoAP::ItemDoneStep);
    default:
        return ItemDoneStep();
    }
}
