/*
 * Asks what to import, export or reserve, and turns text files into Who's Who members and members
 * into lines of text. The dialogs take their inputs from public fields set before DoModal, and
 * OnOK writes the answers back to such fields for the caller to read after IDOK. The file readers
 * append new members to the caller's vector; a file that opens but has no usable line gives TRUE
 * and adds nothing. ChooseProfileReadings works on members already in memory and hands back
 * borrowed pointers to some of them.
 */
#include "mail/WhosWhoFileDlgs.h"

#include "app/QuilvexApp.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/WhoMemberDlg.h"
#include "mail/WhosWhoList.h"
#include "platform/base/Mbcs.h"
#include "store/KiosaList.h"
#include "store/ProfDoc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxLine = 32000;
// The position in the array is the operation's value, so the order must match the Operation enum.
constexpr int kIOButtons[] = {1155, 1177, 1372, 1153, 1154}; // operations 0 to 4
// Indexed by WhoFileLayout in the same way.
constexpr int kLayoutButtons[] = {1156, 1157, 810};
constexpr int kGuestList = 237;
constexpr int kSelectedButton = 1151;
constexpr int kAllButton = 290;
constexpr int kRecentCheck = 1149;
constexpr int kDaysEdit = 1152;
const char kArchivedKiosa[] = "旧";

// At most count bytes from start, one fewer when the last would be half a double-byte character.
CString Columns(const CString& line, int start, int count)
{
    if (start >= line.GetLength())
        return CString();
    int end = start;
    while (end < line.GetLength() && end - start < count) {
        const int width = (_ismbblead(BYTE(line[end])) && end + 1 < line.GetLength()) ? 2 : 1;
        if (end - start + width > count)
            break;
        end += width;
    }
    return line.Mid(start, end - start);
}

} // namespace

// ---- Dialog 328 ----

BOOL CWhoFileIODlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The exports need somebody to export: 1153 a selection, 1154 at least one member shown. Text
    // import is preset because it is possible in either case.
    GetDlgItem(1153)->EnableWindow(m_bSomeSelected);
    GetDlgItem(1154)->EnableWindow(m_bAnyMember);
    CheckDlgButton(1155, BST_CHECKED);
    return result;
}

void CWhoFileIODlg::OnOK()
{
    m_nOperation = kImportText;
    // Starts at 1, as operation 0 is already the fallback when no other button is checked.
    for (int op = 1; op < 5; ++op) {
        if (IsDlgButtonChecked(kIOButtons[op]) == BST_CHECKED) {
            m_nOperation = op;
            break;
        }
    }
    CQvxDialog::OnOK();
}

// ---- Dialog 330 ----

BOOL CWhoFileFormatDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(kLayoutButtons[i], i == m_nLayout ? BST_CHECKED : BST_UNCHECKED);
    return result;
}

void CWhoFileFormatDlg::OnOK()
{
    // With no button checked m_nLayout keeps its former value.
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kLayoutButtons[i]) == BST_CHECKED)
            m_nLayout = i;
    CQvxDialog::OnOK();
}

// ---- Dialog 380 ----

// clang-format off
BEGIN_MESSAGE_MAP(CKiosaGuestImportDlg, CQvxDialog)
    ON_LBN_DBLCLK(kGuestList, OnDblClk)
END_MESSAGE_MAP()
// clang-format on

BOOL CKiosaGuestImportDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    CQuilvexApp* app = GetQuilvexApp();
    auto* list = static_cast<CListBox*>(GetDlgItem(kGuestList));
    if (app && app->m_pKiosaList) {
        for (POSITION pos = app->m_pKiosaList->GetHeadPosition(); pos;) {
            const auto* kiosa = static_cast<const CKiosaData*>(app->m_pKiosaList->GetNext(pos));
            // Compares just the mark's own length, so every name that begins with it is left out.
            if (std::strncmp(kiosa->m_strName, kArchivedKiosa, std::strlen(kArchivedKiosa)) == 0)
                continue;
            CFileStatus status;
            // Only group forums with a guest file on disk are offered, since ImportKiosaGuests
            // would find nothing for the others.
            if (!CFile::GetStatus(GetDataFolderPath("KIOSA\\" + kiosa->m_strName + ".GUE"), status))
                continue;
            list->AddString(kiosa->m_strName + "  " + kiosa->m_strTitle);
        }
    }
    return result;
}

