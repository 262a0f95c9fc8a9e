/*
 * Runs the dialog that edits access-point groups, on private copies of the application's access
 * points and access methods. The constructor makes the copies and takes the simple set-up's group
 * out of them; OnOK puts it back and moves the copies into the application, so a cancel leaves the
 * application's own objects in place. Handlers change the copied set first, then rebuild the lists
 * through FillGroupList and FillPointList, which also choose the selected row. m_nGroup and
 * m_nListTab say what the two lists show and must be set before a refill. A drag runs from
 * BeginDrag through mouse moves and timer ticks to OnLButtonUp, which drops through InsertEntry.
 */
#include "app/APGroupDlg.h"

#include "app/AccessPointDlg.h"
#include "app/QuilvexApp.h"
#include "app/WaitTimeDlg.h"
#include "autopilot/APGroupNameDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "core/TextUtils.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"

#include <cstdlib>
#include <iterator>

namespace {

const char kNewGroupTab[] = "新しいｸﾞﾙｰﾌﾟ";
const char kEndRow[] = "-ﾘｽﾄの終わり-";
const char kNewPointRow[] = "新しいｱｸｾｽﾎﾟｲﾝﾄ";
const char kFirstGroupName[] = "グループ1";
const char kNoSuchPoint[] = "該当なし";
// Item data of the row that makes a new point. Other rows hold an array index, so a negative value
// cannot clash, and SelectedPoint turns it into null.
const LPARAM kNewPointParam = -1;
const UINT_PTR kDragTimer = 1;
const int kNoDropCursor = 30982;

const UINT kEntryMenuIds[] = {IDC_APG_INSERT_WAIT, IDC_APG_DELETE_ENTRY, IDC_APG_ENTRY_PROPERTIES};
const UINT kPointMenuIds[] = {IDC_APG_ADD_TO_GROUP, IDC_APG_NEW_POINT, IDC_APG_DELETE_POINT,
                              IDC_APG_POINT_PROPERTIES};
const UINT kGroupOverlay[] = {IDC_APG_ENTRIES, IDC_APG_GROUP_HINT, IDC_APG_DIAL_LABEL, IDC_APG_DIAL_COUNT};
const UINT kListOverlay[] = {IDC_APG_POINTS, IDC_APG_LIST_HINT, IDC_APG_PHN_NOTE};
// Controls that count as the lower area: with the focus on one of them, Ctrl+Tab turns the list
// tabs, otherwise the group tabs.
const int kPointArea[] = {IDC_APG_POINTS,      IDC_APG_LIST_TABS,    IDC_APG_ADD_TO_GROUP, IDC_APG_NEW_POINT,
                          IDC_APG_DELETE_POINT, IDC_APG_POINT_PROPERTIES, IDC_APG_PHN_NOTE};

// Fills columns 1 to 3. The row must exist already, since the name in column 0 comes from the
// caller's InsertItem.
void SetRow(CListCtrl& list, int row, const CAPData& point)
{
    list.SetItemText(row, 1, point.FormatNumber());
    list.SetItemText(row, 2, point.m_strNetwork);
    list.SetItemText(row, 3, point.m_strMethod);
}

} // namespace

