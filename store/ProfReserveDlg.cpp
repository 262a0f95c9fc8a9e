/*
 * Queues profile reads as to-do items, either for a list of ID and handle pairs handed in
 * beforehand or for one pair typed into the dialog. The two radio buttons are set once in
 * OnInitDialog; after that their state decides which fields UpdateControls shows and which branch
 * OnOK takes. Both branches build their items with MakeItem, but a typed item goes to Reserve,
 * while the listed ones share one hold state and go to AddSorted.
 */
#include "store/ProfReserveDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/TextUtils.h"
#include "platform/base/MessageBox.h"

namespace {

const char kArea[] = "PROFILE";

} // namespace

BEGIN_MESSAGE_MAP(CProfReserveDlg, CQvxDialog)
    ON_BN_CLICKED(kRereadRadio, OnActionClicked)
    ON_BN_CLICKED(kGivenRadio, OnActionClicked)
END_MESSAGE_MAP()

CProfReserveDlg::CProfReserveDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CProfReserveDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    const BOOL selected = m_pSelection && !m_pSelection->IsEmpty();
    if (CWnd* reread = GetDlgItem(kRereadRadio))
        reread->EnableWindow(selected);
    CheckDlgButton(kRereadRadio, selected ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kGivenRadio, selected ? BST_UNCHECKED : BST_CHECKED);
    UpdateControls();
    return result;
}

void CProfReserveDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdEdit, m_strUserID);
    // The check has to follow its own DDX_Text directly, since it reports on the control exchanged
    // last.
    DDV_MaxChars(pDX, m_strUserID, 8);
    DDX_Text(pDX, kHandleEdit, m_strHandle);
}

void CProfReserveDlg::OnActionClicked()
{
    UpdateControls();
}

void CProfReserveDlg::UpdateControls()
{
    const int show = IsDlgButtonChecked(kGivenRadio) == BST_CHECKED ? SW_SHOW : SW_HIDE;
    for (int id : {kIdLabel, kIdEdit, kHandleLabel, kHandleEdit})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
}

CToDoItem* CProfReserveDlg::MakeItem(const CString& id, const CString& handle) const
{
    auto* item = new CToDoItem;
    item->m_strArea = kArea;
    item->m_strSubArea = kArea;
    item->m_nOpCode = kToDoProfileRead;
    item->m_strParam[0] = id;
    item->m_strParam[1] = handle;
    return item;
}

void CProfReserveDlg::OnOK()
{
    // The exchange runs in both modes; when it fails, as for an ID over 8 characters, the dialog
    // stays open.
    if (!UpdateData(TRUE))
        return;
    if (IsDlgButtonChecked(kGivenRadio) == BST_CHECKED) {
        if (!IsValidUserId(m_strUserID)) {
            AfxMessageBox(IDS_10085);
            return;
        }
        CToDoItem* item = MakeItem(m_strUserID, m_strHandle);
        CQvxDialog::OnOK();
        Reserve(item);
        return;
    }
    // Asked once, ahead of the loop, so that one answer covers the whole list.
    const int hold = AskHoldState();
    CQvxDialog::OnOK();
    if (!m_pSelection)
        return;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        const CString id = m_pSelection->GetNext(pos);
        // GetNext has already moved pos on, so an odd last ID gets an empty handle: three strings
        // make two items.
        const CString handle = pos ? m_pSelection->GetNext(pos) : CString();
        CToDoItem* item = MakeItem(id, handle);
        item->m_nHoldState = hold;
        AddSorted(item);
    }
}

int CProfReserveDlg::AskHoldState()
{
    return AskReservationHold(kHoldNone);
}

void CProfReserveDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

// Without an application object or a reservation list the item is deleted here, so the caller must
// not touch it afterwards.
void CProfReserveDlg::AddSorted(CToDoItem* item)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pReservationList)
        app->m_pReservationList->AddSorted(item);
    else
        delete item;
}
