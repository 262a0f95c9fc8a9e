/*
 * Edits the application's shared list of reply-title formats and its quoting presets in one
 * dialog. The list box keeps no pointers: each line carries its target's two keys behind tabs, and
 * GetSelectedEntries turns the selected lines back into list entries by those keys. Adding,
 * changing and deleting all act on the selected lines and alter the shared list at once. The
 * quoting buttons are only loaded at the start and written back to the application in OnCancel.
 */
#include "editor/UpWizardSettingsDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/AddSpecificSettingDlg.h"
#include "core/AreaCodes.h"
#include "editor/ResTitleChoiceDlg.h"
#include "mail/ResTitleFormatList.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDefaultCombo = 1206;
constexpr int kSpecificList = 1207;
constexpr int kAddButton = 872;
constexpr int kChangeButton = 1211;
constexpr int kDeleteButton = 1212;
constexpr int kWrapCheck = 1223;
constexpr int kKeysTabStop = 300;
constexpr int kSubAreaTabStop = 400;
const char kArchivedKiosa[] = "旧";

// A target's line: the display name, then the keys that find its entry again.
CString TargetLine(const CString& area, const CString& subArea)
{
    // Three fields: for mail the line is the display name, MAIL and an empty last key. OnAdd reads
    // fields 1 and 2 back as the keys of a new entry.
    return GetAreaDisplayName(area, subArea, TRUE) + "\t" + area + "\t" + subArea;
}

// The fields between the tabs of a line.
std::vector<CString> TabFields(const CString& line)
{
    // Starts with one field and opens another at each tab, so empty fields count: "x\tMAIL\t"
    // gives three, the last one empty. The size checks of the callers depend on this, because a
    // target without a sub-area ends in a tab.
    std::vector<CString> fields(1);
    for (int i = 0; i < line.GetLength(); ++i) {
        if (line[i] == '\t')
            fields.emplace_back();
        else
            fields.back() += line[i];
    }
    return fields;
}

BOOL IsDefault(const CResTitleFormatData& entry)
{
    // The entry with both keys empty is the default format. It belongs to the combo box and gets
    // no line in the list box.
    return entry.m_strForum.IsEmpty() && entry.m_strRoom.IsEmpty();
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CUpWizardSettingsDlg, CQvxDialog)
    ON_BN_CLICKED(kAddButton, OnAdd)
    ON_CBN_SELCHANGE(kDefaultCombo, OnDefaultChanged)
    ON_BN_CLICKED(kChangeButton, OnChange)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_LBN_SELCHANGE(kSpecificList, UpdateButtons)
END_MESSAGE_MAP()
// clang-format on

CUpWizardSettingsDlg::CUpWizardSettingsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CUpWizardSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kWrapCheck, m_wndWrap);
    DDX_Control(pDX, 571, m_wndNoselLast);
    DDX_Control(pDX, 1222, m_wndNoselNone);
    DDX_Control(pDX, 569, m_wndNoselAll);
    DDX_Control(pDX, 574, m_wndSelSelection);
    DDX_Control(pDX, 575, m_wndSelLast);
    DDX_Control(pDX, 572, m_wndSelNone);
    DDX_Control(pDX, 573, m_wndSelAll);
    DDX_Control(pDX, kDeleteButton, m_wndDelete);
    DDX_Control(pDX, kChangeButton, m_wndChange);
    DDX_Control(pDX, kAddButton, m_wndAdd);
    DDX_Control(pDX, kSpecificList, m_wndSpecific);
    DDX_Control(pDX, kDefaultCombo, m_wndDefault);
}

CResTitleFormatList* CUpWizardSettingsDlg::GetList() const
{
    const CQuilvexApp* app = GetQuilvexApp();
    // The list belongs to the application; callers must cope with null when there is no
    // application or no list.
    return app ? app->m_pResTitleFormats.get() : nullptr;
}

BOOL CUpWizardSettingsDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The combo box needs its formats before RefillList, which selects the default entry's format
    // in it by index.
    FillResTitleFormatCombo(&m_wndDefault);
    RefillList();
    CheckQuoteButtons();
    return result;
}

// A stored value outside the listed ones checks nothing in its group.
void CUpWizardSettingsDlg::CheckQuoteButtons()
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    m_wndNoselNone.SetCheck(app->IncludeDefaultNosel == 0);
    m_wndNoselAll.SetCheck(app->IncludeDefaultNosel == 2);
    m_wndNoselLast.SetCheck(app->IncludeDefaultNosel == 3);
    m_wndSelNone.SetCheck(app->IncludeDefaultSel == 0);
    m_wndSelSelection.SetCheck(app->IncludeDefaultSel == 1);
    m_wndSelAll.SetCheck(app->IncludeDefaultSel == 2);
    m_wndSelLast.SetCheck(app->IncludeDefaultSel == 3);
    m_wndWrap.SetCheck(app->WrapIncludeLines != 0);
}

