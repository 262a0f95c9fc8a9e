/*
 * Offers one action for the mails whose titles the caller supplies and turns the selected lines
 * into reservations. SetLists has to come before the dialog runs; it stores pointers only, so the
 * caller's lists must outlive the dialog. OnInitDialog enables the actions whose list has entries
 * and checks the first of them, and OnActionChanged fills the target box from the list of the
 * checked action. OnOK uses the numbers of the selected lines as indexes into that same list, so
 * box and list must keep the same order. The sent-book action needs no list and adds a single
 * item.
 */
#include "mail/MailDownloadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/MailDB.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include <memory>

namespace {

constexpr char kMailArea[] = "MAIL";
constexpr char kSentBookArea[] = "zMAIL";
constexpr int kKindColumn = 23;

// A title of 23 characters or fewer gives an empty string, which is not the same as the blank kind
// " ".
CString KindOf(const CString& title)
{
    return title.GetLength() > kKindColumn ? title.Mid(kKindColumn, 1) : CString();
}

// A null list or an index out of range gives an empty string, so a missing sender simply leaves
// its parameter blank.
CString At(CStringList* list, int index)
{
    if (!list || index < 0 || index >= list->GetCount())
        return CString();
    return list->GetAt(list->FindIndex(index));
}

} // namespace

BEGIN_MESSAGE_MAP(CMailDownloadDlg, CQvxDialog)
    ON_BN_CLICKED(kReadRadio, OnActionChanged)
    ON_BN_CLICKED(kBookAddRadio, OnActionChanged)
    ON_BN_CLICKED(kBookReplaceRadio, OnActionChanged)
    ON_BN_CLICKED(kDeleteRadio, OnActionChanged)
    ON_BN_CLICKED(kSentBookRadio, OnActionChanged)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
END_MESSAGE_MAP()

CMailDownloadDlg::CMailDownloadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

// Entry i of b belongs to entry i of a. A null list is treated like an empty one.
void CMailDownloadDlg::SetLists(CStringList* a, CStringList* b, CStringList* c, CStringList* d, const CString& userId)
{
    m_pA = a;
    m_pB = b;
    m_pC = c;
    m_pD = d;
    m_strUserID = userId;
}

void CMailDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kUserIdStatic, m_UserId);
    DDX_Control(pDX, kReadRadio, m_Read);
    DDX_Control(pDX, kBookAddRadio, m_BookAdd);
    DDX_Control(pDX, kBookReplaceRadio, m_BookReplace);
    DDX_Control(pDX, kDeleteRadio, m_Delete);
    DDX_Control(pDX, kSentBookRadio, m_SentBook);
    DDX_Control(pDX, kTargetList, m_TargetList);
    DDX_Control(pDX, kFileEdit, m_FileEdit);
    DDX_Control(pDX, kBrowseButton, m_Browse);
}

BOOL CMailDownloadDlg::OnInitDialog()
{
    // The base class comes first because its initialisation runs DoDataExchange, which ties the
    // members used below to their controls.
    const BOOL result = CQvxDialog::OnInitDialog();
    m_UserId.SetWindowText(m_strUserID);
    auto empty = [](CStringList* list) { return !list || list->GetCount() == 0; };
    // The first action that has entries wins, in the order read, add to the book, delete. With a
    // empty, two titles in c and three in d, adding to the book is checked; replacing is enabled
    // as well but has to be chosen by hand.
    BOOL checked = FALSE;
    m_Read.EnableWindow(!empty(m_pA));
    if (!empty(m_pA)) {
        m_Read.SetCheck(BST_CHECKED);
        checked = TRUE;
    }
    m_BookAdd.EnableWindow(!empty(m_pC));
    m_BookReplace.EnableWindow(!empty(m_pC));
    if (!empty(m_pC) && !checked) {
        m_BookAdd.SetCheck(BST_CHECKED);
        checked = TRUE;
    }
    m_Delete.EnableWindow(!empty(m_pD));
    if (!empty(m_pD) && !checked) {
        m_Delete.SetCheck(BST_CHECKED);
        checked = TRUE;
    }
    if (!checked)
        m_SentBook.SetCheck(BST_CHECKED);
    // SetCheck sends no click message, so the box and the file controls are brought into line by
    // this call.
    OnActionChanged();
    return result;
}

// A file name only for the one binary (or NAPLPS) mail, which is stored as a file.
BOOL CMailDownloadDlg::FileNameAllowed() const
{
    // One name cannot serve several mails: OnOK would write the same name into the item of each.
    if (!m_pA || m_pA->GetCount() != 1)
        return FALSE;
    const CString kind = KindOf(m_pA->GetHead());
    return kind != " " && kind != "S" && kind != "M" && kind != "A";
}

