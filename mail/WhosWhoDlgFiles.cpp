// Who's Who's imports, exports and profile reservations (buttons 1114 and 1109).
#include "mail/WhosWhoDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/AddressBookDlg.h"
#include "mail/WhoMemberDlg.h"
#include "mail/WhosWhoFileDlgs.h"
#include "mail/WhosWhoList.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include "store/FileExistsDlg.h"

#include <algorithm>
#include <memory>

namespace {

// Goes into m_nOpCode of each reservation that OnReserveProfiles makes.
constexpr int kProfileReadOpCode = 7168;
constexpr BYTE kEndOfFile = 0x1A;

// For members that no list has taken over yet; once MergeMembers has had them they must not come
// here.
void DeleteAll(std::vector<CWhosWhoData*>& members)
{
    for (CWhosWhoData* member : members)
        delete member;
    members.clear();
}

} // namespace

// The list is walked afresh for each incoming member, so one that equals a member added earlier in
// the same call counts as a duplicate too. The comparison is exact: members that differ just in
// group or in letter case both stay.
void CWhosWhoDlg::MergeMembers(const std::vector<CWhosWhoData*>& members)
{
    CWhosWhoList* list = GetList();
    std::vector<CWhosWhoData*> selected;
    for (CWhosWhoData* member : members) {
        CWhosWhoData* same = nullptr;
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos && !same;) {
            auto* existing = static_cast<CWhosWhoData*>(list->GetNext(pos));
            if (existing->m_strID == member->m_strID && existing->m_strGroup == member->m_strGroup &&
                existing->m_strName == member->m_strName)
                same = existing;
        }
        // A duplicate is freed here, and so is everything passed in when there is no list, so the
        // caller must not use its pointers after the call. The find keeps an existing member from
        // being selected twice when two incoming ones match it.
        if (same || !list) {
            if (same && std::find(selected.begin(), selected.end(), same) == selected.end())
                selected.push_back(same);
            delete member;
            continue;
        }
        list->Add(member);
        selected.push_back(member);
    }
    FillList(&selected);
}

// For imports whose lines carry no group. An import that opened its file but found nobody ends
// with the message here, before dialog 322 is shown.
void CWhosWhoDlg::ChooseGroupAndMerge(std::vector<CWhosWhoData*>& members)
{
    if (members.empty()) {
        AfxMessageBox(IDS_10358);
        return;
    }
    if (RunMemberDialog(members) != IDOK) {
        DeleteAll(members);
        return;
    }
    MergeMembers(members);
    // Drops the pointers without deleting: MergeMembers has kept or freed the objects.
    members.clear();
}

// Both flags must be set before DoModal, as the dialog enables its two export buttons from them
// while it opens.
int CWhosWhoDlg::ChooseFileOperation()
{
    CWhoFileIODlg dialog(this);
    dialog.m_bSomeSelected = m_wndList.GetSelCount() > 0;
    dialog.m_bAnyMember = !m_Shown.empty();
    return dialog.DoModal() == IDOK ? dialog.m_nOperation : -1;
}

// The dialog starts from its own default, not from the value passed in; layout is written only
// after OK.
BOOL CWhosWhoDlg::ChooseLayout(int& layout)
{
    CWhoFileFormatDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    layout = dialog.m_nLayout;
    return TRUE;
}

BOOL CWhosWhoDlg::ChooseFile(BOOL open, CString& path)
{
    const CString title = LoadStringResource(open ? IDS_10070 : IDS_10155);
    CFileDialog dialog(open, nullptr, open ? "*.TXT" : nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       open ? "ﾃｷｽﾄ ﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||"
                            : "ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*||",
                       this);
    // lpstrTitle holds just a pointer, so title has to live until DoModal has returned.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CWhosWhoDlg::OnFileIO()
{
    const int operation = ChooseFileOperation();
    // Cancel must leave before the switch, or -1 would fall into the default branch and start an
    // export.
    if (operation < 0)
        return;
    switch (operation) {
    case CWhoFileIODlg::kImportText:
        ImportTextFile();
        break;
    case CWhoFileIODlg::kImportGroups:
        ImportAddressGroups();
        break;
    case CWhoFileIODlg::kImportGuests: {
        CKiosaGuestImportDlg dialog(this);
        if (dialog.DoModal() == IDOK && !dialog.m_strKiosa.IsEmpty())
            ImportKiosaGuests(dialog.m_strKiosa);
        break;
    }
    // Operations 3 and 4, the two exports, come here.
    default:
        Export(operation == CWhoFileIODlg::kExportSelected);
        break;
    }
}

void CWhosWhoDlg::ImportTextFile()
{
    int layout = kLayoutGroupNameId;
    CString path;
    if (!ChooseLayout(layout) || !ChooseFile(TRUE, path))
        return;
    std::vector<CWhosWhoData*> members;
    if (!ReadMemberFile(path, layout, members)) {
        AfxMessageBox(IDS_10123);
        return;
    }
    // Only the first layout has a group on each line, so its members are merged straight away; the
    // other two need dialog 322 to give them one.
    if (layout != kLayoutGroupNameId) {
        ChooseGroupAndMerge(members);
    } else if (members.empty()) {
        AfxMessageBox(IDS_10358);
    } else {
        MergeMembers(members);
    }
}

void CWhosWhoDlg::ImportAddressGroups()
{
    CAddressGroupImportDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.m_strUserID.IsEmpty())
        return;
    std::vector<CWhosWhoData*> members;
    // For a user ID of ABC this reads MAIL\ABC.ADD under the data folder.
    if (!ReadAddressGroups(GetDataFolderPath("MAIL\\" + dialog.m_strUserID + ".ADD"), members)) {
        AfxMessageBox(IDS_10380);
        return;
    }
    ChooseGroupAndMerge(members);
}

