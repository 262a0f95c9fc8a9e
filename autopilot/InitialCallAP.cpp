/*
 * Runs the two log-in sessions of the first start as chains of child autopilots. Each step that
 * starts a child also names the step to follow it, so the order log-in, walk, log-off stands in
 * the RunChild calls. The first call's walk fills the forum list it was given, the second call's
 * walk reads its own.
 */
#include "autopilot/InitialCallAP.h"

#include "app/QuilvexApp.h"
#include "autopilot/ByeAP.h"
#include "autopilot/InitialWalkAP.h"
#include "autopilot/LoginAP.h"
#include "core/InternalNotification.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CInitialCallAP, CAutoPilot)
IMPLEMENT_DYNAMIC(CInitialCall2AP, CAutoPilot)

// No step looks at a child's result: a failed child lets the next step run, an aborted one ends
// the call.

// ---- CInitialCallAP ----

CInitialCallAP::CInitialCallAP(const CString& id, int group, CStringList* forums)
    : m_pForums(forums), m_nGroup(group), m_strID(id)
{
}

AutoPilotResult CInitialCallAP::FirstStep()
{
    // The host is prepared for the walk and the done marks stay as they are. No news list or flag
    // is handed over, so CLoginAP uses its own. The group is passed on unchanged; -1 lets the
    // log-in use a line that is already up.
    return RunChild(new CLoginAP(m_strID, m_nGroup, TRUE, FALSE, nullptr, nullptr),
                    &CInitialCallAP::LoggedInStep);
}

AutoPilotResult CInitialCallAP::LoggedInStep()
{
    return RunChild(new CInitialWalkAP(m_pForums), &CInitialCallAP::CollectedStep);
}

AutoPilotResult CInitialCallAP::CollectedStep()
{
    return RunChild(new CByeAP(TRUE), &CInitialCallAP::LoggedOffStep);
}

AutoPilotResult CInitialCallAP::LoggedOffStep()
{
    // The step is set before the wait starts, so ChooseStep is what runs when the 2000 ms are
    // over.
    SetStep(&CInitialCallAP::ChooseStep);
    StartTimerWait(kAfterLogoffMs);
    return AP_RUNNING;
}

// Queued, not sent: the choice runs once this call has been ended and deleted.
AutoPilotResult CInitialCallAP::ChooseStep()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->PostNotification(kNotifyMainFrame, WM_COMMAND, IDM_INITIAL_WALK_CHOOSE, 0);
    return AP_DONE;
}

// ---- CInitialCall2AP ----

CInitialCall2AP::CInitialCall2AP(const CString& id, int group, CStringList* forums, BOOL roomLists,
                                 BOOL libraryLists, BOOL bbsThemes)
    : m_pForums(forums), m_bRoomLists(roomLists), m_bLibraryLists(libraryLists), m_bBBSThemes(bbsThemes),
      m_nGroup(group), m_strID(id)
{
}

AutoPilotResult CInitialCall2AP::FirstStep()
{
    return RunChild(new CLoginAP(m_strID, m_nGroup, TRUE, FALSE, nullptr, nullptr),
                    &CInitialCall2AP::LoggedInStep);
}

AutoPilotResult CInitialCall2AP::LoggedInStep()
{
    return RunChild(new CInitialWalk2AP(m_pForums, m_bRoomLists, m_bLibraryLists, m_bBBSThemes),
                    &CInitialCall2AP::WalkedStep);
}

AutoPilotResult CInitialCall2AP::WalkedStep()
{
    return RunChild(new CByeAP(TRUE), &CInitialCall2AP::LoggedOffStep);
}

AutoPilotResult CInitialCall2AP::LoggedOffStep()
{
    // Raises the flag and ends the call; nothing is saved in this step itself.
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_bDeferredSave = TRUE;
    return AP_DONE;
}
