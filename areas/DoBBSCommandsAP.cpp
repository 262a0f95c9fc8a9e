/*
 * Works through one ID's BBS items as a chain of steps, each naming the step that follows the next
 * host text or child autopilot. The constructor moves the items into m_Own; NextStep takes the
 * next one, and CDoBulCommandsAP runs it with its neighbours of the same theme and moves
 * m_posNextOwn past them. m_strPath holds the menu position the session stands at, so it has to
 * change together with each move or return to the top.
 */
#include "areas/DoBBSCommandsAP.h"

#include "app/QuilvexApp.h"
#include "areas/BBSMenu.h"
#include "areas/BBSReadSettingAP.h"
#include "areas/DoBulCommandsAP.h"
#include "areas/EnterBBSAP.h"
#include "areas/MoveBBSPathAP.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoItem.h"
#include "core/InternalNotification.h"
#include "res/resource.h"
#include "store/TwoMachineJournal.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDoBBSCommandsAP, CAutoPilot)

namespace {

const char kMenuPrompt[] = "＞";

CString CurrentUserID()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_strCurrentID : CString();
}

// Byte order of the area, then of the theme titles, then of the code.
bool SortsBefore(const CToDoItem& a, const CToDoItem& b)
{
    if (int c = std::strcmp(a.m_strArea, b.m_strArea))
        return c < 0;
    if (int c = std::strcmp(GetBBSThemeTitle(a.m_strSubArea), GetBBSThemeTitle(b.m_strSubArea)))
        return c < 0;
    return a.m_nOpCode < b.m_nOpCode;
}

} // namespace

CDoBBSCommandsAP::CDoBBSCommandsAP(CToDoList* runList, POSITION start, POSITION* next)
{
    *next = start;
    const CString id = CurrentUserID();
    for (POSITION pos = start; pos;) {
        const POSITION at = pos;
        auto* item = static_cast<CToDoItem*>(runList->GetNext(pos));
        // An item without an ID counts as the current ID's; the first item of another ID ends the
        // gathering.
        if (!item->m_strUserID.IsEmpty() && item->m_strUserID != id)
            break;
        if (item->m_strArea != "BBS")
            continue;
        // The caller must not be left with a position taken here, so next slides on while the item
        // under it leaves. For the areas BBS, BBS, X, BBS it ends on X, though the last item is
        // taken too.
        if (*next == at)
            *next = pos;
        runList->RemoveAt(at);
        AddSorted(item);
    }
    // Counts the caller's remaining items, of whatever area or ID, for the progress display.
    for (POSITION pos = *next; pos; runList->GetNext(pos))
        ++m_nFollowing;
}

CDoBBSCommandsAP::~CDoBBSCommandsAP()
{
    HandBack();
}

// Every user-made item goes back, held ones too, as at the end of a call; the call's own items go.
void CDoBBSCommandsAP::HandBack()
{
    CQuilvexApp* app = GetQuilvexApp();
    CToDoList* dest = nullptr;
    if (app)
        dest = app->m_bCallRunning ? app->m_pReturnedList : app->m_pReservationList;
    if (dest)
        m_Own.MoveMatching(dest, FALSE, TRUE, nullptr);
    // Deletes what MoveMatching left behind; without an application object that is the whole list.
    m_Own.DeleteAll();
}

void CDoBBSCommandsAP::AddSorted(CToDoItem* item)
{
    for (POSITION pos = m_Own.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        // Only a strictly smaller item goes in front, so equal items keep their order of arrival.
        // Items of one theme stand together, which SkipTheme and the board visit rely on.
        if (SortsBefore(*item, *static_cast<CToDoItem*>(m_Own.GetNext(pos)))) {
            m_Own.InsertBefore(at, item);
            return;
        }
    }
    m_Own.AddTail(item);
}

AutoPilotResult CDoBBSCommandsAP::FirstStep()
{
    return RunChild(new CEnterBBSAP, &CDoBBSCommandsAP::EnteredStep);
}

AutoPilotResult CDoBBSCommandsAP::EnteredStep()
{
    m_strPath.Empty();
    m_posNextOwn = m_Own.GetHeadPosition();
    return NextStep();
}

