/*
 * Shows the settings as lines of a list box and edits the selected ones directly in the caller's
 * list, so a click or a typed number takes effect at once and there is no copy to discard. m_lines
 * and the box run in parallel, index for index: FillList builds both, FillEditor shows what the
 * selected settings have in common, and the handlers change the settings and then rewrite their
 * lines. m_bFilling tells the day-box handler to ignore changes the dialog makes itself.
 */
#include "store/AutoDeleteListDlg.h"

#include "core/AreaCodes.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AutoDeleteDlg.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int kListBox = 237;
// The two view buttons need neighbouring numbers, as CheckRadioButton treats them as a range.
constexpr int kShowKinds = 1190;
constexpr int kShowOwn = 1191;
constexpr int kDeleteButton = 137;

// The editor's controls: marking save/delete, deletion no/yes and the days, for articles with text
// and for title-only ones.
struct EditorIds {
    int save, del, no, yes, days;
};
// The numbering carries meaning: the message map catches 1192 to 1199 and 1200 to 1201 as ranges,
// and OnEditorClicked takes any button up to kTextIds.yes as belonging to the text group.
constexpr EditorIds kTextIds = {1192, 1193, 1194, 1195, 1200};
constexpr EditorIds kTitleIds = {1196, 1197, 1198, 1199, 1201};

// Orders by the bytes of the area folder and, within one folder, by those of the name.
bool LessByPair(const CAutoDeleteData* a, const CAutoDeleteData* b)
{
    const int area = std::strcmp(a->m_strArea, b->m_strArea);
    return area != 0 ? area < 0 : std::strcmp(a->m_strName, b->m_strName) < 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CAutoDeleteListDlg, CQvxDialog)
    ON_BN_CLICKED(kShowKinds, OnShowKinds)
    ON_BN_CLICKED(kShowOwn, OnShowOwn)
    ON_LBN_SELCHANGE(kListBox, OnSelChange)
    ON_CONTROL_RANGE(BN_CLICKED, 1192, 1199, OnEditorClicked)
    ON_CONTROL_RANGE(EN_CHANGE, 1200, 1201, OnDaysChanged)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
END_MESSAGE_MAP()

CAutoDeleteListDlg::CAutoDeleteListDlg(CAutoDeleteList* pList, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pList(pList)
{
}

void CAutoDeleteListDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListBox, m_List);
}

// The base call must come first: its data exchange ties m_List to the list box that FillList
// fills. The button checked here matches the initial FALSE of m_bOwnSettings.
BOOL CAutoDeleteListDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    CheckRadioButton(kShowKinds, kShowOwn, kShowKinds);
    FillList();
    return result;
}

// A mark of 1 with 14 days gives "×14日で削除"; a mark of 0 with -1 gives "○削除しない". Zero days counts
// as deletion being on.
CString CAutoDeleteListDlg::FormatColumn(int mark, short days)
{
    CString column = mark ? "×" : "○";
    if (days < 0) {
        column += "削除しない";
    } else {
        CString number;
        number.Format("%d", int(days));
        column += number + "日で削除";
    }
    return column;
}

// A default has a keyword for a name, so it is looked up in the kind table; a keyword that is not
// there leaves the first column empty.
CString CAutoDeleteListDlg::FormatLine(const CAutoDeleteData& data) const
{
    CString name;
    if (data.m_strArea.IsEmpty()) {
        for (const AutoDeleteKind& kind : AutoDeleteKindTable)
            if (data.m_strName == kind.keyword)
                name = kind.displayName;
    } else {
        name = GetAreaDisplayName(data.m_strArea, data.m_strName, 0);
    }
    return name + "\t" + FormatColumn(data.m_nTextMark, data.m_nTextDays) + "\t" +
           FormatColumn(data.m_nTitleOnlyMark, data.m_nTitleOnlyDays);
}

