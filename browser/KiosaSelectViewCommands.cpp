// The group-forum selector's commands that change something: adding, deleting, archiving and
// renaming group forums, their passwords, IDs and handles, reservations and the icon window.
#include "app/QuilvexApp.h"
#include "areas/IdHandlesDlg.h"
#include "areas/KiosaDownloadDlg.h"
#include "areas/KiosaGuestDlg.h"
#include "areas/KiosaMaintenanceDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/AddKiosaDlg.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/DeleteHomePartyDlg.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "browser/KiosaSelectView.h"
#include "browser/NameDlg.h"
#include "browser/SearchStringDlg.h"
#include "core/InternalNotification.h"
#include "core/ShareFile.h"
#include "editor/UpWizardDlg.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"

#include <memory>

namespace {

const char kArea[] = "KIOSA";
constexpr int kHandleChange = 0x300;
// The files of a group forum, the index first.
const char* const kLiveFiles[] = {".KIX", ".TXT", ".TT$", ".ME$", ".DAT", ".GUE"};

// Gives the part of text after its first n characters; a text of n or fewer gives an empty string.
// With n = 28, a line of 28 characters yields nothing and one of 30 yields its last two.
CString From(const CString& text, int n)
{
    return text.GetLength() > n ? text.Mid(n) : CString();
}

// Asks CheckAreaName again only for its message. If that check accepts the name, nothing is shown,
// even though the caller could not build a path.
void ReportRefusedName(const char* id)
{
    CString message;
    if (!CheckAreaName(id, message))
        AfxMessageBox(message);
}

} // namespace

void CKiosaSelectView::OnAdd()
{
    CAddKiosaDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The pointer owns the entry until the list has accepted it, so each early return below frees
    // it.
    auto kiosa = std::make_unique<CKiosaData>();
    kiosa->m_strName = dialog.m_strID;
    kiosa->m_strPassword = dialog.m_strPassword;
    kiosa->m_strHandle1 = dialog.m_strHandle;
    kiosa->m_strID1 = dialog.m_strReadingID;
    if (!m_pKiosaList)
        return;
    if (m_pKiosaList->FindByName(dialog.m_strID)) {
        AfxMessageBox(IDS_10086);
        return;
    }
    // A name that cannot name a file is refused by the list, which says why.
    if (!m_pKiosaList->AddSorted(kiosa.get()))
        return;
    // The list holds the entry from here on; freeing it here too would leave the list with a
    // dangling pointer.
    kiosa.release();
    // A handle entered for the new forum is also queued as a handle change, made under the reading
    // ID from the dialog. Without a handle only the entry is added.
    if (!dialog.m_strHandle.IsEmpty()) {
        auto item = std::make_unique<CToDoItem>();
        item->m_strUserID = dialog.m_strReadingID;
        item->m_strArea = kArea;
        item->m_strSecondKey = dialog.m_strID;
        item->m_strSubArea = dialog.m_strID;
        item->m_nOpCode = kHandleChange;
        item->m_strParam[0] = dialog.m_strHandle;
        item->m_strParam[1] = "新規";
        AddReservation(item.release());
    }
    // The list box is rebuilt first, because SelectById can only find the new forum once its line
    // exists.
    FillList();
    SelectById(dialog.m_strID);
}

// Removes the selected forum, live or archived, after a confirmation. The records go first, then
// the files if the user asked for that, and the list entry last.
void CKiosaSelectView::OnDelete()
{
    if (RefuseWhileBusy())
        return;
    const CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa)
        return;
    // A copy, because the name is still needed while the entry it came from is being removed.
    const CString id = kiosa->m_strName;
    CDeleteHomePartyDlg dialog;
    dialog.SetItem(IDS_10321, id);
    // Only IDCANCEL stops the deletion; another result goes on with it.
    if (dialog.DoModal() == IDCANCEL)
        return;
    // A stored name that cannot name a file touches no file: only its entry and records go.
    CString paths[6];
    // Only the index suffix depends on the state: an archived forum has .OKX where a live one has
    // .KIX. The other five suffixes are the same for both, so the loop below starts at 1 and never
    // uses the .KIX in kLiveFiles.
    const BOOL named = MakeSelectorFilePath(kArea, id, IsArchivedKey(id) ? ".OKX" : ".KIX", paths[0]);
    for (int i = 1; named && i < 6; ++i)
        MakeSelectorFilePath(kArea, id, kLiveFiles[i], paths[i]);
    // Announced while the index still exists, before its deletion below.
    if (named)
        NotifyIndexDeleting(paths[0]);
    RemoveClosedForum(kArea, id);
    CLastRoomData::Remove(kArea, id);
    // Without this choice the files stay on disk, though the entry still goes.
    if (named && dialog.m_bDeleteLogs) {
        // .ME$, .TT$, .DAT, .TXT, the index, .GUE
        for (int i : {3, 2, 4, 1, 0, 5}) {
            // The first file that cannot be deleted ends the command before RemoveByName, so the
            // forum stays listed. Files already deleted are not brought back.
            if (!DeleteFileWithRetry(paths[i])) {
                FillList();
                return;
            }
        }
    }
    m_pKiosaList->RemoveByName(id);
    FillList();
}

