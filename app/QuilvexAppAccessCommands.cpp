// The access menu's commands: the reservation and walk lists, the accesses started by hand (normal,
// login only, the two steps of the first call), the timed access's settings, the hang-up and the
// error log.
#include "app/AccessDlg.h"
#include "app/AppServices.h"
#include "app/CallStart.h"
#include "app/DialDlg.h"
#include "app/InitialWalk1Dlg.h"
#include "app/QuilvexApp.h"
#include "app/TimerDlg.h"
#include "autopilot/AccessAP.h"
#include "autopilot/CallAP.h"
#include "autopilot/ErrorLogDlg.h"
#include "autopilot/InitialCallAP.h"
#include "autopilot/InitialWalk2Dlg.h"
#include "autopilot/ReserveListDlg.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "autopilot/WalkListDlg.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalFrame.h"
#include "comm/TerminalView.h"
#include "core/PathUtils.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"

namespace {

// Carries out the access menu: it edits the lists and the timer, and starts calls by hand. A
// call's command runs its dialog, gets the terminal document from ShowTerminalWindow, sets the
// minimize mode and hands a new autopilot to StartAutoPilot. A cancelled dialog or a missing
// document ends the command before anything is dialled. The two steps of the first call share the
// group, the ID and the forum lists through members, and the timer dialog packs its choices into
// the Timer bits that the timed access reads.
BOOL HasGroup(int group)
{
    if (group >= 0)
        return TRUE;
    AfxMessageBox(IDS_10022, MB_OK);
    return FALSE;
}

} // namespace

void CQuilvexApp::OnUpdateBusy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsBusy());
}

// The inner block destroys the dialog before the list is saved. The result of DoModal is not
// looked at, so the list is saved however the dialog was closed.
void CQuilvexApp::OnReservations()
{
    {
        CReserveListDlg dialog(m_pMainWnd);
        dialog.m_pList = m_pReservationList;
        dialog.m_bWalkMode = FALSE;
        dialog.DoModal();
    }
    if (m_pReservationList)
        m_pReservationList->Save();
}

void CQuilvexApp::OnWalkList()
{
    CWalkListDlg dialog(m_pMainWnd);
    dialog.DoModal();
}

// The dialog works on local lists through pointers: the due walk items go in and come back edited,
// and the chosen user IDs come back in chosenIds. The call is then built from these and from the
// dialog's flags.
void CQuilvexApp::OnAccess()
{
    CToDoList dueItems;
    if (m_pWalkList)
        ExtractDueWalkItems(*m_pWalkList, dueItems);
    CStringArray chosenIds;
    CAccessDlg dialog(m_pMainWnd);
    dialog.m_bMail = TRUE;
    dialog.m_bReservations = TRUE;
    dialog.m_bWalk = TRUE;
    dialog.m_bHangUp = TRUE;
    dialog.m_bClearNewMarks = TRUE;
    dialog.m_pDueItems = &dueItems;
    dialog.m_pUserIds = &chosenIds;
    dialog.m_dThreshold = DiskFreeLowWarning;
    const INT_PTR result = dialog.DoModal();
    // Taken over even when the dialog is cancelled, and before the space check below, which
    // therefore uses the value just entered.
    DiskFreeLowWarning = dialog.m_dThreshold;
    if (result != IDOK || !HasGroup(dialog.m_nGroup))
        return;
    // Low space only raises a question here, where the automatic and timed accesses stop. With a
    // warning value of 10 the question comes below 10485760 bytes; any answer but yes ends the
    // command.
    if (GetDiskFreeBytes() < DiskFreeLowWarning * 1048576.0 && AfxMessageBox(IDS_10334, MB_YESNO) != IDYES)
        return;
    SetBrowseMode(ViewModeSwitch);
    CTerminalDoc* terminal = ShowTerminalWindow(dialog.m_nGroup);
    if (!terminal)
        return;
    m_nAccessMinimizeMode = MinimizeOnConnect;
    CStringList ids;
    for (INT_PTR i = 0; i < chosenIds.GetSize(); ++i)
        ids.AddTail(chosenIds[i]);
    // The call takes the due items the user left unheld in the dialog's walk list; the rest go with it.
    terminal->StartAutoPilot(new CCallAP(dialog.m_nGroup, TRUE, dialog.m_bMail, dialog.m_bReservations,
                                         dialog.m_bWalk, dialog.m_bHangUp, &dueItems, dialog.m_bClearNewMarks,
                                         &ids, TRUE),
                             FALSE);
}