void CKiosaGuestImportDlg::OnOK()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(kGuestList));
    const int at = list->GetCurSel();
    // Emptied first, so OK without a selection returns an empty name, which OnFileIO takes as
    // nothing to import.
    m_strKiosa.Empty();
    if (at >= 0) {
        CString line;
        list->GetText(at, line);
        m_strKiosa = TrimRightBlanks(line.Left(8));
    }
    CQvxDialog::OnOK();
}

void CKiosaGuestImportDlg::OnDblClk()
{
    OnOK();
}

// ---- Dialog 327 ----

// clang-format off
BEGIN_MESSAGE_MAP(CProfileReadReserveDlg, CQvxDialog)
    ON_BN_CLICKED(kRecentCheck, OnRecentClicked)
END_MESSAGE_MAP()
// clang-format on

BOOL CProfileReadReserveDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    GetDlgItem(kSelectedButton)->EnableWindow(m_bSomeSelected);
    GetDlgItem(kAllButton)->EnableWindow(m_bAnyMember);
    // Presets the narrower choice when it is possible. With neither flag set no button is checked,
    // and OnOK will not close the dialog.
    if (m_bSomeSelected)
        CheckDlgButton(kSelectedButton, BST_CHECKED);
    else if (m_bAnyMember)
        CheckDlgButton(kAllButton, BST_CHECKED);
    CheckDlgButton(kRecentCheck, m_bRecentOnly ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(kDaysEdit, UINT(m_nDays), FALSE);
    // Called directly, so the days field matches the check box from the start and not just after
    // the first click.
    OnRecentClicked();
    return result;
}

void CProfileReadReserveDlg::OnRecentClicked()
{
    GetDlgItem(kDaysEdit)->EnableWindow(IsDlgButtonChecked(kRecentCheck) == BST_CHECKED);
}

void CProfileReadReserveDlg::OnOK()
{
    m_nAction = IsDlgButtonChecked(kSelectedButton) == BST_CHECKED ? kSelected
                : IsDlgButtonChecked(kAllButton) == BST_CHECKED    ? kAll
                                                                   : -1;
    if (m_nAction < 0)
        return; // neither choice: the dialog stays
    m_bRecentOnly = IsDlgButtonChecked(kRecentCheck) == BST_CHECKED;
    // The days are checked only when they count; otherwise m_nDays keeps its value and the
    // disabled field cannot block OK.
    if (m_bRecentOnly) {
        BOOL ok = FALSE;
        const UINT days = GetDlgItemInt(kDaysEdit, &ok, FALSE);
        // An empty field leaves ok FALSE. 0 and 36500 are both accepted, 36501 is refused, and the
        // dialog stays open with the focus in the field.
        if (!ok || days > UINT(kMaxDays)) {
            CString text;
            text.Format("%d から %d までの整数を入力してください。", 0, kMaxDays);
            AfxMessageBox(text);
            GetDlgItem(kDaysEdit)->SetFocus();
            return;
        }
        m_nDays = int(days);
    }
    CQvxDialog::OnOK();
}

// ---- Files ----

BOOL ReadMemberFile(const char* path, int layout, std::vector<CWhosWhoData*>& members)
{
    CTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    CString line;
    while (file.ReadLine(line, kMaxLine)) {
        const CString text = StripLineEnds(line);
        CString fields[3];
        int at = 0;
        // A line with fewer fields leaves the rest empty. For "A", tab, "B" the length is 3: the
        // first field ends at 1, the second at 3, at becomes 4 and the loop stops before the
        // third.
        for (CString& field : fields) {
            if (at > text.GetLength())
                break;
            int tab = text.Find('\t', at);
            if (tab < 0)
                tab = text.GetLength();
            field = text.Mid(at, tab - at);
            at = tab + 1;
        }
        CString group, name, id;
        if (layout == kLayoutGroupNameId) {
            group = fields[0], name = fields[1], id = fields[2];
        } else if (layout == kLayoutNameId) {
            name = fields[0], id = fields[1];
        } else {
            id = fields[0], name = fields[1];
        }
        // The text that stands for no group is turned back into the empty group, so that such
        // members compare equal to those without one.
        if (group == CWhoMemberDlg::kNoGroup)
            group.Empty();
        // A member needs an ID, so blank lines and lines too short for the layout are dropped; a
        // missing name or group is accepted.
        if (!id.IsEmpty())
            members.push_back(new CWhosWhoData(group, name, id));
    }
    file.Close();
    return TRUE;
}

