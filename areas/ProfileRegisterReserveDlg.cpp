/*
 * Turns the dialog's choice and user ID into a CToDoItem for the profile area. OnInitDialog fills
 * the ID box, DoDataExchange moves the radio index and the ID between controls and members, and
 * OnOK builds the item. A deregistration goes straight to Reserve, a registration goes to
 * OpenEditor together with the text it starts from.
 */
#include "areas/ProfileRegisterReserveDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CTime.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"
#include "store/ProfDoc.h"

namespace {

const char kArea[] = "PROFILE";
const char kNoProfile[] = "－該当する利用者のプロフィールはありません－\r\n";

} // namespace

CProfileRegisterReserveDlg::CProfileRegisterReserveDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

BOOL CProfileRegisterReserveDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    FillUserIdCombo(static_cast<CComboBox*>(GetDlgItem(kUserIdCombo)), nullptr);
    return result;
}

void CProfileRegisterReserveDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kRegisterRadio, m_nAction);
    DDX_CBString(pDX, kUserIdCombo, m_strUserID);
}

void CProfileRegisterReserveDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The base OnOK is not reached without an ID, so the dialog stays open for another try.
    if (m_strUserID.IsEmpty()) {
        AfxMessageBox(IDS_10085);
        return;
    }
    auto* item = new CToDoItem;
    item->m_strUserID = m_strUserID;
    item->m_strArea = kArea;
    item->m_strSubArea = m_strUserID;
    if (m_nAction == kDeregister) {
        item->m_nOpCode = kToDoProfileDeregister;
        CQvxDialog::OnOK();
        Reserve(item);
        return;
    }
    item->m_nOpCode = kToDoProfileRegister;
    CQvxDialog::OnOK();
    CString text;
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pProfDoc) {
        CTime last;
        app->m_pProfDoc->GetProfileText(m_strUserID, &text, &last);
        // The notice stands for a missing profile and is no profile text itself, so the editor
        // must start empty and not offer it for registration.
        if (text == kNoProfile)
            text.Empty();
    }
    if (!OpenEditor(text, item))
        delete item;
}

void CProfileRegisterReserveDlg::Reserve(CToDoItem* item)
{
    AddReservation(item);
}

BOOL CProfileRegisterReserveDlg::OpenEditor(const CString& text, CToDoItem* item)
{
    return OpenMessageEditor(text, item, TRUE);
}
