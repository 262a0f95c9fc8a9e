/*
 * Starts an autopilot call from choices already made, with no dialog. Due walk items come out of
 * the walk list through a sink that turns each into a to-do item; these items, the chosen IDs and
 * the flags then go into a new call autopilot, which the terminal document runs.
 */
#include "app/CallStart.h"
#include "app/QuilvexApp.h"
#include "autopilot/CallAP.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/TerminalDoc.h"

namespace {

class CToDoItemSink : public CWalkItemSink {
public:
    explicit CToDoItemSink(CToDoList& list) : m_list(list) {}
    void AddSorted(const CWalkItem& walkItem) override
    {
        // Not deleted here: the to-do list takes the item over.
        auto* item = new CToDoItem;
        item->m_bAuto = 1;
        item->m_nOpCode = int(walkItem.nCode);
        item->m_strUserID = walkItem.strUserID;
        item->m_strArea = walkItem.strArea;
        item->m_strSecondKey = walkItem.strKey2;
        item->m_strSubArea = walkItem.strSubArea;
        item->m_strParam[0] = walkItem.strParam1;
        item->m_nHoldState = walkItem.nHoldState;
        m_list.AddSorted(item);
    }

private:
    CToDoList& m_list;
};

} // namespace

void ExtractDueWalkItems(CWalkList& walk, CToDoList& out)
{
    CToDoItemSink sink(out);
    walk.ExtractDueItems(&sink);
}

BOOL StartCallAutoPilot(CQuilvexApp& app, int group, BOOL mail, BOOL reservations, BOOL walk, BOOL hangUp,
                        BOOL clearNewMarks, BOOL takeDueWalkItems, const CStringList& ids, BOOL unattended)
{
    // Checked first, so that no walk items are extracted when there is nothing to run the call.
    if (!app.m_pTerminalDoc)
        return FALSE;
    // The walk items the call does not take are dropped with the list.
    CToDoList walkItems;
    if (takeDueWalkItems && app.m_pWalkList)
        ExtractDueWalkItems(*app.m_pWalkList, walkItems);
    // The autopilot is given a pointer to this copy because the caller's list is const.
    CStringList chosen;
    for (POSITION pos = ids.GetHeadPosition(); pos;)
        chosen.AddTail(ids.GetNext(pos));
    app.m_pTerminalDoc->StartAutoPilot(
        new CCallAP(group, TRUE, mail, reservations, walk, hangUp, &walkItems, clearNewMarks, &chosen, TRUE),
        unattended);
    return TRUE;
}
