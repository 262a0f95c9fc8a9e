/*
 * Shows one user's address book as last read from the host and lets the user prepare reserved
 * changes to it; the book itself is not altered here. While the main dialog is open, the user's
 * address book items are moved out of the shared reservation list into m_pPrivate, and closing the
 * dialog moves them back. The buttons create, edit or delete items in that private list, with
 * smaller dialogs filling in the group name and the IDs. The reservation box mirrors the private
 * list line by line, so it is refilled after a change. A separate dialog at the end chooses a user
 * ID.
 */
#include "mail/AddressBookDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/WhosWhoDlg.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kBook = 237;
constexpr int kAddGroup = 952;
constexpr int kAddMembers = 136;
constexpr int kRename = 395;
constexpr int kDelete = 379;
constexpr int kRead = 359;
constexpr int kReservations = 292;
constexpr int kEditReservation = 956;
constexpr int kDeleteReservations = 955;
constexpr int kGroupEdit = 959;
constexpr int kIdEdit = 894;
constexpr int kWhosWho = 979;
constexpr int kUserIds = 892;
constexpr int kMaxLine = 32000;
// Width of the group column in the address file: seven two-byte characters and four blanks stand
// before "ID" in the headers, 14 + 4 = 18. A name of at most kMaxGroupName bytes thus keeps two
// blanks behind it.
constexpr int kGroupColumns = 18;
constexpr int kMaxGroupName = 16;
constexpr int kWhosWhoLimit = 300;
const char kNarrowHeader[] = "同報グループ名    ID                名前";
const char kWideHeader[] = "同報グループ名    ID                                  名前";
const int kGroupMarkLength = int(std::strlen(CAddressBookDlg::kGroupMark));

// Compares bytes, so a prefix with two-byte characters needs its length in bytes, as std::strlen
// gives it.
BOOL StartsWith(const CString& text, const char* prefix, int length)
{
    return text.GetLength() >= length && std::strncmp(text, prefix, size_t(length)) == 0;
}

// The same range as CAddressBookAP::IsAddressBookCode. The two have to change together, or the
// dialog would show other items than a run carries out.
BOOL IsAddressBookCode(int code)
{
    return code >= 160 && code <= 223;
}

std::vector<int> SelectedLines(const CListBox& list)
{
    std::vector<int> lines;
    // GetSel gives LB_ERR, a negative number, on failure, so the test is for more than 0. The
    // lines come out in ascending order.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            lines.push_back(i);
    return lines;
}

} // namespace

// Shows the message itself, so a caller just has to stop on FALSE. The length counts bytes: 16
// allow eight two-byte characters.
BOOL CheckAddressGroupName(const CString& name)
{
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_10250);
        return FALSE;
    }
    if (name.GetLength() > kMaxGroupName) {
        AfxMessageBox(IDS_10251);
        return FALSE;
    }
    return TRUE;
}

// ---- Dialog 296 ----

// clang-format off
BEGIN_MESSAGE_MAP(CAddressBookDlg, CQvxDialog)
    ON_BN_CLICKED(kAddGroup, OnAddGroup)
    ON_BN_CLICKED(kAddMembers, OnAddMembers)
    ON_BN_CLICKED(kRename, OnRename)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_BN_CLICKED(kRead, OnRead)
    ON_BN_CLICKED(kEditReservation, OnEditReservation)
    ON_BN_CLICKED(kDeleteReservations, OnDeleteReservations)
    ON_LBN_DBLCLK(kReservations, OnEditReservation)
    ON_LBN_SELCHANGE(kBook, OnSelChange)
    ON_LBN_SELCHANGE(kReservations, OnSelChange)
END_MESSAGE_MAP()
// clang-format on

CAddressBookDlg::CAddressBookDlg(const CString& userId, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_strUserID(userId)
{
}

// Defined here, where CToDoList is a complete type, as the unique_ptr m_pPrivate needs it to
// delete the list.
CAddressBookDlg::~CAddressBookDlg() = default;

void CAddressBookDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBook, m_wndBook);
    DDX_Control(pDX, kReservations, m_wndReservations);
}

