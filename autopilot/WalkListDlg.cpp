/*
 * Shows the walk entries as rows of a multiple-selection list box and writes changes straight into
 * the selected entries. The rows are a sorted snapshot taken once when the dialog opens, and row n
 * of the list box stands for item n of the array, so the index alone leads from a selection to its
 * entry. A new selection loads the shared setting controls from the entries; a change in those
 * controls goes to the entries first, and the selected rows are then rewritten from them. The
 * items only borrow their area and entry, so neither may be deleted while the dialog is open.
 */
#include "autopilot/WalkListDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ResetWalkTimeDlg.h"
#include "autopilot/WalkList.h"
#include "core/AreaCodes.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cstring>

namespace {

const char kNoPattern[] = "(なし)";

} // namespace

// Reorders the pointers inside the array's own storage. The comparison goes by byte value and not
// by the user's collation, so "B" comes before "a".
void CWalkListItemArray::Sort()
{
    CObject** first = GetData();
    std::stable_sort(first, first + GetSize(), [](const CObject* a, const CObject* b) {
        const auto* left = static_cast<const CWalkListItem*>(a);
        const auto* right = static_cast<const CWalkListItem*>(b);
        const int forum = std::strcmp(left->m_pForum->m_strName, right->m_pForum->m_strName);
        if (forum != 0)
            return forum < 0;
        return std::strcmp(left->m_pRoom->m_strKey, right->m_pRoom->m_strKey) < 0;
    });
}

// Frees the row items only, not the areas and entries they point to. RemoveAll must follow, or the
// destructor's call would delete the same items again.
void CWalkListItemArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

BEGIN_MESSAGE_MAP(CWalkListDlg, CQvxDialog)
    ON_LBN_SELCHANGE(IDC_WALKLIST_LIST, OnSelectionChanged)
    ON_BN_CLICKED(IDC_WALKLIST_MODE0, OnMode)
    ON_BN_CLICKED(IDC_WALKLIST_MODE1, OnMode)
    ON_BN_CLICKED(IDC_WALKLIST_MODE2, OnMode)
    ON_EN_CHANGE(IDC_WALKLIST_INTERVAL, OnInterval)
    ON_CBN_SELCHANGE(IDC_WALKLIST_RESTRICTION, OnRestriction)
    ON_BN_CLICKED(IDC_WALKLIST_RESTRICTION_SET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_WALKLIST_HOLD_ACCESS, OnHoldAccess)
    ON_BN_CLICKED(IDC_WALKLIST_HOLD_TIMER, OnHoldTimer)
    ON_BN_CLICKED(IDC_WALKLIST_HOLD_UNTIL, OnHoldUntil)
    ON_BN_CLICKED(IDC_WALKLIST_RELEASE, OnRelease)
    ON_BN_CLICKED(IDC_WALKLIST_RESET, OnResetTimes)
END_MESSAGE_MAP()

CWalkListDlg::CWalkListDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    // Only control numbers can be handed over here, as the dialog's window does not exist yet.
    m_WalkSetting.Init(this, IDC_WALKLIST_MODE0, IDC_WALKLIST_MODE1, IDC_WALKLIST_MODE2, IDC_WALKLIST_INTERVAL,
                       IDC_WALKLIST_RESTRICTION);
    if (CQuilvexApp* app = GetQuilvexApp())
        ++app->m_nTimerDepth; // no timed access while the walk is being edited
}

CWalkListDlg::~CWalkListDlg()
{
    // Must match the constructor's increment. As a counter, the depth stays above zero until its
    // last holder is gone.
    if (CQuilvexApp* app = GetQuilvexApp())
        --app->m_nTimerDepth;
}

void CWalkListDlg::SetInitialSelection(const char* forum, const char* room)
{
    m_strInitialForum = forum;
    m_strInitialRoom = room;
}