// The field order must stay the same as in ReadMemberFile, so that an exported file can be
// imported again with the same layout. An empty group gives a line that starts with a tab.
CString MemberFileLine(const CWhosWhoData& member, int layout)
{
    if (layout == kLayoutGroupNameId)
        return member.m_strGroup + "\t" + member.m_strName + "\t" + member.m_strID + "\r\n";
    if (layout == kLayoutNameId)
        return member.m_strName + "\t" + member.m_strID + "\r\n";
    return member.m_strID + "\t" + member.m_strName + "\r\n";
}

BOOL ReadAddressGroups(const char* path, std::vector<CWhosWhoData*>& members)
{
    CTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    CString line;
    // The loop step also runs after continue, so header is TRUE for the first line only.
    for (BOOL header = TRUE; file.ReadLine(line, kMaxLine); header = FALSE) {
        if (header)
            continue;
        // The group name is the first 16 bytes of the line; whatever follows is ignored.
        const CString group = TrimRightBlanks(Columns(StripLineEnds(line), 0, 16));
        if (!group.IsEmpty())
            members.push_back(new CWhosWhoData("", group, group));
    }
    file.Close();
    return TRUE;
}

BOOL ReadKiosaGuests(const char* path, std::vector<CWhosWhoData*>& members)
{
    CTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    CString line;
    while (file.ReadLine(line, kMaxLine)) {
        const CString text = StripLineEnds(line);
        // The name starts at offset 14, so a line of 14 bytes or less has none. The second test
        // skips the heading line.
        if (text.GetLength() <= 14 || std::strncmp(text, "ID ", 3) == 0)
            continue;
        const CString id = TrimRightBlanks(Columns(text, 0, 8));
        if (id.IsEmpty())
            continue;
        // Bytes 0 to 7 are the ID and 14 to 29 the name; the six between are not used.
        members.push_back(new CWhosWhoData("", TrimRightBlanks(Columns(text, 14, 16)), id));
    }
    file.Close();
    return TRUE;
}

std::vector<const CWhosWhoData*> ChooseProfileReadings(const std::vector<CWhosWhoData*>& members, BOOL recentOnly,
                                                       int days, CTime now, CProfDoc* profiles)
{
    const CTime earliest(1980, 1, 1, 0, 0, 0);
    CTime reference = now;
    if (recentOnly) {
        // Widened before multiplying: 36500 days are 3,153,600,000 seconds, more than a 32-bit int
        // holds. The default of 120 days goes back 10,368,000 seconds.
        const long long back = now.GetTime() - (long long)days * 24 * 3600;
        // Long spans can reach behind 1980, for example 36500 days from 2000, and are then cut off
        // there.
        reference = back <= earliest.GetTime() ? earliest : CTime(time_t(back));
    }
    std::vector<const CWhosWhoData*> taken;
    for (const CWhosWhoData* member : members) {
        if (!IsValidUserId(member->m_strID))
            continue;
        // Stands when there is no profile document; otherwise GetProfileText is given the chance
        // to replace it.
        CTime read(1987, 1, 1, 0, 0, 0);
        if (profiles) {
            CString text;
            profiles->GetProfileText(member->m_strID, &text, &read);
        }
        // With recentOnly a profile read after the reference, that is within the last days, is
        // left out; one read exactly at the reference is taken.
        if (read > reference)
            continue;
        // The same ID may be listed under several groups; the first member with it is taken, so
        // the order of members decides whose name is used.
        const bool twice = std::any_of(taken.begin(), taken.end(),
                                       [&](const CWhosWhoData* t) { return t->m_strID == member->m_strID; });
        if (!twice)
            taken.push_back(member);
    }
    return taken;
}