void CUpWizardSettingsDlg::RefillList(const Entries* select)
{
    // The selection is taken before ResetContent, since it is read from the lines themselves. The
    // entries stay valid across the refill because only the lines are rebuilt.
    const Entries selected = select ? *select : GetSelectedEntries();
    m_wndSpecific.ResetContent();
    int longest = 0;
    if (CResTitleFormatList* list = GetList()) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* entry = static_cast<CResTitleFormatData*>(list->GetNext(pos));
            if (IsDefault(*entry)) {
                // The format number doubles as the index in the combo box; OnDefaultChanged relies
                // on the same match in the other direction.
                m_wndDefault.SetCurSel(entry->m_wFormat);
                continue;
            }
            const CString name = GetAreaDisplayName(entry->m_strForum, entry->m_strRoom, TRUE);
            longest = std::max(longest, name.GetLength());
            const int line = m_wndSpecific.AddString(name + "\t" + entry->GetFormatName() + "\t" +
                                                     entry->m_strForum + "\t" + entry->m_strRoom);
            if (std::find(selected.begin(), selected.end(), entry) != selected.end())
                m_wndSpecific.SetSel(line, TRUE);
        }
    }
    // Tab stops count in dialog units, about four to an average character. A longest name of 20
    // gives stops at 88, 388 and 488: the format name just after the names, the two keys far to
    // the right of it.
    const int first = 4 * longest + 8;
    int stops[3] = {first, first + kKeysTabStop, first + kSubAreaTabStop};
    m_wndSpecific.SetTabStops(3, stops);
    UpdateButtons();
}

CUpWizardSettingsDlg::Entries CUpWizardSettingsDlg::GetSelectedEntries() const
{
    // Finds the entry of each selected line by comparing both keys with the list, taking the first
    // match. The pointers are borrowed from the list and hold only until an entry is deleted.
    // Before the list box has a window the result is empty.
    Entries entries;
    CResTitleFormatList* list = GetList();
    if (!list || !m_wndSpecific.m_hWnd)
        return entries;
    for (int i = 0; i < m_wndSpecific.GetCount(); ++i) {
        if (m_wndSpecific.GetSel(i) <= 0)
            continue;
        CString line;
        m_wndSpecific.GetText(i, line);
        const std::vector<CString> fields = TabFields(line);
        // Name, format name and two keys make four fields. The format name is not compared, so a
        // line still finds its entry after the entry's format has changed.
        if (fields.size() < 4)
            continue;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* entry = static_cast<CResTitleFormatData*>(list->GetNext(pos));
            if (entry->m_strForum == fields[2] && entry->m_strRoom == fields[3]) {
                entries.push_back(entry);
                break;
            }
        }
    }
    return entries;
}

void CUpWizardSettingsDlg::UpdateButtons()
{
    const BOOL any = m_wndSpecific.GetSelCount() > 0;
    m_wndChange.EnableWindow(any);
    m_wndDelete.EnableWindow(any);
    // A button disabled while it has the focus, such as the delete button after its own click,
    // would leave the keyboard without a target, so the focus goes to the dialog.
    CWnd* focus = GetFocus();
    if (focus && !focus->IsWindowEnabled())
        SetFocus();
}

void CUpWizardSettingsDlg::OnDefaultChanged()
{
    const int format = m_wndDefault.GetCurSel();
    CResTitleFormatList* list = GetList();
    // No selection gives a negative index, which must not be stored in the unsigned format field.
    if (format < 0 || !list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = static_cast<CResTitleFormatData*>(list->GetNext(pos));
        if (IsDefault(*entry))
            entry->m_wFormat = WORD(format);
    }
}

void CUpWizardSettingsDlg::BuildCandidates(CStringList& candidates) const
{
    const CQuilvexApp* app = GetQuilvexApp();
    const CResTitleFormatList* list = GetList();
    if (!app || !list)
        return;
    // Offers mail, then the forums, then the kiosas, leaving out targets the list already
    // contains, so that adding does not make a second entry for the same keys.
    if (!list->Contains("MAIL", ""))
        candidates.AddTail(TargetLine("MAIL", ""));
    if (app->m_pForumList)
        for (POSITION pos = app->m_pForumList->GetHeadPosition(); pos;) {
            const auto* forum = static_cast<const CForumData*>(app->m_pForumList->GetNext(pos));
            if (!list->Contains(forum->m_strName, ""))
                candidates.AddTail(TargetLine(forum->m_strName, ""));
        }
    if (app->m_pKiosaList)
        for (POSITION pos = app->m_pKiosaList->GetHeadPosition(); pos;) {
            const auto* kiosa = static_cast<const CKiosaData*>(app->m_pKiosaList->GetNext(pos));
            const CString& id = kiosa->m_strName;
            // Compares only as many bytes as the prefix has, so any kiosa whose id begins with it
            // is left out.
            if (std::strncmp(id, kArchivedKiosa, std::strlen(kArchivedKiosa)) != 0 &&
                !list->Contains("KIOSA", id))
                candidates.AddTail(TargetLine("KIOSA", id));
        }
}

