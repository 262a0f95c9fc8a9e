// Idle processing, the busy test, the saving of every list and the end of the run.
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "app/base/WSData.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/AccessRestriction.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/IconArray.h"
#include "browser/OneKeyData.h"
#include "comm/CommLine.h"
#include "comm/TapiApi.h"
#include "comm/TerminalDoc.h"
#include "comm/TerminalView.h"
#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "editor/VobiKeyCustomizeList.h"
#include "mail/MailDB.h"
#include "mail/ResTitleFormatList.h"
#include "mail/WhosWhoList.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/BBSList.h"
#include "store/BillList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"

namespace {

// Does the deferred work at idle time, saves the lists and takes the program down. Other code sets
// flags such as the deferred save or the minimize request, and OnIdle acts on them when IsBusy
// allows. SaveAll passes each list through SaveListStep, which protects damaged files and keeps
// one failure from stopping the rest. ExitInstance saves first and then deletes, since
// DeleteObjects releases the plug points and lists that saving needs.
constexpr char kSettingFile[] = "SETTING.DAT";

} // namespace

BOOL CQuilvexApp::OnIdle(LONG lCount)
{
    // DeleteObjects sets this flag before it frees the lists, so idle work can't reach them
    // afterwards.
    if (m_bExiting)
        return FALSE;
    if (IExternalEditor* editor = GetPlugPoint<IExternalEditor>())
        editor->PollEditFiles(*this);
    // Like the other request flags here, this one is cleared before its action, so a request is
    // carried out once.
    if (m_bReenableMainWindow) {
        m_bReenableMainWindow = FALSE;
        if (m_pMainWnd && m_pMainWnd->m_hWnd)
            m_pMainWnd->EnableWindow(TRUE);
    }
    // The request waits as long as a call runs. Once the line is free it is used up, even if the
    // user's setting then skips the save.
    if (m_bDeferredSave && !IsBusy()) {
        m_bDeferredSave = FALSE;
        if (SaveAllSettingsOnDisconnect) {
            CWaitCursor wait;
            SaveAll(FALSE);
        }
    }
    if (m_bMinimizeRequest) {
        // Dropped, not postponed, when no call is running: a request that arrives after the
        // hang-up must not minimize the window.
        m_bMinimizeRequest = FALSE;
        if (IsBusy() && m_pMainWnd && m_pMainWnd->m_hWnd) {
            WINDOWPLACEMENT placement;
            // The current placement is read first so that only showCmd changes and the window
            // keeps its normal position for the restore.
            m_pMainWnd->GetWindowPlacement(&placement);
            placement.showCmd = SW_MINIMIZE;
            m_pMainWnd->SetWindowPlacement(&placement);
        }
    }
    DeliverNotifications();
    // Posted again at every idle call until the program ends.
    if (m_bQuitPending && !IsBusy() && m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->PostMessage(WM_CLOSE);
    return CWinApp::OnIdle(lCount);
}

// Passes this session's entries to the unread list and then merges them into the done list, whose
// count is the result. Without a session list or a done list the result is 0.
int CQuilvexApp::MergeSessionDoneList()
{
    if (!m_pSessionDoneList)
        return 0;
    if (m_pUnReadList)
        m_pUnReadList->AddList(*m_pSessionDoneList);
    return m_pDoneList ? m_pDoneList->MergeFrom(m_pSessionDoneList.get()) : 0;
}

// Busy means that the document's busy count is not zero or that the line is connected. A call the
// user runs by hand, with a count of 0, is therefore busy too. Without a terminal view or document
// the answer is FALSE.
BOOL CQuilvexApp::IsBusy()
{
    if (!m_pTerminalView)
        return FALSE;
    CTerminalDoc* doc = m_pTerminalView->GetDocument();
    if (!doc)
        return FALSE;
    if (doc->GetBusyCount() != 0)
        return TRUE;
    // The slot is the address of the document's line pointer, which can itself be null when no
    // line is open.
    CCommLine* line = *doc->GetLineSlot();
    return line && line->IsConnected();
}

// The save callback picks its own file; fileName serves only the damage tests and the message.
// Both must therefore mean the same file, or a damaged one could be overwritten. Upper and lower
// case do not matter in the comparison with the recorded names.
template <class Save> void CQuilvexApp::SaveListStep(const char* fileName, UINT contentId, Save save)
{
    // A list whose file was damaged at its load is empty now; its file stays as the user left it.
    for (POSITION pos = m_DamagedLoads.GetHeadPosition(); pos;)
        if (m_DamagedLoads.GetNext(pos).CompareNoCase(fileName) == 0)
            return;
    const CString path = MakePath(m_strDataFolder, CString(fileName));
    if (IsDataFileDamaged(path))
        return;
    try {
        // Archive and file errors end in a message and the caller goes on with the next list.
        // Other exceptions pass through and would end SaveAll.
        save();
    } catch (CArchiveException&) {
        AfxMessageBox(BuildDataFileMessage(IDS_10325, path, contentId), MB_OK | MB_ICONEXCLAMATION,
                      IDS_10325);
    } catch (CFileException&) {
        AfxMessageBox(BuildDataFileMessage(IDS_10325, path, contentId), MB_OK | MB_ICONEXCLAMATION,
                      IDS_10325);
    }
}

void CQuilvexApp::SaveAll(BOOL bExit)
{
    // Before the load has finished the lists may be empty or partial, and saving them would
    // overwrite good files. The settings at the end are skipped as well in that case.
    if (!m_bListsLoaded)
        return;
    if (m_pWalkList)
        SaveListStep("WALKLST2.DAT", IDS_10167, [this] { m_pWalkList->LoadSave(TRUE); });
    if (m_pDateList)
        SaveListStep("DATELIST.DAT", IDS_10175, [this] { m_pDateList->LoadSave(TRUE); });
    if (m_pRunList && m_pReservationList && m_pReturnedList) {
        // A call cut short by the exit: the user's items go back, held ones included.
        m_pRunList->MoveMatching(m_pReservationList, FALSE, TRUE, nullptr);
        m_pReturnedList->MoveMatching(m_pReservationList, TRUE, TRUE, nullptr);
    }
    if (m_pReservationList) {
        SaveListStep("TODOLST2.DAT", IDS_10168, [this] { m_pReservationList->Save(); });
        // With an unreadable TODOLST2.DAT the empty list knows none of the files its items name.
        BOOL damaged = m_pReservationList->IsDamaged();
        for (POSITION pos = m_DamagedLoads.GetHeadPosition(); pos;)
            if (m_DamagedLoads.GetNext(pos).CompareNoCase("TODOLST2.DAT") == 0)
                damaged = TRUE;
        // The clean-up deletes upload files that no reservation names. It waits for the exit and
        // for the moves above, since a file named only by an item in another list would look
        // orphaned.
        if (bExit && !damaged)
            m_pReservationList->DeleteOrphanUploadFiles(DeleteStxFile, TRUE);
    }
    // Has to precede the saving of both DONELIST.DAT and UNREAD.DAT, which take in this session's
    // entries here.
    MergeSessionDoneList();
    if (m_pDoneList) {
        SaveListStep("DONELIST.DAT", IDS_10170, [this] { m_pDoneList->Save(); });
    }
    if (m_pForumList)
        SaveListStep("FORUMDB.DAT", IDS_10166, [this] { m_pForumList->Save(); });
    if (m_pHPList)
        SaveListStep("HPDB.DAT", IDS_10173, [this] { m_pHPList->Save(); });
    if (m_pKiosaList)
        SaveListStep("KIOSADB.DAT", IDS_10174, [this] { m_pKiosaList->Save(); });
    if (m_pRestrictionList)
        SaveListStep("RESTRICT.DAT", IDS_10177, [this] { m_pRestrictionList->LoadSave(TRUE); });
    if (m_pBillList)
        SaveListStep("BILLDB.DAT", IDS_10178, [this] { m_pBillList->LoadSave(TRUE); });
    if (m_pMailList)
        SaveListStep("MAILDB.DAT", IDS_10185, [this] { m_pMailList->LoadSave(TRUE); });
    // The plugged-in area lists are saved in two parts, one after the mail list and one after the
    // block that ends with the who's who list, so the pointer is kept for the second part.
    IAreaListStore* areaLists = GetPlugPoint<IAreaListStore>();
    if (areaLists)
        areaLists->SaveListsAfterMail(*this);
    if (m_pClipList)
        SaveListStep("CLIP.DAT", 0, [this] { m_pClipList->LoadSave(TRUE); });
    if (m_pBBSList)
        SaveListStep("BBSDB.DAT", 0, [this] { m_pBBSList->LoadSave(TRUE); });
    if (m_pIconArray)
        SaveListStep("ICONARRY.DAT", IDS_10184, [this] { m_pIconArray->LoadSave(TRUE); });
    if (m_pUnReadList)
        SaveListStep("UNREAD.DAT", IDS_10180, [this] { m_pUnReadList->LoadSave(TRUE); });
    if (m_pCheckedList)
        SaveListStep("CHECKED.DAT", IDS_10181, [this] { m_pCheckedList->LoadSave(TRUE); });
    if (m_pFoundList)
        SaveListStep("FOUND.DAT", IDS_10182, [this] { m_pFoundList->LoadSave(TRUE); });
    if (m_pAutoDeleteList)
        SaveListStep("AUTODEL.DAT", IDS_10164, [this] { m_pAutoDeleteList->LoadSave(TRUE); });
    if (m_pOneKeyData)
        SaveListStep("ONEKEY.DAT", IDS_10165, [this] { m_pOneKeyData->LoadSave(TRUE); });
    if (m_pResTitleFormats)
        SaveListStep("RESTITLE.DAT", IDS_10389, [this] { m_pResTitleFormats->LoadSave(TRUE); });
    if (m_pVobiKeyList)
        SaveListStep("EDITKEY.DAT", IDS_10390, [this] { m_pVobiKeyList->LoadSave(TRUE); });
    if (m_pWhosWhoList)
        SaveListStep("WHOSWHO.DAT", IDS_10331, [this] { m_pWhosWhoList->Save(); });
    if (areaLists)
        areaLists->SaveListsAfterAutoDelete(*this);
    if (m_pAccessMethods)
        SaveListStep("ACCESSM2.DAT", IDS_10405, [this] { m_pAccessMethods->Save(); });
    if (m_pAccessPoints)
        SaveListStep("ACCESSST.DAT", IDS_10409, [this] { m_pAccessPoints->Save(); });
    // The settings belong to the application object, so there is no pointer to test, but a damaged
    // settings file is still left alone.
    SaveListStep(kSettingFile, 0, [this] { SaveSettings(); });
}

// The order matters: the external editor's files and SaveAll need the plug points and lists, so
// both come before DeleteObjects. Fonts and the helper link go after the objects.
int CQuilvexApp::ExitInstance()
{
    TapiShutdown();
    if (IExternalEditor* editor = GetPlugPoint<IExternalEditor>())
        editor->EmptyEditFiles(*this);
    SaveAll(TRUE);
    DeleteObjects();
    DeleteNotifications();
    DeleteFonts();
    // The plain pointer is cleared before the owned statistics are freed, so it does not outlive
    // them.
    m_pConnectionStats = nullptr;
    m_connectionStats.reset();
    StopHelperLink();
    return CWinApp::ExitInstance();
}

// Frees the lists without saving, so SaveAll has to run first. Afterwards the list pointers are
// null, which the null tests elsewhere in this class rely on.
void CQuilvexApp::DeleteObjects()
{
    m_bExiting = TRUE;
    // Nothing may reach a list while it goes.
    ReleasePlugPoints();
    m_pWalkList.reset();
    m_pDateList.reset();
    // The to-do lists belong to the program: emptied here, never deleted.
    for (CToDoList* list : {m_pRunList, m_pReturnedList, m_pReservationList})
        if (list)
            list->DeleteAll();
    m_pRunList = nullptr;
    m_pReturnedList = nullptr;
    m_pReservationList = nullptr;
    m_pSessionDoneList.reset();
    m_pDoneList.reset();
    m_pForumList.reset();
    m_pHPList.reset();
    m_pKiosaList.reset();
    m_pRestrictionList.reset();
    m_pBillList.reset();
    m_pMailList.reset();
    m_pWorkspaceList.reset();
    m_pUnReadList.reset();
    m_pCheckedList.reset();
    m_pFoundList.reset();
    m_pAutoDeleteList.reset();
    m_pOneKeyData.reset();
    m_pResTitleFormats.reset();
    m_pVobiKeyList.reset();
    m_pWhosWhoList.reset();
    m_pClipList.reset();
    m_pBBSList.reset();
    m_pIconArray.reset();
    m_pAccessMethods.reset();
    m_pAccessPoints.reset();
    if (IAreaListStore* areaLists = GetPlugPoint<IAreaListStore>())
        areaLists->DeleteLists(*this);
}

void CQuilvexApp::DeleteFonts()
{
    m_pTitleFont.reset();
    m_pTextFont.reset();
    m_pMesEditFont.reset();
    m_pTerminalFont.reset();
    m_pSelectorFont.reset();
    // The dialog font pointer may refer to a font that is not owned here. It is cleared only when
    // it points at the owned one, and the comparison must come before the reset below.
    if (m_dialogFont && m_pDialogFont == m_dialogFont.get())
        m_pDialogFont = nullptr;
    m_dialogFont.reset();
}