BEGIN_MESSAGE_MAP(CAPGroupDlg, CQvxDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_APG_GROUP_TABS, OnGroupTabChange)
    ON_NOTIFY(TCN_SELCHANGE, IDC_APG_LIST_TABS, OnListTabChange)
    ON_EN_CHANGE(IDC_APG_DIAL_COUNT, OnDialCountChanged)
    ON_BN_CLICKED(IDC_APG_LEFT, OnLeft)
    ON_BN_CLICKED(IDC_APG_RIGHT, OnRight)
    ON_BN_CLICKED(IDC_APG_RENAME, OnRenameGroup)
    ON_BN_CLICKED(IDC_APG_DELETE_GROUP, OnDeleteGroup)
    ON_BN_CLICKED(IDC_APG_UP, OnUp)
    ON_BN_CLICKED(IDC_APG_DOWN, OnDown)
    ON_BN_CLICKED(IDC_APG_INSERT_WAIT, OnInsertWait)
    ON_BN_CLICKED(IDC_APG_DELETE_ENTRY, OnDeleteEntry)
    ON_BN_CLICKED(IDC_APG_ENTRY_PROPERTIES, OnEntryProperties)
    ON_BN_CLICKED(IDC_APG_ADD_TO_GROUP, OnAddToGroup)
    ON_BN_CLICKED(IDC_APG_NEW_POINT, OnNewPoint)
    ON_BN_CLICKED(IDC_APG_DELETE_POINT, OnDeletePoint)
    ON_BN_CLICKED(IDC_APG_POINT_PROPERTIES, OnPointProperties)
    ON_NOTIFY(NM_DBLCLK, IDC_APG_ENTRIES, OnEntriesDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_APG_ENTRIES, OnEntriesRClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_APG_ENTRIES, OnEntriesBeginDrag)
    ON_NOTIFY(NM_CLICK, IDC_APG_POINTS, OnPointsClick)
    ON_NOTIFY(NM_DBLCLK, IDC_APG_POINTS, OnPointsDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_APG_POINTS, OnPointsRClick)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_APG_POINTS, OnPointsColumnClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_APG_POINTS, OnPointsBeginDrag)
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAPGroupDlg::CAPGroupDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    CQuilvexApp* app = GetQuilvexApp();
    m_pSet = app && app->m_pAccessPoints ? std::make_unique<CAPSet>(*app->m_pAccessPoints) : std::make_unique<CAPSet>();
    m_pMethods = app && app->m_pAccessMethods ? std::make_unique<CAccessMethodList>(*app->m_pAccessMethods)
                                              : std::make_unique<CAccessMethodList>();
    // The simple set-up's group is that dialog's own.
    for (POSITION pos = m_pSet->m_groups.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the node's own position is kept for RemoveAt.
        const POSITION at = pos;
        auto* group = static_cast<CAPGroup*>(m_pSet->m_groups.GetNext(pos));
        if (group->m_strName != CAPGroupNameDlg::kSimpleSetupGroup)
            continue;
        m_pSet->m_groups.RemoveAt(at);
        // RemoveAt drops just the list node; from here the dialog owns the group, and it is freed
        // with the dialog unless OnOK hands it back to the set.
        m_pSimpleGroup.reset(group);
        break;
    }
    // Its point stays in the copy, where the method dialog's renames reach it, but is not listed.
    if (m_pSimpleGroup && m_pSimpleGroup->GetSize() > 0 && CAPSet::IsUserId(m_pSimpleGroup->GetAt(0)) &&
        m_pSet->m_userPoints.Find(m_pSimpleGroup->GetAt(0)))
        m_strSimplePointId = m_pSimpleGroup->GetAt(0);
}

// Defined here, where the set, method list and group are complete types; the header merely
// declares them, and unique_ptr needs the full type to delete.
CAPGroupDlg::~CAPGroupDlg() = default;

CAPGroup* CAPGroupDlg::CurrentGroup() const
{
    return m_pSet->GetGroup(m_nGroup);
}

int CAPGroupDlg::GroupCount() const
{
    return int(m_pSet->m_groups.GetCount());
}

void CAPGroupDlg::InsertColumns(CListCtrl& list)
{
    const int character = LOWORD(GetDialogBaseUnits());
    // Widths are in characters and are multiplied by the base unit's width: at 8 pixels a
    // character, the 20 of the name column gives 160.
    const std::pair<const char*, int> columns[] = {{"名前", 20}, {"番号", 15}, {"ｽｸﾘﾌﾟﾄ", 15}, {"ｱｸｾｽ方法", 20}};
    for (int i = 0; i < int(std::size(columns)); ++i)
        list.InsertColumn(i, columns[i].first, LVCFMT_LEFT, columns[i].second * character);
}

BOOL CAPGroupDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    m_hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    m_hNoDrop = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kNoDropCursor));
    m_hCopy = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_APG_COPY_CURSOR));
    m_hMove = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_APG_MOVE_CURSOR));
    // The dialog works with at least one group, so that index 0 below names a real one. This also
    // covers a set whose sole group was the simple set-up's.
    if (GroupCount() == 0) {
        auto* group = new CAPGroup;
        group->m_strName = kFirstGroupName;
        m_pSet->m_groups.AddTail(group);
    }
    // The controls are attached before the first fill, because the Fill methods work through these
    // members.
    m_groupTabs.SubclassDlgItem(IDC_APG_GROUP_TABS, this);
    m_listTabs.SubclassDlgItem(IDC_APG_LIST_TABS, this);
    m_entries.SubclassDlgItem(IDC_APG_ENTRIES, this);
    m_points.SubclassDlgItem(IDC_APG_POINTS, this);
    FillGroupTabs();
    m_groupTabs.SetOverlayControls(kGroupOverlay, int(std::size(kGroupOverlay)));
    m_listTabs.SetOverlayControls(kListOverlay, int(std::size(kListOverlay)));
    m_listTabs.InsertItem(0, "ﾕｰｻﾞ製ﾘｽﾄ");
    m_listTabs.InsertItem(1, "ﾀｳﾞｨｸｽ製ﾘｽﾄ(JAPAN.PHN)");
    InsertColumns(m_entries);
    InsertColumns(m_points);
    m_nGroup = 0;
    m_groupTabs.SetCurSel(0);
    FillPointList();
    FillGroupList();
    ShowListOrNote();
    BuildPopupMenu(&m_entryMenu, kEntryMenuIds, int(std::size(kEntryMenuIds)));
    BuildPopupMenu(&m_pointMenu, kPointMenuIds, int(std::size(kPointMenuIds)));
    return result;
}