// Rebuilds m_lines and the box together, so line numbers taken earlier no longer hold. The
// selection is lost too, which is why the editor is refilled at the end.
void CAutoDeleteListDlg::FillList()
{
    m_lines.clear();
    if (m_bOwnSettings) {
        for (POSITION pos = m_pList->GetHeadPosition(); pos;) {
            auto* data = static_cast<CAutoDeleteData*>(m_pList->GetNext(pos));
            if (!data->m_strArea.IsEmpty())
                m_lines.push_back(data);
        }
        // Sorts only the view; the order of the stored list is untouched.
        std::sort(m_lines.begin(), m_lines.end(), LessByPair);
    } else {
        for (const AutoDeleteKind& kind : AutoDeleteKindTable) {
            const bool homeParty =
                !std::strcmp(kind.keyword, "$HP$") || !std::strcmp(kind.keyword, "$OLDHP$");
            if (homeParty && !m_bShowHomeParty)
                continue;
            // Going by the table gives table order whatever the order in the list, and a kind
            // without a default simply gets no line.
            if (CAutoDeleteData* data = m_pList->Find("", kind.keyword, FALSE))
                m_lines.push_back(data);
        }
    }
    m_List.ResetContent();
    int longestName = 0, longestText = 0, longestTitleOnly = 0;
    for (CAutoDeleteData* data : m_lines) {
        const CString line = FormatLine(*data);
        const int tab = line.Find('\t');
        const int secondTab = line.Find('\t', tab + 1);
        longestName = std::max(longestName, tab);
        longestText = std::max(longestText, secondTab - tab - 1);
        longestTitleOnly = std::max(longestTitleOnly, line.GetLength() - secondTab - 1);
        m_List.AddString(line);
    }
    // Tab stops are in dialog units, four to an average character, with two characters of gap per
    // column: a longest name of 10 and text column of 12 give 10*4+8 = 48 and 22*4+16 = 104.
    int stops[2] = {longestName * 4 + 8, (longestName + longestText) * 4 + 16};
    m_List.SetTabStops(2, stops);
    const int averageWidth = LOWORD(GetDialogBaseUnits());
    // The extent is in pixels. With columns of 10, 12 and 12 characters and an average width of 8
    // it is (34+7)*8 = 328; the 7 covers the gaps and some room at the end.
    m_List.SetHorizontalExtent(
        std::min(32000, (longestName + longestText + longestTitleOnly + 7) * averageWidth));
    // Only windows' own settings can be deleted here; the kinds' defaults stay.
    if (CWnd* button = GetDlgItem(kDeleteButton))
        button->EnableWindow(m_bOwnSettings);
    FillEditor();
}

// The list box reports errors as a negative number; both calls are cut off at 0, so the caller
// then gets an empty selection.
std::vector<int> CAutoDeleteListDlg::SelectedLines() const
{
    std::vector<int> lines(std::max(m_List.GetSelCount(), 0));
    if (!lines.empty())
        lines.resize(std::max(m_List.GetSelItems(int(lines.size()), lines.data()), 0));
    return lines;
}