AutoPilotResult CDoBBSCommandsAP::Again()
{
    // Returns to the step loop instead of calling NextStep, so a run of skipped items does not
    // nest calls.
    m_nWaitMode = WAIT_NOW;
    SetStep(&CDoBBSCommandsAP::NextStep);
    return AP_RUNNING;
}

void CDoBBSCommandsAP::ReportProgress() const
{
    // m_posNextOwn is already past the current item, so the number shown is what remains after it.
    LONG left = m_nFollowing;
    for (POSITION pos = m_posNextOwn; pos; m_Own.GetNext(pos))
        ++left;
    const CString text = m_pCurrent->GetDisplayText();
    // The progress record points into the local text, so a receiver may use it only during the
    // call.
    CWalkProgress progress{left, text.GetString()};
    SendNotificationToMainFrame(kNotifyWalkProgress, reinterpret_cast<LPARAM>(&progress));
}

AutoPilotResult CDoBBSCommandsAP::NextStep()
{
    if (!m_posNextOwn)
        return AP_DONE;
    m_posCurrentOwn = m_posNextOwn;
    m_pCurrent = static_cast<CToDoItem*>(m_Own.GetNext(m_posNextOwn));
    ReportProgress();
    if (m_pCurrent->m_strSubArea.IsEmpty()) {
        // Without a theme only the theme list can be fetched; an item with another code stays in
        // m_Own for HandBack.
        if (m_pCurrent->m_nOpCode != kToDoThemeList)
            return Again();
        return RunChild(new CBBSReadSettingAP(""), &CDoBBSCommandsAP::ThemeListStep);
    }
    m_strTarget = GetBBSThemeTitle(m_pCurrent->m_strSubArea);
    return RunChild(new CMoveBBSPathAP(m_strPath, m_strTarget), &CDoBBSCommandsAP::MovedStep);
}

AutoPilotResult CDoBBSCommandsAP::ThemeListStep()
{
    // NextStep advanced m_posNextOwn before the child ran, so removing the current node leaves
    // that position valid.
    m_Own.RemoveAt(m_posCurrentOwn);
    delete m_pCurrent;
    m_pCurrent = nullptr;
    return Again();
}

AutoPilotResult CDoBBSCommandsAP::MovedStep()
{
    if (!m_bChildOK) {
        // After a failed move the place in the menus is unknown; "BBS" goes back to the top, where
        // TopStep can empty the path truthfully.
        SkipTheme();
        Send("BBS\r");
        return WaitLine(&CDoBBSCommandsAP::BackToTopStep);
    }
    m_strPath = m_strTarget;
    const CString logName = m_pCurrent->m_strSubArea;
    JournalWriteBBSItem(logName, m_strTarget);
    // The visit starts at the current item, not the next one. It writes m_posNextOwn itself
    // because it may delete the node that position refers to.
    return RunChild(new CDoBulCommandsAP("BBS", logName, &m_Own, m_posCurrentOwn, &m_posNextOwn),
                    &CDoBBSCommandsAP::NextStep);
}

// The theme's items stay for the reservations.
void CDoBBSCommandsAP::SkipTheme()
{
    const CString area = m_pCurrent->m_strArea;
    const CString subArea = m_pCurrent->m_strSubArea;
    ErrorLog(IDS_10367, nullptr, nullptr, m_pCurrent->GetDisplayText());
    while (m_posNextOwn) {
        // Passes the neighbours with the same area and theme, so the failed move is not tried
        // again for each of them.
        const auto* item = static_cast<const CToDoItem*>(m_Own.GetAt(m_posNextOwn));
        if (item->m_strArea != area || item->m_strSubArea != subArea)
            break;
        ErrorLog(IDS_10367, nullptr, nullptr, item->GetDisplayText());
        m_Own.GetNext(m_posNextOwn);
    }
}

AutoPilotResult CDoBBSCommandsAP::BackToTopStep()
{
    return WaitText(&CDoBBSCommandsAP::TopStep);
}

AutoPilotResult CDoBBSCommandsAP::TopStep()
{
    if (m_strText != kMenuPrompt)
        return AP_RUNNING;
    m_strPath.Empty();
    return NextStep();
}
