// The accesses that start without a dialog: the command line's automatic access and the timed
// access of the timer list.
#include "app/AppServices.h"
#include "app/CallStart.h"
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ErrorLog.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "comm/TerminalFrame.h"
#include "core/PathUtils.h"
#include "core/TimeList.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {

// Starts calls with no dialog, from a command-line request or from a timer tick. Both paths look
// up the access-point group, check the free disk space, release holds, let special reservations be
// marked and collect the user IDs. PrepareAccessWindow must then succeed before StartCallAutoPilot
// gets the call. OnTimerTick drives the timed path and keeps it from starting twice, while the
// Timer bits hold both the armed state and what the call should do.
BOOL EnoughDiskFree(const CQuilvexApp& app)
{
    // The threshold counts units of 1048576 bytes: a value of 5 asks for 5242880 bytes, and
    // exactly that much still passes.
    return GetDiskFreeBytes() >= app.DiskFreeLowThreshold * 1048576.0;
}

// The index of the access-point group of that name; -1 when there is none.
int FindAccessPointGroup(const CQuilvexApp& app, const char* name)
{
    if (!app.m_pAccessPoints)
        return -1;
    int index = 0;
    // The index is raised only after a group failed to match, so it is the position of the group
    // just compared when the loop returns.
    for (POSITION pos = app.m_pAccessPoints->m_groups.GetHeadPosition(); pos; ++index)
        if (static_cast<const CAPGroup*>(app.m_pAccessPoints->m_groups.GetNext(pos))->m_strName == name)
            return index;
    return -1;
}

int AccessPointGroupCount(const CQuilvexApp& app)
{
    return app.m_pAccessPoints ? int(app.m_pAccessPoints->m_groups.GetCount()) : 0;
}

} // namespace

// Has to run before the call starts, so that items held for the next timer can go with it. Either
// list may be absent.
void CQuilvexApp::ReleaseNextTimerHolds()
{
    if (m_pWalkList)
        m_pWalkList->ClearHoldState(kHoldNextTimer);
    if (m_pReservationList)
        m_pReservationList->ClearHoldState(kHoldNextTimer);
}

void CQuilvexApp::StartAutomaticAccess()
{
    // The request is used up here, also when a check below stops it.
    m_bAutoAccessPending = FALSE;
    if (IsBusy())
        return;
    const int found = FindAccessPointGroup(*this, m_strAutoAccessGroup);
    // An unknown group name falls back to the first group, where the timed access gives up
    // instead. Index 0 is valid only because an empty group list is turned away next.
    const int group = found < 0 ? 0 : found;
    if (AccessPointGroupCount(*this) == 0) {
        ErrorLogStart();
        ErrorLog(IDS_10209);
        return;
    }
    if (!EnoughDiskFree(*this)) {
        ErrorLogStart();
        ErrorLog(IDS_10335);
        return;
    }
    if (m_bAutoReleaseHolds)
        ReleaseNextTimerHolds();
    if (ISpecialReservations* special = GetPlugPoint<ISpecialReservations>())
        special->MarkSpecialReservations(*this);
    // A nonzero m_nAutoAccessIDs replaces the users' own enabled flags. Bits 0x02, 0x04 and 0x08
    // stand for the three IDs in order: Enabled and Enabled3 alone give 0x0A, which picks TavixID
    // and TavixID3.
    const UINT chosen = m_nAutoAccessIDs != 0
                            ? m_nAutoAccessIDs
                            : UINT((Enabled ? 0x02 : 0) | (Enabled2 ? 0x04 : 0) | (Enabled3 ? 0x08 : 0));
    CStringList ids;
    const CString* userIds[] = {&TavixID, &TavixID2, &TavixID3};
    for (int user = 0; user < 3; ++user)
        if ((chosen & (0x02u << user)) && !userIds[user]->IsEmpty())
            ids.AddTail(*userIds[user]);
    if (!PrepareAccessWindow(ids))
        return;
    // Quitting waits for a call that really started; without one the program stays.
    if (StartCallAutoPilot(*this, group, m_bAutoMail, m_bAutoReservations, m_bAutoWalk, m_bAutoHangUp,
                           m_bAutoClearNewMarks, m_bAutoWalk, ids) &&
        m_bQuitWhenDone)
        m_bQuitPending = TRUE;
}

