// The executor's board rows and its BBS and clipping branches: a forum's board entered once for its
// run of items, the BBS items of an ID in one visit, the clipping items sharing the news menu.
#include "app/QuilvexApp.h"
#include "areas/ClipReadAP.h"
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

// The clipping service: entered anew when the area changes, its news-menu state shared by the items
// of one visit.
AutoPilotResult CToDoAP::ClipStep()
{
    if (m_pCurrentItem->m_strArea != m_strCurrentArea) {
        MoveFinishedToDoneList();
        m_strCurrentArea = "CLIP";
        m_strCurrentSubArea.Empty();
        m_ClipHolders.RemoveAll();
        m_nClipState = 0;
    }
    switch (m_pCurrentItem->m_nOpCode) {
    case kToDoClipList: {
        const CQuilvexApp* app = GetQuilvexApp();
        return RunChild(new CClipReadHolderListAP(app ? app->m_strCurrentID : CString()), &CToDoAP::ChildResultStep);
    }
    case kToDoClipUnread:
        return RunChild(new CClipReadNewAP(&m_nClipState, &m_ClipHolders, m_pCurrentItem->m_strSubArea),
                        &CToDoAP::ChildResultStep);
    default:
        return ItemDoneStep();
    }
}