BOOL CAddressBookDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + m_strUserID);
    FillBook();
    m_pPrivate = std::make_unique<CToDoList>();
    if (CToDoList* reservations = GetReservationList()) {
        for (POSITION pos = reservations->GetHeadPosition(); pos;) {
            // The position is kept and GetNext moves pos on before the node is removed, so the
            // walk survives the removal. RemoveAt takes out the node but not the item, which then
            // belongs to m_pPrivate.
            const POSITION at = pos;
            auto* item = static_cast<CToDoItem*>(reservations->GetNext(pos));
            if (item->m_strUserID == m_strUserID && item->m_strArea == "MAIL" && item->m_strSubArea == m_strUserID &&
                IsAddressBookCode(item->m_nOpCode)) {
                reservations->RemoveAt(at);
                m_pPrivate->AddSorted(item);
            }
        }
    }
    FillReservations();
    return result;
}

// Splits the address file's lines into group lines and member lines. A line with "TEAM" in its
// first 18 bytes and "ABC001  NAME" after them gives a marked line for TEAM and the line "  ABC001
// NAME"; one whose first 18 bytes are blank gives just a member of the group above. The box has to
// keep this order, because a member's group is found by walking down from the top. Without a file
// the box stays empty.
void CAddressBookDlg::FillBook()
{
    m_wndBook.ResetContent();
    CTextFile file;
    if (!file.Open(GetDataFolderPath("MAIL\\" + m_strUserID + ".ADD"), CFile::modeRead))
        return;
    CString line;
    while (file.ReadLine(line, kMaxLine)) {
        if (StartsWith(line, kNarrowHeader, int(std::strlen(kNarrowHeader))) ||
            StartsWith(line, kWideHeader, int(std::strlen(kWideHeader))))
            continue;
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\n')
            line = line.Left(line.GetLength() - 1);
        const CString group = TrimRightBlanks(line.Left(kGroupColumns));
        const CString member = line.GetLength() > kGroupColumns ? line.Mid(kGroupColumns) : CString();
        if (!group.IsEmpty())
            m_wndBook.AddString(CString(kGroupMark) + group);
        m_wndBook.AddString("  " + member);
    }
    file.Close();
}

// Line n of the box is item n of m_pPrivate, which deleting and editing rely on. Refilling drops
// the selection without a notice from the box, hence the direct call of UpdateButtons.
void CAddressBookDlg::FillReservations()
{
    m_wndReservations.ResetContent();
    for (POSITION pos = m_pPrivate->GetHeadPosition(); pos;)
        m_wndReservations.AddString(static_cast<CToDoItem*>(m_pPrivate->GetNext(pos))->GetDisplayText());
    UpdateButtons();
}

void CAddressBookDlg::UpdateButtons()
{
    const int book = m_wndBook.GetSelCount();
    const int reserved = m_wndReservations.GetSelCount();
    const std::vector<int> lines = SelectedLines(m_wndBook);
    GetDlgItem(kAddMembers)->EnableWindow(book == 1);
    // The count is tested first: with nothing selected, lines is empty and front() must not be
    // called.
    GetDlgItem(kRename)->EnableWindow(book == 1 && IsGroupLine(lines.front()));
    GetDlgItem(kDelete)->EnableWindow(book >= 1);
    GetDlgItem(kEditReservation)->EnableWindow(reserved == 1);
    GetDlgItem(kDeleteReservations)->EnableWindow(reserved >= 1);
}

void CAddressBookDlg::OnSelChange()
{
    UpdateButtons();
}

// On FALSE the caller's group string is left untouched; group may be null when the name is not
// wanted.
BOOL CAddressBookDlg::IsGroupLine(int line, CString* group) const
{
    CString text;
    m_wndBook.GetText(line, text);
    if (!StartsWith(text, kGroupMark, kGroupMarkLength))
        return FALSE;
    if (group)
        *group = text.Mid(kGroupMarkLength);
    return TRUE;
}

