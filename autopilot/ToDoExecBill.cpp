// The executor's bill branch: a read of one ID's charges.
#include "app/QuilvexApp.h"
#include "areas/BillReadAP.h"
#include "autopilot/ToDoExecAP.h"
#include "autopilot/ToDoItem.h"

// Runs a charge-read item in a child given its sub-area and first parameter; the item leaves the
// run list if that child succeeds, and an item of another code is dropped.
AutoPilotResult CToDoAP::BillStep()
{
    MoveFinishedToDoneList();
    m_strCurrentArea = m_pCurrentItem->m_strArea;
    m_strCurrentSubArea = m_pCurrentItem->m_strSubArea;
    if (m_pCurrentItem->m_nOpCode != kToDoBillRead)
        return ItemDoneStep();
    return RunChild(new CBillReadAP(m_pCurrentItem->m_strSubArea, m_pCurrentItem->m_strParam[0]),
                    &CToDoAP::ChildResultStep);
}