void CQuilvexApp::OnTimerTick()
{
    if (!m_bStartupComplete)
        return;
    const CTime now = CTime::GetCurrentTime();
    // Further ticks within the minute of the last tick do nothing, so a listed time fires once.
    // The last tick is stored even while a call is running, so a listed minute that begins busy is
    // not caught up later in that minute.
    if ((Timer & kTimerArmed) && !IsBusy() && m_nTimerDepth == 0 && !m_bAutoAccessPending &&
        now.GetMinute() != m_LastTimerTick.GetMinute() &&
        TimeListContains(TimerTimeList, now.GetHour(), now.GetMinute())) {
        // The access can open a message box, whose message loop may deliver more ticks. The depth
        // count stops those from starting a second access.
        ++m_nTimerDepth;
        StartTimedAccess();
        --m_nTimerDepth;
    }
    m_LastTimerTick = now;
}

void CQuilvexApp::ForgetMissingTimerGroup()
{
    // Without a list of access points the search gives -1 and the name is dropped too, so this
    // belongs after the list is loaded.
    if (!TimerAccessPoint.IsEmpty() && FindAccessPointGroup(*this, TimerAccessPoint) < 0)
        TimerAccessPoint.Empty();
}

void CQuilvexApp::StartTimedAccess()
{
    const int group = FindAccessPointGroup(*this, TimerAccessPoint);
    if (group < 0) {
        // Unattended: the log tells the user why the timer did not call.
        ErrorLogStart();
        ErrorLog(IDS_10022);
        return;
    }
    // A one-shot timer is spent once it fires, also when the access is skipped.
    const BOOL everyDay = (Timer & kTimerEveryDay) != 0;
    if (!EnoughDiskFree(*this)) {
        ErrorLogStart();
        ErrorLog(IDS_10335);
        if (!everyDay)
            Timer &= ~UINT(kTimerArmed);
        return;
    }
    ReleaseNextTimerHolds();
    // Only the armed bit goes; the bits for walk, mail, reservations and marks are still read
    // below.
    if (!everyDay)
        Timer &= ~UINT(kTimerArmed);
    const BOOL walk = (Timer & kTimerWalk) != 0;
    if (ISpecialReservations* special = GetPlugPoint<ISpecialReservations>())
        special->MarkSpecialReservations(*this);
    CStringList ids;
    // The IDs go in the order of the user settings, not of TimerIDs, and the break adds an ID once
    // even if TimerIDs holds it twice.
    for (const CString* id : {&TavixID, &TavixID2, &TavixID3}) {
        if (id->IsEmpty())
            continue;
        for (POSITION pos = TimerIDs.GetHeadPosition(); pos;)
            if (TimerIDs.GetNext(pos) == *id) {
                ids.AddTail(*id);
                break;
            }
    }
    if (!PrepareAccessWindow(ids))
        return;
    StartCallAutoPilot(*this, group, (Timer & kTimerMail) != 0, (Timer & kTimerReservations) != 0, walk, TRUE,
                       (Timer & kTimerClearNewMarks) != 0, walk, ids);
}

// FALSE means that no call may be started: there is no user ID, or no terminal view exists after
// the window was shown or opened. The minimize mode is set last, so a failed preparation leaves it
// alone.
BOOL CQuilvexApp::PrepareAccessWindow(const CStringList& ids)
{
    if (ids.IsEmpty()) {
        AfxMessageBox(IDS_10200);
        return FALSE;
    }
    SetBrowseMode(ViewModeSwitch);
    if (m_pTerminalFrame)
        ShowFrame(m_pTerminalFrame);
    else
        OpenTerminalWindow(0);
    if (!m_pTerminalView)
        return FALSE;
    m_nAccessMinimizeMode = MinimizeOnConnect;
    return TRUE;
}
