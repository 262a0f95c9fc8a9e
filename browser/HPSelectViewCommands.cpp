// The home-party selector's commands that change something: adding, deleting and archiving home
// parties, their descriptions, passwords, IDs and handles, and the icon window.
#include "app/QuilvexApp.h"
#include "areas/AddHPDlg.h"
#include "areas/CloseHPDlg.h"
#include "areas/IdHandlesDlg.h"
#include "autopilot/WalkList.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/DeleteHomePartyDlg.h"
#include "browser/DocumentIconData.h"
#include "browser/HPSelectView.h"
#include "browser/IconArray.h"
#include "browser/SearchStringDlg.h"
#include "core/InternalNotification.h"
#include "core/ShareFile.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/HPList.h"

#include <memory>

namespace {

const char kArea[] = "HP";

} // namespace

void CHPSelectView::OnAdd()
{
    CAddHPDlg dialog;
    if (dialog.DoModal() != IDOK || !m_pHPList)
        return;
    if (m_pHPList->Find(dialog.m_strID)) {
        AfxMessageBox(IDS_10086);
        return;
    }
    // The unique_ptr owns the entry until AddSorted accepts it. On a refusal the entry is freed on
    // return, and CheckAreaName supplies the reason when the ID itself is at fault.
    auto party = std::make_unique<CHPData>();
    party->m_strKey = dialog.m_strID;
    party->m_strDescription = dialog.m_strDescription;
    party->m_strPassword = dialog.m_strPassword;
    party->m_strHandle1 = dialog.m_strHandle;
    party->m_strID1 = dialog.m_strReadingID;
    if (!m_pHPList->AddSorted(party.get())) {
        CString message;
        if (!CheckAreaName(dialog.m_strID, message))
            AfxMessageBox(message);
        return;
    }
    party.release();
    FillList();
    // FillList brings back the old row number, which the insertion may have given to another
    // party, so the new one is picked by key.
    SelectById(dialog.m_strID);
}

void CHPSelectView::OnDelete()
{
    if (RefuseWhileBusy())
        return;
    const CHPData* party = GetSelectedHomeParty();
    if (!party)
        return;
    // A copy, because the entry that holds the key is taken out of the list below.
    const CString id = party->m_strKey;
    CDeleteHomePartyDlg dialog;
    dialog.SetItem(IDS_10320, id);
    if (dialog.DoModal() == IDCANCEL)
        return;
    // A stored key that cannot name a file touches no file: only its entry and records go.
    CString index, text, capture;
    const BOOL named = MakeSelectorFilePath(kArea, id, ".HIX", index) &&
                       MakeSelectorFilePath(kArea, id, ".TXT", text) &&
                       MakeSelectorFilePath(kArea, id, ".NE$", capture);
    // Sent even when the logs are kept, and before any file is deleted.
    if (named)
        NotifyIndexDeleting(index);
    RemoveClosedForum(kArea, id);
    // The index goes last. If a deletion fails, the method returns before Remove, so the entry
    // stays listed and the remaining files can still be reached through it.
    if (named && dialog.m_bDeleteLogs) {
        for (const CString* path : {&capture, &text, &index})
            if (!DeleteFileWithRetry(*path))
                return;
    }
    m_pHPList->Remove(id);
    FillList();
}

CString CHPSelectView::FindFreeArchiveId() const
{
    // The leading :: picks the free function, which this member's name would otherwise hide. The
    // lambda reports IDs already in the list as taken; with no list it reports none.
    return ::FindFreeArchiveId(kArea, kFirstArchive, kLastArchive, {".HIX", ".TXT", ".NE$"},
                               [this](const CString& id) { return m_pHPList && m_pHPList->Find(id); });
}

void CHPSelectView::OnCloseHomeParty()
{
    if (RefuseWhileBusy())
        return;
    const CHPData* party = GetSelectedHomeParty();
    // An archived party cannot be archived again.
    if (!party || IsArchivedKey(party->m_strKey))
        return;
    CCloseHPDlg dialog;
    dialog.m_strDescription = party->m_strDescription;
    if (dialog.DoModal() == IDCANCEL)
        return;
    ArchiveHomeParty(*party, dialog.m_strDescription);
}

