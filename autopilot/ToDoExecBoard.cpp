// The executor's board rows: a forum's board entered once for its run of items, then one visit that
// works the board's consecutive items and hands back the first item that is not the board's.
#include "areas/DoBulCommandsAP.h"
#include "areas/EnterBulAP.h"
#include "autopilot/ToDoExecAP.h"
#include "res/resource.h"

BOOL CToDoAP::IsBoardCommand(const CToDoItem& item)
{
    switch (item.m_nOpCode) {
    case kToDoBoardPost:
    case kToDoBoardTitles:
    case kToDoBoardRead:
        return TRUE;
    default:
        return FALSE;
    }
}

AutoPilotResult CToDoAP::EnterBoardStep()
{
    return RunChild(new CEnterBulAP(m_strCurrentArea), &CToDoAP::BoardEnteredStep);
}

AutoPilotResult CToDoAP::BoardEnteredStep()
{
    if (!m_bChildOK) {
        FailItem(TRUE, IDS_10283);
        return GoNext();
    }
    m_strCurrentSubArea = "BUL";
    return ForumOperationStep();
}

AutoPilotResult CToDoAP::BoardCommandsStep()
{
    return RunChild(new CDoBulCommandsAP(m_pCurrentItem->m_strArea, "BUL", m_pRunList, m_posCurrent, &m_posNext),
                    &CToDoAP::NextAfterChildStep);
}
