/*
 * Reserves the reading of one ID's charges. Choosing an ID, at the start or later, sets the action
 * from that ID's bill record, and the user may still change it. OnOK puts ID and action into a new
 * reservation item and passes it to Reserve.
 */
#include "areas/BillReadDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/win/AfxControls.h"
#include "store/BillList.h"

namespace {

const char kArea[] = "BILL";
const char kMonthlyText[] = "月毎";
const char kDailyText[] = "日毎";

} // namespace

BEGIN_MESSAGE_MAP(CBillReadDlg, CQvxDialog)
    ON_CBN_SELCHANGE(kUserIdCombo, OnUserIdChanged)
END_MESSAGE_MAP()

CBillReadDlg::CBillReadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CBillReadDlg::Prepare()
{
    m_nAction = -1;
    m_strUserID.Empty();
}

BOOL CBillReadDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The combo is filled first because ActionFromRecord works from its selection.
    FillUserIdCombo(static_cast<CComboBox*>(GetDlgItem(kUserIdCombo)), nullptr);
    ActionFromRecord();
    return result;
}

void CBillReadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kMonthlyRadio, m_nAction);
    DDX_CBString(pDX, kUserIdCombo, m_strUserID);
}

void CBillReadDlg::OnUserIdChanged()
{
    ActionFromRecord();
}

void CBillReadDlg::ActionFromRecord()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kUserIdCombo));
    CString id;
    // The text is taken from the selected list row, as the combo's own text is not yet updated
    // when CBN_SELCHANGE arrives.
    if (combo && combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), id);
    CQuilvexApp* app = GetQuilvexApp();
    const CBillData* bill = app && app->m_pBillList && !id.IsEmpty() ? app->m_pBillList->FindOrAdd(id, TRUE) : nullptr;
    m_nAction = bill && bill->m_nReadDaily ? kMonthlyAndDaily : kMonthly;
    // Both buttons are set directly; UpdateData(FALSE) would also write m_strUserID back into the
    // combo and undo the selection.
    CheckDlgButton(kMonthlyRadio, m_nAction == kMonthly ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDailyRadio, m_nAction == kMonthlyAndDaily ? BST_CHECKED : BST_UNCHECKED);
}

void CBillReadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    auto* item = new CToDoItem;
    item->m_strUserID = m_strUserID;
    item->m_strArea = kArea;
    item->m_strSecondKey = m_strUserID;
    item->m_strSubArea = m_strUserID;
    item->m_nOpCode = kToDoBillRead;
    // CBillReadAP compares its option with the same text "日毎", so the two literals must stay
    // equal.
    item->m_strParam[0] = m_nAction == kMonthlyAndDaily ? kDailyText : kMonthlyText;
    CQvxDialog::OnOK();
    Reserve(item);
}

void CBillReadDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}