CString CKiosaSelectView::FindFreeArchiveId() const
{
    // The leading :: calls the shared search function; without it the name would mean this method.
    // The callback reports an ID as taken when the list has it, and with no list only the files on
    // disk decide.
    return ::FindFreeArchiveId(kArea, kFirstArchive, kLastArchive, {".OKX", ".TXT", ".TT$", ".ME$", ".DAT", ".GUE"},
                               [this](const CString& id) { return m_pKiosaList && m_pKiosaList->FindByName(id); });
}

// Closes the selected live forum: it asks for the archive's name, proposing the current title, and
// leaves the move to ArchiveKiosa.
void CKiosaSelectView::OnCloseKiosa()
{
    if (RefuseWhileBusy())
        return;
    CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName))
        return;
    CString index;
    // Tried before the name is asked for, so a forum whose ID cannot form a path is refused before
    // the user types anything.
    if (!MakeSelectorFilePath(kArea, kiosa->m_strName, ".KIX", index)) {
        ReportRefusedName(kiosa->m_strName);
        return;
    }
    CString proposal;
    // The line in the last-room record is preferred to the entry's own title. Both hold the title
    // from position 28, so a recorded line of 28 characters or fewer has none and the entry's line
    // is used.
    CLastRoomData last(kArea, kiosa->m_strName);
    if (last.Load() && last.m_strRoomListLine.GetLength() > kTitleOffset)
        proposal = From(last.m_strRoomListLine, kTitleOffset);
    else
        proposal = From(kiosa->m_strTitle, kTitleOffset);
    CString name;
    if (!CNameDlg::AskName(name, "閉鎖", proposal))
        return;
    // Has to come before ArchiveKiosa, which moves this .KIX away as .OKX.
    NotifyIndexDeleting(index);
    ArchiveKiosa(*kiosa, name);
}

// Builds the archived entry first, moves the files, and registers the entry only after the move,
// so a refused move leaves the list unchanged. The live entry is not removed: it stays registered
// under its old ID.
BOOL CKiosaSelectView::ArchiveKiosa(CKiosaData& live, const CString& name)
{
    const CString candidate = FindFreeArchiveId();
    if (candidate.IsEmpty())
        return FALSE;
    const CString id = live.m_strName;
    auto archived = std::make_unique<CKiosaData>();
    archived->m_strName = candidate;
    archived->m_strTitle = name;
    // Only the first handle and the two passwords are carried over; the reading IDs and the other
    // handles stay with the live entry.
    archived->m_strHandle1 = live.m_strHandle1;
    archived->m_strPassword = live.m_strPassword;
    archived->m_strPassword2 = live.m_strPassword2;
    // The index is the one file that changes its suffix, from .KIX to .OKX, and it is listed last.
    const SelectorMoveResult result = MoveSelectorFiles(
        kArea, id, candidate,
        {{".ME$", ".ME$"}, {".TT$", ".TT$"}, {".DAT", ".DAT"}, {".GUE", ".GUE"}, {".TXT", ".TXT"}, {".KIX", ".OKX"}});
    if (result == SelectorMoveResult::kRefused)
        return FALSE;
    if (result != SelectorMoveResult::kDone) {
        // Moved files stay reachable: they are kept under the archived entry.
        if (result == SelectorMoveResult::kPartlyMoved && m_pKiosaList->AddSorted(archived.get())) {
            // Ownership passes to the list only after it accepted the entry. If it refuses, the
            // notice is skipped too, since it names an entry that would not exist.
            archived.release();
            CString notice;
            notice.Format("キオサの閉鎖は完了していません。移動済みのファイルは「%s」(%s)に登録しました。",
                          name.GetString(), candidate.GetString());
            AfxMessageBox(notice);
        }
        FillList();
        return FALSE;
    }
    // The archive gets an empty text file if the move brought none.
    CString text;
    if (MakeSelectorFilePath(kArea, candidate, ".TXT", text))
        CreateEmptyFileIfMissing(text);
    RemoveClosedRoom(kArea, id, candidate);
    // The live forum's record starts afresh and is marked closed. With its line emptied, the next
    // close falls back on the entry's title for its proposal.
    CLastRoomData last(kArea, id);
    if (last.Load()) {
        last.m_wLastRead = 0;
        last.m_strRoomListLine.Empty();
        last.m_nPointerValid = 1;
        last.m_nClosed = 1;
        last.Save();
    }
    if (m_pKiosaList->AddSorted(archived.get()))
        archived.release();
    FillList();
    return TRUE;
}