CString CAddressBookDlg::MemberId(int line) const
{
    CString text;
    m_wndBook.GetText(line, text);
    // Drops the two blanks FillBook puts before a member: "  ABC001  NAME" gives "ABC001". A line
    // without a member gives an empty ID, which OnDelete passes over.
    const CString member = text.Mid(2);
    const int blank = member.Find(' ');
    return blank < 0 ? member : member.Left(blank);
}

// The caller owns the new item until a list takes it, so callers that may still give up hold it in
// a unique_ptr.
CToDoItem* CAddressBookDlg::NewItem(int opCode) const
{
    return NewUserAreaItem(m_strUserID, "MAIL", opCode);
}

void CAddressBookDlg::Insert(CToDoItem* item)
{
    m_pPrivate->AddSorted(item);
    FillReservations();
}

// The dialog works on the item itself but writes to it only when OK passes its checks, so a
// cancelled edit leaves the item as it was.
INT_PTR CAddressBookDlg::EditItem(CToDoItem* item)
{
    CAddressBookAddDlg dialog(item, this);
    return dialog.DoModal();
}

INT_PTR CAddressBookDlg::RenameGroup(const CString& oldName, CString& newName)
{
    CAddressGroupRenameDlg dialog(this);
    dialog.m_strOldName = oldName;
    dialog.m_strNewName = newName;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        newName = dialog.m_strNewName;
    return result;
}

void CAddressBookDlg::OnAddGroup()
{
    std::unique_ptr<CToDoItem> item(NewItem(kToDoAddressAdd));
    if (EditItem(item.get()) == IDOK)
        Insert(item.release());
}

// Walks down to the selected line, remembering the last group line passed. The group test comes
// before the selection test, so a selected group line yields its own name. The group is only a
// default, which the user can change in the dialog.
void CAddressBookDlg::OnAddMembers()
{
    CString group;
    for (int i = 0; i < m_wndBook.GetCount(); ++i) {
        CString lineGroup;
        if (IsGroupLine(i, &lineGroup))
            group = lineGroup;
        if (m_wndBook.GetSel(i) > 0)
            break;
    }
    std::unique_ptr<CToDoItem> item(NewItem(kToDoAddressAdd));
    item->m_strParam[0] = group;
    if (EditItem(item.get()) == IDOK)
        Insert(item.release());
}

void CAddressBookDlg::OnRename()
{
    const std::vector<int> lines = SelectedLines(m_wndBook);
    CString oldName;
    if (lines.size() != 1 || !IsGroupLine(lines.front(), &oldName))
        return;
    CString newName;
    if (RenameGroup(oldName, newName) != IDOK)
        return;
    CToDoItem* item = NewItem(kToDoAddressGroupRename);
    item->m_strParam[0] = oldName;
    item->m_strParam[1] = newName;
    Insert(item);
}

// Makes one item per group for the selected members: A1 and C3 selected under TEAM give the
// parameters "TEAM" and "A1,C3". The item is held in pending until the next group line or the end
// of the box, as further IDs may join it. A selected group line gives a group deletion instead,
// and the members below it are then skipped, since they go with the group.
void CAddressBookDlg::OnDelete()
{
    CString group;
    BOOL groupDeleted = FALSE;
    std::unique_ptr<CToDoItem> pending;
    for (int i = 0; i < m_wndBook.GetCount(); ++i) {
        const BOOL selected = m_wndBook.GetSel(i) > 0;
        CString lineGroup;
        if (IsGroupLine(i, &lineGroup)) {
            if (pending)
                m_pPrivate->AddSorted(pending.release());
            group = lineGroup;
            groupDeleted = FALSE;
            if (selected) {
                CToDoItem* item = NewItem(kToDoAddressGroupDelete);
                item->m_strParam[0] = group;
                m_pPrivate->AddSorted(item);
                groupDeleted = TRUE;
            }
            continue;
        }
        const CString id = selected ? MemberId(i) : CString();
        if (id.IsEmpty() || groupDeleted)
            continue;
        if (!pending) {
            pending.reset(NewItem(kToDoAddressDelete));
            pending->m_strParam[0] = group;
            pending->m_strParam[1] = id;
        } else {
            pending->m_strParam[1] += "," + id;
        }
    }
    // The last group has no group line after it to hand its item over, so that is done here.
    if (pending)
        m_pPrivate->AddSorted(pending.release());
    FillReservations();
}