void CUpWizardSettingsDlg::OnAdd()
{
    CResTitleFormatList* list = GetList();
    if (!list)
        return;
    CStringList candidates, chosen;
    BuildCandidates(candidates);
    CAddSpecificSettingDlg dialog(this);
    dialog.m_pCandidates = &candidates;
    dialog.m_pResult = &chosen;
    if (dialog.DoModal() != IDOK)
        return;
    Entries created;
    for (POSITION pos = chosen.GetHeadPosition(); pos;) {
        const std::vector<CString> fields = TabFields(chosen.GetNext(pos));
        if (fields.size() < 3)
            continue;
        // New entries start with format 1, which the choice dialog then shows as their common
        // format. The list takes the pointer; created only remembers it.
        auto* entry = new CResTitleFormatData(fields[1], fields[2], 1);
        list->AddTail(entry);
        created.push_back(entry);
    }
    if (created.empty())
        return;
    // Selects exactly the new lines, because ChangeSelected and DeleteSelected work on the
    // selection. If the format choice is cancelled, the entries just added are removed again.
    RefillList(&created);
    if (!ChangeSelected())
        DeleteSelected();
}

void CUpWizardSettingsDlg::OnChange()
{
    ChangeSelected();
}

BOOL CUpWizardSettingsDlg::ChangeSelected()
{
    const Entries entries = GetSelectedEntries();
    // The dialog opens with the format the entries share, or -1 when they differ: 1 and 1 give 1,
    // 1 and 2 give -1. Once -1, it stays so, as no WORD equals it.
    int common = entries.empty() ? -1 : entries.front()->m_wFormat;
    for (const CResTitleFormatData* entry : entries)
        if (entry->m_wFormat != common)
            common = -1;
    CResTitleChoiceDlg dialog(this);
    dialog.m_nFormat = common;
    // FALSE means nothing was changed, either by cancelling or by leaving no format chosen. OnAdd
    // uses it to undo its additions.
    if (dialog.DoModal() != IDOK || dialog.m_nFormat < 0)
        return FALSE;
    for (CResTitleFormatData* entry : entries)
        entry->m_wFormat = WORD(dialog.m_nFormat);
    RefillList();
    return TRUE;
}

void CUpWizardSettingsDlg::OnDelete()
{
    if (AfxMessageBox(IDS_10388, MB_YESNO) == IDYES)
        DeleteSelected();
}

void CUpWizardSettingsDlg::DeleteSelected()
{
    // The entries must be looked up before the lines go, since the lines hold the keys that lead
    // to them.
    const Entries entries = GetSelectedEntries();
    // Runs from the last line to the first, so a deletion does not shift the lines still to be
    // checked.
    for (int i = m_wndSpecific.GetCount() - 1; i >= 0; --i)
        if (m_wndSpecific.GetSel(i) > 0)
            m_wndSpecific.DeleteString(UINT(i));
    if (CResTitleFormatList* list = GetList())
        for (CResTitleFormatData* entry : entries)
            if (POSITION pos = list->Find(entry)) {
                // Removed from the list before being deleted, so the list does not keep a dangling
                // pointer.
                list->RemoveAt(pos);
                delete entry;
            }
    UpdateButtons();
}

void CUpWizardSettingsDlg::OnCancel()
{
    if (CQuilvexApp* app = GetQuilvexApp()) {
        // Turns the buttons back into the numbers CheckQuoteButtons reads: 0 none, 1 selection, 2
        // all, 3 last. A group with nothing checked is stored as 3.
        app->IncludeDefaultSel = m_wndSelNone.GetCheck()        ? 0
                                 : m_wndSelSelection.GetCheck() ? 1
                                 : m_wndSelAll.GetCheck()       ? 2
                                                                : 3;
        // This group has no button for the selection, so 1 is not written here.
        app->IncludeDefaultNosel = m_wndNoselNone.GetCheck() ? 0 : m_wndNoselAll.GetCheck() ? 2 : 3;
        app->WrapIncludeLines = m_wndWrap.GetCheck() ? 1 : 0;
    }
    EndDialog(IDCANCEL);
}