void CAPGroupDlg::FillGroupTabs()
{
    m_groupTabs.DeleteAllItems();
    int index = 0;
    for (POSITION pos = m_pSet->m_groups.GetHeadPosition(); pos; ++index)
        m_groupTabs.InsertItem(index, EscapeAmpersands(static_cast<CAPGroup*>(m_pSet->m_groups.GetNext(pos))->m_strName));
    // The extra last tab has the index GroupCount(), which is how ChooseGroupTab knows it from a
    // group.
    m_groupTabs.InsertItem(index, kNewGroupTab);
}

// Rebuilds the upper list so that row n shows entry n, with the end row at the index just past the
// last entry. Other methods rely on that match when they use a row number as an entry index.
void CAPGroupDlg::FillGroupList(int select)
{
    m_entries.DeleteAllItems();
    CAPGroup* group = CurrentGroup();
    const int count = group ? int(group->GetSize()) : 0;
    for (int row = 0; row < count; ++row) {
        const CString id = group->GetAt(row);
        // Zero seconds means that the id is not a wait, so it is looked up as an access point
        // next.
        if (const int seconds = CAPSet::GetWaitSeconds(id)) {
            m_entries.InsertItem(row, CAPSet::FormatWait(seconds));
        } else if (const CAPData* point = m_pSet->FindAccessPoint(id)) {
            m_entries.InsertItem(row, point->m_strName);
            SetRow(m_entries, row, *point);
        } else {
            // The point is not in the set. The entry stays visible under its raw id, so that it
            // can still be moved or deleted.
            m_entries.InsertItem(row, id);
            m_entries.SetItemText(row, 1, kNoSuchPoint);
        }
    }
    m_entries.InsertItem(count, kEndRow);
    // Callers may pass a row that is gone, or -1. After deleting entry 2 of three, count is 2 and
    // row 2 is the end row; -1 becomes row 0.
    const int chosen = std::clamp(select, 0, count);
    m_entries.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_entries.EnsureVisible(chosen, FALSE);
    CString dial;
    dial.Format("%ld", long(group ? group->m_nDialCount : 0));
    // Setting the text raises EN_CHANGE, so OnDialCountChanged runs from here. m_nGroup already
    // names the group shown, and the number goes back to where it came from.
    SetDlgItemText(IDC_APG_DIAL_COUNT, dial);
    UpdateMoveButtons();
}

// Sorts and shows the array of the current list tab, and selects the point with selectId, or the
// first row when there is no match.
void CAPGroupDlg::FillPointList(const char* selectId)
{
    CAPArray& points = m_nListTab == 0 ? m_pSet->m_userPoints : m_pSet->m_listPoints;
    // The array itself is reordered, not just the view. Indices held in the rows are therefore out
    // of date until the loop below has written new ones.
    points.Sort(APSortKey(m_nSortKey));
    m_points.DeleteAllItems();
    int chosen = 0;
    int row = 0;
    for (int index = 0; index < points.GetSize(); ++index) {
        const CAPData& point = *points.GetPoint(index);
        if (m_nListTab == 0 && !m_strSimplePointId.IsEmpty() && point.m_strId == m_strSimplePointId)
            continue;
        // The item data holds the array index because the row can differ from it. With three
        // points and the hidden one at index 1, rows 0 and 1 hold the indices 0 and 2.
        m_points.InsertItem(LVIF_TEXT | LVIF_PARAM, row, point.m_strName, 0, 0, 0, LPARAM(index));
        SetRow(m_points, row, point);
        if (selectId && point.m_strId == selectId)
            chosen = row;
        ++row;
    }
    // This row is offered on the user's tab alone, since new points go into the user's array.
    if (m_nListTab == 0)
        m_points.InsertItem(LVIF_TEXT | LVIF_PARAM, row, kNewPointRow, 0, 0, 0, kNewPointParam);
    // The list from the phone file can be empty, and then there is no row to select.
    if (m_points.GetItemCount() > 0) {
        m_points.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_points.EnsureVisible(chosen, FALSE);
    }
}

void CAPGroupDlg::ShowListOrNote()
{
    // The error text of the phone list decides whether the note takes the place of the list; the
    // user's tab shows its list in either case.
    const BOOL note = m_nListTab == 1 && !m_pSet->m_listPoints.m_strError.IsEmpty();
    m_points.ShowWindow(note ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_APG_PHN_NOTE)->ShowWindow(note ? SW_SHOW : SW_HIDE);
}