void CAutoDeleteListDlg::FillEditor()
{
    const std::vector<int> selected = SelectedLines();
    // Setting the text of a day box raises EN_CHANGE. Without the flag OnDaysChanged would write
    // the shown text, possibly empty, back into every selected setting.
    m_bFilling = TRUE;
    // Each field shows its value when every selected setting agrees, and nothing when they differ.
    auto fill = [&](const EditorIds& ids, int CAutoDeleteData::*mark, short CAutoDeleteData::*days) {
        bool sameMark = true, sameDays = true, sameYes = true;
        const CAutoDeleteData* first = selected.empty() ? nullptr : m_lines[selected[0]];
        for (int line : selected) {
            const CAutoDeleteData* data = m_lines[line];
            sameMark = sameMark && data->*mark == first->*mark;
            sameDays = sameDays && data->*days == first->*days;
            // Compares only whether deletion is on. Selected settings of 7 and 14 days check "yes"
            // and leave the day box empty but usable; 7 and -1 check neither button and disable
            // the box.
            sameYes = sameYes && (data->*days >= 0) == (first->*days >= 0);
        }
        // first is null when nothing is selected, so any must stay the leading test in the
        // conditions below.
        const bool any = first != nullptr;
        CheckDlgButton(ids.save, any && sameMark && !(first->*mark) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(ids.del, any && sameMark && first->*mark ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(ids.no, any && sameYes && first->*days < 0 ? BST_CHECKED : BST_UNCHECKED);
        const bool yes = any && sameYes && first->*days >= 0;
        CheckDlgButton(ids.yes, yes ? BST_CHECKED : BST_UNCHECKED);
        CString text;
        if (yes && sameDays)
            text.Format("%d", int(first->*days));
        SetDlgItemText(ids.days, text);
        for (int id : {ids.save, ids.del, ids.no, ids.yes})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(any);
        if (CWnd* edit = GetDlgItem(ids.days))
            edit->EnableWindow(yes);
    };
    fill(kTextIds, &CAutoDeleteData::m_nTextMark, &CAutoDeleteData::m_nTextDays);
    fill(kTitleIds, &CAutoDeleteData::m_nTitleOnlyMark, &CAutoDeleteData::m_nTitleOnlyDays);
    m_bFilling = FALSE;
}

// The selection is copied beforehand because deleting a line also drops its selected state. Each
// line goes back in at its old index, which keeps the box parallel to m_lines, and FillEditor
// comes last because it reads the restored selection.
void CAutoDeleteListDlg::RewriteSelectedLines()
{
    const std::vector<int> selected = SelectedLines();
    for (int line : selected) {
        m_List.DeleteString(UINT(line));
        m_List.InsertString(line, FormatLine(*m_lines[line]));
        m_List.SetSel(line, TRUE);
    }
    FillEditor();
}

// The flag must change before FillList, which chooses the lines by it.
void CAutoDeleteListDlg::OnShowKinds()
{
    m_bOwnSettings = FALSE;
    FillList();
}

void CAutoDeleteListDlg::OnShowOwn()
{
    m_bOwnSettings = TRUE;
    FillList();
}

void CAutoDeleteListDlg::OnSelChange()
{
    FillEditor();
}

// One click applies to every selected line. "Yes" touches only settings whose deletion is off: of
// 7 and -1 the first stays 7 and the second becomes 14.
void CAutoDeleteListDlg::OnEditorClicked(UINT id)
{
    for (int line : SelectedLines()) {
        CAutoDeleteData* data = m_lines[line];
        const bool text = int(id) <= kTextIds.yes;
        const EditorIds& ids = text ? kTextIds : kTitleIds;
        int& mark = text ? data->m_nTextMark : data->m_nTitleOnlyMark;
        short& days = text ? data->m_nTextDays : data->m_nTitleOnlyDays;
        if (int(id) == ids.save)
            mark = 0;
        else if (int(id) == ids.del)
            mark = 1;
        else if (int(id) == ids.no)
            days = -1;
        else if (int(id) == ids.yes && days < 0)
            days = CAutoDeleteDlg::kDefaultDays;
    }
    RewriteSelectedLines();
}

void CAutoDeleteListDlg::OnDaysChanged(UINT id)
{
    if (m_bFilling)
        return;
    CString text;
    GetDlgItemText(int(id), text);
    short days = 0;
    if (!CAutoDeleteDlg::ParseDays(text, days)) {
        AfxMessageBox(IDS_10387, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* box = GetDlgItem(int(id)))
            box->SetFocus();
    }
    for (int line : SelectedLines())
        (int(id) == kTextIds.days ? m_lines[line]->m_nTextDays : m_lines[line]->m_nTitleOnlyDays) = days;
    // The lines are rewritten here rather than through RewriteSelectedLines, whose FillEditor
    // would replace the text of the box while the user is typing in it.
    m_bFilling = TRUE;
    const std::vector<int> selected = SelectedLines();
    for (int line : selected) {
        m_List.DeleteString(UINT(line));
        m_List.InsertString(line, FormatLine(*m_lines[line]));
        m_List.SetSel(line, TRUE);
    }
    m_bFilling = FALSE;
}

void CAutoDeleteListDlg::OnDelete()
{
    if (!m_bOwnSettings || AfxMessageBox(IDS_10388, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // m_lines is left alone during the loop, so the line numbers stay right while settings are
    // deleted. Its pointers to deleted settings are not used again, as FillList starts by clearing
    // it.
    std::vector<int> selected = SelectedLines();
    std::sort(selected.rbegin(), selected.rend());
    for (int line : selected) {
        CAutoDeleteData* data = m_lines[line];
        m_pList->Remove(data->m_strArea, data->m_strName);
    }
    FillList();
}