CString CWalkListDlg::RowText(const CForumWalkData* forum, const CRoomWalkData* room)
{
    CString interval;
    // Padding to five places keeps the columns after it in step: 24 becomes three blanks and "24".
    interval.Format("%5d", room->m_nInterval);
    const CString pattern = room->m_strRestriction.IsEmpty() ? CString(kNoPattern) : room->m_strRestriction;
    return GetStateMarkText(room->m_nHoldState) + CRoomWalkData::GetModeText(room) + interval + " " + pattern +
           " " + GetAreaDisplayName(forum->m_strName, room->m_strKey, FALSE);
}

BOOL CWalkListDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_WALKLIST_LIST, this);
    // The order matters: FillList and the search below both read the items built here.
    BuildItems();
    m_WalkSetting.FillRestrictionCombo();
    FillList();
    for (int row = 0; row < m_Items.GetSize(); ++row) {
        const CWalkListItem* item = m_Items.Item(row);
        if (item->m_pForum->m_strName == m_strInitialForum && item->m_pRoom->m_strKey == m_strInitialRoom) {
            m_List.SetSel(row, TRUE);
            break;
        }
    }
    // Selecting a row by code sends no LBN_SELCHANGE, so the controls are loaded by hand, also
    // when no row matched.
    OnSelectionChanged();
    return TRUE;
}

void CWalkListDlg::BuildItems()
{
    m_Items.DeleteAll();
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pWalkList)
        return;
    const CObList& forums = app->m_pWalkList->m_ForumList;
    for (POSITION f = forums.GetHeadPosition(); f;) {
        auto* forum = static_cast<CForumWalkData*>(forums.GetNext(f));
        for (POSITION r = forum->m_RoomList.GetHeadPosition(); r;) {
            auto* room = static_cast<CRoomWalkData*>(forum->m_RoomList.GetNext(r));
            // Tested only while the rows are built: an entry switched to "not read" in the dialog
            // keeps its row until the dialog is opened again.
            if (room->m_wWalkMode != kWalkNotRead)
                m_Items.Add(new CWalkListItem(forum, room));
        }
    }
    m_Items.Sort();
}

void CWalkListDlg::FillList()
{
    const int top = m_List.GetTopIndex();
    m_List.ResetContent();
    for (int row = 0; row < m_Items.GetSize(); ++row)
        m_List.AddString(RowText(m_Items.Item(row)->m_pForum, m_Items.Item(row)->m_pRoom));
    m_List.SetTopIndex(top);
}

std::vector<int> CWalkListDlg::SelectedRows() const
{
    // GetSelCount gives -1 on failure, which would become a huge size; the clamp turns it into an
    // empty selection.
    std::vector<int> rows(size_t(std::max(m_List.GetSelCount(), 0)));
    if (!rows.empty())
        rows.resize(size_t(std::max(m_List.GetSelItems(int(rows.size()), rows.data()), 0)));
    return rows;
}