// Changes only the shown title of an archived forum; its ID, and so its file names, stay the same.
void CKiosaSelectView::OnRename()
{
    CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || !IsArchivedKey(kiosa->m_strName))
        return;
    CString caption;
    caption.LoadString(IDS_10317);
    CString name;
    if (!CNameDlg::AskName(name, caption, kiosa->m_strTitle))
        return;
    kiosa->m_strTitle = name;
    FillList();
    // Other windows may show the old name, so they are told as well.
    SendNotificationToAllChildren(kNotifyAreaNames, 0);
}

void CKiosaSelectView::OnEnterPassword()
{
    CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName))
        return;
    EnterStoredPassword(kiosa->m_strPassword, CString("キオサ ") + kiosa->m_strName);
}

void CKiosaSelectView::OnSettingsRead()
{
    CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa)
        return;
    CIdHandlesDlg dialog;
    if (!dialog.Fill(kArea, kiosa->m_strName, kiosa->m_strID1, kiosa->m_strHandle1, kiosa->m_strID2,
                     kiosa->m_strHandle2, kiosa->m_strID3, kiosa->m_strHandle3))
        return;
    dialog.DoModal();
    // Runs however the dialog ended, so the form shows the entry's present values.
    UpdateDetails();
}

// Opens only for a live forum whose ID is also one of the configured user IDs.
void CKiosaSelectView::OnMaintenance()
{
    CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName) || !IsConfiguredUserId(kiosa->m_strName))
        return;
    CKiosaMaintenanceDlg dialog(kiosa);
    dialog.DoModal();
}

void CKiosaSelectView::OnGuest()
{
    if (const CKiosaData* kiosa = GetSelectedKiosa()) {
        CKiosaGuestDlg dialog(kiosa->m_strName);
        dialog.DoModal();
    }
}

void CKiosaSelectView::OnAddToSelector()
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    CQuilvexApp* app = GetQuilvexApp();
    if (!kiosa || !app->m_pIconArray)
        return;
    // Live and archived forums get different icons, chosen by the form of the ID.
    const UINT icon = IsArchivedKey(kiosa->m_strName) ? IDS_10099 : IDS_10098;
    app->m_pIconArray->Add(new CDocumentIconData(icon, kArea, kiosa->m_strName));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

void CKiosaSelectView::OnUploadReservation()
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName))
        return;
    CUpWizardDlg wizard;
    wizard.SetTarget(kArea, kiosa->m_strName, "", "", "", "", "", "", kiosa->m_strID1, kiosa->m_strHandle1,
                     kiosa->m_strID2, kiosa->m_strHandle2, kiosa->m_strID3, kiosa->m_strHandle3);
    wizard.DoModal();
}

void CKiosaSelectView::OnDownloadReservation()
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName))
        return;
    CKiosaDownloadDlg dialog;
    dialog.SetTarget(kArea, kiosa->m_strName, "");
    dialog.DoModal();
}

// Unlike the neighbouring commands, this one also runs when no forum is selected.
void CKiosaSelectView::OnSearchString()
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    CSearchStringDlg dialog;
    dialog.Init(kArea, kiosa ? kiosa->m_strName.GetString() : "", "", FALSE);
    dialog.DoModal();
}
