/*
 * Turns an accepted dialog into a reservation: OnOK finds the forum's reading ID, lets BuildItem
 * make the item and hands that to Reserve.
 */
#include "areas/ForumReserveDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "store/ForumList.h"

void CForumReserveDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CQuilvexApp* app = GetQuilvexApp();
    const CForumData* forum = app && app->m_pForumList ? app->m_pForumList->Find(m_strForum) : nullptr;
    if (!forum)
        return;
    CToDoItem* item = BuildItem(forum->m_strID1);
    if (!item)
        return;
    // Closed only once an item exists, so a refused field leaves the dialog open.
    CQvxDialog::OnOK();
    Reserve(item);
}

void CForumReserveDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}