void CAPGroupDlg::UpdateMoveButtons()
{
    CWnd* left = GetDlgItem(IDC_APG_LEFT);
    CWnd* right = GetDlgItem(IDC_APG_RIGHT);
    // The focus is read before the buttons are disabled. If the button that holds it has just
    // reached the end of its range, the focus moves on, as a disabled control would otherwise keep
    // it and the keyboard would stop working in the dialog.
    CWnd* focus = GetFocus();
    const BOOL leftFocused = focus && focus->m_hWnd == left->m_hWnd;
    const BOOL rightFocused = focus && focus->m_hWnd == right->m_hWnd;
    left->EnableWindow(m_nGroup > 0);
    right->EnableWindow(m_nGroup < GroupCount() - 1);
    if ((leftFocused && m_nGroup == 0) || (rightFocused && m_nGroup >= GroupCount() - 1))
        NextDlgCtrl();
}

// An index beyond the groups is the extra last tab, which asks for a new group. m_nGroup is left
// alone in that case, so that a cancel can return to it.
void CAPGroupDlg::ChooseGroupTab(int index)
{
    if (index < GroupCount()) {
        m_nGroup = index;
        FillGroupList();
        return;
    }
    AddGroupAsked(nullptr);
}

// Asks for a name and appends a group. The null second argument marks a new name, where
// OnRenameGroup passes the present one.
void CAPGroupDlg::AddGroupAsked(const char* presetName)
{
    CAPGroupNameDlg ask(&m_pSet->m_groups, nullptr, this);
    if (presetName)
        ask.m_strName = presetName;
    if (ask.DoModal() != IDOK) {
        // The tab control may already stand on the extra tab, so the selection is put back on the
        // group still shown.
        m_groupTabs.SetCurSel(m_nGroup);
        return;
    }
    auto* group = new CAPGroup;
    group->m_strName = ask.m_strName;
    m_pSet->m_groups.AddTail(group);
    // FillGroupTabs deletes the tabs and their selection with them, which is why SetCurSel has to
    // follow it.
    FillGroupTabs();
    m_nGroup = GroupCount() - 1;
    m_groupTabs.SetCurSel(m_nGroup);
    FillGroupList();
}

void CAPGroupDlg::ChooseListTab(int index)
{
    m_nListTab = index == 1 ? 1 : 0;
    FillPointList();
    ShowListOrNote();
}

void CAPGroupDlg::OnGroupTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ChooseGroupTab(m_groupTabs.GetCurSel());
}

void CAPGroupDlg::OnListTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ChooseListTab(m_listTabs.GetCurSel());
}

BOOL CAPGroupDlg::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab goes round the tabs of the area that has the focus.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        // Windows are compared by handle, since GetFocus and GetDlgItem may return different CWnd
        // objects for one window.
        BOOL pointArea = FALSE;
        for (int id : kPointArea)
            pointArea = pointArea || (GetFocus() && GetFocus()->m_hWnd == GetDlgItem(id)->m_hWnd);
        CTabCtrl& tabs = pointArea ? static_cast<CTabCtrl&>(m_listTabs) : m_groupTabs;
        const int count = tabs.GetItemCount();
        if (count > 0) {
            // Stepping back is done by adding count - 1, which keeps the sum from going negative:
            // of three tabs, Shift from tab 0 gives (0 + 2) % 3 = 2.
            const int next = (tabs.GetCurSel() + (GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1)) % count;
            // SetCurSel sends no TCN_SELCHANGE, so the chooser is called by hand. Reaching the
            // extra group tab this way opens the name dialog, as a click does.
            tabs.SetCurSel(next);
            if (pointArea)
                ChooseListTab(next);
            else
                ChooseGroupTab(next);
        }
        return TRUE;
    }
    return CQvxDialog::PreTranslateMessage(pMsg);
}

void CAPGroupDlg::OnDialCountChanged()
{
    if (CAPGroup* group = CurrentGroup()) {
        CString text;
        GetDlgItemText(IDC_APG_DIAL_COUNT, text);
        // strtol gives 0 for an empty box, so clearing the field stores 0 at once.
        group->m_nDialCount = LONG(WORD(std::strtol(text, nullptr, 10)));
    }
}

void CAPGroupDlg::OnLeft()
{
    if (m_nGroup <= 0)
        return;
    POSITION at = m_pSet->m_groups.FindIndex(m_nGroup);
    CObject* group = m_pSet->m_groups.GetAt(at);
    m_pSet->m_groups.RemoveAt(at);
    // The removed group stood after its left neighbour, so that index still holds. Moving C left
    // in A B C: with C out, index 1 is B, and C goes before it, giving A C B.
    m_pSet->m_groups.InsertBefore(m_pSet->m_groups.FindIndex(m_nGroup - 1), group);
    --m_nGroup;
    FillGroupTabs();
    m_groupTabs.SetCurSel(m_nGroup);
    UpdateMoveButtons();
}