// Without an ID a CAccessAP gets only the group. With one, a CCallAP runs with its mail,
// reservation, walk and hang-up flags all off and an empty item list.
void CQuilvexApp::OnLoginOnly()
{
    CDialDlg dialog(m_pMainWnd);
    if (dialog.DoModal() != IDOK || !HasGroup(dialog.m_nGroup))
        return;
    CTerminalDoc* terminal = ShowTerminalWindow(dialog.m_nGroup);
    if (!terminal)
        return;
    // The user's MinimizeOnConnect setting is not applied to this kind of access.
    m_nAccessMinimizeMode = 0;
    if (dialog.m_strId.IsEmpty()) {
        terminal->StartAutoPilot(new CAccessAP(dialog.m_nGroup, nullptr, nullptr), FALSE);
        return;
    }
    CToDoList noItems;
    CStringList ids;
    ids.AddTail(dialog.m_strId);
    // The hang-up box starts unchecked: the call logs in and stays on line.
    terminal->StartAutoPilot(
        new CCallAP(dialog.m_nGroup, FALSE, FALSE, FALSE, FALSE, FALSE, &noItems, FALSE, &ids, FALSE), FALSE);
}

// The first step. Group and ID are kept in members because the second step is a separate command,
// run after this method and its dialog are gone.
void CQuilvexApp::OnInitialWalk()
{
    CInitialWalk1Dlg dialog(m_pMainWnd);
    if (dialog.DoModal() != IDOK || !HasGroup(dialog.m_nGroup))
        return;
    m_nInitialWalkGroup = dialog.m_nGroup;
    m_strInitialWalkID = dialog.m_strId;
    CTerminalDoc* terminal = ShowTerminalWindow(m_nInitialWalkGroup);
    if (!terminal)
        return;
    m_nAccessMinimizeMode = MinimizeOnConnect;
    terminal->StartAutoPilot(
        new CInitialCallAP(m_strInitialWalkID, m_nInitialWalkGroup, &m_InitialWalkForums), FALSE);
}

// The second step relies on the group and ID that OnInitialWalk stored, and asks for neither
// again. The dialog gets the forum list that was handed to the first call, and the chosen forums
// go to the second call.
void CQuilvexApp::OnInitialWalkChoose()
{
    CInitialWalk2Dlg dialog(m_pMainWnd);
    dialog.SetForums(&m_InitialWalkForums, &m_InitialWalkChosen);
    if (dialog.DoModal() != IDOK)
        return;
    CTerminalDoc* terminal = ShowTerminalWindow(m_nInitialWalkGroup);
    if (!terminal)
        return;
    m_nAccessMinimizeMode = MinimizeOnConnect;
    terminal->StartAutoPilot(new CInitialCall2AP(m_strInitialWalkID, m_nInitialWalkGroup,
                                                 &m_InitialWalkChosen, dialog.m_bRoomLists,
                                                 dialog.m_bLibraryLists, dialog.m_bBBSThemes),
                             FALSE);
}

// The Timer bits are spread over the dialog's boxes and packed again after OK. The ID list is
// edited through its pointer, so it is missing from the values copied back below.
void CQuilvexApp::OnTimerAccess()
{
    CTimerDlg dialog(m_pMainWnd);
    dialog.m_strGroupName = TimerAccessPoint;
    dialog.m_bMail = (Timer & kTimerMail) != 0;
    dialog.m_bReservations = (Timer & kTimerReservations) != 0;
    dialog.m_bWalk = (Timer & kTimerWalk) != 0;
    dialog.m_bClearNewMarks = (Timer & kTimerClearNewMarks) != 0;
    dialog.m_bEveryDay = (Timer & kTimerEveryDay) != 0;
    dialog.m_strTimes = TimerTimeList;
    dialog.m_pIdList = &TimerIDs;
    dialog.m_dFreeMinimum = DiskFreeLowThreshold;
    if (dialog.DoModal() != IDOK) {
        // Leaving the dialog by anything but OK switches the timer off. The other bits, the times
        // and the group name stay for the next time it is opened.
        Timer &= ~UINT(kTimerArmed);
        return;
    }
    TimerAccessPoint = dialog.m_strGroupName;
    const struct {
        BOOL on;
        UINT bit;
    } flags[] = {{dialog.m_bMail, kTimerMail},
                 {dialog.m_bReservations, kTimerReservations},
                 {dialog.m_bWalk, kTimerWalk},
                 {dialog.m_bClearNewMarks, kTimerClearNewMarks},
                 {dialog.m_bEveryDay, kTimerEveryDay}};
    // Each pass changes one bit and leaves the rest: with mail on and walk off, kTimerMail is set,
    // kTimerWalk is cleared and the armed bit is untouched.
    for (const auto& flag : flags)
        Timer = flag.on ? (Timer | flag.bit) : (Timer & ~flag.bit);
    // Every OK arms the timer again, which also revives a one-shot timer that had already fired.
    Timer |= kTimerArmed;
    TimerTimeList = dialog.m_strTimes;
    DiskFreeLowThreshold = dialog.m_dFreeMinimum;
}

void CQuilvexApp::OnUpdateTimerAccess(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((Timer & kTimerArmed) != 0);
}

void CQuilvexApp::OnDisconnect()
{
    // Without a terminal view there is no document to ask, and the command does nothing.
    if (CTerminalDoc* document = m_pTerminalView ? m_pTerminalView->GetDocument() : nullptr)
        document->OnDisconnect();
}

void CQuilvexApp::OnErrorLog()
{
    CErrorLogDlg dialog(m_pMainWnd);
    dialog.DoModal();
}