void CAddressBookDlg::OnRead()
{
    Insert(NewItem(kToDoAddressRead));
}

void CAddressBookDlg::OnDeleteReservations()
{
    int line = 0;
    // The line number goes up for deleted items too, because the box keeps its old lines until
    // FillReservations runs. The item is deleted separately, as RemoveAt frees just the node.
    for (POSITION pos = m_pPrivate->GetHeadPosition(); pos; ++line) {
        const POSITION at = pos;
        auto* item = static_cast<CToDoItem*>(m_pPrivate->GetNext(pos));
        if (m_wndReservations.GetSel(line) > 0) {
            m_pPrivate->RemoveAt(at);
            delete item;
        }
    }
    FillReservations();
}

void CAddressBookDlg::OnEditReservation()
{
    const std::vector<int> lines = SelectedLines(m_wndReservations);
    if (lines.size() != 1)
        return;
    POSITION pos = m_pPrivate->FindIndex(lines.front());
    if (!pos)
        return;
    auto* item = static_cast<CToDoItem*>(m_pPrivate->GetAt(pos));
    switch (item->m_nOpCode) {
    // Adding and deleting keep the group in parameter 0 and the ID list in parameter 1, so one
    // dialog serves both. The item is changed in place and keeps its position in the list.
    case kToDoAddressDelete:
    case kToDoAddressAdd:
        EditItem(item);
        break;
    case kToDoAddressGroupRename: {
        CString newName = item->m_strParam[1];
        if (RenameGroup(item->m_strParam[0], newName) == IDOK)
            item->m_strParam[1] = newName;
        break;
    }
    default:
        AfxMessageBox(IDS_10253);
        return;
    }
    FillReservations();
}

void CAddressBookDlg::OnOK()
{
    // Enter does nothing.
}

// Closing by Cancel keeps the work: the reservations, with additions and edits, go back to the
// shared list. RemoveHead empties m_pPrivate meanwhile, so no item is owned by two lists.
void CAddressBookDlg::OnCancel()
{
    if (CToDoList* reservations = GetReservationList()) {
        while (!m_pPrivate->IsEmpty())
            reservations->AddSorted(static_cast<CToDoItem*>(m_pPrivate->RemoveHead()));
    }
    CQvxDialog::OnCancel();
}

// ---- Dialog 297 ----

// clang-format off
BEGIN_MESSAGE_MAP(CAddressBookAddDlg, CQvxDialog)
    ON_BN_CLICKED(kWhosWho, OnWhosWho)
END_MESSAGE_MAP()
// clang-format on

CAddressBookAddDlg::CAddressBookAddDlg(CToDoItem* item, CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd), m_pItem(item)
{
}

BOOL CAddressBookAddDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    if (m_pItem->m_nOpCode == kToDoAddressDelete) {
        SetWindowText("アドレスブック削除");
        GetDlgItem(kWhosWho)->EnableWindow(FALSE);
    }
    SetDlgItemText(kGroupEdit, m_pItem->m_strParam[0]);
    CStringList ids;
    SplitCommaList(m_pItem->m_strParam[1], ids);
    CString text;
    // Turns the comma list into one ID per line: "A1,B2" becomes "A1\r\nB2\r\n".
    for (POSITION pos = ids.GetHeadPosition(); pos;)
        text += ids.GetNext(pos) + "\r\n";
    SetDlgItemText(kIdEdit, text);
    return result;
}