void CAPGroupDlg::OnRight()
{
    if (m_nGroup >= GroupCount() - 1)
        return;
    POSITION at = m_pSet->m_groups.FindIndex(m_nGroup);
    CObject* group = m_pSet->m_groups.GetAt(at);
    m_pSet->m_groups.RemoveAt(at);
    // After the removal the right neighbour has slid into index m_nGroup. Moving A right in A B C:
    // with A out, index 0 is B, and A goes after it, giving B A C.
    m_pSet->m_groups.InsertAfter(m_pSet->m_groups.FindIndex(m_nGroup), group);
    ++m_nGroup;
    FillGroupTabs();
    m_groupTabs.SetCurSel(m_nGroup);
    UpdateMoveButtons();
}

void CAPGroupDlg::OnRenameGroup()
{
    CAPGroup* group = CurrentGroup();
    if (!group)
        return;
    // The present name goes along with the list of groups, so the dialog can tell the group being
    // renamed from the others.
    CAPGroupNameDlg ask(&m_pSet->m_groups, group->m_strName, this);
    ask.m_strName = group->m_strName;
    if (ask.DoModal() != IDOK)
        return;
    group->m_strName = ask.m_strName;
    FillGroupTabs();
    m_groupTabs.SetCurSel(m_nGroup);
}

void CAPGroupDlg::OnDeleteGroup()
{
    CAPGroup* group = CurrentGroup();
    if (!group || AfxMessageBox(IDS_10413, MB_YESNO) != IDYES)
        return;
    // RemoveAt does not free the group, so it is deleted separately once the list no longer holds
    // it.
    m_pSet->m_groups.RemoveAt(m_pSet->m_groups.FindIndex(m_nGroup));
    delete group;
    if (GroupCount() == 0) {
        AfxMessageBox(IDS_10414, MB_OK);
        // The program needs a group: ask until one is named.
        while (GroupCount() == 0)
            AddGroupAsked(kFirstGroupName);
        return;
    }
    // If the last group went, the one before it is shown; otherwise the group that moved into the
    // freed index is.
    m_nGroup = std::min(m_nGroup, GroupCount() - 1);
    FillGroupTabs();
    m_groupTabs.SetCurSel(m_nGroup);
    FillGroupList();
}

int CAPGroupDlg::SelectedRow() const
{
    return m_entries.GetNextItem(-1, LVNI_SELECTED);
}

int CAPGroupDlg::SelectedEntry() const
{
    const CAPGroup* group = CurrentGroup();
    const int row = SelectedRow();
    // The end row has the index GetSize() and falls out here, so callers can use the result as an
    // entry index without a further range check.
    return group && row >= 0 && row < group->GetSize() ? row : -1;
}

void CAPGroupDlg::OnUp()
{
    CAPGroup* group = CurrentGroup();
    const int entry = SelectedEntry();
    // Covers both -1 for no entry and 0 for the top one, and with that a null group too, as
    // SelectedEntry gives -1 for it.
    if (entry <= 0)
        return;
    const CString id = group->GetAt(entry);
    group->SetAt(entry, group->GetAt(entry - 1));
    group->SetAt(entry - 1, id);
    // The selection follows the moved entry, so that repeated presses carry it further.
    FillGroupList(entry - 1);
}

void CAPGroupDlg::OnDown()
{
    CAPGroup* group = CurrentGroup();
    const int entry = SelectedEntry();
    if (entry < 0 || entry >= group->GetSize() - 1)
        return;
    const CString id = group->GetAt(entry);
    group->SetAt(entry, group->GetAt(entry + 1));
    group->SetAt(entry + 1, id);
    FillGroupList(entry + 1);
}

// Puts id before entry at. A negative index, or one at or past the end, appends, so a drop on the
// end row and a plain add take the same path.
void CAPGroupDlg::InsertEntry(int at, const CString& id)
{
    CAPGroup* group = CurrentGroup();
    if (!group)
        return;
    if (at < 0 || at >= group->GetSize()) {
        group->Add(id);
        at = int(group->GetSize()) - 1;
    } else {
        group->InsertAt(at, id);
    }
    FillGroupList(at);
}

void CAPGroupDlg::OnInsertWait()
{
    const int row = SelectedRow();
    CWaitTimeDlg wait(this);
    wait.m_nSeconds = 0;
    if (wait.DoModal() != IDOK)
        return;
    // The end row, or no row, gives -1 and the wait is appended; on an entry it goes in front of
    // it.
    InsertEntry(SelectedEntry() >= 0 ? row : -1, CAPSet::MakeWaitId(wait.m_nSeconds));
}

