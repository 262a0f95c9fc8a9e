// The executor's profile branch: the area entered once for a run of profile items, reads kept in
// the reading mode while another read follows, registrations and deletions.
#include "app/QuilvexApp.h"
#include "areas/ProfileAP.h"
#include "autopilot/ToDoDispatch.h"
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"

// Runs profile items, entering the area only when the item before was not already there. A failed
// entry fails the ID's following items of that area too; otherwise the item's code picks the
// child. A read goes on to ProfileReadStep, which leaves the reading mode unless another read of
// the same ID comes next.
AutoPilotResult CToDoAP::ProfileStep()
{
    if (m_pCurrentItem->m_strArea == m_strCurrentArea)
        return ProfileOperationStep();
    MoveFinishedToDoneList();
    return RunChild(new CEnterProfileAP, &CToDoAP::ProfileEnteredStep);
}

AutoPilotResult CToDoAP::ProfileEnteredStep()
{
    if (!m_bChildOK) {
        FailItem(FALSE, IDS_10453);
        return GoNext();
    }
    m_strCurrentArea = m_pCurrentItem->m_strArea;
    m_strCurrentSubArea.Empty();
    return ProfileOperationStep();
}

AutoPilotResult CToDoAP::ProfileOperationStep()
{
    const CToDoItem& item = *m_pCurrentItem;
    switch (item.m_nOpCode) {
    case kToDoProfileDeregister:
        return RunChild(new CProfileDeregisterAP(item.m_strUserID), &CToDoAP::ChildResultStep);
    case kToDoProfileRegister:
        return RunChild(new CProfileRegisterAP(item.m_strUserID, item.m_strParam[4]), &CToDoAP::ChildResultStep);
    case kToDoProfileRead:
        return RunChild(new CProfileReadAP(item.m_strParam[0], item.m_strParam[1]), &CToDoAP::ProfileReadStep);
    default:
        return ItemDoneStep();
    }
}

AutoPilotResult CToDoAP::ProfileReadStep()
{
    // GetAt looks at the next item without advancing m_posNext, so the loop still takes it up in
    // its turn.
    const CToDoItem* next = m_posNext ? static_cast<const CToDoItem*>(m_pRunList->GetAt(m_posNext)) : nullptr;
    if (next && GetToDoBranch(next->m_strArea) == kBranchProfile && next->m_nOpCode == kToDoProfileRead &&
        next->m_strUserID == m_pCurrentItem->m_strUserID)
        return ChildResultStep();
    // The exit child's result will replace m_bChildOK, so the read's own result is kept aside
    // first.
    m_bSavedChildResult = m_bChildOK;
    return RunChild(new CExitProfileReadModeAP, &CToDoAP::ProfileReadModeLeftStep);
}

AutoPilotResult CToDoAP::ProfileReadModeLeftStep()
{
    // Puts the read's result back for ChildResultStep: a failed read stays in the list even when
    // leaving the mode succeeded.
    m_bChildOK = m_bSavedChildResult;
    return ChildResultStep();
}