// The checks that can refuse come first, then the files move, and the list changes last, so a
// refused move adds no entry. The live entry is only read here.
BOOL CHPSelectView::ArchiveHomeParty(const CHPData& live, const CString& description)
{
    const CString id = live.m_strKey;
    CString index;
    if (!MakeSelectorFilePath(kArea, id, ".HIX", index)) {
        CString message;
        CheckAreaName(id, message);
        AfxMessageBox(message);
        return FALSE;
    }
    const CString candidate = FindFreeArchiveId();
    if (candidate.IsEmpty())
        return FALSE;
    // Filled in before the move because both a complete and a partial move register this same
    // entry.
    auto archived = std::make_unique<CHPData>();
    archived->m_strKey = candidate;
    archived->m_strDescription = description;
    archived->m_strNote = live.m_strNote;
    archived->m_strHandle1 = live.m_strHandle1;
    archived->m_strPassword = live.m_strPassword;
    archived->m_bExtended = live.m_bExtended;
    NotifyIndexDeleting(index);
    // Each pair gives the extension before and after; they are equal, so only the ID part of the
    // names changes.
    const SelectorMoveResult result =
        MoveSelectorFiles(kArea, id, candidate, {{".NE$", ".NE$"}, {".TXT", ".TXT"}, {".HIX", ".HIX"}});
    if (result == SelectorMoveResult::kRefused)
        return FALSE;
    // Only a partial move adds an entry; another unfinished result just refills the list. The
    // notice appears only if the entry was accepted, as it names where the files are registered.
    if (result != SelectorMoveResult::kDone) {
        // Moved files stay reachable: they are kept under the archived entry.
        if (result == SelectorMoveResult::kPartlyMoved && m_pHPList->AddSorted(archived.get())) {
            archived.release();
            CString notice;
            notice.Format(
                "ホームパーティの閉鎖は完了していません。移動済みのファイルは「%s」(%s)に登録しました。",
                description.GetString(), candidate.GetString());
            AfxMessageBox(notice);
        }
        FillList();
        return FALSE;
    }
    CString text;
    if (MakeSelectorFilePath(kArea, candidate, ".TXT", text))
        CreateEmptyFileIfMissing(text);
    RemoveClosedRoom(kArea, id, candidate);
    if (m_pHPList->AddSorted(archived.get()))
        archived.release();
    FillList();
    return TRUE;
}

void CHPSelectView::OnChangeDescription()
{
    CHPData* party = GetSelectedHomeParty();
    if (!party)
        return;
    CCloseHPDlg dialog;
    dialog.m_strDescription = party->m_strDescription;
    // The dialog for closing serves here too, with its own caption, and archived parties can be
    // given a new description as well.
    dialog.m_strCaption.LoadString(IDS_10316);
    if (dialog.DoModal() == IDCANCEL)
        return;
    party->m_strDescription = dialog.m_strDescription;
    FillList();
    SendNotificationToAllChildren(kNotifyAreaNames, 0);
}

void CHPSelectView::OnEnterPassword()
{
    CHPData* party = GetSelectedHomeParty();
    if (!party || IsArchivedKey(party->m_strKey))
        return;
    EnterStoredPassword(party->m_strPassword, CString("ホームパーティ ") + party->m_strKey);
}

void CHPSelectView::OnHandleSettings()
{
    CHPData* party = GetSelectedHomeParty();
    if (!party || IsArchivedKey(party->m_strKey))
        return;
    CIdHandlesDlg dialog;
    if (!dialog.Fill(kArea, party->m_strKey, party->m_strID1, party->m_strHandle1, party->m_strID2,
                     party->m_strHandle2, party->m_strID3, party->m_strHandle3))
        return;
    dialog.DoModal();
    // The dialog's result is not examined; the panel is reread either way, since it shows the
    // first ID and handle of the three pairs.
    UpdateDetails();
}

void CHPSelectView::OnAddToSelector()
{
    const CHPData* party = GetSelectedHomeParty();
    CQuilvexApp* app = GetQuilvexApp();
    if (!party || !app->m_pIconArray)
        return;
    // The array owns its icons and deletes them, so nothing is freed here.
    app->m_pIconArray->Add(new CDocumentIconData(IDS_10087, kArea, party->m_strKey));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

void CHPSelectView::OnSearchString()
{
    const CHPData* party = GetSelectedHomeParty();
    CSearchStringDlg dialog;
    // With nothing selected the search dialog still opens, with no party preset.
    dialog.Init(kArea, party ? party->m_strKey.GetString() : "", "", FALSE);
    dialog.DoModal();
}