void CWalkListDlg::OnSelectionChanged()
{
    // Setting the interval's text by code can raise EN_CHANGE at once. The flag makes OnInterval
    // return then, so that loading the controls does not write to the entries.
    m_bUpdating = TRUE;
    const std::vector<int> rows = SelectedRows();
    m_WalkSetting.RemoveAll(FALSE);
    // The rows hold their walk entries: looking each up again in the walk list made a selection of
    // every row take time with the square of the rows.
    for (int row : rows) {
        CWalkListItem* item = m_Items.Item(row);
        m_WalkSetting.AddEntry(item->m_pForum->m_strName, item->m_pRoom->m_strKey, item->m_pRoom);
    }
    m_WalkSetting.UpdateControls(FALSE);
    CString name, lastWalk;
    // With no row or several, both strings stay empty and clear the fields. An entry that was
    // never walked shows "1980/01/01 00:00:00".
    if (rows.size() == 1) {
        const CWalkListItem* item = m_Items.Item(rows.front());
        name = GetAreaDisplayName(item->m_pForum->m_strName, item->m_pRoom->m_strKey, TRUE);
        const CTime& t = item->m_pRoom->m_LastWalkTime;
        lastWalk.Format("%d/%02d/%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                        t.GetMinute(), t.GetSecond());
    }
    SetDlgItemText(IDC_WALKLIST_NAME, name);
    SetDlgItemText(IDC_WALKLIST_LASTWALK, lastWalk);
    for (UINT id : {IDC_WALKLIST_HOLD_ACCESS, IDC_WALKLIST_HOLD_TIMER, IDC_WALKLIST_HOLD_UNTIL, IDC_WALKLIST_RELEASE})
        GetDlgItem(int(id))->EnableWindow(!rows.empty());
    m_bUpdating = FALSE;
}

// Replaces each selected row's text by deleting the row and inserting it at the same index. With
// row 3, row 4 moves up to 3 and back to 4, so the remaining indexes stay right. The selection is
// read once before the loop, because deleting a row drops its selection, which SetSel then
// restores.
void CWalkListDlg::RebuildSelectedRows()
{
    const int top = m_List.GetTopIndex();
    for (int row : SelectedRows()) {
        const CWalkListItem* item = m_Items.Item(row);
        m_List.DeleteString(row);
        m_List.InsertString(row, RowText(item->m_pForum, item->m_pRoom));
        m_List.SetSel(row, TRUE);
    }
    m_List.SetTopIndex(top);
}

void CWalkListDlg::OnMode()
{
    if (m_bUpdating)
        return;
    m_WalkSetting.UpdateModeButtons(TRUE);
    RebuildSelectedRows();
}

void CWalkListDlg::OnInterval()
{
    if (m_bUpdating)
        return;
    m_WalkSetting.UpdateInterval(TRUE);
    RebuildSelectedRows();
}

void CWalkListDlg::OnRestriction()
{
    if (m_bUpdating)
        return;
    m_WalkSetting.UpdateRestriction(TRUE);
    RebuildSelectedRows();
}

void CWalkListDlg::OnRestrictionSettings()
{
    m_WalkSetting.OnRestrictionSettings();
}

// Writes the entries directly, without m_WalkSetting, and then redraws the rows, whose first mark
// comes from this state.
void CWalkListDlg::SetHoldState(int state)
{
    for (int row : SelectedRows())
        m_Items.Item(row)->m_pRoom->m_nHoldState = state;
    RebuildSelectedRows();
}

void CWalkListDlg::OnHoldAccess() { SetHoldState(1); }
void CWalkListDlg::OnHoldTimer() { SetHoldState(2); }
void CWalkListDlg::OnHoldUntil() { SetHoldState(3); }
void CWalkListDlg::OnRelease() { SetHoldState(0); }

void CWalkListDlg::OnResetTimes()
{
    const std::vector<int> rows = SelectedRows();
    CResetWalkTimeDlg dialog(this);
    dialog.SetHasSelection(!rows.empty());
    if (dialog.DoModal() != IDOK)
        return;
    CQuilvexApp* app = GetQuilvexApp();
    // Only this choice uses the selection; the others go to the walk list as a whole, including
    // entries without a row here.
    if (dialog.m_nChoice == CResetWalkTimeDlg::kSelected) {
        for (int row : rows)
            m_Items.Item(row)->m_pRoom->ResetLastWalkTime();
    } else if (app && app->m_pWalkList) {
        app->m_pWalkList->ResetLastWalkTimes(dialog.m_nChoice == CResetWalkTimeDlg::kFuture);
    }
    // The rows show no walk time, so only the field for a single selection needs refreshing.
    OnSelectionChanged();
}

void CWalkListDlg::OnOK()
{
    // Enter does nothing: the dialog ends through "閉じる" only.
}

void CWalkListDlg::OnCancel()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
    CQvxDialog::OnCancel();
}