void CMailDownloadDlg::OnActionChanged()
{
    BOOL fileControls = FALSE;
    if (m_Read.GetCheck() == BST_CHECKED) {
        FillTargetList(m_pA);
        fileControls = FileNameAllowed();
    } else if (m_BookAdd.GetCheck() == BST_CHECKED || m_BookReplace.GetCheck() == BST_CHECKED) {
        FillTargetList(m_pC);
    } else if (m_Delete.GetCheck() == BST_CHECKED) {
        FillTargetList(m_pD);
    } else if (m_SentBook.GetCheck() == BST_CHECKED) {
        FillTargetList(nullptr);
    } else {
        return;
    }
    m_FileEdit.EnableWindow(fileControls);
    m_Browse.EnableWindow(fileControls);
}

void CMailDownloadDlg::FillTargetList(CStringList* list)
{
    m_TargetList.ResetContent();
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // The number returned here must equal the title's index in the list; a sorted box would
        // make OnOK reserve other mails than those shown as selected.
        const int line = m_TargetList.AddString(list->GetNext(pos));
        m_TargetList.SetSel(line, TRUE);
    }
}

void CMailDownloadDlg::OnBrowse()
{
    CString path;
    if (AskFileName(path))
        m_FileEdit.SetWindowText(path);
}

BOOL CMailDownloadDlg::AskFileName(CString& path)
{
    // A save dialog without the system's overwrite prompt: OnOK asks about an existing file
    // itself, which also covers a name typed into the edit field.
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    // Held in a local until DoModal returns, because lpstrTitle only points to the text.
    const CString title = LoadStringResource(IDS_10071);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

std::vector<int> CMailDownloadDlg::SelectedLines()
{
    std::vector<int> lines;
    // GetSel returns a negative value on error, hence the test for more than 0.
    for (int i = 0; i < m_TargetList.GetCount(); ++i)
        if (m_TargetList.GetSel(i) > 0)
            lines.push_back(i);
    return lines;
}

CToDoItem* CMailDownloadDlg::NewItem(int opCode) const
{
    return NewUserAreaItem(m_strUserID, kMailArea, opCode);
}

void CMailDownloadDlg::OnOK()
{
    if (m_SentBook.GetCheck() == BST_CHECKED) {
        // Asked while the dialog is still open, so a refusal leads back to it with nothing
        // reserved.
        if (AfxMessageBox(IDS_10349, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        CQvxDialog::OnOK();
        CToDoItem* item = NewItem(kToDoSendBookGet);
        // NewItem has set the MAIL area; this item goes to the sent book's area instead.
        item->m_strArea = kSentBookArea;
        AddReservation(item);
        CQuilvexApp* app = GetQuilvexApp();
        if (app && app->m_pMailList)
            app->m_pMailList->Find(m_strUserID)->m_nUnconfirmedSent = 1;
        return;
    }
    const BOOL read = m_Read.GetCheck() == BST_CHECKED;
    const BOOL bookAdd = m_BookAdd.GetCheck() == BST_CHECKED;
    const BOOL bookReplace = m_BookReplace.GetCheck() == BST_CHECKED;
    const BOOL remove = m_Delete.GetCheck() == BST_CHECKED;
    if (!read && !bookAdd && !bookReplace && !remove)
        return;
    if (SelectedLines().empty()) {
        AfxMessageBox(IDS_10279);
        return;
    }
    CString file;
    m_FileEdit.GetWindowText(file);
    if (read && !file.IsEmpty()) {
        CShareFile existing;
        // A relative name is looked up in the DOWNLOAD folder, and a file that opens counts as
        // existing. The item below still gets the name as it was entered, not this path.
        if (existing.Open(MakePathIfRelative(GetDataFolderPath("DOWNLOAD"), file), CFile::modeRead)) {
            existing.Close();
            if (AfxMessageBox(IDS_10038, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    // Read before the base OnOK ends the dialog.
    const std::vector<int> lines = SelectedLines();
    CQvxDialog::OnOK();
    const int hold = AskReservationHold(kHoldNone);
    CToDoList* reservations = GetReservationList();
    if (!reservations)
        return;
    // The list has to be the one OnActionChanged showed for the same action, or the line numbers
    // would point at other titles.
    CStringList* list = read ? m_pA : (bookAdd || bookReplace) ? m_pC : m_pD;
    const int opCode = read ? kToDoMailReceive
                            : bookAdd ? kToDoAddressFromMailAdd
                                      : bookReplace ? kToDoAddressFromMailReplace : kToDoMailDelete;
    for (int i : lines) {
        CToDoItem* item = NewItem(opCode);
        item->m_strParam[0] = At(list, i);
        if (read) {
            item->m_strParam[1] = file;
            item->m_strParam[2] = At(m_pB, i);
        }
        item->m_nHoldState = hold;
        reservations->AddSorted(item);
    }
    // Saved once, after the last item is in.
    reservations->Save();
}