// A missing guest file ends silently, but one that opens and yields no guest still brings up the
// message in ChooseGroupAndMerge.
void CWhosWhoDlg::ImportKiosaGuests(const char* kiosa)
{
    std::vector<CWhosWhoData*> members;
    if (!ReadKiosaGuests(GetDataFolderPath(CString("KIOSA\\") + kiosa + ".GUE"), members))
        return; // no guest file: nothing to say
    ChooseGroupAndMerge(members);
}

void CWhosWhoDlg::Export(BOOL selectedOnly)
{
    int layout = kLayoutGroupNameId;
    CString path;
    if (!ChooseLayout(layout) || !ChooseFile(FALSE, path))
        return;
    CShareFile file;
    CFileStatus status;
    // An existing file of zero bytes counts as absent: there is nothing to append to or to lose,
    // so the user is not asked.
    const BOOL exists = CFile::GetStatus(path, status) && status.m_size > 0;
    BOOL append = FALSE;
    if (exists) {
        CFileExistsDlg ask(this);
        const INT_PTR answer = ask.DoModal();
        if (answer != CFileExistsDlg::kAppend && answer != CFileExistsDlg::kOverwrite)
            return;
        append = answer == CFileExistsDlg::kAppend;
    }
    // Appending needs read access as well, because the last byte is looked at below; modeCreate
    // empties the file when it is overwritten.
    const UINT mode = append ? UINT(CFile::modeReadWrite) : UINT(CFile::modeWrite) | UINT(CFile::modeCreate);
    if (!file.Open(path, mode)) {
        AfxMessageBox(IDS_10123);
        return;
    }
    if (append) {
        file.SeekToEnd();
        // Seeking to one byte before the end would fail in an empty file.
        if (file.GetLength() > 0) {
            // A final end-of-file mark is written over.
            BYTE last = 0;
            // In a file of 101 bytes this reads the byte at offset 100. If it is the mark, the
            // position goes back to 100 and the first exported line replaces it; otherwise writing
            // starts at 101.
            file.Seek(-1, CFile::end);
            if (file.Read(&last, 1) == 1 && last == kEndOfFile)
                file.Seek(-1, CFile::end);
            else
                file.SeekToEnd();
        }
    }
    const std::vector<CWhosWhoData*> members = selectedOnly ? GetSelectedMembers() : m_Shown;
    for (const CWhosWhoData* member : members) {
        const CString line = MemberFileLine(*member, layout);
        file.Write(line.GetString(), UINT(line.GetLength()));
    }
    file.Close();
    AfxMessageBox(IDS_10359);
}

void CWhosWhoDlg::OnReserveProfiles()
{
    // May yield no profile document; ChooseProfileReadings accepts null.
    CProfDoc* profiles = EnsureProfileWindow();
    CProfileReadReserveDlg dialog(this);
    dialog.m_bSomeSelected = m_wndList.GetSelCount() > 0;
    dialog.m_bAnyMember = !m_Shown.empty();
    if (dialog.DoModal() != IDOK)
        return;
    const std::vector<CWhosWhoData*> members =
        dialog.m_nAction == CProfileReadReserveDlg::kAll ? m_Shown : GetSelectedMembers();
    const std::vector<const CWhosWhoData*> taken = ChooseProfileReadings(
        members, dialog.m_bRecentOnly, dialog.m_nDays, CTime::GetCurrentTime(), profiles);
    if (taken.empty()) {
        AfxMessageBox(IDS_10356);
        return;
    }
    // The question shows how many readings are left after filtering, which can be fewer than the
    // members chosen.
    CString question;
    question.Format("%d ", int(taken.size()));
    question += LoadStringResource(IDS_10357);
    if (AfxMessageBox(question, MB_OKCANCEL) != IDOK)
        return;
    // Asked once, so all reservations of this run get the same hold state.
    const int hold = AskReservationHold(kHoldNone, this);
    CToDoList* reservations = GetReservationList();
    for (const CWhosWhoData* member : taken) {
        auto* item = new CToDoItem;
        item->m_strArea = "PROFILE";
        item->m_strSubArea = "PROFILE";
        item->m_nOpCode = kProfileReadOpCode;
        // The item gets the ID and name as strings and not the member itself, so it does not
        // depend on the member staying in the list.
        item->m_strParam[0] = member->m_strID;
        item->m_strParam[1] = member->m_strName;
        item->m_nHoldState = hold;
        reservations->AddSorted(item);
    }
}
