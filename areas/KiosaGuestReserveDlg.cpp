/*
 * Builds a guest-list to-do item from the group forum's name and the user ID picked in the combo
 * box, and files it after OK.
 */
#include "areas/KiosaGuestReserveDlg.h"

#include "app/AppServices.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/win/AfxControls.h"

CKiosaGuestReserveDlg::CKiosaGuestReserveDlg(const char* kiosaId, const char* userId, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_strKiosaID(kiosaId), m_strUserID(userId)
{
}

BOOL CKiosaGuestReserveDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    FillUserIdCombo(static_cast<CComboBox*>(GetDlgItem(kUserIdCombo)), m_strUserID);
    SetDlgItemText(kNameStatic, m_strKiosaID);
    return result;
}

void CKiosaGuestReserveDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    // Exchanged on saving only: the combo is filled in OnInitDialog after the base call, and
    // FillUserIdCombo is given the starting ID there.
    if (pDX->m_bSaveAndValidate)
        DDX_CBString(pDX, kUserIdCombo, m_strUserID);
}

void CKiosaGuestReserveDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Created after the exchange has succeeded, so m_strUserID already holds the chosen ID.
    auto* item = new CToDoItem;
    item->m_strUserID = m_strUserID;
    item->m_strArea = "KIOSA";
    item->m_strSecondKey = m_strKiosaID;
    item->m_strSubArea = m_strKiosaID;
    item->m_nOpCode = kToDoGuestList;
    CQvxDialog::OnOK();
    Reserve(item);
}

void CKiosaGuestReserveDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}