void CAPGroupDlg::OnDeleteEntry()
{
    const int entry = SelectedEntry();
    if (entry < 0 || AfxMessageBox(IDS_10412, MB_YESNO) != IDYES)
        return;
    CurrentGroup()->RemoveAt(entry);
    // The same index now holds the following entry, or the end row when the last entry was
    // deleted.
    FillGroupList(entry);
}

BOOL CAPGroupDlg::EditPoint(CAPData* point)
{
    // The address of the unique_ptr is passed rather than the list, so that dialog can put another
    // method list in its place.
    CAccessPointDlg edit(m_pSet.get(), &m_pMethods, point, CAPSet::IsListId(point->m_strId), this);
    return edit.DoModal() == IDOK;
}

void CAPGroupDlg::OnEntryProperties()
{
    const int entry = SelectedEntry();
    if (entry < 0)
        return;
    CAPGroup* group = CurrentGroup();
    const CString id = group->GetAt(entry);
    if (const int seconds = CAPSet::GetWaitSeconds(id)) {
        CWaitTimeDlg wait(this);
        wait.m_nSeconds = seconds;
        if (wait.DoModal() == IDOK) {
            group->SetAt(entry, CAPSet::MakeWaitId(wait.m_nSeconds));
            FillGroupList(entry);
        }
        return;
    }
    // An id can outlive its point, in which case FillGroupList shows it as a raw id and there is
    // nothing to edit here.
    CAPData* point = m_pSet->FindAccessPoint(id);
    if (!point) {
        AfxMessageBox(IDS_10416, MB_OK);
        return;
    }
    // The lists are rebuilt for user points alone, after an OK. The lower list needs it too when
    // it shows the user's points, as the name may have changed and with it the sort order.
    if (!EditPoint(point) || !CAPSet::IsUserId(id))
        return;
    FillGroupList(entry);
    if (m_nListTab == 0)
        FillPointList(id);
}

// Goes from the selected row through its item data to the point in the array. Null stands for no
// selection and for the row that makes a new point. The set keeps ownership of the point.
CAPData* CAPGroupDlg::SelectedPoint() const
{
    const int row = m_points.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return nullptr;
    const LPARAM index = LPARAM(m_points.GetItemData(row));
    const CAPArray& points = m_nListTab == 0 ? m_pSet->m_userPoints : m_pSet->m_listPoints;
    return index >= 0 && index < points.GetSize() ? points.GetPoint(int(index)) : nullptr;
}

void CAPGroupDlg::OnAddToGroup()
{
    if (const CAPData* point = SelectedPoint())
        InsertEntry(-1, point->m_strId);
}

void CAPGroupDlg::OnNewPoint()
{
    // The point belongs to this method until OK, so a cancel frees it and the set is left as it
    // was.
    auto point = std::make_unique<CAPData>();
    CAccessPointDlg edit(m_pSet.get(), &m_pMethods, point.get(), FALSE, this);
    if (edit.DoModal() != IDOK)
        return;
    // The id is taken after the edit is accepted, just before the point joins the array.
    point->m_strId = m_pSet->m_userPoints.NewUserId();
    const CString id = point->m_strId;
    m_pSet->m_userPoints.Add(point.release());
    // The new point is among the user's, so the list moves to that tab to show it. SetCurSel
    // raises no notification, hence the direct call of ShowListOrNote.
    if (m_nListTab != 0) {
        m_nListTab = 0;
        m_listTabs.SetCurSel(0);
        ShowListOrNote();
    }
    FillPointList(id);
    if (AfxMessageBox(IDS_10429, MB_YESNO) == IDYES)
        InsertEntry(-1, id);
}

void CAPGroupDlg::OnDeletePoint()
{
    const CAPData* point = SelectedPoint();
    if (!point || m_nListTab != 0 || AfxMessageBox(IDS_10415, MB_YESNO) != IDYES)
        return;
    // The id is copied first, because it is still needed for the groups after the point has left
    // the set.
    const CString id = point->m_strId;
    m_pSet->m_userPoints.Remove(id);
    for (POSITION pos = m_pSet->m_groups.GetHeadPosition(); pos;) {
        auto* group = static_cast<CAPGroup*>(m_pSet->m_groups.GetNext(pos));
        // Goes backwards, since RemoveAt shifts the later entries down: removing index 1 leaves
        // index 0, the next to test, in place. Duplicates of the point in one group are found too.
        for (int i = int(group->GetSize()) - 1; i >= 0; --i)
            if (group->GetAt(i) == id)
                group->RemoveAt(i);
    }
    FillPointList();
    FillGroupList();
}

