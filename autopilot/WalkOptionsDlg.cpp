/*
 * Edits the settings kept for up to three user IDs: the walk entry of each under the area "BILL",
 * two flags of its bill record, and its place in a list of IDs held by the application. The ID
 * list box drives the first two: its handlers take the ID from the selected line and look the
 * records up anew, so no pointer to them is kept between messages. Those changes take effect at
 * once, while the fields of the data exchange reach their members only when the dialog closes.
 */
#include "autopilot/WalkOptionsDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "platform/base/MessageBox.h"
#include "store/BillList.h"

namespace {

const char kBillArea[] = "BILL";
const UINT kIdStatics[3] = {IDC_WALKOPT_ID1, IDC_WALKOPT_ID2, IDC_WALKOPT_ID3};
const UINT kNoSetBoxes[3] = {IDC_WALKOPT_NOSET1, IDC_WALKOPT_NOSET2, IDC_WALKOPT_NOSET3};
const UINT kOptionButtons[3] = {IDC_WALKOPT_OPTIONS1, IDC_WALKOPT_OPTIONS2, IDC_WALKOPT_OPTIONS3};

BOOL Contains(const CStringList& list, const CString& id)
{
    return list.Find(id) != nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CWalkOptionsDlg, CQvxDialog)
    ON_LBN_SELCHANGE(IDC_WALKOPT_IDLIST, OnIdSelected)
    ON_BN_CLICKED(IDC_WALKOPT_KEEPLATEST, OnKeepLatest)
    ON_BN_CLICKED(IDC_WALKOPT_READDAILY, OnReadDaily)
    ON_BN_CLICKED(IDC_WALKOPT_MODE0, OnMode)
    ON_BN_CLICKED(IDC_WALKOPT_MODE1, OnMode)
    ON_BN_CLICKED(IDC_WALKOPT_MODE2, OnMode)
    ON_EN_CHANGE(IDC_WALKOPT_INTERVAL, OnInterval)
    ON_CBN_SELCHANGE(IDC_WALKOPT_RESTRICTION, OnRestriction)
    ON_BN_CLICKED(IDC_WALKOPT_RESTRICTION_SET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_WALKOPT_NOSET1, OnNoSet1)
    ON_BN_CLICKED(IDC_WALKOPT_NOSET2, OnNoSet2)
    ON_BN_CLICKED(IDC_WALKOPT_NOSET3, OnNoSet3)
    ON_BN_CLICKED(IDC_WALKOPT_OPTIONS1, OnOptions1)
    ON_BN_CLICKED(IDC_WALKOPT_OPTIONS2, OnOptions2)
    ON_BN_CLICKED(IDC_WALKOPT_OPTIONS3, OnOptions3)
END_MESSAGE_MAP()

CWalkOptionsDlg::CWalkOptionsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    // The controls are named by number only; their windows come into being later.
    m_WalkSetting.Init(this, IDC_WALKOPT_MODE0, IDC_WALKOPT_MODE1, IDC_WALKOPT_MODE2, IDC_WALKOPT_INTERVAL,
                       IDC_WALKOPT_RESTRICTION);
}

void CWalkOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // The list and both check boxes are attached here, during the base class's OnInitDialog, so
    // nothing may use them before that call.
    DDX_Control(pDX, IDC_WALKOPT_IDLIST, m_IdList);
    DDX_Control(pDX, IDC_WALKOPT_KEEPLATEST, m_KeepLatest);
    DDX_Control(pDX, IDC_WALKOPT_READDAILY, m_ReadDaily);
    DDX_Text(pDX, IDC_WALKOPT_DATESHIFT, m_nDateShift);
    // Must directly follow the DDX_Text of the same field, since a failed check puts the focus on
    // the control exchanged last. Closing also runs through this check: 31 is refused and the
    // dialog stays open.
    DDV_MinMaxInt(pDX, m_nDateShift, 0, 30);
    // Takes the first button of the group and stores the zero-based position of the chosen one, or
    // -1 if none is set.
    DDX_Radio(pDX, IDC_WALKOPT_SEARCH, m_nTitleMethod);
    DDX_Check(pDX, IDC_WALKOPT_COMMENTS, m_bComments);
    DDX_Check(pDX, IDC_WALKOPT_BOARD, m_bBoard);
    DDX_Check(pDX, IDC_WALKOPT_RENEWAL, m_bRenewal);
}