// Nothing is written to the item until the group name and the IDs have both passed, so a rejected
// OK leaves it unchanged and the dialog open.
void CAddressBookAddDlg::OnOK()
{
    CString group;
    GetDlgItemText(kGroupEdit, group);
    group = TrimRightBlanks(group);
    if (!CheckAddressGroupName(group)) {
        GetDlgItem(kGroupEdit)->SetFocus();
        return;
    }
    CString text;
    GetDlgItemText(kIdEdit, text);
    CStringList taken;
    // Cuts the text at its line ends. For "A1\r\nB2", 6 bytes long, the first round ends at 2 and
    // starts again at 4; the second finds no line end, takes up to 6 and moves start to 8, which
    // ends the loop. A closing line end causes one more round with an empty line, which is not
    // taken.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find("\r\n", start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        start = end + 2;
        int blanks = 0;
        while (blanks < line.GetLength() && line[blanks] == ' ')
            ++blanks;
        line = line.Mid(blanks);
        // With this prefix, what follows the first blank is cut off: "CCM:X1 NAME" becomes
        // "CCM:X1". Other lines keep their text after a blank.
        if (StartsWith(line, "CCM:", 4)) {
            const int blank = line.Find(' ');
            if (blank >= 0)
                line = line.Left(blank);
        }
        if (!line.IsEmpty())
            taken.AddTail(line);
    }
    if (taken.IsEmpty()) {
        AfxMessageBox(IDS_10252);
        GetDlgItem(kIdEdit)->SetFocus();
        return;
    }
    m_pItem->m_strParam[0] = group;
    m_pItem->m_strParam[1] = JoinWithCommas(taken);
    EndDialog(IDOK);
}

INT_PTR CAddressBookAddDlg::ChooseFromWhosWho(CString& ids)
{
    CWhosWhoDlg dialog(TRUE, kWhosWhoLimit, IDS_162, IDS_163, this);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        ids = dialog.m_strIds;
    return result;
}

void CAddressBookAddDlg::OnWhosWho()
{
    CString ids;
    if (ChooseFromWhosWho(ids) != IDOK)
        return;
    CString text;
    GetDlgItemText(kIdEdit, text);
    // An unfinished last line is closed first, or the first chosen ID would be joined to it: "A1"
    // and the choice "B2" would become "A1B2".
    if (!text.IsEmpty() && text.Right(2) != "\r\n")
        text += "\r\n";
    CStringList pieces;
    SplitCommaList(ids, pieces);
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        text += pieces.GetNext(pos) + "\r\n";
    SetDlgItemText(kIdEdit, text);
}

// ---- Dialog 299 ----

void CAddressGroupRenameDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 962, m_strNewName);
    DDX_Text(pDX, 963, m_strOldName);
}

void CAddressGroupRenameDlg::OnOK()
{
    CString name;
    // Reads the control itself, since m_strNewName holds the text from opening until data exchange
    // runs.
    GetDlgItemText(962, name);
    if (!CheckAddressGroupName(name))
        return;
    CQvxDialog::OnOK();
}

// ---- Dialog 338 ----

BOOL CAddressGroupImportDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    CListBox* list = static_cast<CListBox*>(GetDlgItem(kUserIds));
    FillUserIdList(list, "");
    list->SetCurSel(-1); // nothing chosen until the user chooses
    return result;
}

void CAddressGroupImportDlg::OnOK()
{
    CListBox* list = static_cast<CListBox*>(GetDlgItem(kUserIds));
    const int at = list->GetCurSel();
    // Without a selection GetCurSel gives -1 and the ID stays empty while OK still closes the
    // dialog, so the caller has to take an empty ID as no choice.
    m_strUserID.Empty();
    if (at >= 0)
        list->GetText(at, m_strUserID);
    CQvxDialog::OnOK();
}