void CAPGroupDlg::OnPointProperties()
{
    CAPData* point = SelectedPoint();
    if (!point)
        return;
    // Copied before the edit, to find the point again once FillPointList has sorted the array
    // anew.
    const CString id = point->m_strId;
    if (!EditPoint(point))
        return;
    if (m_nListTab == 0)
        FillPointList(id);
    // The group may contain this point, so its row is rebuilt too, with the selection kept.
    FillGroupList(SelectedRow());
}

void CAPGroupDlg::OnEntriesDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnEntryProperties();
}

void CAPGroupDlg::OnPointsClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNotify)->iItem;
    // The item data tells the new-point row, since its row number changes with the number of
    // points shown.
    if (row >= 0 && LPARAM(m_points.GetItemData(row)) == kNewPointParam)
        OnNewPoint();
}

void CAPGroupDlg::OnPointsDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (SelectedPoint())
        OnPointProperties();
}

void CAPGroupDlg::OnPointsColumnClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // The column number serves as the sort key, so the order of the columns must match that of
    // APSortKey.
    m_nSortKey = std::clamp(reinterpret_cast<NMLISTVIEW*>(pNotify)->iSubItem, 0, 3);
    const CAPData* point = SelectedPoint();
    // Taken before the refill reorders the array, so that the selection stays with the point and
    // not with the row.
    const CString id = point ? point->m_strId : CString();
    FillPointList(id);
}

void CAPGroupDlg::ShowEntryMenu(CPoint at)
{
    // Any row will do for a wait, the end row included, while deleting and properties need a real
    // entry.
    const BOOL row = SelectedRow() >= 0;
    const BOOL entry = SelectedEntry() >= 0;
    m_entryMenu.EnableMenuItem(IDC_APG_INSERT_WAIT, MF_BYCOMMAND | (row ? MF_ENABLED : MF_GRAYED));
    for (UINT id : {UINT(IDC_APG_DELETE_ENTRY), UINT(IDC_APG_ENTRY_PROPERTIES)})
        m_entryMenu.EnableMenuItem(id, MF_BYCOMMAND | (entry ? MF_ENABLED : MF_GRAYED));
    m_entryMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CAPGroupDlg::ShowPointMenu(CPoint at)
{
    const BOOL point = SelectedPoint() != nullptr;
    const BOOL user = m_nListTab == 0;
    m_pointMenu.EnableMenuItem(IDC_APG_NEW_POINT, MF_BYCOMMAND | (user ? MF_ENABLED : MF_GRAYED));
    for (UINT id : {UINT(IDC_APG_ADD_TO_GROUP), UINT(IDC_APG_POINT_PROPERTIES)})
        m_pointMenu.EnableMenuItem(id, MF_BYCOMMAND | (point ? MF_ENABLED : MF_GRAYED));
    // Points of the phone list cannot be deleted; OnDeletePoint makes the same test, since its
    // button reaches it without this menu.
    m_pointMenu.EnableMenuItem(IDC_APG_DELETE_POINT, MF_BYCOMMAND | (point && user ? MF_ENABLED : MF_GRAYED));
    m_pointMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CAPGroupDlg::OnEntriesRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint at;
    ::GetCursorPos(&at);
    ShowEntryMenu(at);
}

void CAPGroupDlg::OnPointsRClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNotify)->iItem;
    // The row that makes a new point has no menu; a right click on it acts like a left one.
    if (row >= 0 && LPARAM(m_points.GetItemData(row)) == kNewPointParam) {
        OnNewPoint();
        return;
    }
    CPoint at;
    ::GetCursorPos(&at);
    ShowPointMenu(at);
}

// Shift+F10 or the context-menu key: the list's menu at its centre. A right click has its menu
// from the list's NM_RCLICK already.
void CAPGroupDlg::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (pos.x != -1 || pos.y != -1 || !pWnd)
        return;
    const bool entries = pWnd->m_hWnd == m_entries.m_hWnd;
    if (!entries && pWnd->m_hWnd != m_points.m_hWnd)
        return;
    CRect area;
    pWnd->GetWindowRect(&area);
    const CPoint centre(area.left + area.Width() / 2, area.top + area.Height() / 2);
    if (entries)
        ShowEntryMenu(centre);
    else
        ShowPointMenu(centre);
}

// ---- Dragging into the group list ----

void CAPGroupDlg::OnEntriesBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int row = reinterpret_cast<NMLISTVIEW*>(pNotify)->iItem;
    const CAPGroup* group = CurrentGroup();
    // The end row cannot be dragged, as it stands for no entry.
    if (group && row >= 0 && row < group->GetSize())
        BeginDrag(TRUE, group->GetAt(row), row);
}

void CAPGroupDlg::OnPointsBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int row = reinterpret_cast<NMLISTVIEW*>(pNotify)->iItem;
    if (row < 0)
        return;
    const LPARAM index = LPARAM(m_points.GetItemData(row));
    const CAPArray& points = m_nListTab == 0 ? m_pSet->m_userPoints : m_pSet->m_listPoints;
    // The new-point row holds -1 and so starts no drag.
    if (index >= 0 && index < points.GetSize())
        BeginDrag(FALSE, points.GetPoint(int(index))->m_strId, -1);
}