// The row must be 0 to 2, as it is not checked. Without an application the result is empty, which
// the callers treat like an ID that is not set.
CString CWalkOptionsDlg::UserId(int row) const
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return CString();
    const CString* ids[3] = {&app->TavixID, &app->TavixID2, &app->TavixID3};
    return *ids[row];
}

BOOL CWalkOptionsDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    const CQuilvexApp* app = GetQuilvexApp();
    for (int row = 0; row < 3; ++row) {
        const CString id = UserId(row);
        SetDlgItemText(kIdStatics[row], id);
        CheckDlgButton(kNoSetBoxes[row], app && !id.IsEmpty() && Contains(app->WalkOptimizedIDs, id));
        GetDlgItem(int(kNoSetBoxes[row]))->EnableWindow(!id.IsEmpty());
        GetDlgItem(int(kOptionButtons[row]))->EnableWindow(!id.IsEmpty());
    }
    m_WalkSetting.FillRestrictionCombo();
    FillIdList();
    // SetCurSel in FillIdList sends no LBN_SELCHANGE, so the first ID's settings are loaded by
    // this call.
    OnIdSelected();
    return TRUE;
}

void CWalkOptionsDlg::FillIdList()
{
    CQuilvexApp* app = GetQuilvexApp();
    m_IdList.ResetContent();
    if (!app || !app->m_pWalkList)
        return;
    for (int row = 0; row < 3; ++row) {
        const CString id = UserId(row);
        if (id.IsEmpty())
            continue;
        const CRoomWalkData* entry = app->m_pWalkList->FindOrAddRoom(kBillArea, id);
        if (app->m_pBillList)
            app->m_pBillList->FindOrAdd(id, TRUE); // every ID's bill record exists from the first opening
        m_IdList.AddString(CString(CRoomWalkData::GetModeText(entry)) + id);
    }
    if (m_IdList.GetCount() > 0)
        m_IdList.SetCurSel(0);
}

// Also leaves the line's index in m_nSelected, which OnMode uses; it is negative when nothing is
// selected.
CString CWalkOptionsDlg::SelectedId()
{
    m_nSelected = m_IdList.GetCurSel();
    if (m_nSelected < 0)
        return CString();
    CString line;
    m_IdList.GetText(m_nSelected, line);
    // The mode mark, a full-width blank included, takes two bytes, so "★ABC" gives "ABC". A mark
    // of another length would break every lookup by ID.
    return line.Mid(2);
}

void CWalkOptionsDlg::OnIdSelected()
{
    CQuilvexApp* app = GetQuilvexApp();
    const CString id = SelectedId();
    CBillData* bill = nullptr;
    if (!id.IsEmpty() && app && app->m_pBillList)
        bill = app->m_pBillList->FindOrAdd(id, TRUE);
    m_KeepLatest.EnableWindow(bill != nullptr);
    m_ReadDaily.EnableWindow(bill != nullptr);
    m_KeepLatest.SetCheck(bill && bill->m_nKeepLatest ? BST_CHECKED : BST_UNCHECKED);
    m_ReadDaily.SetCheck(bill && bill->m_nReadDaily ? BST_CHECKED : BST_UNCHECKED);
    // The previous ID has to leave the controls first, or later edits would change its entry as
    // well.
    m_WalkSetting.RemoveAll(FALSE);
    if (!id.IsEmpty())
        m_WalkSetting.AddItem(kBillArea, id, FALSE);
    m_WalkSetting.UpdateControls(FALSE);
}

