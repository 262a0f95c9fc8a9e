// The executor's board rows and its BBS branch: a forum's board entered once for its run of items,
// one visit working the board's consecutive items; the BBS items of an ID gathered into one visit.
#include "areas/DoBBSCommandsAP.h"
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

// The BBS: every BBS item of the ID, wherever it stands in the run, in one visit.
AutoPilotResult CToDoAP::BBSStep()
{
    MoveFinishedToDoneList();
    m_strCurrentArea = "BBS";
    m_strCurrentSubArea.Empty();
    return RunChild(new CDoBBSCommandsAP(m_pRunList, m_posCurrent, &m_posNext), &CToDoAP::NextAfterChildStep);
}