// Starts a drag of id. From the group list move is TRUE and from is its entry; from the point list
// from is -1, and the drop is a copy.
void CAPGroupDlg::BeginDrag(BOOL move, const CString& id, int from)
{
    m_bDragging = TRUE;
    m_bDragMove = move;
    // A drag from the group list began on a row, so it may scroll at once. One from the point
    // list, which lies outside, must reach a row first, or it would scroll the list on the way
    // there.
    m_bOverRow = move;
    m_strDragId = id;
    m_nDragFrom = from;
    ::GetCursorPos(&m_lastPoint);
    ScreenToClient(&m_lastPoint);
    // With the capture, moves and the button's release reach this dialog even outside its window.
    SetCapture();
    // Pressing Ctrl changes move into copy without a mouse move, so the cursor is looked at again
    // ten times a second.
    SetTimer(kDragTimer, 100, nullptr);
    UpdateDragCursor();
}

void CAPGroupDlg::UpdateDragCursor()
{
    CPoint at = m_lastPoint;
    ClientToScreen(&at);
    m_entries.ScreenToClient(&at);
    const int row = m_entries.HitTest(at);
    const BOOL copy = !m_bDragMove || GetKeyState(VK_CONTROL) < 0;
    ::SetCursor(row < 0 ? m_hNoDrop : copy ? m_hCopy : m_hMove);
}

void CAPGroupDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CQvxDialog::OnMouseMove(nFlags, point);
        return;
    }
    m_lastPoint = point;
    CPoint at = point;
    ClientToScreen(&at);
    m_entries.ScreenToClient(&at);
    UINT flags = 0;
    if (m_entries.HitTest(at, &flags) >= 0)
        m_bOverRow = TRUE;
    // Held above or below the list, the drag scrolls it a row a move.
    CRect client;
    // The test is in the list's client coordinates: at.y below client.top means the mouse is above
    // it.
    m_entries.GetClientRect(&client);
    if (m_bOverRow && (at.y < client.top || at.y >= client.bottom))
        m_entries.Scroll(CSize(0, at.y < client.top ? -1 : 1));
    UpdateDragCursor();
}

void CAPGroupDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CQvxDialog::OnLButtonUp(nFlags, point);
        return;
    }
    CPoint at = point;
    ClientToScreen(&at);
    m_entries.ScreenToClient(&at);
    const int row = m_entries.HitTest(at);
    // Ctrl is read at the moment of the drop, so what counts is the key's state then and not when
    // the drag began.
    const BOOL move = m_bDragMove && GetKeyState(VK_CONTROL) >= 0;
    const CString id = m_strDragId;
    const int from = m_nDragFrom;
    EndDrag();
    CAPGroup* group = CurrentGroup();
    if (row < 0 || !group)
        return;
    // The target row was found before this removal. With A B C, dragging A onto C has row 2;
    // taking A out leaves two entries, so InsertEntry appends and gives B C A. Dragging C onto A
    // has row 0 and gives C A B.
    if (move && from >= 0 && from < group->GetSize())
        group->RemoveAt(from);
    InsertEntry(row, id);
}

void CAPGroupDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kDragTimer && m_bDragging)
        UpdateDragCursor();
    else
        CQvxDialog::OnTimer(nIDEvent);
}

void CAPGroupDlg::EndDrag()
{
    m_bDragging = FALSE;
    KillTimer(kDragTimer);
    ReleaseCapture();
    ::SetCursor(m_hArrow);
}

void CAPGroupDlg::OnOK()
{
    CQvxDialog::OnOK();
    // The held group goes back to the set before the set is moved out; release passes the
    // ownership on.
    if (m_pSimpleGroup)
        m_pSet->m_groups.AddTail(m_pSimpleGroup.release());
    CAPArray& users = m_pSet->m_userPoints;
    for (int i = 0; i < users.GetSize() && !m_strSimplePointId.IsEmpty(); ++i)
        if (users.GetPoint(i)->m_strId == m_strSimplePointId) {
            // The same object is taken out and added at the end, without a copy. The sorts in
            // FillPointList may have moved it, so it is looked up by id.
            CObject* point = users.GetAt(i);
            users.RemoveAt(i);
            users.Add(point);
            break;
        }
    if (CQuilvexApp* app = GetQuilvexApp()) {
        // Replaces the application's objects and leaves both members empty, so nothing after this
        // may use them.
        app->m_pAccessPoints = std::move(m_pSet);
        app->m_pAccessMethods = std::move(m_pMethods);
    }
}