void CWalkOptionsDlg::StorageClicked(UINT id)
{
    CQuilvexApp* app = GetQuilvexApp();
    const CString userId = SelectedId();
    if (userId.IsEmpty() || !app || !app->m_pBillList)
        return;
    CBillData* bill = app->m_pBillList->FindOrAdd(userId, FALSE);
    if (!bill)
        return;
    const int checked = IsDlgButtonChecked(id) == BST_CHECKED;
    (id == IDC_WALKOPT_KEEPLATEST ? bill->m_nKeepLatest : bill->m_nReadDaily) = checked;
}

void CWalkOptionsDlg::OnKeepLatest()
{
    StorageClicked(IDC_WALKOPT_KEEPLATEST);
}

void CWalkOptionsDlg::OnReadDaily()
{
    StorageClicked(IDC_WALKOPT_READDAILY);
}

// The entry is changed first, as the line's new mark is read from it. The ID must be taken before
// the line is deleted, since it comes from that text; deleting also drops the selection, so it is
// set again.
void CWalkOptionsDlg::OnMode()
{
    m_WalkSetting.UpdateModeButtons(TRUE);
    CQuilvexApp* app = GetQuilvexApp();
    const CString id = SelectedId();
    if (id.IsEmpty() || !app || !app->m_pWalkList)
        return;
    const CRoomWalkData* entry = app->m_pWalkList->FindOrAddRoom(kBillArea, id);
    const int line = m_nSelected;
    m_IdList.DeleteString(line);
    m_IdList.InsertString(line, CString(CRoomWalkData::GetModeText(entry)) + id);
    m_IdList.SetCurSel(line);
}

// The lines show only mode and ID, so a new interval needs no redraw.
void CWalkOptionsDlg::OnInterval()
{
    m_WalkSetting.UpdateInterval(TRUE);
}

void CWalkOptionsDlg::OnRestriction()
{
    m_WalkSetting.UpdateRestriction(TRUE);
}

void CWalkOptionsDlg::OnRestrictionSettings()
{
    m_WalkSetting.OnRestrictionSettings();
}

void CWalkOptionsDlg::NoSetClicked(int row)
{
    CQuilvexApp* app = GetQuilvexApp();
    const CString id = UserId(row);
    if (id.IsEmpty() || !app)
        return;
    CStringList& ids = app->WalkOptimizedIDs;
    if (IsDlgButtonChecked(kNoSetBoxes[row]) != BST_CHECKED) {
        // Removes every copy of the ID: each pass searches from the head until none is left.
        // Unchecking asks no question.
        while (POSITION pos = ids.Find(id))
            ids.RemoveAt(pos);
        return;
    }
    // The box has already changed when the click arrives, so a refusal has to uncheck it again;
    // the list is still untouched.
    if (AfxMessageBox(IDS_10125, MB_YESNO) != IDYES) {
        CheckDlgButton(kNoSetBoxes[row], BST_UNCHECKED);
        return;
    }
    // Two rows may hold the same ID, which is to be listed once.
    if (!Contains(ids, id))
        ids.AddTail(id);
}

void CWalkOptionsDlg::OptionsClicked(int row)
{
    const CString id = UserId(row);
    // An empty ID is ruled out before the question is shown, and nothing is created until it is
    // answered with yes.
    if (id.IsEmpty() || AfxMessageBox(IDS_10031, MB_YESNO) != IDYES)
        return;
    auto* item = new CToDoItem;
    item->m_strUserID = id;
    item->m_nOpCode = kToDoOptimizeOptions;
    AddReservation(item);
}

void CWalkOptionsDlg::OnNoSet1() { NoSetClicked(0); }
void CWalkOptionsDlg::OnNoSet2() { NoSetClicked(1); }
void CWalkOptionsDlg::OnNoSet3() { NoSetClicked(2); }
void CWalkOptionsDlg::OnOptions1() { OptionsClicked(0); }
void CWalkOptionsDlg::OnOptions2() { OptionsClicked(1); }
void CWalkOptionsDlg::OnOptions3() { OptionsClicked(2); }

void CWalkOptionsDlg::OnCancel()
{
    // "閉じる" and Esc take the values over: the dialog has no way to discard them.
    OnOK();
}
